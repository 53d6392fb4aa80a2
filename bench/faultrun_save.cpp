// The program of the save's fault run (scripts/faultrun-save starts it and
// kills it; it is neither a benchmark nor a test): a project of 60,000 trials
// (QX_FAULTRUN_TRIALS) with three chart windows, saved through the real chart
// windows and SaveProjectFile, opened through OpenProjectFileAt.
//
//   faultrun_save make <dir>      the project saved once as <dir>/work/p.qdp,
//                                 with an interrupted save of another project
//                                 and files of a user's that look alike beside it
//   faultrun_save round <dir> <n> [<work>]
//                                 opens <work>/p.qdp (<work> is <dir>/work
//                                 unless the folder was moved), says "opened"
//                                 and waits for a line on stdin; then keeps the
//                                 files as they are in <dir>/old, changes the
//                                 project, saves it whole into <dir>/new (the
//                                 set a finished save gives), says "saving",
//                                 saves it into <work> and says "saved <ms>
//                                 <start> <last rename> <end> <first file
//                                 named> <the rename before the last>" (the
//                                 times as the race's copies say them; or
//                                 "not saved", with the message why); with
//                                 QX_FAULTRUN_SAVING_WAIT=1 it waits for a
//                                 line on stdin once it said "saving";
//                                 with QX_FAULTRUN_HOLD_AT=k it says "held"
//                                 after the save's k-th step of its own
//                                 (written, kept, journaled, each rename,
//                                 committed) and waits for a line on stdin;
//                                 with QX_FAULTRUN_WRITE_IN_PLACE=<file>,
//                                 before it says "saving" it saves into
//                                 <work> once more and <file> there is
//                                 written in place (WriteInPlaceBetweenSaves:
//                                 "in place <file>"), <dir>/old then that set
//   faultrun_save look <work> <name> [save]
//                                 opens <work>/<name> as another copy of the
//                                 program would, says "opened" (or "not
//                                 opened"), with "save" saves it there and
//                                 says "saved" (or "not saved"; its save says
//                                 "named <file>" of its first file named),
//                                 and ends; its
//                                 messages are said and answered at once;
//                                 with QX_FAULTRUN_LOOK_KEEP=<folder> it then
//                                 saves the project as it opened it there too
//                                 (what it read, for the run to tell its save);
//                                 with QX_FAULTRUN_LOOK_HOLD_READ=1 it says
//                                 "held reading" once its interrupted saves
//                                 are put right, before it reads the files,
//                                 and waits for a line on stdin (with 2: once
//                                 it holds the folder's lock to read them); its
//                                 journals' reads fail as
//                                 QX_FAULTRUN_JOURNAL_READ says, in its open
//                                 and its save
//   faultrun_save loop <work> <name> <keep> <stop>
//                                 opens <work>/<name> again and again, as a
//                                 copy of the program that lives long on one
//                                 computer (its caches last from one open to
//                                 the next), until the file <stop> exists:
//                                 says "opening <i>", its messages (answered
//                                 at once), "opened ..." (or "not opened"),
//                                 then saves the project as it opened it in
//                                 <keep>/<i> and says "kept <i>"
//   faultrun_save later <work>    rewrites each complete journal of p.qdp in
//                                 <work> as a later version's (format 9),
//                                 complete still; says how many
//   faultrun_save race <work> <mine> <go> <k>
//                                 one of two copies saving at once: opens
//                                 <work>/p.qdp, changes it as copy <k>, saves
//                                 that set whole into <mine>, says "ready",
//                                 waits until the file <go> exists, saves into
//                                 <work> (saying "named <file>" of its first
//                                 file named) and says "saved <start> <last rename>
//                                 <end> <first file named> <the rename before
//                                 the last>" (or "not saved ..."), in
//                                 nanoseconds of the machine's steady clock
//                                 (the project file's rename is the last; it
//                                 looked at the project file before the first
//                                 file was named); with
//                                 QX_FAULTRUN_MARK_PAUSE_MS it pauses that
//                                 long each time it marks its journal; a
//                                 last field says how long it waited with its
//                                 mark held before it put files in place
//
// The file system's locks are as QX_FAULTRUN_LOCKS says: "failing" (every
// lock fails, ENOLCK), "local" (a lock shows only to copies of one computer:
// QX_FAULTRUN_COMPUTER names the computer a copy stands for), "nfs" (NFS
// with its lock service: a file's lock is held at the server, for every
// computer, and refused with EBADF where the file's opening does not allow
// its kind), else the system's.  With QX_FAULTRUN_RENUMBER=1 every file
// system is one whose inode numbers do not last, and the project file is
// numbered anew at every look by its name; with QX_FAULTRUN_TIME_TICK_MS
// the times of every file are told to that tick (2000: as on FAT), and a
// copy that meets, before its own files went in place, the project file
// replaced since its save (or its open) first looked at it by another of
// the same size and time as the file system tells them (only the bytes
// then tell them apart) appends a line saying so to QX_FAULTRUN_TICK_LOG.
// With QX_FAULTRUN_SAME_SIZE=opened the notes of a round's or a race's
// change take as many bytes as those it opened ("#<k>", cut or filled with
// '#'), so that its project file is as large as the one it replaces; with
// "fill", its own notes filled with '#' up to that length.  With QX_FAULTRUN_NAME_CACHE_MS, a copy
// answers a look at a name (stat) and a list of a folder from its computer's
// cache for that long, as an NFS client does (QX_FAULTRUN_LIST_CACHE=no: a
// list never from the cache), and each call to the server (an open, a lock, a
// rename ...) takes QX_FAULTRUN_SERVER_CALL_US microseconds (1000); the
// copies given one QX_FAULTRUN_NAME_CACHE_DIR share the cache of their
// computer through it (else each has its own).  A
// round's open meets the journal's reads failing as
// QX_FAULTRUN_JOURNAL_READ says (FailJournalReadsAsAsked).  Each step of a
// save and of an undo is said on stdout ("step <step>", "step named <name>";
// and "removed old <name>" for each kept file a save removes once it stands) and followed by
// a pause of QX_FAULTRUN_PAUSE_MS milliseconds (default 3; QX_FAULTRUN_UNDO_PAUSE_MS
// for the steps of an undo, QX_FAULTRUN_RENAME_PAUSE_MS after each rename), so that a
// kill, or another copy's open, can fall between any two of them; a message box is
// said ("message <text>") and answered OK once a line comes on stdin, so
// that a kill can fall while it is shown.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "BenchProjects.h"
#include "ChartsEntry.h"
#include "EngineState.h"
#include "MainWindowBench.h"
#include "PlatformServices.h"
#include "QxCheckedFile.h"
#include "QxCheckedFileJournal.h"
#include "modProjectFile.h"

