// The file's bytes: the encodings, a whole file written out field by field,
// and saving what was opened giving the same bytes again.
#include <cstring>
#include <map>
#include <set>

#include "FileTestSupport.h"

namespace quendrix::test {
namespace {

// Spells each byte as two uppercase hex digits, high nibble first, with single spaces only between
// bytes. For example, the bytes 0x05 0xAB give "05 AB", and an empty input gives "".
std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : bytes) {
        if (!s.empty()) s += ' ';
        s += d[c >> 4];
        s += d[c & 15];
    }
    return s;
}

TEST(ProjectFileEncoding, ExamplesOfTheFileLayout) {
    QNPWriter comment;
    comment.Comment({5, "ab"});
    // Shows the layout of a comment record: the Int32 5 in four little-endian bytes, then the text
    // with a 16-bit length 2, then its two bytes.
    EXPECT_EQ(Hex(comment.Bytes), "05 00 00 00 02 00 61 62");

    QNPWriter status;
    status.Int32List(DynList<int32_t>({1, 1}));
    // An Int32 list starts with a 16-bit dimension count of 1. Next come the element count 2 and a
    // zero Int32, then each element as an Int32.
    EXPECT_EQ(Hex(status.Bytes), "01 00 02 00 00 00 00 00 00 00 01 00 00 00 01 00 00 00");

    QNPWriter created;
    created.Tagged(TaggedValue::Int32List({3}));
    // A tagged value is its 16-bit tag followed by the list. Here the tag is 0x2003, which is the
    // bytes "03 20" and the 8195 used in the ChartRec case below.
    EXPECT_EQ(Hex(created.Bytes), "03 20 01 00 01 00 00 00 00 00 00 00 03 00 00 00");

    QNPWriter reset;
    reset.Tagged(TaggedValue::ValueList({TaggedValue::Int16(-1)}));
    // The value-list tag is 0x200C, which is 8204. Its single element carries its own tag, 2,
    // before the Int16 -1, which is FF FF.
    EXPECT_EQ(Hex(reset.Bytes), "0C 20 01 00 01 00 00 00 00 00 00 00 02 00 FF FF");

    // Each reads back as the value it came from.
    QNPReader rc(comment.Bytes.data(), comment.Bytes.size());
    EXPECT_EQ(rc.Comment(), (CommentRec{5, "ab"}));
    QNPReader rt(reset.Bytes.data(), reset.Bytes.size());
    EXPECT_EQ(rt.Tagged(), TaggedValue::ValueList({TaggedValue::Int16(-1)}));
    // Left() being 0 shows the reader used up every byte and found no trailing data.
    EXPECT_EQ(rt.Left(), 0u);
}

TEST(ProjectFileEncoding, TextsFixedTextsAndEmptyLists) {
    QNPWriter w;
    w.Text(std::string(300, 'x'));
    // 300 is 0x012C, so the 16-bit length comes out as "2C 01". The total is 2 length bytes plus
    // 300 text bytes.
    EXPECT_EQ(Hex(w.Bytes.substr(0, 2)), "2C 01");
    EXPECT_EQ(w.Bytes.size(), 302u);

    // Windows-1252: one byte per character.
    QNPWriter t;
    // The UTF-8 input is converted to Windows-1252 on write. The three-byte euro sign becomes 0x80
    // and the two-byte e acute becomes 0xE9, so the length is 2, not 5.
    t.Text("\xE2\x82\xAC\xC3\xA9");  // euro sign, e acute
    EXPECT_EQ(Hex(t.Bytes), "02 00 80 E9");

    // The newest-trial record is 60 bytes whatever its label holds.
    for (const char* label : {"", "12", "a label much longer than thirty-two characters", "\xC3\xA9t\xC3\xA9"}) {
        QNPWriter c;
        CurrTrialInfoRec r;
        r.LastTrialNo = label;
        c.CurrTrialInfo(r);
        // The size works out as 4 + 4 + 32 + 5 × 4 = 60. The label always takes 32 bytes, for an
        // empty label, a short one, a long one or one with non-ASCII text.
        EXPECT_EQ(c.Bytes.size(), 60u) << label;
    }

    // A list without storage is its dimension count 0 alone.
    QNPWriter empty;
    empty.RealList(DynList<double>());
    EXPECT_EQ(Hex(empty.Bytes), "00 00");

    // A chart slot added without selected columns holds an empty tagged value: its tag alone.
    QNPWriter untagged;
    untagged.Tagged(TaggedValue());
    EXPECT_EQ(Hex(untagged.Bytes), "00 00");
    QNPReader back(untagged.Bytes.data(), untagged.Bytes.size());
    // Reading "00 00" back gives the empty tag, not a list with zero dimensions.
    EXPECT_EQ(back.Tagged().GetTag(), TaggedValue::TagEmpty);
}

