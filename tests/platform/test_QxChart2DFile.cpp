// The chart file: the whole model round trip, and a reader that refuses any
// damaged, cut or foreign file without touching the chart, and anything but
// a regular file without waiting; a failed write (also on a full disk) never
// reports success and leaves the old file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "QxChart2D.h"
#include "QxChart2DFile.h"

namespace quendrix::test {
namespace {

QxChart2DModel FullModel() {
    QxChart2DModel m;
    m.GroupType = QxChartBar;
    m.DataLayout = QxLayoutGeneral;
    m.HeaderShown = true;
    m.HeaderText = QString::fromUtf8("Ausbeute vs. Trial Number \xC3\xA9\xE2\x82\xAC");
    m.LineColor = 0x12AB34;
    m.LinePattern = QxPatternNone;
    m.Symbol = QxSymbolCircle;
    m.AxisX = {"Temperature, C", false, -3.5, true, 0.0, false, 0.25, 1, 0, false};
    m.AxisY = {"Yield, %", true, 0.0, false, 1e300, true, 0.0, 0, 1, true};
    m.X = {1.5, std::nan(""), -7.25, 1e-300};
    m.Y = {0.1, 2.0, std::nan(""), -0.0};
    m.Labels = {"1", "", QString::fromUtf8("3 \xC3\xBC"), "4R"};
    m.EditorAllowed = true;
    m.EditorItems = {{-5, true}, {1, true}, {41, false}, {42, false}, {445, true}};
    return m;
}

class ChartFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    static void Write(const QString& path, const QByteArray& b) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(b), b.size());
    }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ChartFile, TheWholeModelComesBack) {
    QxChart2D a;
    a.SetModel(FullModel());
    ASSERT_TRUE(a.Save(Path("Testch0.oc2")));
    QxChart2D b;
    const int64_t drawn = b.UpdateCount();
    ASSERT_TRUE(b.Load(Path("Testch0.oc2")));
    EXPECT_EQ(b.Model(), FullModel());
    EXPECT_EQ(b.UpdateCount(), drawn + 1);
    EXPECT_EQ(b.chart()->title(), FullModel().HeaderText);
    EXPECT_EQ(EncodeChart2D(b.Model(), true), Read(Path("Testch0.oc2")));
}

TEST_F(ChartFile, ALargeChartComesBack) {
    QxChart2DModel m = FullModel();
    m.X.assign(20000, 0.0);
    m.Y.assign(20000, 0.0);
    m.Labels.assign(20000, QString());
    for (int i = 0; i < 20000; ++i) {
        m.X[i] = i * 0.5;
        m.Y[i] = std::sin(i * 0.01);
        m.Labels[i] = QString::number(i + 1);
    }
    ASSERT_TRUE(SaveChart2DFile(Path("big.oc2"), m, true));
    QxChart2DModel back;
    ASSERT_TRUE(LoadChart2DFile(Path("big.oc2"), back));
    EXPECT_EQ(back, m);
}

TEST_F(ChartFile, WithoutTheDataFlagNoPointsAreWritten) {
    QxChart2D a;
    a.SetModel(FullModel());
    a.SetSaveData(false);
    ASSERT_TRUE(a.Save(Path("a.oc2")));
    QxChart2DModel m;
    ASSERT_TRUE(LoadChart2DFile(Path("a.oc2"), m));
    EXPECT_EQ(m.NumPoints(), 0);
    EXPECT_EQ(m.HeaderText, FullModel().HeaderText);
}

TEST_F(ChartFile, EveryCutGivesFalseAndLeavesTheModel) {
    const QByteArray whole = EncodeChart2D(FullModel(), true);
    QxChart2DModel out;
    out.HeaderText = "untouched";
    for (qsizetype n = 0; n < whole.size(); ++n) {
        ASSERT_FALSE(DecodeChart2D(whole.left(n), out)) << n;
        ASSERT_EQ(out.HeaderText, "untouched") << n;
    }
    EXPECT_TRUE(DecodeChart2D(whole, out));
    EXPECT_FALSE(DecodeChart2D(whole + '\0', out));  // nothing may follow
}