namespace {

using namespace quendrix;

// The project's trials: QX_FAULTRUN_TRIALS, else 60,000.
int32_t Trials() {
    const char* value = std::getenv("QX_FAULTRUN_TRIALS");
    return value && std::atoi(value) > 0 ? std::atoi(value) : 60000;
}
const char* const kSetFiles[] = {"p.qdp", "pch0.oc2", "pch1.oc2", "pch2.oc2"};

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// A message box as one line.
void SayMessage(const MessageBoxRequest& r) {
    std::string text = r.Text;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    Say("message " + text);
}

int PauseMs(const char* variable, int otherwise) {
    const char* value = std::getenv(variable);
    return value ? std::atoi(value) : otherwise;
}

std::string OpenedLine() {
    return "opened " + Eng.BasicInfo.ProjNotes + " charts " + std::to_string(Eng.MdiWinInfo.NoOfChartWin);
}

const char* StepName(SaveStep s) {
    switch (s) {
    case SaveStep::Named: return "named";
    case SaveStep::Written: return "written";
    case SaveStep::Kept: return "kept";
    case SaveStep::Journaled: return "journaled";
    case SaveStep::Renamed: return "renamed";
    case SaveStep::Committed: return "committed";
    case SaveStep::Waiting: return "waiting";
    case SaveStep::PutBack: return "putback";
    case SaveStep::Cleared: return "cleared";
    case SaveStep::Reading: return "reading";
    }
    return "?";
}

// The steps of a save's own commit, one after another (written, kept,
// journaled, the renames, committed): a file named or a wait for another
// copy is none, so that its k-th step is the same whatever it waited for.
bool IsOwnStep(SaveStep s) {
    return s == SaveStep::Written || s == SaveStep::Kept || s == SaveStep::Journaled || s == SaveStep::Renamed ||
           s == SaveStep::Committed;
}

// Reads of the project's journals made to fail as QX_FAULTRUN_JOURNAL_READ
// says: "eio" every read with EIO, "short" every read ended half way, and
// "eio-once", "short-once" the first read only; none where it is not set.
void FailJournalReadsAsAsked() {
    const char* value = std::getenv("QX_FAULTRUN_JOURNAL_READ");
    const std::string how = value ? value : "";
    if (how.empty()) {
        FileSeams.FailJournalRead = nullptr;
        return;
    }
    const bool once = how.ends_with("-once");
    const bool eio = how.starts_with("eio");
    FileSeams.FailJournalRead = [=](const std::string& journal, int attempt) {
        JournalReadFault fault;
        if (journal.find("/p.qdp.qx") == std::string::npos || (once && attempt > 0)) return fault;
        if (eio)
            fault.Error = EIO;
        else
            fault.Bytes = QFileInfo(QString::fromStdString(journal)).size() / 2;
        return fault;
    };
}

bool UsePath(const QString& path) {
    Eng.ProjFileInfo.FilePath = path.toStdString();
    return SplitQNPFileNamePath();
}

// Every file of the set from `from` into `to`, replacing what is there.
bool CopySet(const QString& from, const QString& to) {
    for (const char* name : kSetFiles) {
        QFile::remove(to + "/" + name);
        if (!QFile::copy(from + "/" + name, to + "/" + name)) return false;
    }
    return true;
}

// Another project's save killed before its commit (its journal and
// temporary files, beside its project file, whose next open tells of it),
// one kept file that an earlier save of it left, and files of the user's
// that only look like the program's own, some with the project's own tag
// (`tag`) but named after files that are not the project's.
void PutOthersBeside(const QString& work, const QString& tag) {
    auto* killed = new CheckedFileSet((work + "/q.qdp").toStdString());  // never committed nor discarded
    killed->Add((work + "/q.qdp").toStdString()).Write("q's project", 11);
    killed->Add((work + "/qch0.oc2").toStdString()).Write("q's chart", 9);
    if (QFile q(work + "/q.qdp"); q.open(QIODevice::WriteOnly)) q.write("q's project");
    for (const QString& name : QDir(work).entryList({"q.qdp.qx*.tmp"})) {
        QString kept = name;
        kept.replace(kept.size() - 12, 12, "0badf00d.old");
        QFile f(work + "/" + kept);
        if (f.open(QIODevice::WriteOnly)) f.write("q's kept file");
    }
    for (const QString& name : {QStringLiteral("p.qdp.1a2b3c4d.tmp"), QStringLiteral("p.qdp.qx00000000-00000000.tmp"),
                                QStringLiteral("pch0.oc2.old"), QStringLiteral("p.qdp.bak"),
                                "notes.txt.qx" + tag + "-0000beef.tmp", "pch9.oc2.qx" + tag + "-0000beef.old"}) {
        QFile f(work + "/" + name);
        if (f.open(QIODevice::WriteOnly)) f.write(name.toUtf8());
    }
}

// A copy as on FAT (QX_FAULTRUN_RENUMBER and QX_FAULTRUN_TIME_TICK_MS): each
// look at the project file by its name, from the copy's open or save on
// (Watch) until its own files go in place (Journaled), held against the first
// look.  Another file there of the same size and the same time as the file
// system tells them is told once, a line in QX_FAULTRUN_TICK_LOG: there only
// its bytes told it from the file first looked at.
struct TickWatch {
    std::string Command;
    std::string Path;  // the project file watched; empty: none
    bool Looked = false, Told = false;
    struct stat First {};
    static std::string Cleaned(const QString& path) {
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toStdString();
    }
    void Watch(const QString& path) {
        Path = Cleaned(path);
        Looked = Told = false;
    }
    void Step(SaveStep s) {
        if (s == SaveStep::Journaled) Path.clear();
    }
    void Look(const std::string& path) {
        struct stat now {};
        if (Path.empty() || Cleaned(QString::fromStdString(path)) != Path || ::stat(Path.c_str(), &now) != 0) return;
        if (!Looked) {
            First = now;
            Looked = true;
            return;
        }
        const auto ns = [](const timespec& t) { return int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; };
        const int64_t tick = FileSeams.TimesKeptTo.count();
        const bool other = now.st_ino != First.st_ino || ns(now.st_mtim) != ns(First.st_mtim);
        if (Told || tick <= 0 || !other || now.st_size != First.st_size ||
            ns(now.st_mtim) / tick != ns(First.st_mtim) / tick)
            return;
        Told = true;
        const char* log = std::getenv("QX_FAULTRUN_TICK_LOG");
        if (QFile f(QString::fromLocal8Bit(log ? log : "")); log && *log && f.open(QIODevice::Append))
            f.write(QByteArray::fromStdString(Command + " " + std::to_string(::getpid()) + ": the project file " +
                                              "replaced by another of " + std::to_string(now.st_size) +
                                              " bytes in one tick of its time since this copy first looked\n"));
    }
};
TickWatch Ticks;

// The first file a save names, said ("named <file>") by the copies that say no steps: the run knows by it which
// save a message names.
void SayFirstNamed(SaveStep s, const std::string& path) {
    Ticks.Step(s);
    static bool said = false;
    if (s != SaveStep::Named || said) return;
    said = true;
    Say("named " + QFileInfo(QString::fromStdString(path)).fileName().toStdString());
}

struct Program : bench::MainWindowProgram {};

// A change that every file of the set shows, another for each `k`; its
// notes as QX_FAULTRUN_SAME_SIZE says: "opened", "#<k>" cut or filled with
// '#' to the length of those opened; "fill", `notes` filled with '#' up to
// it (never cut: the run knows a round's own by them).
void ChangeProject(int k, const std::string& notes) {
    TrialRec& t = Eng.MainDbaseList[Eng.MainDbaseList.UBound()];
    t.CVarVal[0] = 10.0 + k * 0.01;
    t.RVarVal[0] = 40.0 + k * 0.02;
    t.RVarVal[1] = 41.0 - k * 0.03;
    t.CurrMemb = 0.1 + k * 1e-5;
    const char* value = std::getenv("QX_FAULTRUN_SAME_SIZE");
    const std::string sameSize = value ? value : "";
    const size_t opened = Eng.BasicInfo.ProjNotes.size();
    Eng.BasicInfo.ProjNotes = sameSize == "opened" ? "#" + std::to_string(k) : notes;
    if (sameSize == "opened" || (sameSize == "fill" && Eng.BasicInfo.ProjNotes.size() < opened))
        Eng.BasicInfo.ProjNotes.resize(opened, '#');
    LoadChartWinData();
    QApplication::processEvents();
}

// Nanoseconds of the clock that every process of the machine shares.
std::string Now() {
    return std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

int Make(const QString& dir) {
    Program program;
    bench::MakeLargeProject(Trials());
    Eng.BasicInfo.ProjNotes = "made";
    CreateChart(ChartLine, {Eng.NoOfCVar + Eng.NoOfRVar});  // the current membership
    CreateChart(ChartXY, {0, Eng.NoOfCVar});                // the first response over the first variable
    CreateChart(ChartLine, {Eng.NoOfCVar + 1});             // the second response
    QApplication::processEvents();
    QDir().mkpath(dir + "/work");
    QString tag;  // the project's, as its save's journal is named
    FileSeams.AtStep = [&](SaveStep s, const std::string&) {
        const QStringList journals = QDir(dir + "/work").entryList({"p.qdp.qx*-*.jnl"});
        if (s == SaveStep::Written && journals.size() == 1) tag = journals[0].mid(8, 8);
    };
    if (!UsePath(dir + "/work/p.qdp") || !SaveProjectFile() || tag.isEmpty()) return 1;
    FileSeams.AtStep = nullptr;
    PutOthersBeside(dir + "/work", tag);
    std::fflush(stdout);
    ::_exit(0);  // as it is: the other project's save stays interrupted
}

bool KeepAsOpened(const QString& folder);

// The bytes of `name` in the set as the change `k` gives it (its notes as
// they are), saved whole into `folder`.
QByteArray BytesOfChange(const QString& folder, int k, const QString& name) {
    ChangeProject(k, Eng.BasicInfo.ProjNotes);
    QFile f(folder + "/" + name);
    return KeepAsOpened(folder) && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program's write in place between two saves of this copy
// (QX_FAULTRUN_WRITE_IN_PLACE=<name>): the set saved into <work> once more,
// changed otherwise than the round's own, at the start of a tick of the
// file system's times; then its file `name` written over in place with the
// bytes a third change gives it (of its size), its modification time put
// back and its status changed within that save's tick, so that where inode
// numbers do not last only its bytes tell it from what that save wrote.
// That save keeps the notes the copy opened (`opened`: the run knows the set
// before the round's save by them).  Says "in place <name>", or "in place
// missed <why>"; the project changed as the round's own again.
bool WriteInPlaceBetweenSaves(const QString& dir, const QString& work, int round, const QString& name,
                              const std::string& opened) {
    const std::string own = Eng.BasicInfo.ProjNotes;
    const QByteArray other = BytesOfChange(dir + "/in-place", round + 410000, name);
    const int64_t tick = FileSeams.TimesKeptTo.count();
    if (tick > 0) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const int64_t ns = int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
        QThread::usleep(static_cast<unsigned long>((tick - ns % tick) / 1000 + 20'000));
    }
    ChangeProject(round + 400000, own);
    Eng.BasicInfo.ProjNotes = opened;
    if (!UsePath(work + "/p.qdp") || !SaveProjectFile()) return false;
    const QByteArray path = QFile::encodeName(work + "/" + name);
    struct stat before {};
    struct stat after {};
    std::string missed;
    if (::stat(path.constData(), &before) != 0 || other.size() != before.st_size) {
        missed = "size";
    } else {
        QFile f(work + "/" + name);
        if (!f.open(QIODevice::ReadWrite) || f.write(other) != other.size() || !f.flush()) return false;
        f.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        if (::utimensat(AT_FDCWD, path.constData(), times, 0) != 0 || ::stat(path.constData(), &after) != 0)
            return false;
        const auto tickOf = [tick](const timespec& t) {
            return (int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec) / tick;
        };
        if (tick > 0 && tickOf(after.st_ctim) != tickOf(before.st_ctim)) missed = "tick";
    }
    Say("in place " + (missed.empty() ? name.toStdString() : "missed " + missed));
    ChangeProject(round, own);
    return true;
}

int Round(const QString& dir, int round, const QString& work) {
    Program program;
    QApplication::processEvents();
    const int pauseMs = PauseMs("QX_FAULTRUN_PAUSE_MS", 3);
    const int undoPauseMs = PauseMs("QX_FAULTRUN_UNDO_PAUSE_MS", pauseMs);
    const int renamePauseMs = PauseMs("QX_FAULTRUN_RENAME_PAUSE_MS", pauseMs);
    // The save held after its QX_FAULTRUN_HOLD_AT-th step of its own (the
    // files named and the waits for another copy are none), which says "held"
    // and goes on once a line comes on stdin.
    const int holdAt = PauseMs("QX_FAULTRUN_HOLD_AT", 0);
    static int stepsSaid = 0;
    static bool saving = false;
    // When the save into <work> named its first file, and put its files in
    // place (as the race's copies say them).
    static std::string firstNamed = "0", lastRename = "0", renameBefore = "0";
    const auto sayStep = [=](SaveStep s, const std::string& path) {
        if (saving && s == SaveStep::Named && firstNamed == "0") firstNamed = Now();
        if (saving && s == SaveStep::Renamed) {
            renameBefore = lastRename;
            lastRename = Now();
        }
        Ticks.Step(s);
        // (A file named: which one, by its name.)
        Say(std::string("step ") + StepName(s) +
            (s == SaveStep::Named ? " " + QFileInfo(QString::fromStdString(path)).fileName().toStdString() : ""));
        if (saving && IsOwnStep(s) && ++stepsSaid == holdAt) {
            Say("held");
            std::string go;
            std::getline(std::cin, go);
        }
        QThread::msleep(static_cast<unsigned long>(s == SaveStep::PutBack   ? undoPauseMs
                                                   : s == SaveStep::Renamed ? renamePauseMs
                                                                            : pauseMs));
    };
    FileSeams.AtStep = sayStep;
    Plat.MessageBoxHook = [](const MessageBoxRequest& r) {
        SayMessage(r);
        std::string answer;
        std::getline(std::cin, answer);
        return int32_t{AnswerOK};
    };

    FailJournalReadsAsAsked();
    Say("opening");
    if (!OpenProjectFileAt((work + "/p.qdp").toStdString())) return 1;
    FileSeams.FailJournalRead = nullptr;
    QApplication::processEvents();
    Say(OpenedLine());
    std::string go;
    if (!std::getline(std::cin, go)) return 0;

    QDir().mkpath(dir + "/old");
    QDir().mkpath(dir + "/new");
    if (!CopySet(work, dir + "/old")) return 1;
    // A change that every file of the set shows, another in every round
    // (the files before a save may be those of any earlier round).
    const std::string opened = Eng.BasicInfo.ProjNotes;
    ChangeProject(round, "round " + std::to_string(round));

    FileSeams.AtStep = nullptr;
    for (const char* name : kSetFiles) QFile::remove(dir + "/new/" + name);
    if (!UsePath(dir + "/new/p.qdp") || !SaveProjectFile()) return 1;
    // (The set before the save is then the one written in place.)
    if (const char* name = std::getenv("QX_FAULTRUN_WRITE_IN_PLACE"); name && *name)
        if (!WriteInPlaceBetweenSaves(dir, work, round, QString::fromLocal8Bit(name), opened) ||
            !CopySet(work, dir + "/old"))
            return 1;
    FileSeams.AtStep = sayStep;
    // Each kept file removed once the save stands, as a step a kill can follow
    // (named: those of earlier saves go first).
    FileSeams.OnCall = [=](FileCall c, const std::string& path) {
        if (c == FileCall::Remove && path.ends_with(".old")) {
            Say("removed old " + QFileInfo(QString::fromStdString(path)).fileName().toStdString());
            QThread::msleep(static_cast<unsigned long>(pauseMs));
        }
    };
    if (!UsePath(work + "/p.qdp")) return 1;
    Say("saving");
    if (std::string on; PauseMs("QX_FAULTRUN_SAVING_WAIT", 0) > 0) std::getline(std::cin, on);
    saving = true;
    Ticks.Watch(work + "/p.qdp");
    QElapsedTimer clock;
    clock.start();
    const std::string start = Now();
    // (Refused where another copy saved the project meanwhile: its message was said.)
    Say(SaveProjectFile() ? "saved " + std::to_string(clock.elapsed()) + " " + start + " " + lastRename + " " + Now() +
                                " " + firstNamed + " " + renameBefore
                          : std::string("not saved"));
    std::fflush(stdout);
    ::_exit(0);  // the windows need no closing
}

// The project as this copy opened it, saved into `folder` (what it read, for the run to tell its save).
bool KeepAsOpened(const QString& folder) {
    QApplication::processEvents();
    QDir().mkpath(folder);
    for (const char* file : kSetFiles) QFile::remove(folder + "/" + file);
    return UsePath(folder + "/p.qdp") && SaveProjectFile();
}

int Look(const QString& work, const QString& name, bool save) {
    Program program;
    QApplication::processEvents();
    Plat.MessageBoxHook = [](const MessageBoxRequest& r) {
        SayMessage(r);
        return int32_t{AnswerOK};
    };
    // With QX_FAULTRUN_LOOK_HOLD_READ, the open is held once its interrupted
    // saves are put right, before it reads the files: it says "held reading"
    // and goes on once a line comes on stdin.  With 2, it is held once it
    // took the folder's lock to read them (its lock byte's, the pending one
    // let go), holding it meanwhile.
    static const int holdRead = PauseMs("QX_FAULTRUN_LOOK_HOLD_READ", 0);
    static bool held = false, reading = false;
    static int readLocks = 0;
    const auto holdHere = [] {
        held = true;
        Say("held reading");
        std::string go;
        std::getline(std::cin, go);
    };
    if (holdRead > 0)
        FileSeams.AtStep = [=](SaveStep s, const std::string&) {
            if (s != SaveStep::Reading || held) return;
            reading = true;
            if (holdRead == 1) holdHere();
        };
    if (holdRead == 2) {
        FileSeams.OnCall = [](FileCall c, const std::string& path) {
            if (reading && c == FileCall::Lock && path.ends_with("/.quendrix.lock")) ++readLocks;
        };
        FileSeams.Interrupt = [=](FileCall c, const std::string&) {
            if (readLocks >= 2 && c != FileCall::Lock && !held) holdHere();
            return false;
        };
    }
    // (Its journals' reads fail as QX_FAULTRUN_JOURNAL_READ asks, in its open and its save alike.)
    FailJournalReadsAsAsked();
    Say("opening");
    Ticks.Watch(work + "/" + name);
    const bool opened = OpenProjectFileAt((work + "/" + name).toStdString());
    Say(opened ? OpenedLine() : "not opened");
    if (opened && save) {
        QApplication::processEvents();
        FileSeams.AtStep = SayFirstNamed;
        Say(SaveProjectFile() ? "saved" : "not saved");
        FileSeams.AtStep = nullptr;
    }
    // (Once done with <work>, so that its save is as it would be without.)
    if (const char* keep = std::getenv("QX_FAULTRUN_LOOK_KEEP"); opened && keep && *keep)
        if (!KeepAsOpened(QString::fromLocal8Bit(keep))) return 1;
    std::fflush(stdout);
    ::_exit(0);
}

// A copy that lives long on one computer opens the project again and again
// while others save it; each set it read is kept for the run to tell.
int Loop(const QString& work, const QString& name, const QString& keep, const QString& stop) {
    Program program;
    QApplication::processEvents();
    Plat.MessageBoxHook = [](const MessageBoxRequest& r) {
        SayMessage(r);
        return int32_t{AnswerOK};
    };
    for (int i = 0; !QFileInfo::exists(stop); ++i) {
        Say("opening " + std::to_string(i));
        const bool opened = OpenProjectFileAt((work + "/" + name).toStdString());
        Say(opened ? OpenedLine() : "not opened");
        if (opened && KeepAsOpened(keep + "/" + QString::number(i))) Say("kept " + std::to_string(i));
    }
    std::fflush(stdout);
    ::_exit(0);
}

// One of two copies of the program that save the project at the same
// moment.
int Race(const QString& work, const QString& mine, const QString& go, int k) {
    Program program;
    QApplication::processEvents();
    Plat.MessageBoxHook = [](const MessageBoxRequest& r) {
        SayMessage(r);
        return int32_t{AnswerOK};
    };
    if (!OpenProjectFileAt((work + "/p.qdp").toStdString())) {
        Say("not opened");
        ::_exit(0);
    }
    QApplication::processEvents();
    ChangeProject(k, "race " + std::to_string(k));
    QDir().mkpath(mine);
    for (const char* name : kSetFiles) QFile::remove(mine + "/" + name);
    if (!UsePath(mine + "/p.qdp") || !SaveProjectFile() || !UsePath(work + "/p.qdp")) return 1;
    Say("ready");
    while (!QFileInfo::exists(go)) QThread::usleep(200);
    // Paused at each step for 0 to 6 ms, so that the two overlap, their steps
    // in another order each time.
    std::srand(static_cast<unsigned>(::getpid()));
    static std::string firstNamed = "0", lastRename = "0", renameBefore = "0";
    FileSeams.AtStep = [](SaveStep s, const std::string& path) {
        if (s == SaveStep::Named && firstNamed == "0") {
            firstNamed = Now();
            SayFirstNamed(s, path);
        }
        if (s == SaveStep::Renamed) {
            renameBefore = lastRename;
            lastRename = Now();
        }
        QThread::msleep(static_cast<unsigned long>(std::rand() % 7));
    };
    // With QX_FAULTRUN_MARK_PAUSE_MS, paused that long each time its
    // journal's mark is taken (the first lock on its journal once the old
    // files are kept), so that two copies that mark at about the same moment
    // both mark before either looks for the other's.
    // When it last marked its journal, and how long it then waited with its
    // mark held before it went on to put its files in place.
    static bool kept = false;
    static const int markPauseMs = PauseMs("QX_FAULTRUN_MARK_PAUSE_MS", 0);
    static int64_t markedNs = 0, markWaitNs = 0;
    const auto nowNs = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
    };
    FileSeams.OnCall = [nowNs](FileCall c, const std::string& path) {
        if (c != FileCall::Lock || !kept || !path.ends_with(".jnl")) return;
        markedNs = nowNs();
        if (markPauseMs > 0) QThread::msleep(static_cast<unsigned long>(markPauseMs));
    };
    const auto paused = FileSeams.AtStep;
    FileSeams.AtStep = [paused, nowNs](SaveStep s, const std::string& path) {
        Ticks.Step(s);
        if (s == SaveStep::Kept) kept = true;
        if (s == SaveStep::Journaled && markedNs > 0) markWaitNs = nowNs() - markedNs;
        paused(s, path);
    };
    const std::string start = Now();
    Ticks.Watch(work + "/p.qdp");
    const bool saved = SaveProjectFile();
    Say(std::string(saved ? "saved " : "not saved ") + start + " " + lastRename + " " + Now() + " " + firstNamed +
        " " + renameBefore + " " + std::to_string(markWaitNs));
    std::fflush(stdout);
    ::_exit(0);
}

// Each complete journal of p.qdp as a later version would write it: its
// first line names format 9, and it is complete still.  Written as a new
// file put in its place (user-space FAT garbles a file cut and written again
// in place).
int Later(const QString& work) {
    int rewritten = 0;
    for (const QString& name : QDir(work).entryList({"p.qdp.qx*-*.jnl"}, QDir::Files)) {
        const QString path = work + "/" + name;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = f.readAll();
        f.close();
        const qsizetype end = text.lastIndexOf("\nend ");
        if (end < 0 || !text.startsWith("Quendrix save journal 5 ")) continue;
        QByteArray body = text.left(end + 1);
        body.replace(0, 24, "Quendrix save journal 9 ");
        QFile edit(path + ".edit");
        if (!edit.open(QIODevice::WriteOnly | QIODevice::Truncate)) continue;
        const QByteArray later = body + checkedfile::EndLine(body);
        const bool written = edit.write(later) == later.size() && edit.flush();
        edit.close();
        if (written &&
            std::rename(QFile::encodeName(edit.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
            ++rewritten;
        else
            QFile::remove(edit.fileName());
    }
    Say("rewrote " + std::to_string(rewritten));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: %s make <dir> | round <dir> <n> [<work>] | look <work> <name> [save] | later <work> | "
                     "race <work> <mine> <go> <k> | loop <work> <name> <keep> <stop>\n",
                     argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    // The file system's locks as QX_FAULTRUN_LOCKS has them ("failing";
    // "local": seen on one computer only; "nfs": NFS with its lock service,
    // held at the server), QX_FAULTRUN_COMPUTER the computer this copy
    // stands for, and QX_FAULTRUN_NAME_CACHE_MS its computer's cache of names
    // and folders' lists (shared through QX_FAULTRUN_NAME_CACHE_DIR).
    const std::string locks = std::getenv("QX_FAULTRUN_LOCKS") ? std::getenv("QX_FAULTRUN_LOCKS") : "";
    FileSeams.Locks = locks == "failing" ? LocksAre::Failing
                      : locks == "local" ? LocksAre::LocalOnly
                      : locks == "nfs"   ? LocksAre::Nfs
                                         : LocksAre::System;
    if (const char* computer = std::getenv("QX_FAULTRUN_COMPUTER")) FileSeams.Computer = computer;
    if (const int cacheMs = PauseMs("QX_FAULTRUN_NAME_CACHE_MS", 0); cacheMs > 0) {
        const char* store = std::getenv("QX_FAULTRUN_NAME_CACHE_DIR");
        const char* lists = std::getenv("QX_FAULTRUN_LIST_CACHE");
        FileSeams.NameCache = SimulateNameCache(std::chrono::milliseconds(cacheMs),
                                                std::chrono::microseconds(PauseMs("QX_FAULTRUN_SERVER_CALL_US", 1000)),
                                                store ? store : "", !lists || std::string(lists) != "no");
    }
    // With QX_FAULTRUN_TIME_TICK_MS, every file's times told to that tick (2000: as FAT keeps them).
    if (const int tickMs = PauseMs("QX_FAULTRUN_TIME_TICK_MS", 0); tickMs > 0)
        FileSeams.TimesKeptTo = std::chrono::milliseconds(tickMs);
    // With QX_FAULTRUN_RENUMBER, the project file comes back under another
    // inode number at every look by its name, as on a file system whose
    // numbers do not last (FAT) once it forgot the file (its looks watched: TickWatch).
    if (PauseMs("QX_FAULTRUN_RENUMBER", 0) > 0)
        FileSeams.InodeNumbers = [](const std::string& path, uint64_t inode) {
            static std::atomic<uint64_t> shift{0};
            Ticks.Look(path);
            return QFileInfo(QString::fromStdString(path)).fileName() == "p.qdp" ? inode + (++shift << 32) : inode;
        };
    const std::string command = argv[1];
    Ticks.Command = command;
    const QString dir = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (command == "make") return Make(dir);
    if (command == "look" && argc > 3) return Look(dir, QString::fromLocal8Bit(argv[3]), argc > 4);
    if (command == "later") return Later(dir);
    if (command == "loop" && argc > 5)
        return Loop(dir, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                    QString::fromLocal8Bit(argv[5]));
    if (command == "race" && argc > 5)
        return Race(dir, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), std::atoi(argv[5]));
    if (command == "round" && argc > 3)
        return Round(dir, std::atoi(argv[3]),
                     argc > 4 ? QDir(QString::fromLocal8Bit(argv[4])).absolutePath() : dir + "/work");
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