// The bytes of a file, spelled out field by field, with named places.
struct Golden {
    std::string b;
    // Maps names given to Mark to the byte offset where that field starts in b.
    std::map<std::string, size_t> at;
    void Mark(const std::string& name) { at[name] = b.size(); }
    void I16(int v) {
        // Little-endian order, low byte first. Masking with 0xFF turns a negative value into its
        // two's-complement bytes, so -1 gives FF FF.
        b += static_cast<char>(v & 0xFF);
        b += static_cast<char>((v >> 8) & 0xFF);
    }
    void I32(int32_t v) {
        // Casting to uint32_t first makes the right shifts well defined for negative values. Four
        // bytes are written, lowest first.
        for (int i = 0; i < 4; ++i) b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    }
    void F64(double v) {
        uint64_t u;
        // memcpy copies the double's bit pattern into an integer so it can be split into eight
        // bytes, least significant first.
        std::memcpy(&u, &v, 8);
        for (int i = 0; i < 8; ++i) b += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
    void Txt(const std::string& cp1252) {
        // The bytes must already be in Windows-1252. Only the 16-bit length is added and nothing
        // is converted, so non-ASCII characters must be passed as escape bytes.
        I16(static_cast<int>(cp1252.size()));
        b += cp1252;
    }
    void Blank32() { b += std::string(32, ' '); }
    // Writes only the header of a one-dimensional list: dimension count 1, the element count, then
    // a zero Int32. The caller appends the elements.
    void List1(int32_t count) {
        I16(1);
        I32(count);
        I32(0);
    }
    // A trial of the reset: zeros, a blank label, one-element lists.
    void ResetTrial() {
        // Follows the same field order as the TrialRec case: six Int32s, the 32-byte label, two
        // Int32s, two reals, then an Int32 list and two real lists, each holding one element.
        for (int i = 0; i < 6; ++i) I32(0);
        Blank32();
        I32(0);
        I32(0);
        F64(0.0);
        F64(0.0);
        List1(1);
        I32(0);
        List1(1);
        F64(0.0);
        List1(1);
        F64(0.0);
    }
};

// A defined project with the default two control variables and one
// response, saved before its first simplex.
Golden DefinedTwoVariableFile() {
    Golden g;
    // 1 header
    g.I32(2);
    g.I32(1);
    g.I32(2);
    // 2 phase flags
    g.I32(0);
    g.I32(1);
    g.I32(0);
    g.I32(0);
    g.Txt("");
    // The status record's fields after its label: the Int16 here, then three Int32s, two Int16s
    // and an Int32. The Int32 list that follows holds 1 and 1, as in the status example above.
    g.Mark("ReEvPending");
    g.I16(0);
    g.I32(-1);  // ReEvIndex follows directly
    g.I32(-1);
    g.I32(0);
    g.I16(0);
    g.I16(0);
    g.I32(2);
    g.Mark("CVarInUse");
    g.List1(2);
    g.I32(1);
    g.I32(1);
    // 3 newest trial
    g.Mark("CurrTrialInfo");
    g.I32(0);
    g.I32(0);
    g.Blank32();
    for (int i = 0; i < 5; ++i) g.I32(0);
    // 4 description
    g.Mark("ProjTitle");
    g.Txt("Mill");
    g.Txt("2026-12-14");
    g.Txt("Anna Ek");
    g.Txt("");
    // 5 control variables
    g.Mark("CVarInfoList");
    // Each repeated record list here starts with an Int32 one less than its number of records. Two
    // control variables give 1, and the single response, chart slot, comment and database trial
    // give 0.
    g.I32(1);
    g.Txt("Temp");
    // The literal is split because "\xB0C" would read C as another hex digit of the escape.
    g.Txt("\xB0" "C");
    g.F64(5.0);
    g.F64(100.0);
    g.I32(3);
    g.I32(0);
    g.I32(0);
    g.Txt("Time");
    g.Txt("min");
    g.F64(2.5);
    // The second variable's second real is UndefinedValue, not a number.
    g.F64(UndefinedValue);
    g.I32(1);
    g.I32(0);
    g.I32(0);
    // 6 response variables
    g.I32(0);
    g.Txt("Yield");
    g.Txt("%");
    g.F64(0.0);
    g.F64(1.0);
    g.I32(1);
    g.F64(1.0);
    g.F64(0.0);
    g.F64(100.0);
    g.F64(50.0);
    // 7 algorithm
    g.I32(0);
    g.I32(1);
    g.I32(1);
    g.I32(3);
    g.F64(1.0);
    g.F64(0.5);
    g.F64(0.5);
    g.F64(2.0);
    // 8 window bookkeeping
    g.Txt("Mill");
    for (int i = 0; i < 10; ++i) g.I32(0);
    for (int i = 0; i < 3; ++i) {
        g.List1(1);
        g.Txt("");
    }
    // 9 chart definitions: the reset's slot
    g.Mark("ChartInfoList");
    g.I32(0);
    for (int i = 0; i < 5; ++i) g.I32(0);
    g.Txt("");
    g.Mark("SelCols");
    // The reset's chart slot holds the same bytes as the value list of one Int16 -1 in the first
    // test: tag 8204 (0x200C), list header, element tag 2, then -1.
    g.I16(8204);
    g.List1(1);
    g.I16(2);
    g.I16(-1);
    // 10 comment count, 11 comments
    g.I32(0);
    // Count 0, then one comment record: an Int32 and an empty text.
    g.I32(0);
    g.I32(0);
    g.Txt("");
    // 12 current simplex
    g.I32(0);
    g.ResetTrial();
    // 13 the six candidate and proposed trials
    for (int i = 0; i < 6; ++i) g.ResetTrial();
    // 14 reevaluation state
    g.Txt("");
    g.I32(-1);
    g.I32(-1);
    g.List1(1);
    g.I32(0);
    // 15 menu states
    g.Mark("MenuStateWanted");
    g.List1(50);
    // As a definition leaves them: the file, printing setup, Initialize
    // Optimization and the Settings on, and the slots without an item.
    const std::set<int> on = {0, 1, 2, 3, 4, 9, 10, 11, 20, 21, 23, 26, 27, 28, 29, 43, 44, 45, 49};
    // A set holding an index writes 1; every other index writes 0.
    for (int i = 0; i < 50; ++i) g.I32(on.count(i) ? 1 : 0);
    g.List1(19);
    for (int i = 0; i < 19; ++i) g.I32(i % 2);
    g.List1(50);
    // Every third index is 1, except index 24, which is 0.
    for (int i = 0; i < 50; ++i) g.I32(i % 3 == 0 && i != 24 ? 1 : 0);
    g.List1(19);
    for (int i = 0; i < 19; ++i) g.I32(i % 2);
    // 16 trial database
    g.Mark("MainDbaseList");
    g.I32(0);
    g.ResetTrial();
    return g;
}

// Every field of a record holds a value of its own, so that two fields of
// the same kind written in each other's place show in the bytes.
TEST(ProjectFileEncoding, RecordFieldsInTheirOrder) {
    struct Case {
        const char* what;
        std::string written;
        std::string expected;
    };
    std::vector<Case> cases;
    // The two callbacks are generic lambdas, so each case can supply its own writer call and its
    // own hand-written bytes. Both are recorded side by side under the record's name.
    auto add = [&](const char* what, auto write, auto spell) {
        QNPWriter w;
        write(w);
        Golden g;
        spell(g);
        cases.push_back({what, w.Bytes, g.b});
    };
    add("ProjStatusRec",
        [](QNPWriter& w) { w.ProjStatus({1, 2, 3, 4, "L", -1, 7, 8, 9, -10, -11, 12, DynList<int32_t>({13})}); },
        [](Golden& g) {
            for (int v : {1, 2, 3, 4}) g.I32(v);
            g.Txt("L");
            g.I16(-1);
            g.I32(7);
            g.I32(8);
            g.I32(9);
            g.I16(-10);
            g.I16(-11);
            g.I32(12);
            g.List1(1);
            g.I32(13);
        });
    add("CurrTrialInfoRec", [](QNPWriter& w) { w.CurrTrialInfo({1, 2, FixedText32("T"), 4, 5, 6, 7, 8}); },
        [](Golden& g) {
            g.I32(1);
            g.I32(2);
            // A fixed 32-byte text is its characters padded with spaces, with no length prefix.
            g.b += "T" + std::string(31, ' ');
            for (int v : {4, 5, 6, 7, 8}) g.I32(v);
        });
    add("CVarRec", [](QNPWriter& w) { w.CVar({"N", "U", 3.0, 4.0, 5, 6, 7}); },
        [](Golden& g) {
            g.Txt("N");
            g.Txt("U");
            g.F64(3.0);
            g.F64(4.0);
            for (int v : {5, 6, 7}) g.I32(v);
        });
    add("RVarRec", [](QNPWriter& w) { w.RVar({"N", "U", 3.0, 4.0, 5, 6.0, 7.0, 8.0, 9.0}); },
        [](Golden& g) {
            g.Txt("N");
            g.Txt("U");
            g.F64(3.0);
            g.F64(4.0);
            g.I32(5);
            for (double v : {6.0, 7.0, 8.0, 9.0}) g.F64(v);
        });
    add("AlgoRec", [](QNPWriter& w) { w.Algo({1, 2, 3, 4, 5.0, 6.0, 7.0, 8.0}); },
        [](Golden& g) {
            for (int v : {1, 2, 3, 4}) g.I32(v);
            for (double v : {5.0, 6.0, 7.0, 8.0}) g.F64(v);
        });
    add("MdiWinInfoRec",
        [](QNPWriter& w) {
            w.MdiWinInfo({"P", 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, DynList<std::string>({"D"}),
                          DynList<std::string>({"C"}), DynList<std::string>({"T"})});
        },
        [](Golden& g) {
            g.Txt("P");
            for (int v = 2; v <= 11; ++v) g.I32(v);
            for (const char* t : {"D", "C", "T"}) {
                g.List1(1);
                g.Txt(t);
            }
        });
    add("ChartRec", [](QNPWriter& w) { w.Chart({1, 2, 3, 4, 5, "f", TaggedValue::Int32List({6, 7})}); },
        [](Golden& g) {
            for (int v : {1, 2, 3, 4, 5}) g.I32(v);
            g.Txt("f");
            g.I16(8195);
            g.List1(2);
            g.I32(6);
            g.I32(7);
        });
    add("TrialRec",
        [](QNPWriter& w) {
            w.Trial({1, 2, 3, 4, 5, 6, FixedText32("L"), 8, 9, 10.0, 11.0, DynList<int32_t>({12}),
                     DynList<double>({13.0}), DynList<double>({14.0})});
        },
        [](Golden& g) {
            for (int v : {1, 2, 3, 4, 5, 6}) g.I32(v);
            g.b += "L" + std::string(31, ' ');
            g.I32(8);
            g.I32(9);
            g.F64(10.0);
            g.F64(11.0);
            g.List1(1);
            g.I32(12);
            g.List1(1);
            g.F64(13.0);
            g.List1(1);
            g.F64(14.0);
        });
    add("ReEvInfoRec", [](QNPWriter& w) { w.ReEvInfo({"R", 2, 3, DynList<int32_t>({4})}); },
        [](Golden& g) {
            g.Txt("R");
            g.I32(2);
            g.I32(3);
            g.List1(1);
            g.I32(4);
        });
    add("MCStatusRec",
        [](QNPWriter& w) {
            MCStatusRec m;
            // The comma operator sets both arrays in one loop body.
            for (int32_t i = 0; i < 50; ++i) m.MenuStateWanted[i] = 1, m.MenuStateApplied[i] = 3;
            for (int32_t i = 0; i < 19; ++i) m.ToolbarStateWanted[i] = 2, m.ToolbarStateApplied[i] = 4;
            w.MCStatus(m);
        },
        [](Golden& g) {
            for (int k = 1; k <= 4; ++k) {
                // Each of the four lists is filled with its own number k. Odd k gives the 50-entry
                // menu lists and even k the 19-entry toolbar lists, so the expected order is menu
                // wanted, toolbar wanted, menu applied, toolbar applied.
                const int n = k % 2 == 1 ? 50 : 19;
                g.List1(n);
                for (int i = 0; i < n; ++i) g.I32(k);
            }
        });
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(c.written), Hex(c.expected)) << c.what;
        // And each reads back into the same fields.
        QNPReader r(c.written.data(), c.written.size());
        QNPWriter again;
        const std::string what = c.what;
        // Only one of these names matches per case. Writing the read record again and getting the
        // same bytes shows the reader fills every field in the order the writer uses.
        if (what == "ProjStatusRec") again.ProjStatus(r.ProjStatus());
        if (what == "CurrTrialInfoRec") again.CurrTrialInfo(r.CurrTrialInfo());
        if (what == "CVarRec") again.CVar(r.CVar());
        if (what == "RVarRec") again.RVar(r.RVar());
        if (what == "AlgoRec") again.Algo(r.Algo());
        if (what == "MdiWinInfoRec") again.MdiWinInfo(r.MdiWinInfo());
        if (what == "ChartRec") again.Chart(r.Chart());
        if (what == "TrialRec") again.Trial(r.Trial());
        if (what == "ReEvInfoRec") again.ReEvInfo(r.ReEvInfo());
        if (what == "MCStatusRec") again.MCStatus(r.MCStatus());
        EXPECT_EQ(again.Bytes, c.written) << c.what;
        EXPECT_EQ(r.Left(), 0u) << c.what;
    }
}