TEST_F(ChartFile, CodesOutOfRangeAreRefused) {
    const struct {
        const char* what;
        std::function<void(QxChart2DModel&)> spoil;
    } cases[] = {
        {"group type 0", [](auto& m) { m.GroupType = 0; }},
        {"group type 3", [](auto& m) { m.GroupType = 3; }},
        {"layout 3", [](auto& m) { m.DataLayout = 3; }},
        {"pattern 0", [](auto& m) { m.LinePattern = 0; }},
        {"symbol 7", [](auto& m) { m.Symbol = 7; }},
        {"symbol -1", [](auto& m) { m.Symbol = -1; }},
        {"annotation 2", [](auto& m) { m.AxisX.Annotation = 2; }},
        {"rotation -1", [](auto& m) { m.AxisY.LabelRotation = -1; }},
        {"infinite bound", [](auto& m) { m.AxisY.Max = INFINITY; }},
        {"NaN bound", [](auto& m) { m.AxisX.Min = std::nan(""); }},
        {"negative spacing", [](auto& m) { m.AxisX.Spacing = -1; }},
        {"infinite x", [](auto& m) { m.X[0] = -INFINITY; }},
        {"infinite y", [](auto& m) { m.Y[1] = INFINITY; }},
    };
    for (const auto& c : cases) {
        QxChart2DModel m = FullModel();
        c.spoil(m);
        QxChart2DModel out;
        EXPECT_FALSE(DecodeChart2D(EncodeChart2D(m, true), out)) << c.what;
        EXPECT_EQ(out, QxChart2DModel()) << c.what;
    }
}

// Byte-level damage at known places of a small file.
TEST_F(ChartFile, DamagedBytesAreRefused) {
    QxChart2DModel m;
    m.Y = {1.0, 2.0};
    m.X = {std::nan(""), std::nan("")};
    m.Labels = {"", "b"};
    const QByteArray good = EncodeChart2D(m, true);
    QxChart2DModel out;
    ASSERT_TRUE(DecodeChart2D(good, out));
    // from the end: u32 label point, u32 length 1, "b"; before them u32 label count, the 2 x 2 reals, u32 point count
    const qsizetype labelPoint = good.size() - 9, labelCount = labelPoint - 4, points = labelCount - 32 - 4;
    auto patched = [&](qsizetype at, uint32_t v) {
        QByteArray b = good;
        qToLittleEndian(v, b.data() + at);
        return b;
    };
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    QByteArray version2 = good;
    version2[8] = 2;
    QByteArray flag2 = good;
    flag2[18] = 2;  // header shown: 0 or 1 only
    QByteArray badUtf8 = good;
    badUtf8[good.size() - 1] = '\xC3';
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"foreign", QByteArray("PK\x03\x04 not a chart at all, just some bytes of another kind")},
        {"magic", badMagic},
        {"version 2", version2},
        {"flag 2", flag2},
        {"point count beyond the bytes", patched(points, 3)},
        {"point count huge", patched(points, 0xFFFFFFFFu)},
        {"label count beyond the points", patched(labelCount, 3)},
        {"label count huge", patched(labelCount, 0x7FFFFFFFu)},
        {"label at point 0", patched(labelPoint, 0)},
        {"label past the points", patched(labelPoint, 3)},
        {"text length beyond the bytes", patched(labelPoint + 4, 2)},
        {"text length huge", patched(labelPoint + 4, 0xFFFFFFF0u)},
        {"invalid UTF-8", badUtf8},
    };
    for (const auto& c : cases) EXPECT_FALSE(DecodeChart2D(c.bytes, out)) << c.what;
    // labels in rising point order only: the second label moved onto point 1
    m.Y = {1, 2, 3};
    m.X.assign(3, 0.0);
    m.Labels = {"a", "b", ""};
    QByteArray twice = EncodeChart2D(m, true);
    ASSERT_TRUE(DecodeChart2D(twice, out));
    qToLittleEndian(uint32_t{1}, twice.data() + twice.size() - 9);  // u32 point, u32 length 1, "b"
    EXPECT_FALSE(DecodeChart2D(twice, out));
}

TEST_F(ChartFile, ABadFileLeavesTheChartAsItWas) {
    QxChart2D c;
    c.SetModel(FullModel());
    const int64_t drawn = c.UpdateCount();
    QByteArray cut = EncodeChart2D(FullModel(), true);
    cut.chop(3);
    Write(Path("cut.oc2"), cut);
    Write(Path("empty.oc2"), QByteArray());
    Write(Path("F"), "F");
    for (const char* name : {"cut.oc2", "empty.oc2", "F", "missing.oc2", ""}) {
        EXPECT_FALSE(c.Load(Path(name))) << name;
        EXPECT_EQ(c.Model(), FullModel()) << name;
    }
    EXPECT_EQ(c.UpdateCount(), drawn);
}

