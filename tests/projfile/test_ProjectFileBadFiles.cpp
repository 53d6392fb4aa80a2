// Files that are not project files, or are damaged: each gives one message
// and changes nothing.  Bytes after the last item are accepted.
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "FileTestSupport.h"

namespace quendrix::test {

bool CountAllocations = false;
size_t AllocatedBytes = 0;

namespace {

class ProjectFileBadFiles : public ProjectFileTest {
protected:
    // Saves the rich project, then opens a second project so that the test
    // can check that a failed open leaves it as it was.
    std::string GoodFileBytes() {
        MakeRichProject();
        EXPECT_TRUE(SaveTo(PathIn("good.qdp")));
        std::string bytes = ReadAll(QString::fromStdString(PathIn("good.qdp")));
        MakeDefinedTwoVariableProject();
        Eng.BasicInfo.ProjTitle = "The open one";
        UseFile(PathIn("open.qdp"));
        Eng.ProjFileInfo.HasFile = 1;
        Windows.Log.clear();
        HostRec.Clear();
        return bytes;
    }

    // Opens `bytes` as a file and expects one message and no change at all.
    void ExpectRefused(const std::string& bytes, const std::string& what) {
        const StoredState before = TakeStoredState();
        const QNPStagingRec staged = PFile.Staging;
        HostRec.Clear();
        WriteAll(QString::fromStdString(PathIn("bad.qdp")), bytes);
        EXPECT_FALSE(OpenProjectFileAt(PathIn("bad.qdp"))) << what;
        EXPECT_EQ(HostRec.Codes, std::vector<int32_t>{5000}) << what;
        EXPECT_TRUE(HostRec.Errors.empty()) << what;
        EXPECT_TRUE(Windows.Log.empty()) << what;
        EXPECT_TRUE(TakeStoredState() == before) << what;
        EXPECT_TRUE(PFile.Staging == staged) << what;
    }
};

TEST_F(ProjectFileBadFiles, FileCutAtEveryByteIsRefused) {
    const std::string good = GoodFileBytes();
    ASSERT_GT(good.size(), 1000u);
    const StoredState before = TakeStoredState();
    for (size_t cut = 0; cut < good.size(); ++cut) {
        HostRec.Clear();
        // A new file each time: rewriting one file would wait for the disk.
        const std::string path = PathIn("cut" + std::to_string(cut) + ".qdp");
        WriteAll(QString::fromStdString(path), good.substr(0, cut));
        ASSERT_FALSE(OpenProjectFileAt(path)) << "cut at " << cut;
        QFile::remove(QString::fromStdString(path));
        ASSERT_EQ(HostRec.Codes.size(), 1u) << "cut at " << cut;
        ASSERT_TRUE(Windows.Log.empty()) << "cut at " << cut;
    }
    EXPECT_NE(HostRec.Texts[0].find("is not a Quendrix project file, or it is damaged"), std::string::npos)
        << HostRec.Texts[0];
    EXPECT_NE(HostRec.Texts[0].find("trial database"), std::string::npos) << HostRec.Texts[0];
    EXPECT_TRUE(TakeStoredState() == before);
}

TEST_F(ProjectFileBadFiles, TrailingBytesAfterTheLastItemAreAccepted) {
    const std::string good = GoodFileBytes();
    WriteAll(QString::fromStdString(PathIn("long.qdp")), good + std::string(300, '\x7F'));
    ASSERT_TRUE(OpenProjectFileAt(PathIn("long.qdp")));
    EXPECT_EQ(HostRec.Reports(), 0u);
    ASSERT_TRUE(SaveTo(PathIn("again.qdp")));
    EXPECT_EQ(ReadAll(QString::fromStdString(PathIn("again.qdp"))), good);
}

// Positions in the golden two-variable file (see test_ProjectFileBytes).
struct Patch {
    const char* what;
    size_t at;      // byte offset in the file
    std::string bytes;
};

std::string LE32(int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string LE16(int v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }

TEST_F(ProjectFileBadFiles, DamagedCountsDimensionsBoundsAndTagsAreRefused) {
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(SaveTo(PathIn("two.qdp")));
    const std::string good = ReadAll(QString::fromStdString(PathIn("two.qdp")));
    GoodFileBytes();

    // Offsets in the two-variable file: 12 header + 16 flags + 2 empty text + 2 + 20.
    const size_t cvarInUse = 12 + 16 + 2 + 2 + 20;
    const size_t currTrialInfo = cvarInUse + 10 + 8;
    const size_t projTitle = currTrialInfo + 60;
    const size_t cvarList = projTitle + (2 + 4) + (2 + 10) + (2 + 7) + 2;
    // From the end: item 16 is its highest index and one reset trial.
    const size_t resetTrial = 80 + 3 * (10 + 4) + 4;  // three one-element lists, the widest 8 bytes
    const size_t dbase = good.size() - resetTrial - 4 - 4;
    const size_t lastMenuList = dbase - (10 + 19 * 4);
    const size_t selCols = good.find(std::string("\x0C\x20\x01\x00", 4));
    ASSERT_NE(selCols, std::string::npos);
    ASSERT_EQ(good.substr(projTitle, 6), std::string("\x04\x00Mill", 6));
    ASSERT_EQ(good.substr(cvarList, 4), LE32(1));
    ASSERT_EQ(good.substr(dbase, 4), LE32(0));
    ASSERT_EQ(good.substr(lastMenuList, 6), LE16(1) + LE32(19));

    const Patch patches[] = {
        {"negative highest index of the control variables", cvarList, LE32(-1)},
        {"huge highest index of the control variables", cvarList, LE32(0x7FFFFFFF)},
        {"huge highest index of the trial database", dbase, LE32(0x7FFFFFFF)},
        {"highest index of the trial database past the end", dbase, LE32(1)},
        {"two dimensions", cvarInUse, LE16(2)},
        {"negative dimension count", cvarInUse, LE16(-1)},
        {"lower bound 1", cvarInUse + 6, LE32(1)},
        {"huge element count", cvarInUse + 2, LE32(0x7FFFFFFF)},
        {"negative element count", cvarInUse + 2, LE32(-5)},
        {"text longer than the file", projTitle, LE16(0xFFFF)},
        {"unknown tag", selCols, LE16(9)},
        {"unknown tag inside a tagged list", selCols + 12, LE16(5)},
        {"menu-state list of 18", lastMenuList + 2, LE32(18)},
        {"menu-state list without storage", lastMenuList, LE16(0)},
        {"negative number of control variables", 0, LE32(-1)},
        {"number of responses at the 32-bit limit", 4, LE32(0x7FFFFFFF)},
        {"newest trial row at the 32-bit minimum", currTrialInfo + 4, LE32(INT32_MIN)},
    };
    for (const Patch& p : patches) {
        std::string bad = good;
        bad.replace(p.at, p.bytes.size(), p.bytes);
        ExpectRefused(bad, p.what);
    }
}

TEST_F(ProjectFileBadFiles, ForeignFilesAreRefused) {
    GoodFileBytes();
    std::string text;
    for (int i = 0; i < 200; ++i) text += "Quendrix notes, line " + std::to_string(i) + "\r\n";
    std::string zeros(2000, '\0');
    std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
    png += std::string(500, '\x01');
    for (const std::string& bytes : {std::string(), std::string("abc"), text, zeros, png}) ExpectRefused(bytes, "foreign");
}

TEST(ProjectFileDecode, NestedTaggedListsHaveALimit) {
    // A chart's selected columns nested far deeper than the program writes.
    QNPWriter w;
    for (int i = 0; i < 100; ++i) {
        w.Int16(TaggedValue::TagValueList);
        w.ListHeader(1);
    }
    w.Int16(TaggedValue::TagInt16);
    w.Int16(1);
    QNPReader r(w.Bytes.data(), w.Bytes.size());
    EXPECT_THROW(r.Tagged(), QNPFormatError);
}

TEST(ProjectFileDecode, RecordsOfTheSmallestSizeAreRead) {
    // Variables with empty texts and trials whose lists have no storage:
    // every record at its smallest, with little else after the long list.
    for (const bool manyCVar : {true, false}) {
        QNPStagingRec s;
        s.CVarInfoList.ReDim(manyCVar ? 999 : 0);
        s.CVarInfoListLen = s.CVarInfoList.UBound();
        s.RVarInfoList.ReDim(manyCVar ? 0 : 999);
        s.RVarInfoListLen = s.RVarInfoList.UBound();
        s.ChartInfoList.ReDim(0);
        s.CommentList.ReDim(0);
        s.CurrSimList.ReDim(0);
        s.MainDbaseList.ReDim(0);
        const std::string bytes = EncodeStaging(s);
        QNPStagingRec back;
        try {
            DecodeProjectFile(bytes.data(), bytes.size(), back);
        } catch (const QNPFormatError& e) {
            ADD_FAILURE() << (manyCVar ? "control variables: " : "responses: ") << e.what();
            continue;
        }
        EXPECT_TRUE(back == s);
    }
}

TEST(ProjectFileDecode, DamagedCountsTakeNoMoreMemoryThanTheBytesBehindThem) {
    // Each file declares a list as long as the bytes left could hold at the
    // smallest, then carries bytes that cannot be read (an unknown tag, a
    // text longer than the file, a dimension count of -1): the reader must
    // not take memory for the elements before it has read them.
    const std::string filler(60000, '\xFF');
    auto start = [](QNPWriter& w) {
        w.Header({});
        w.ProjStatus({});
        w.CurrTrialInfo({});
        w.BasicInfo({});
        w.Int32(0);
        w.CVar({});
        w.Int32(0);
        w.RVar({});
        w.Algo({});
    };
    auto upToComments = [&](QNPWriter& w) {
        start(w);
        w.MdiWinInfo({});
        w.Int32(0);
        w.Chart({});
        w.Int32(0);
    };
    struct Case {
        const char* what;
        std::function<void(QNPWriter&)> write;
    };
    const Case cases[] = {
        {"window captions",
         [&](QNPWriter& w) {
             start(w);
             w.Text("");
             for (int i = 0; i < 10; ++i) w.Int32(0);
             w.ListHeader(29000);
         }},
        {"nested selected columns",
         [&](QNPWriter& w) {
             start(w);
             w.MdiWinInfo({});
             w.Int32(0);
             for (int i = 0; i < 5; ++i) w.Int32(0);
             w.Text("");
             for (int i = 0; i < 8; ++i) {
                 w.Int16(TaggedValue::TagValueList);
                 w.ListHeader(29000);
             }
         }},
        {"comments",
         [&](QNPWriter& w) {
             upToComments(w);
             w.Int32(9000);
         }},
        {"current simplex",
         [&](QNPWriter& w) {
             upToComments(w);
             w.Int32(0);
             w.Comment({});
             w.Int32(650);
         }},
    };
    for (const Case& c : cases) {
        QNPWriter w;
        c.write(w);
        w.Bytes += filler;
        QNPStagingRec out;
        AllocatedBytes = 0;
        CountAllocations = true;
        bool refused = false;
        try {
            DecodeProjectFile(w.Bytes.data(), w.Bytes.size(), out);
        } catch (const QNPFormatError&) {
            refused = true;
        }
        CountAllocations = false;
        EXPECT_TRUE(refused) << c.what;
        EXPECT_LT(AllocatedBytes, filler.size()) << c.what;
    }
}

}  // namespace
}  // namespace quendrix::test

// Counts the bytes asked of operator new while a test wants them counted.
void* operator new(std::size_t n) {
    if (quendrix::test::CountAllocations) quendrix::test::AllocatedBytes += n;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