class ProjectFileBytes : public ProjectFileTest {};

TEST_F(ProjectFileBytes, DefinedTwoVariableProjectIsWrittenFieldByField) {
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(SaveTo(PathIn("mill.qdp")));
    const Golden g = DefinedTwoVariableFile();
    const std::string bytes = ReadAll(QString::fromStdString(PathIn("mill.qdp")));
    // The sizes are checked first so the loop below cannot index past either string.
    ASSERT_EQ(bytes.size(), g.b.size());
    // ASSERT stops at the first mismatch, so only one failure is printed and it gives that byte's
    // offset.
    for (size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], g.b[i]) << "first difference at byte " << i;
    // Saving must not have made any report through HostRec.
    EXPECT_EQ(HostRec.Reports(), 0u);
}

TEST_F(ProjectFileBytes, SaveOpenSaveGivesTheSameBytes) {
    for (auto make : {&MakeDefinedTwoVariableProject, &MakeRichProject}) {
        make();
        ASSERT_TRUE(SaveTo(PathIn("a.qdp")));
        // Clearing the program before opening means the second file can only hold what was read
        // back from the first.
        ResetProgram();
        UseFile(PathIn("a.qdp"));
        ASSERT_TRUE(OpenProjectFile());
        ASSERT_TRUE(SaveTo(PathIn("b.qdp")));
        const std::string a = ReadAll(QString::fromStdString(PathIn("a.qdp")));
        // Guards against two empty files passing the comparison below.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, ReadAll(QString::fromStdString(PathIn("b.qdp"))));
    }
    EXPECT_EQ(HostRec.Reports(), 0u);
}

TEST_F(ProjectFileBytes, SavingOverALongerFileLeavesNoStaleBytes) {
    MakeRichProject();
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    const std::string longer = ReadAll(QString::fromStdString(PathIn("p.qdp")));
    MakeDefinedTwoVariableProject();
    ASSERT_TRUE(SaveTo(PathIn("p.qdp")));
    const std::string shorter = ReadAll(QString::fromStdString(PathIn("p.qdp")));
    EXPECT_LT(shorter.size(), longer.size());
    // Comparing the whole file to the golden bytes shows that no part of the longer earlier file
    // was left past the new end.
    EXPECT_TRUE(shorter == DefinedTwoVariableFile().b);
}

}  // namespace
}  // namespace quendrix::test