TEST_F(ChartFile, AFailedSaveReportsFalseAndKeepsTheOldFile) {
    QxChart2D c;
    c.SetModel(FullModel());
    EXPECT_FALSE(c.Save(Path("no such folder/a.oc2")));
    EXPECT_FALSE(c.Save(dir.path()));  // a folder is no file
    ASSERT_TRUE(c.Save(Path("keep.oc2")));
    const QByteArray old = Read(Path("keep.oc2"));

    // a write that fails half way: the file size limit stops it after 100 bytes
    std::vector<double> many(20000, 1.0);
    c.SetYValues(many);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = c.Save(Path("keep.oc2"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Read(Path("keep.oc2")), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left
}

// What is wrong with a file that does not load, to follow "the chart file NAME ".
TEST_F(ChartFile, ALoadThatFailsSaysWhy) {
    QByteArray cut = EncodeChart2D(FullModel(), true);
    cut.chop(3);
    Write(Path("cut.oc2"), cut);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.oc2"));
    ASSERT_EQ(::mkfifo(Path("pipe.oc2").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(Path("loop2.oc2"), Path("loop1.oc2")));
    ASSERT_TRUE(QFile::link(Path("loop1.oc2"), Path("loop2.oc2")));
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"missing.oc2", "does not exist"},
        {"cut.oc2", "is not a chart file, or it is damaged"},
        {"folder.oc2", "could not be opened: it is a folder, not a chart file"},
        {"pipe.oc2", "could not be opened: it is a named pipe, not a chart file"},
        {"loop1.oc2", "could not be opened: its path runs into a loop of symbolic links (Too many levels of symbolic "
                      "links)"},
    };
    // A reader that waited on the pipe would be let go after a few seconds,
    // and the test would say so instead of hanging.
    std::atomic<bool> stop{false}, waited{false};
    std::thread watchdog([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (std::chrono::steady_clock::now() < deadline) continue;
            const int fd = ::open(Path("pipe.oc2").toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                waited = true;
                ::close(fd);
            }
        }
    });
    QxChart2D c;
    c.SetModel(FullModel());
    for (const auto& k : cases) {
        std::string why;
        EXPECT_FALSE(c.Load(Path(k.name), &why)) << k.name;
        EXPECT_EQ(why, k.why);
        EXPECT_EQ(c.Model(), FullModel());
    }
    stop = true;
    watchdog.join();
    EXPECT_FALSE(waited) << "the load waited on the named pipe";
}

// A small file system filled to the last byte, then given room a KiB at a
// time: a chart save either fails and leaves the old file as it was, or the
// file holds the whole chart.  (A buffered save once reported success and
// left an empty file here.)  Mounting needs root; elsewhere the test is skipped.
TEST_F(ChartFile, OnAFullDiskASaveNeverPassesForSuccess) {
    const QString at = Path("small");
    ASSERT_TRUE(QDir().mkpath(at));
    if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=128k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << ")";
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{at};
    const QString chart = at + "/Ach0.oc2";
    QxChart2D c;
    c.SetModel(FullModel());
    ASSERT_TRUE(c.Save(chart));
    const QByteArray old = Read(chart);
    QxChart2DModel bigger = FullModel();
    bigger.HeaderText = QString(6000, QLatin1Char('h'));
    c.SetModel(bigger);

    QFile filler(at + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'x')) > 0) {
    }
    while (filler.write("x", 1) > 0) {
    }
    const qint64 full = filler.size();
    int failed = 0;
    bool saved = false;
    for (qint64 room = 0; room <= 32 * 1024 && !saved; room += 1024) {
        ASSERT_TRUE(filler.resize(full - room));
        saved = c.Save(chart);
        if (!saved) {
            ++failed;
            EXPECT_EQ(Read(chart), old) << room;
        }
        EXPECT_EQ(QDir(at).entryList(QDir::Files | QDir::Hidden).size(), 2) << room;  // no temporary file
    }
    ASSERT_TRUE(saved);
    EXPECT_GT(failed, 0);
    QxChart2DModel back;
    ASSERT_TRUE(LoadChart2DFile(chart, back));
    EXPECT_EQ(back, bigger);
}

}  // namespace
}  // namespace quendrix::test
