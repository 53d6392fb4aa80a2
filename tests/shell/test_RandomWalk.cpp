// A random walk through the program's own commands, through the main window's
// handlers and the real dialogs, with the project saved and opened again
// after every command.  A seeded generator defines a project (mixture or not,
// 2 to 4 control variables, 1 to 3 responses, now and then settings and
// limits of extreme magnitudes, from 1E-07 to 1E+95, typed digit by digit)
// through the project dialog and then picks among the commands that are
// enabled: Initialize Optimization, Calculate New Trial, Enter Response
// (values and impossible trials), Change Current Simplex, Add and Remove
// Control Variable, Edit Database, comments (often on the newest trials), a
// redefinition through the project dialog (the numbers of variables
// included), a new first simplex, charts and the child windows.  Message
// boxes are answered at random among their buttons.  After each command it
// checks:
//   - no unanticipated-error report was shown;
//   - every comment belongs to a row that points back at it, and no other
//     row has one (the proposed trial carries its row's);
//   - a trial marked impossible brought no plausibility message (9);
//   - an Add or Remove sequence that changed the number of control variables
//     without asking about the simplex (messages 500, 501) left a simplex
//     that is not degenerated nor close to it;
//   - File > Save (Save As the first time) writes the project without a word;
//   - File > Open of that file gives back the state before: every stored
//     variable, the child windows, the active one and the menu states;
//   - a save right after the open writes the same bytes (project and charts).
//
// Each seed then walks a second time without the opens, and every save of
// the two walks must store the same project and chart files: what an open
// loses that the program still uses shows there (QX_WALK_TWIN=0 leaves the
// second walk out).
//
// QX_WALK_SEED (first seed, default 1), QX_WALK_SEEDS (number of seeds,
// default 4) and QX_WALK_STEPS (commands per seed, default 40) choose the
// walks; scripts/walk runs many of them.  QX_WALK_VERBOSE=1 prints every
// walk's commands.
//
// RandomWalk.FromChangedProjectFiles starts the walk from project files
// that the walk saved in each phase of a run and then changed in one or two
// places (see "walks from changed project files" below): open refuses such a
// file with one message, or what it accepts is a project that every enabled
// menu item can work on, save and open again; Save and Save As stay on.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChangedProjectFile.h"
#include "ChartsEntry.h"
#include "CommentInvariant.h"
#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "GuiTestSupport.h"
#include "QNPCodec.h"
#include "QNPRules.h"
#include "QxCharFilter.h"
#include "QxFlexGrid.h"
#include "QxRandom.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "SimplexEditEntry.h"
#include "TrialEvalState.h"
#include "TutorSimulatorDialog.h"
#include "frmAddCVar.h"
#include "frmChangeCurrSimplex.h"
#include "frmComment.h"
#include "frmCreate1DChart.h"
#include "frmCreate2DChart.h"
#include "frmDiaDefProj.h"
#include "frmDiaFirstVert.h"
#include "frmDiaReEvVertDisp.h"
#include "frmDiaVertDisp.h"
#include "frmEditDatabase.h"
#include "frmFirstSim.h"
#include "frmMain.h"
#include "frmSelectCVarDel.h"
#include "frmSelectTrial.h"
#include "mdiCurrTrial.h"
#include "mdiDbase.h"
#include "modCalcResp.h"
#include "modCalcStartSim.h"
#include "modChartCols.h"
#include "modCoefficients.h"
#include "modCounters.h"
#include "modDeterminant.h"
#include "modFlexGridMisc.h"
#include "modMenuControl.h"
#include "modMenuStates.h"
#include "modMessage.h"
#include "modPrint.h"
#include "modProjectFile.h"
#include "modProjectLife.h"
#include "modReEvaluate.h"
#include "modRegistry.h"
#include "modRounding.h"
#include "modTutor.h"

using namespace quendrix;

namespace {

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' ? n : fallback;
}

// --- a frozen program ------------------------------------------------------------
// Ends the test program with the walk's sequence when one command and its
// checks take longer than QX_WALK_TIMEOUT seconds (default 300): a frozen
// program never comes back, and the sequence is what reproduces it.
class Watchdog {
public:
    explicit Watchdog(long seconds) : seconds_(seconds), thread_([this] { Loop(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void Begin(const std::string& what) {
        std::lock_guard<std::mutex> l(m_);
        what_ = what;
        started_ = std::chrono::steady_clock::now();
        armed_ = true;
    }
    void End() {
        std::lock_guard<std::mutex> l(m_);
        armed_ = false;
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> l(m_);
        while (!stop_) {
            cv_.wait_for(l, std::chrono::seconds(1));
            if (armed_ && std::chrono::steady_clock::now() - started_ > std::chrono::seconds(seconds_)) {
                std::printf("WALK HANG (no answer in %ld s) %s\n", seconds_, what_.c_str());
                std::fflush(stdout);
                std::_Exit(3);
            }
        }
    }
    long seconds_;
    std::mutex m_;
    std::condition_variable cv_;
    bool stop_ = false, armed_ = false;
    std::string what_;
    std::chrono::steady_clock::time_point started_;
    std::thread thread_;
};

// --- the generator ------------------------------------------------------------
class Dice {
public:
    explicit Dice(uint64_t seed) : gen_(seed) {}
    // 0 .. n - 1 (n > 0).
    int Below(int n) { return static_cast<int>(gen_() % static_cast<uint64_t>(n)); }
    bool Chance(double p) { return Real() < p; }
    double Real() { return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double a, double b) { return a + (b - a) * Real(); }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Below(static_cast<int>(v.size())))];
    }

private:
    std::mt19937_64 gen_;
};

// A number as the user types it: five significant digits, written out in
// full (the keys of a number cell take no exponent), with the system's
// decimal separator.
QString Typed(double v) {
    if (v == 0 || !std::isfinite(v)) return QStringLiteral("0");
    int e = static_cast<int>(std::floor(std::log10(std::fabs(v)))) - 4;  // the last digit's power of ten
    long long m = std::llround(std::fabs(v) / std::pow(10.0, e));
    if (m >= 100000) {
        m /= 10;
        ++e;
    }
    QString digits = QString::number(m);
    if (e >= 0) {
        digits += QString(e, QLatin1Char('0'));
    } else {
        const qsizetype point = digits.size() + e;  // digits before the separator
        if (point <= 0) digits = QString(1 - point, QLatin1Char('0')) + digits;
        const qsizetype at = std::max<qsizetype>(point, 1);
        QString whole = digits.left(at), frac = digits.mid(at);
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        digits = frac.isEmpty() ? whole : whole + QString::fromStdString(DecimalSeparator()) + frac;
    }
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

// Replaces a line edit's text as the user does.
void Retype(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        test::TypeText(box, text);
}

void Click(QAbstractButton* b) {
    if (b && b->isEnabled() && b->isVisible()) b->click();
}

// A check or option button clicked on its indicator, as the user does.
void Toggle(QAbstractButton* b) {
    if (b && b->isEnabled()) QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// --- what is compared after a save and an open ----------------------------------
template <class T>
void CompareField(const char* name, const T& a, const T& b, std::vector<std::string>& out) {
    if (!(a == b)) out.push_back(name);
}

template <class T>
void CompareList(const char* name, const DynList<T>& a, const DynList<T>& b, std::vector<std::string>& out) {
    if (a == b) return;
    if (a.Count() != b.Count()) {
        out.push_back(std::string(name) + " (" + std::to_string(a.Count()) + " against " +
                      std::to_string(b.Count()) + " entries)");
        return;
    }
    for (int32_t i = 0; i < a.Count(); ++i)
        if (!(a[i] == b[i])) {
            out.push_back(std::string(name) + "[" + std::to_string(i) + "]");
            return;
        }
}

// The menu slots whose wanted or applied state differs.
void CompareField(const char* name, const MCStatusRec& a, const MCStatusRec& b, std::vector<std::string>& out) {
    if (a == b) return;
    std::string which;
    for (int32_t i = 0; i < a.MenuStateWanted.Count() && i < b.MenuStateWanted.Count(); ++i)
        if (a.MenuStateWanted[i] != b.MenuStateWanted[i] || a.MenuStateApplied[i] != b.MenuStateApplied[i])
            which += " " + std::to_string(i) + ":" + std::to_string(a.MenuStateWanted[i]) + "/" +
                     std::to_string(b.MenuStateWanted[i]);
    out.push_back(std::string(name) + " (slots" + which + ")");
}

// Every stored variable of the engine.
std::vector<std::string> StoredDifferences(const EngineState& a, const EngineState& b) {
    std::vector<std::string> d;
    CompareField("NoOfCVar", a.NoOfCVar, b.NoOfCVar, d);
    CompareField("NoOfRVar", a.NoOfRVar, b.NoOfRVar, d);
    CompareField("SimplexDim", a.SimplexDim, b.SimplexDim, d);
    CompareField("ProjStatus", a.ProjStatus, b.ProjStatus, d);
    CompareField("CurrTrialInfo", a.CurrTrialInfo, b.CurrTrialInfo, d);
    CompareField("BasicInfo", a.BasicInfo, b.BasicInfo, d);
    CompareList("CVarInfoList", a.CVarInfoList, b.CVarInfoList, d);
    CompareList("RVarInfoList", a.RVarInfoList, b.RVarInfoList, d);
    CompareField("AlgoInfo", a.AlgoInfo, b.AlgoInfo, d);
    {
        const MdiWinInfoRec &x = a.MdiWinInfo, &y = b.MdiWinInfo;
        CompareField("MdiWinInfo.ProjCaption", x.ProjCaption, y.ProjCaption, d);
        CompareField("MdiWinInfo.NextChartFileNo", x.NextChartFileNo, y.NextChartFileNo, d);
        CompareField("MdiWinInfo.NoOfDbaseWin", x.NoOfDbaseWin, y.NoOfDbaseWin, d);
        CompareField("MdiWinInfo.NoOfChartWin", x.NoOfChartWin, y.NoOfChartWin, d);
        CompareField("MdiWinInfo.NoOfCurrTrialWin", x.NoOfCurrTrialWin, y.NoOfCurrTrialWin, d);
        CompareField("MdiWinInfo.DbaseWinCaptionNo", x.DbaseWinCaptionNo, y.DbaseWinCaptionNo, d);
        CompareField("MdiWinInfo.ChartWinCaptionNo", x.ChartWinCaptionNo, y.ChartWinCaptionNo, d);
        CompareField("MdiWinInfo.CurrTrialWinCaptionNo", x.CurrTrialWinCaptionNo, y.CurrTrialWinCaptionNo, d);
        CompareField("MdiWinInfo.NextDbaseWinIndex", x.NextDbaseWinIndex, y.NextDbaseWinIndex, d);
        CompareField("MdiWinInfo.NextChartWinIndex", x.NextChartWinIndex, y.NextChartWinIndex, d);
        CompareField("MdiWinInfo.NextCurrTrialWinIndex", x.NextCurrTrialWinIndex, y.NextCurrTrialWinIndex, d);
        CompareList("MdiWinInfo.DbaseWinCaption", x.DbaseWinCaption, y.DbaseWinCaption, d);
        CompareList("MdiWinInfo.ChartWinCaption", x.ChartWinCaption, y.ChartWinCaption, d);
        CompareList("MdiWinInfo.CurrTrialWinCaption", x.CurrTrialWinCaption, y.CurrTrialWinCaption, d);
    }
    CompareList("ChartInfoList", a.ChartInfoList, b.ChartInfoList, d);
    CompareField("NoOfComments", a.NoOfComments, b.NoOfComments, d);
    CompareList("CommentList", a.CommentList, b.CommentList, d);
    CompareList("CurrSimList", a.CurrSimList, b.CurrSimList, d);
    CompareField("RTrial", a.RTrial, b.RTrial, d);
    CompareField("CwTrial", a.CwTrial, b.CwTrial, d);
    CompareField("CrTrial", a.CrTrial, b.CrTrial, d);
    CompareField("ETrial", a.ETrial, b.ETrial, d);
    CompareField("EvTrial", a.EvTrial, b.EvTrial, d);
    CompareField("ReEvTrial", a.ReEvTrial, b.ReEvTrial, d);
    CompareField("ReEvInfo", a.ReEvInfo, b.ReEvInfo, d);
    CompareField("MCStatus", a.MCStatus, b.MCStatus, d);
    CompareList("MainDbaseList", a.MainDbaseList, b.MainDbaseList, d);
    return d;
}

// What the user sees of the windows and menus.
struct ScreenState {
    std::multiset<std::string> Windows;  // kind and caption of every child window
    std::string Active;
    std::string Status;  // panel 1, when it is compared
    std::vector<std::pair<std::string, bool>> Items;  // every switched menu item and whether it is enabled
    bool operator==(const ScreenState&) const = default;
};

ScreenState Screen(frmMain& win, bool status) {
    ScreenState s;
    if (status) s.Status = GetMainStatusBarMessage();
    for (QMdiSubWindow* w : win.mdiArea->subWindowList())
        if (w->isVisible()) s.Windows.insert(test::ChildWindowKind(w) + ": " + w->windowTitle().toStdString());
    s.Active = test::ChildWindowKind(win.ActiveChild());
    for (int32_t slot = 0; slot < NoOfMenuSlots; ++slot) {
        const char* item = MenuSlot(slot).MenuItem;
        if (!item) continue;
        if (QAction* a = win.MenuItem(item)) s.Items.emplace_back(item, a->isEnabled());
    }
    return s;
}

std::string Describe(const ScreenState& a, const ScreenState& b) {
    std::ostringstream o;
    if (a.Windows != b.Windows) {
        o << "windows before:";
        for (const auto& w : a.Windows) o << " [" << w << "]";
        o << " after:";
        for (const auto& w : b.Windows) o << " [" << w << "]";
        o << "; ";
    }
    if (a.Active != b.Active) o << "active " << a.Active << " -> " << b.Active << "; ";
    if (a.Status != b.Status) o << "status \"" << a.Status << "\" -> \"" << b.Status << "\"; ";
    for (size_t i = 0; i < a.Items.size() && i < b.Items.size(); ++i)
        if (a.Items[i] != b.Items[i]) o << a.Items[i].first << " " << a.Items[i].second << " -> " << b.Items[i].second << "; ";
    return o.str();
}

// --- one walk -------------------------------------------------------------------
class Walk {
public:
    // `reopen`: the project is opened again after every save (else only saved).
    Walk(uint64_t seed, int steps, bool reopen = true)
        : seed_(seed), steps_(steps), reopen_(reopen), dice_(seed) {}

    // Runs the walk; false at the first failure (Failure() says what).
    bool Run();
    const std::string& Failure() const { return failure_; }
    std::string Sequence() const {
        std::string s;
        for (size_t i = 0; i < log_.size(); ++i) s += "  " + std::to_string(i) + ". " + log_[i] + "\n";
        return s;
    }
    int Commands() const { return commands_; }
    int Checks() const { return checks_; }
    // The starting project of a walk from a changed file: a project defined
    // by the walk and driven by its commands to `phase` (without the checks
    // between them), a mixture when `mixture`, saved.  False when the walk
    // failed on the way.
    bool MakeStartingProject(int phase, bool mixture);
    // What the save of the starting project wrote, by file name.
    std::map<QString, QByteArray> Files() const { return SavedFiles(); }
    const std::string& PhaseReached() const { return reached_; }
    // Opens `files` (a project file "walk.qdp" and its chart files) in a
    // program just started; when open accepts it, walks steps_ commands among
    // every enabled item of the main window's menus with the checks after
    // each.  Refused() tells whether open refused it (with one message).
    bool RunFrom(const std::map<QString, QByteArray>& files);
    bool Refused() const { return refused_; }
    const std::string& Refusal() const { return refusal_; }

    // The files of every save after a command, and the project then, in order.
    const std::vector<std::map<QString, QByteArray>>& Saves() const { return saves_; }
    const std::vector<EngineState>& SavedStates() const { return savedStates_; }

private:
    // --- the program around the walk ---
    void Start();
    void Stop();
    // Runs `command` as a menu command: the dialogs it opens are played by
    // PlayDialog, the boxes it shows answered by Answer.
    void Command(const std::string& what, const std::function<void()>& command);
    void Poll();
    void PlayDialog(QWidget* w);
    int32_t Answer(const MessageBoxRequest& box);
    void Note(const std::string& what);
    void Press(QAbstractButton* b);
    void OkOrCancel(QAbstractButton* ok, QAbstractButton* cancel, double okChance = 0.9);
    void Fail(const std::string& what) {
        if (failure_.empty()) failure_ = what;
    }
    struct Cmd;
    // Walks `count` commands, each chosen among the enabled ones of `list`
    // (asked again before each), with the checks after each.
    void Steps(Watchdog& watchdog, const std::string& label, int count, const std::function<std::vector<Cmd>()>& list);
    // Runs the command of `list` named `name` when it is enabled.
    void RunNamed(const std::vector<Cmd>& list, const char* name);

    // --- the checks after every command ---
    void SaveOpenCheck();
    bool Save(const char* when);
    std::map<QString, QByteArray> SavedFiles() const;

    // --- the commands ---
    struct Cmd {
        const char* Name;
        std::function<double()> Weight;
        std::function<bool()> Enabled;
        std::function<void()> Run;
        // A menu item other than the walk's own commands: it may open or
        // start another project (File > Open, New, a recent file, a tutorial).
        bool AnyItem = false;
    };
    std::vector<Cmd> MenuCommands();
    // The walk's commands and every other item of the main window's menus
    // (and of the popup menu of the active window's kind) but Exit.
    std::vector<Cmd> EveryMenuCommand();
    bool Enabled(QAction* a) const { return a && a->isEnabled(); }
    void NewProject();
    void InsertComment();
    QMdiSubWindow* DatabaseWindow() const;
    void ActivateWindow();
    void CloseWindow();
    void ClickAWindow();
    // The checks of the rules a command must leave intact ("" when they hold).
    std::string BrokenRule(int32_t noOfCVarBefore) const;
    // A control variable's settings as File > New or a redefinition types them.
    void TypeControlVariable(frmDiaDefProj& d, int row, bool mix, double ref, double step);

    // --- the user's part in each dialog ---
    void Define(frmDiaDefProj& d);
    void Redefine(frmDiaDefProj& d);
    void FirstSimplex(frmFirstSim& d);
    void FirstResponses(frmDiaFirstVert& d);
    void Responses(frmDiaVertDisp& d);
    void ReEvResponses(frmDiaReEvVertDisp& d);
    void ChangeSimplex(frmChangeCurrSimplex& d);
    void SelectTrials(frmSelectTrial& d);
    void AddCVar(frmAddCVar& d);
    void RemoveCVar(frmSelectCVarDel& d);
    void EditDatabase(frmEditDatabase& d);
    void Comment(frmComment& d);
    void Chart1D(frmCreate1DChart& d);
    void Chart2D(frmCreate2DChart& d);
    void Simulator(TutorSimulatorDialog& d);

    // --- values ---
    // A response of the measured process for the trial's settings, or an odd one.
    double ResponseFor(const std::vector<double>& x, int32_t j);
    QString ResponseText(const TrialRec& t, int32_t j);
    QString AnyNumber();
    QString SomeText(int maxWords);
    std::vector<double> SettingsOf(const TrialRec& t) const;
    void TypeGridCell(QxFlexGrid* g, QxTextBox* editor, int r, int c, const QString& text);

    uint64_t seed_;
    int steps_;
    bool reopen_;
    std::vector<std::map<QString, QByteArray>> saves_;
    std::vector<EngineState> savedStates_;
    Dice dice_;
    std::string failure_;
    std::vector<std::string> log_;
    int commands_ = 0;
    int checks_ = 0;

    std::unique_ptr<frmMain> win_;
    ShellHost host_;
    ShellFileWindows fileWindows_;
    ProjectFileWindows* prevWindows_ = nullptr;
    std::unique_ptr<test::ScriptedDialogs> scripted_;
    QTemporaryDir dir_;
    QString path_;
    bool hasFile_ = false;
    bool running_ = false;      // a command runs: dialogs are played
    bool fileCommand_ = false;  // saving or opening: only the save question may come
    std::set<QWidget*> playing_;
    // The measured process: an optimum and a width per control-variable slot.
    std::vector<double> optimum_, width_;
    // Project shape chosen at the start: the numbers of variables, and the
    // magnitudes of the settings (other than a mixture's) and of the limits.
    int nCVar_ = 2, nRVar_ = 1, nMix_ = 0;
    double cScale_ = 1, rScale_ = 1;
    // What the command under way showed and did, for the checks after it.
    std::vector<int32_t> shownCodes_;
    bool impossibleEntered_ = false;
    // The text of message 908 when the last Initialize Optimization refused
    // its first simplex for the rounding ("" otherwise).
    std::string refusedFirstSimplex_;
    // Walks from a changed file: the project defined with a mixture or with
    // reevaluation; the program's printer and help dialogs answered; what
    // the open of the changed file showed.
    bool wantMixture_ = false, wantReEvaluation_ = false;
    bool fromChangedFile_ = false;
    bool openingChanged_ = false;
    std::vector<std::string> openBoxes_;
    bool refused_ = false;
    std::string refusal_;
    std::function<PrintDialogAnswer(const PrintDialogRequest&)> prevPrintDialog_;
    std::function<std::string()> prevHelpFilePath_;
    QTemporaryDir printDir_;
    std::set<std::string> itemNames_;  // the names of EveryMenuCommand's items, kept for Cmd::Name
    std::string reached_;              // the phase the starting project was saved in
};

// --- the program around the walk ---

// Every program-wide variable as a program that has just started has it, so
// that a seed walks the same whatever ran before it in this test program.
// The tutorials' simulators reseed the generator from the clock before each
// draw: the clock is `seed` here, so that the responses they measure are
// the seed's own, with the opens or without.
void StartAsANewProgram(uint64_t seed) {
    Eng = EngineState();
    EngServices.Random = UniformRandom();
    EngServices.Random.Clock = [seed] { return seed; };
    EngServices.SavedDeviateValid = 0;
    StartSim = StartSimState();
    CalcResp = CalcRespState();
    Dbw = DbaseWinStateRec();
    ChartSel = ChartDataSelRec();
    Chw = ChartWinStateRec();
    Tev = TrialEvalState();
    Ctw = CurrTrialWinStateRec();
    Sed = SimplexEditStateRec();
    Prt = PrintFileState();
}

void Walk::Start() {
    QApplication::setQuitOnLastWindowClosed(false);
    StartAsANewProgram(seed_);
    SetEngineHost(&host_);
    prevWindows_ = SetProjectFileWindows(&fileWindows_);
    scripted_ = std::make_unique<test::ScriptedDialogs>();
    Plat.MessageBoxHook = [this](const MessageBoxRequest& r) { return Answer(r); };
    Plat.FileDialogHook = [this](const FileDialogRequest&) { return path_.toStdString(); };
    if (fromChangedFile_) {
        // Every menu item is walked: help finds no help file, and a print
        // dialog is cancelled or prints into a file outside the project's folder.
        prevHelpFilePath_ = Plat.HelpFilePathHook;
        prevPrintDialog_ = Plat.PrintDialogHook;
        Plat.HelpFilePathHook = [] { return std::string(); };
        Plat.PrintDialogHook = [this](const PrintDialogRequest& r) {
            PrintDialogAnswer a;
            a.Accepted = !r.Setup && dice_.Chance(0.3);
            if (a.Accepted) a.OutputFile = (printDir_.path() + "/print.pdf").toStdString();
            Note(a.Accepted ? "(printed into a file)" : "(print dialog cancelled)");
            return a;
        };
    }
    SetVariableStartValues();
    win_ = std::make_unique<frmMain>();
    Plat.DialogParent = win_.get();
    win_->frmMainMDIForm_Load();
    if (fromChangedFile_) {
        // The recent files are this walk's own: those of the walks before it name other projects.
        test::ClearRecentFiles();
        ShowRecentFileItems();
    }
    SetMCStatus(MCQNStarted, 0);
    win_->resize(1400, 1000);
    win_->show();
    path_ = dir_.path() + "/walk.qdp";
}

void Walk::Stop() {
    running_ = false;
    if (win_) {
        win_->mdiArea->closeAllSubWindows();
        QApplication::processEvents();
    }
    win_.reset();
    Plat.DialogParent = nullptr;
    scripted_.reset();  // the default hooks again
    if (fromChangedFile_) {
        Plat.HelpFilePathHook = prevHelpFilePath_;
        Plat.PrintDialogHook = prevPrintDialog_;
    }
    SetProjectFileWindows(prevWindows_);
    SetVariableStartValues();
    EngServices.Random.Clock = nullptr;
    Shl.DbaseWinList.ReDim(0);
    Shl.ChartWinList.ReDim(0);
    Shl.CurrTrialWinList.ReDim(0);
    SetEngineHost(nullptr);
}

void Walk::Command(const std::string& what, const std::function<void()>& command) {
    log_.push_back(what);
    shownCodes_.clear();
    impossibleEntered_ = false;
    if (what == "Initialize Optimization") refusedFirstSimplex_.clear();
    running_ = true;
    QTimer::singleShot(0, [this] { Poll(); });
    command();
    QApplication::processEvents();
    running_ = false;
    QApplication::processEvents();
}

// Plays every modal dialog that comes up while a command runs.  A new shot is
// armed before a dialog is played, so that a dialog it opens in turn is
// played from inside that one's modal loop.
void Walk::Poll() {
    if (!running_) return;
    QTimer::singleShot(1, [this] { Poll(); });
    QWidget* w = QApplication::activeModalWidget();
    if (!w || playing_.count(w) || !w->isVisible()) return;
    playing_.insert(w);
    QPointer<QWidget> guard(w);
    PlayDialog(w);
    // A dialog the user's part left open is cancelled, so that no walk hangs.
    if (guard && guard->isVisible()) {
        log_.back() += " [" + guard->objectName().toStdString() + " left open: cancelled]";
        if (auto* d = qobject_cast<QDialog*>(guard.data())) d->reject();
        if (guard && guard->isVisible()) {
            if (auto* q = qobject_cast<QxModalDialog*>(guard.data()))
                q->Unload();
            else
                guard->hide();
        }
    }
    playing_.erase(w);
}

int32_t Walk::Answer(const MessageBoxRequest& box) {
    const std::string text = box.Text;
    if (!log_.empty() && !fileCommand_) {
        shownCodes_.push_back(test::MessageCodeOf(box));
        Note("<" + std::to_string(shownCodes_.back()) + ">");
        if (shownCodes_.back() == 908) refusedFirstSimplex_ = text;
    }
    if (text.rfind("An unanticipated error occured.", 0) == 0) {
        std::string t = text;
        for (auto& c : t)
            if (c == '\r' || c == '\n') c = ' ';
        Fail("error report: " + t);
        return AnswerOK;
    }
    if (openingChanged_) {
        openBoxes_.push_back(text);
        return box.Buttons == MsgButtons::YesNo || box.Buttons == MsgButtons::YesNoCancel ? AnswerNo : AnswerOK;
    }
    if (fileCommand_) {
        // Only the save question before the open may come: No, the file was just written.
        if (test::MessageCodeOf(box) == 700) return AnswerNo;
        Fail("box while saving or opening: " + text);
        return box.Buttons == MsgButtons::YesNo || box.Buttons == MsgButtons::YesNoCancel ? AnswerNo : AnswerOK;
    }
    switch (box.Buttons) {
    case MsgButtons::OK: return AnswerOK;
    case MsgButtons::OKCancel: return dice_.Chance(0.75) ? AnswerOK : AnswerCancel;
    case MsgButtons::YesNo: return dice_.Chance(0.6) ? AnswerYes : AnswerNo;
    case MsgButtons::YesNoCancel: {
        const int k = dice_.Below(5);
        return k < 3 ? AnswerYes : k < 4 ? AnswerNo : AnswerCancel;
    }
    }
    return AnswerOK;
}

// Notes what the user's part ended with.
void Walk::Note(const std::string& what) { log_.back() += " " + what; }

// Ends a dialog with OK mostly, else with Cancel.
void Walk::OkOrCancel(QAbstractButton* ok, QAbstractButton* cancel, double okChance) {
    Press(dice_.Chance(okChance) ? ok : cancel);
}

// Presses a button that ends a dialog, and notes it.
void Walk::Press(QAbstractButton* b) {
    QString caption = b ? b->text() : QString();
    caption.remove(QLatin1Char('&'));
    Note("[" + caption.toStdString() + (b && b->isEnabled() ? "" : " disabled") + "]");
    Click(b);
}

void Walk::PlayDialog(QWidget* w) {
    if (auto* d = qobject_cast<frmDiaDefProj*>(w)) {
        if (Eng.ProjStatus.ProjDefined == 1)
            Redefine(*d);
        else
            Define(*d);
    } else if (auto* d = qobject_cast<frmFirstSim*>(w)) {
        FirstSimplex(*d);
    } else if (auto* d = qobject_cast<frmDiaFirstVert*>(w)) {
        FirstResponses(*d);
    } else if (auto* d = qobject_cast<frmDiaVertDisp*>(w)) {
        Responses(*d);
    } else if (auto* d = qobject_cast<frmDiaReEvVertDisp*>(w)) {
        ReEvResponses(*d);
    } else if (auto* d = qobject_cast<frmSelectTrial*>(w)) {
        SelectTrials(*d);
    } else if (auto* d = qobject_cast<frmChangeCurrSimplex*>(w)) {
        ChangeSimplex(*d);
    } else if (auto* d = qobject_cast<frmAddCVar*>(w)) {
        AddCVar(*d);
    } else if (auto* d = qobject_cast<frmSelectCVarDel*>(w)) {
        RemoveCVar(*d);
    } else if (auto* d = qobject_cast<frmEditDatabase*>(w)) {
        EditDatabase(*d);
    } else if (auto* d = qobject_cast<frmComment*>(w)) {
        Comment(*d);
    } else if (auto* d = qobject_cast<frmCreate1DChart*>(w)) {
        Chart1D(*d);
    } else if (auto* d = qobject_cast<frmCreate2DChart*>(w)) {
        Chart2D(*d);
    } else if (auto* d = qobject_cast<TutorSimulatorDialog*>(w)) {
        Simulator(*d);
    } else {
        log_.back() += " [unexpected dialog " + w->objectName().toStdString() + "]";
    }
}

// --- the checks ---

std::map<QString, QByteArray> Walk::SavedFiles() const {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files))
        if (!name.endsWith(".tmp")) files[name] = test::FileBytes(dir_.path() + "/" + name);
    return files;
}

bool Walk::Save(const char* when) {
    if (fromChangedFile_ && Eng.ProjFileInfo.HasFile != 1) {
        // A project without a file (File > New, a tutorial) is saved as a
        // new one, into the folder emptied.
        hasFile_ = false;
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(dir_.path() + "/" + name);
    }
    fileCommand_ = true;
    if (!hasFile_)
        win_->mnuFileSaveAs_Click();
    else
        win_->mnuFileSave_Click();
    QApplication::processEvents();
    fileCommand_ = false;
    if (!failure_.empty()) return false;
    if (Eng.ProjFileInfo.HasFile != 1 || !QFile::exists(path_)) {
        Fail(std::string("no file written by the save ") + when);
        return false;
    }
    hasFile_ = true;
    return true;
}

void Walk::SaveOpenCheck() {
    if (!failure_.empty()) return;
    if (Eng.ProjStatus.ProjDefined != 1) return;  // nothing to save yet
    if (!Enabled(win_->mnuFileSave) || !Enabled(win_->mnuFileSaveAs)) {
        Fail(std::string("File > ") + (Enabled(win_->mnuFileSave) ? "Save As" : "Save") + " is switched off");
        return;
    }
    if (!Save("after the command")) return;
    const std::map<QString, QByteArray> filesBefore = SavedFiles();
    saves_.push_back(filesBefore);
    savedStates_.push_back(Eng);
    if (!reopen_) return;
    const EngineState before = Eng;
    const ScreenState screenBefore = Screen(*win_, true);
    std::vector<QString> activationOrder;  // the least recently active first
    for (QMdiSubWindow* w : win_->mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder))
        if (w->isVisible()) activationOrder.push_back(w->windowTitle());

    fileCommand_ = true;
    win_->mnuFileOpen_Click();
    QApplication::processEvents();
    fileCommand_ = false;
    if (!failure_.empty()) return;
    const std::vector<std::string> diff = StoredDifferences(before, Eng);
    if (!diff.empty()) {
        std::string s = "the reopened project differs:";
        for (const auto& d : diff) s += " " + d;
        Fail(s);
        return;
    }
    const ScreenState screenAfter = Screen(*win_, true);
    if (!(screenBefore == screenAfter)) {
        Fail("the reopened windows or menus differ: " + Describe(screenBefore, screenAfter));
        return;
    }
    if (!Save("after the open")) return;
    const std::map<QString, QByteArray> filesAfter = SavedFiles();
    for (const auto& [name, bytes] : filesBefore) {
        auto it = filesAfter.find(name);
        if (it == filesAfter.end()) {
            Fail("the save after the open wrote no " + name.toStdString());
            return;
        }
        if (it->second != bytes) {
            qsizetype at = 0;
            while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
            Fail("the save after the open wrote other bytes into " + name.toStdString() + " (from byte " +
                 std::to_string(at) + ")");
            return;
        }
    }
    if (filesAfter.size() != filesBefore.size()) {
        Fail("the save after the open wrote other files");
        return;
    }
    // The file keeps the kind of the active window (its menu states), not
    // which of several windows it was nor the order in which they were
    // active: the user clicks the windows as they had them, so that Window >
    // New Window copies the same one in both walks, and closing the active
    // window activates the same next one.
    const QList<QMdiSubWindow*> reopened = win_->mdiArea->subWindowList();
    for (const QString& title : activationOrder)
        for (QMdiSubWindow* w : reopened)
            if (w->isVisible() && w->windowTitle() == title) {
                win_->mdiArea->setActiveSubWindow(w);
                QApplication::processEvents();
                break;
            }
    ++checks_;
}

std::string Walk::BrokenRule(int32_t noOfCVarBefore) const {
    if (const std::string c = test::CommentListFault(); !c.empty()) return "comments: " + c;
    // Boxes 100 and 101 read as 500 and 501 do.
    auto shown = [&](std::initializer_list<int32_t> codes) {
        for (int32_t c : shownCodes_)
            if (std::find(codes.begin(), codes.end(), c) != codes.end()) return true;
        return false;
    };
    if (impossibleEntered_ && shown({9})) return "a plausibility message for a trial marked impossible";
    if (Eng.NoOfCVar != noOfCVarBefore && Eng.ProjStatus.FirstSimEvaluated == 1 && !shown({500, 501, 100, 101})) {
        // The simplex the sequence left, over the variables in use other than a mixture's fill.
        std::vector<int32_t> moving;
        for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
            if (Eng.ProjStatus.CVarInUse[s] == 1 && Eng.CVarInfoList[s].MixFill == 0) moving.push_back(s);
        const auto cols = static_cast<int32_t>(moving.size());
        if (cols != Eng.SimplexDim || Eng.CurrSimList.Count() != cols + 1)
            return "the simplex has " + std::to_string(Eng.CurrSimList.Count()) + " vertices for " +
                   std::to_string(cols) + " moving variables";
        VertexMatrix M(cols + 1, cols);
        for (int32_t v = 0; v <= cols; ++v)
            for (int32_t j = 0; j < cols; ++j) M(v, j) = Eng.CurrSimList[v].CVarVal[moving[static_cast<size_t>(j)]];
        const int32_t d = CheckSimDegeneration(M, 0);
        if (d != DegenSound)
            return std::string("the number of control variables changed to a simplex ") +
                   (d == Degenerated ? "degenerated" : "close to degenerating") + " without a word";
    }
    return {};
}

// --- values ---

std::vector<double> Walk::SettingsOf(const TrialRec& t) const {
    std::vector<double> x;
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots && s < static_cast<int32_t>(t.CVarVal.size()); ++s)
        if (Eng.ProjStatus.CVarInUse[s] == 1) x.push_back(t.CVarVal[s]);
    return x;
}

double Walk::ResponseFor(const std::vector<double>& x, int32_t j) {
    const RVarRec& r = Eng.RVarInfoList[j];
    double lo = r.LowLimit, hi = r.HighLimit;
    if (!(hi > lo)) hi = lo + 1;
    double d2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double o = i < optimum_.size() ? optimum_[i] : 10, w = i < width_.size() ? width_[i] : 10;
        d2 += ((x[i] - o) / w) * ((x[i] - o) / w);
    }
    double bell = std::exp(-d2);
    if (j % 2 == 1) bell = 1 - bell;  // another response runs the other way
    double y = lo + (hi - lo) * bell + dice_.Between(-0.02, 0.02) * (hi - lo);
    // Now and then a value outside the limits, or far outside.
    if (dice_.Chance(0.06)) y = dice_.Chance(0.5) ? lo - dice_.Between(0, 2) * (hi - lo) : hi + dice_.Between(0, 2) * (hi - lo);
    if (dice_.Chance(0.02)) y = (dice_.Chance(0.5) ? -1 : 1) * std::pow(10.0, dice_.Between(4, 300));
    return y;
}

QString Walk::ResponseText(const TrialRec& t, int32_t j) { return Typed(ResponseFor(SettingsOf(t), j)); }

QString Walk::AnyNumber() {
    switch (dice_.Below(6)) {
    case 0: return Typed(dice_.Between(-100, 100));
    case 1: return Typed(dice_.Between(0, 10));
    case 2: return QString::number(dice_.Below(200));
    case 3: return Typed(dice_.Between(-1e6, 1e6));
    case 4: return Typed((dice_.Chance(0.5) ? -1 : 1) * std::pow(10.0, dice_.Between(6, 300)));
    default: return Typed(dice_.Between(0.001, 0.01));
    }
}

QString Walk::SomeText(int maxWords) {
    static const std::vector<QString> words = {
        "Temp", "yield", "pH", QString::fromUtf8("M\xC3\xBChle"), QString::fromUtf8("\xE2\x82\xAC"), "note",
        QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("no\xC2\xA0" "break"),
        // characters the project file cannot hold: the boxes refuse them
        QString::fromUtf8("\xE2\x86\x92"), QString::fromUtf8("\xCE\xA9"), QString::fromUtf8("\xE4\xB8\xAD"),
        QString::fromUtf8("\xF0\x9F\x98\x80"), "a-b", "x:y", "\"q\"", "line"};
    // What a window's caption puts after the caption title.
    static const std::vector<QString> marks = {"- Database:9", "- Chart:7 -", "- Current Trial(s):0"};
    QString t;
    const int n = 1 + dice_.Below(maxWords);
    for (int i = 0; i < n; ++i) {
        if (i > 0) t += dice_.Chance(0.1) ? QStringLiteral("\n") : QStringLiteral(" ");
        t += dice_.Chance(0.05) ? dice_.Pick(marks) : dice_.Pick(words);
    }
    return t;
}

void Walk::TypeGridCell(QxFlexGrid* g, QxTextBox* editor, int r, int c, const QString& text) {
    if (r < g->FixedRows() || r >= g->Rows() || c < g->FixedCols() || c >= g->Cols()) return;
    if (text.isEmpty()) {
        g->setFocus();
        g->SetCurrentCell(r, c);
        QTest::keyClick(g, Qt::Key_Delete);
        return;
    }
    // The first key on the grid opens the cell editor, the rest goes to the
    // editor, Enter writes the cell.
    g->setFocus();
    g->SetCurrentCell(r, c);
    const qsizetype first = text.at(0).isHighSurrogate() ? 2 : 1;
    test::TypeText(g, text.left(first));
    if (editor->isVisible()) {
        test::TypeText(editor, text.mid(first));
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// --- the commands ---

std::vector<Walk::Cmd> Walk::MenuCommands() {
    frmMain* w = win_.get();
    std::vector<Cmd> c;
    // Weights: the steps of the optimization come most often.  Initialize
    // Optimization and Enter Response weigh most while they are the next
    // step, little once they were done (they can be run again at once).
    c.push_back({"Initialize Optimization",
                 [this, w] {
                     // the next step after a definition or a restart, else a new first simplex;
                     // after a first simplex refused for its rounding, the settings come first
                     if (!refusedFirstSimplex_.empty()) return 1.0;
                     return Enabled(w->mnuOptimizeEnterResponse) || Enabled(w->mnuOptimizeCalculateNewTrial) ? 0.3 : 20.0;
                 },
                 [this, w] { return Enabled(w->mnuOptimizeInitializeOptimization); },
                 [this, w] { w->mnuOptimizeInitializeOptimization_Click(); }});
    c.push_back({"Enter Response",
                 [] {
                     const bool answered = Eng.ProjStatus.FirstReflectionDone != 0
                                               ? Eng.EvTrial.Evaluated == 1
                                               : Eng.ProjStatus.FirstSimEvaluated == 1;
                     return answered && Eng.ProjStatus.ReEvPending != -1 ? 0.7 : 12.0;
                 },
                 [this, w] { return Enabled(w->mnuOptimizeEnterResponse); }, [this, w] { w->mnuOptimizeEnterResponse_Click(); }});
    c.push_back({"Calculate New Trial", [] { return 10; }, [this, w] { return Enabled(w->mnuOptimizeCalculateNewTrial); },
                 [this, w] { w->mnuOptimizeCalculateNewTrial_Click(); }});
    c.push_back({"Change Current Simplex", [] { return 1.5; }, [this, w] { return Enabled(w->mnuEditChangeCurrentSimplex); },
                 [this, w] { w->mnuEditChangeCurrentSimplex_Click(); }});
    c.push_back({"Add Control Variable", [] { return 1.2; },
                 [this, w] {
                     return Enabled(w->mnuEditAddControlVariable) && Eng.ProjStatus.NoOfCVarSlots < 8;
                 },
                 [this, w] { w->mnuEditAddControlVariable_Click(); }});
    c.push_back({"Remove Control Variable", [] { return 1; }, [this, w] { return Enabled(w->mnuEditRemoveControlVariable) && Eng.NoOfCVar > 1; },
                 [this, w] { w->mnuEditRemoveControlVariable_Click(); }});
    c.push_back({"Edit Database", [] { return 1.5; },
                 [this, w] {
                     return Enabled(w->mnuEditEditDatabase);
                 },
                 [this, w] { w->mnuEditEditDatabase_Click(); }});
    c.push_back({"Insert Comment", [] { return 1.5; },
                 [this, w] { return DatabaseWindow() != nullptr || Enabled(w->mnuWindowDatabase); },
                 [this, w] { InsertComment(); }});
    c.push_back({"Settings > Project", [] { return 0.5; }, [this, w] { return Enabled(w->mnuOptimizeSettingsProject); },
                 [this, w] { w->mnuOptimizeSettingsProject_Click(); }});
    c.push_back({"Settings > Control Variables", [this] { return refusedFirstSimplex_.empty() ? 0.5 : 15.0; },
                 [this, w] { return Enabled(w->mnuOptimizeSettingsControlVariables); },
                 [this, w] { w->mnuOptimizeSettingsControlVariables_Click(); }});
    c.push_back({"Settings > Response Variables", [] { return 0.5; }, [this, w] { return Enabled(w->mnuOptimizeSettingsResponseVariables); },
                 [this, w] { w->mnuOptimizeSettingsResponseVariables_Click(); }});
    c.push_back({"Settings > Optimization Algorithm", [] { return 0.5; },
                 [this, w] { return Enabled(w->mnuOptimizeSettingsOptimizationAlgorithm); },
                 [this, w] { w->mnuOptimizeSettingsOptimizationAlgorithm_Click(); }});
    c.push_back({"Chart > Variable vs. Trial", [] { return 0.7; }, [this, w] { return Enabled(w->mnuChartCreate1D); },
                 [this, w] { w->mnuChartCreate1D_Click(); }});
    c.push_back({"Chart > Variable vs. Variable", [] { return 0.7; }, [this, w] { return Enabled(w->mnuChartCreate2D); },
                 [this, w] { w->mnuChartCreate2D_Click(); }});
    c.push_back({"Window > New Window", [] { return 0.3; },
                 [this, w] { return Enabled(w->mnuWindowNewWindow) && w->ActiveChild() && w->mdiArea->subWindowList().size() < 8; },
                 [this, w] { w->mnuWindowNewWindow_Click(); }});
    c.push_back({"Window > Database", [] { return 0.4; }, [this, w] { return Enabled(w->mnuWindowDatabase); }, [this, w] { w->mnuWindowDatabase_Click(); }});
    c.push_back({"Window > Current Trial", [] { return 0.4; }, [this, w] { return Enabled(w->mnuWindowCurrentTrail); },
                 [this, w] { w->mnuWindowCurrentTrail_Click(); }});
    c.push_back({"Window > Chart", [] { return 0.4; }, [this, w] { return Enabled(w->mnuWindowChart); }, [this, w] { w->mnuWindowChart_Click(); }});
    // A project of a tutorial's shape measures with the tutorial's simulator.
    const std::vector<QAction*> simulators = {w->mnuHelpSinulatorsTutorialA, w->mnuHelpSimulatorsTutorialB,
                                              w->mnuHelpSimulatorsTutorialC};
    c.push_back({"Simulator", [] { return 0.8; },
                 [this, simulators] {
                     return std::any_of(simulators.begin(), simulators.end(),
                                        [this](QAction* a) { return Enabled(a); });
                 },
                 [this, simulators] {
                     for (QAction* a : simulators)
                         if (Enabled(a)) return a->trigger();
                 }});
    c.push_back({"activate a child window", [] { return 0.6; }, [this, w] { return w->mdiArea->subWindowList().size() > 1; },
                 [this, w] { ActivateWindow(); }});
    c.push_back({"close a child window", [] { return 0.4; }, [this, w] { return !w->mdiArea->subWindowList().isEmpty(); },
                 [this, w] { CloseWindow(); }});
    return c;
}

// The child windows ordered by caption: an open re-creates them in an order
// of its own, and the walk's choice must not depend on it.
std::vector<QMdiSubWindow*> ByCaption(QMdiArea& area) {
    std::vector<QMdiSubWindow*> list;
    for (QMdiSubWindow* w : area.subWindowList())
        if (w->isVisible()) list.push_back(w);
    std::stable_sort(list.begin(), list.end(),
                     [](QMdiSubWindow* a, QMdiSubWindow* b) { return a->windowTitle() < b->windowTitle(); });
    return list;
}

// A database window that is open, the active one first (null when none is).
QMdiSubWindow* Walk::DatabaseWindow() const {
    if (test::ChildWindowKind(win_->ActiveChild()) == "database") return win_->ActiveChild();
    for (QMdiSubWindow* w : ByCaption(*win_->mdiArea))
        if (test::ChildWindowKind(w) == "database") return w;
    return nullptr;
}

void Walk::InsertComment() {
    frmMain& w = *win_;
    // The user clicks a row of a database window, opening one first when none is open.
    if (QMdiSubWindow* db = DatabaseWindow())
        w.mdiArea->setActiveSubWindow(db);
    else
        w.mnuWindowDatabase_Click();
    auto* db = qobject_cast<mdiDbase*>(w.ActiveChild());
    if (!db) return;
    QxFlexGrid& g = *db->msgDbase;
    if (g.Rows() <= g.FixedRows()) return;
    // Often one of the newest trials: the rows that a new first simplex or a
    // restart writes again.
    const int rows = g.Rows() - g.FixedRows();
    const int back = dice_.Chance(0.5) ? dice_.Below(std::min(rows, 2)) : dice_.Below(rows);
    g.SetCurrentCell(g.Rows() - 1 - back, 1 + dice_.Below(std::max(1, g.Cols() - 1)));
    log_.back() += " on row " + std::to_string(g.Row());
    if (Enabled(w.mnuEditInsertComment)) w.mnuEditInsertComment_Click();
}

void Walk::ActivateWindow() {
    const std::vector<QMdiSubWindow*> list = ByCaption(*win_->mdiArea);
    if (list.empty()) return;
    QMdiSubWindow* target = dice_.Pick(list);
    log_.back() += " (" + target->windowTitle().toStdString() + ")";
    win_->mdiArea->setActiveSubWindow(target);
}

void Walk::CloseWindow() {
    const std::vector<QMdiSubWindow*> list = ByCaption(*win_->mdiArea);
    if (list.empty()) return;
    QMdiSubWindow* target = dice_.Pick(list);
    log_.back() += " (" + target->windowTitle().toStdString() + ")";
    target->close();
    ClickAWindow();
}

// After a window closed, the user clicks one of the others.  (Which window
// the frame activates on its own follows the order of earlier activations,
// which no file keeps: an open re-creates the windows in an order of its own.)
void Walk::ClickAWindow() {
    QApplication::processEvents();
    const std::vector<QMdiSubWindow*> left = ByCaption(*win_->mdiArea);
    if (left.empty()) return;
    QMdiSubWindow* w = dice_.Pick(left);
    Note("then " + w->windowTitle().toStdString());
    win_->mdiArea->setActiveSubWindow(w);
}

// A new project through File > New and the project dialog.
void Walk::NewProject() {
    nCVar_ = 2 + dice_.Below(3);
    nRVar_ = 1 + dice_.Below(3);
    nMix_ = dice_.Chance(0.35) ? 2 + dice_.Below(nCVar_ - 1) : 0;
    if (wantMixture_ && nMix_ == 0) nMix_ = 2 + dice_.Below(nCVar_ - 1);
    // Now and then magnitudes far from the everyday, up to near the number limit.
    const std::vector<double> powers = {-7, -5, -3, 4, 8, 15, 40, 95};
    cScale_ = dice_.Chance(0.25) ? std::pow(10.0, dice_.Pick(powers)) : 1;
    rScale_ = dice_.Chance(0.25) ? std::pow(10.0, dice_.Pick(powers)) : 1;
    Command("File > New (" + std::to_string(nCVar_) + " control variables, " + std::to_string(nMix_) +
                " of them mixture, " + std::to_string(nRVar_) + " responses; settings " + NumToText(cScale_) +
                ", limits " + NumToText(rScale_) + ")",
            [&] { win_->mnuFileNew_Click(); });
}

// --- the user's part in the dialogs ---

void Walk::TypeControlVariable(frmDiaDefProj& d, int r, bool mix, double ref, double step) {
    if (static_cast<size_t>(r) > optimum_.size()) {
        optimum_.resize(static_cast<size_t>(r), 0);
        width_.resize(static_cast<size_t>(r), 1);
    }
    optimum_[static_cast<size_t>(r - 1)] = ref + dice_.Between(-5, 5) * step;
    width_[static_cast<size_t>(r - 1)] = step * dice_.Between(3, 12);
    // Decimals that keep a step of a small magnitude (at most the 9 the dialog takes).
    const int least = cScale_ < 1 && !mix ? std::clamp(1 - static_cast<int>(std::floor(std::log10(step))), 0, 9) : 0;
    TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 1, "X" + QString::number(r) + " " + SomeText(1));
    TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 2, dice_.Chance(0.5) ? SomeText(1) : QString());
    TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 3, Typed(step));
    TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 4, Typed(ref));
    TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 5, QString::number(std::min(9, least + dice_.Below(4))));
    TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 6, mix ? "Y" : "N");
}

void Walk::Define(frmDiaDefProj& d) {
    // Basic information.
    d.SelectDefProjTab(1);
    Retype(d.txtProjTitle, SomeText(3));
    Retype(d.txtProjSuperv, SomeText(2));
    // A date of its own: the walk with the opens and the one without must
    // store the same project, also when midnight falls between them.
    Retype(d.txtProjDate, QString("%1.%2.2026").arg(1 + seed_ % 28).arg(1 + seed_ / 28 % 12));
    d.txtProjNotes->setFocus();
    test::TypeText(d.txtProjNotes, SomeText(6));

    // Control variables: the last nMix_ are mixture components whose
    // reference values sum to 100.
    d.SelectDefProjTab(2);
    Retype(d.txtNumOfCVar, QString::number(nCVar_));
    QTest::keyClick(d.txtNumOfCVar, Qt::Key_Return);
    optimum_.assign(static_cast<size_t>(nCVar_), 0);
    width_.assign(static_cast<size_t>(nCVar_), 1);
    int mixLeft = 100;
    for (int i = 0; i < nCVar_; ++i) {
        const int r = i + 1;
        const bool mix = i >= nCVar_ - nMix_;
        double ref = 0, step = 0;
        if (mix) {
            const int k = i - (nCVar_ - nMix_);  // 0 .. nMix_ - 1
            const int share = k == nMix_ - 1 ? mixLeft : 100 / nMix_;
            mixLeft -= share;
            ref = share;
            step = std::max(1, std::min(10, share / 2));
        } else {
            ref = std::round(dice_.Between(-50, 200)) * cScale_;
            step = dice_.Pick(std::vector<double>{0.5, 1, 2, 5, 10}) * cScale_;
        }
        TypeControlVariable(d, r, mix, ref, step);
    }

    // Responses.
    d.SelectDefProjTab(3);
    Retype(d.txtNumOfRVar, QString::number(nRVar_));
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    for (int j = 0; j < nRVar_; ++j) {
        Retype(d.txtRVarName, "Y" + QString::number(j + 1) + " " + SomeText(1));
        Retype(d.txtRVarUnit, dice_.Chance(0.5) ? SomeText(1) : QString());
        const int objective = dice_.Below(3);
        d.cboRVarObjective->setCurrentIndex(objective);
        const double lo = std::round(dice_.Between(-100, 100)) * rScale_;
        const double hi = lo + std::round(dice_.Between(10, 500)) * rScale_;
        Retype(d.txtRVarLowLimit, Typed(lo));
        Retype(d.txtRVarHighLimit, Typed(hi));
        if (d.txtRVarTargetValue->isEnabled())
            Retype(d.txtRVarTargetValue,
                   Typed(lo + std::round((hi - lo) / rScale_ * dice_.Between(0.2, 0.8)) * rScale_));
        if (d.cboRVarInfluence->count() > 1 && dice_.Chance(0.3))
            d.cboRVarInfluence->setCurrentIndex(dice_.Below(d.cboRVarInfluence->count() - 1));
        if (d.cboRVarMFunction->count() > 1 && dice_.Chance(0.3))
            d.cboRVarMFunction->setCurrentIndex(dice_.Below(d.cboRVarMFunction->count() - 1));
        if (j + 1 < nRVar_) Click(d.cmdDefRVarNext);
    }

    // Algorithm.
    d.SelectDefProjTab(4);
    Toggle(d.optFirstSimplex[static_cast<size_t>(dice_.Below(3))]);
    Toggle(d.optSimplexMethod[static_cast<size_t>(dice_.Below(2))]);
    if (dice_.Chance(0.4)) {
        Toggle(d.chkReevaluate);
        if (d.cboAlgReEvSett->isEnabled()) d.cboAlgReEvSett->setCurrentIndex(dice_.Below(2));
    }
    if (wantReEvaluation_ && !d.chkReevaluate->isChecked()) {
        Toggle(d.chkReevaluate);
        if (d.cboAlgReEvSett->isEnabled()) d.cboAlgReEvSett->setCurrentIndex(0);
    }
    Press(d.cmdDefProjOK);
}

void Walk::Redefine(frmDiaDefProj& d) {
    if (!refusedFirstSimplex_.empty()) {
        // As message 908 asks: the step sizes or decimals of the variables it names enlarged.
        Note("enlarging what message 908 names");
        d.SelectDefProjTab(2);
        for (int r = 1; r < d.msgDefCont->Rows(); ++r) {
            const QString name = d.msgDefCont->TextMatrix(r, 1).trimmed();
            if (name.isEmpty() || refusedFirstSimplex_.find(name.toStdString()) == std::string::npos ||
                d.DefContCellLocked(r, 3))
                continue;
            double step = 0, decimals = 0;
            TextToNum(d.msgDefCont->TextMatrix(r, 3).toStdString(), step);
            TextToNum(d.msgDefCont->TextMatrix(r, 5).toStdString(), decimals);
            if (decimals < 9 && dice_.Chance(0.5))
                TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 5, QString::number(decimals + 1));
            else
                TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 3, Typed(std::fabs(step) * 2 + 1));
        }
        refusedFirstSimplex_.clear();  // the next Initialize Optimization tries again
        OkOrCancel(d.cmdDefProjOK, d.cmdDefProjCancel);
        return;
    }
    if (dice_.Chance(0.15)) {
        // OK without a change is always taken.
        Note("without a change");
        Press(d.cmdDefProjOK);
        if (d.isVisible())
            Fail("the project dialog refused OK without a change");
        return;
    }
    const int what = dice_.Below(9);
    log_.back() += " changing";
    switch (what) {
    case 7:
    case 8: {
        // Before the first simplex has responses the counts can change, one
        // up or down; a lower one asks "This action may give loss of data!".
        const bool cvars = what == 7;
        log_.back() += cvars ? " the number of control variables" : " the number of responses";
        d.SelectDefProjTab(cvars ? 2 : 3);
        QLineEdit* box = cvars ? static_cast<QLineEdit*>(d.txtNumOfCVar) : d.txtNumOfRVar;
        if (!box->isEnabled()) break;
        const int n = cvars ? Eng.DefProjNoOfCVar : Eng.DefProjNoOfRVar;
        const int to = n <= 1 ? 2 : n >= (cvars ? 5 : 3) ? n - 1 : n + (dice_.Chance(0.5) ? 1 : -1);
        log_.back() += " to " + std::to_string(to);
        Retype(box, QString::number(to));
        QTest::keyClick(box, Qt::Key_Return);
        // The new ones filled in; a new response on its own page.
        for (int r = n + 1; cvars && r <= Eng.DefProjNoOfCVar; ++r)
            TypeControlVariable(d, r, false, std::round(dice_.Between(-50, 200)) * cScale_,
                                dice_.Pick(std::vector<double>{0.5, 1, 2, 5, 10}) * cScale_);
        for (int j = n + 1; !cvars && j <= Eng.DefProjNoOfRVar; ++j) {
            while (d.DefRVarNum < j && d.cmdDefRVarNext->isEnabled()) Click(d.cmdDefRVarNext);
            if (d.DefRVarNum != j) break;
            Retype(d.txtRVarName, "Y" + QString::number(j) + " " + SomeText(1));
            const double lo = std::round(dice_.Between(-100, 100)) * rScale_;
            Retype(d.txtRVarLowLimit, Typed(lo));
            Retype(d.txtRVarHighLimit, Typed(lo + std::round(dice_.Between(10, 500)) * rScale_));
        }
        break;
    }
    case 0:
        log_.back() += " the basic information";
        d.SelectDefProjTab(1);
        Retype(d.txtProjTitle, SomeText(3));
        d.txtProjNotes->setFocus();
        d.txtProjNotes->moveCursor(QTextCursor::End);
        test::TypeText(d.txtProjNotes, SomeText(4));
        break;
    case 1: {
        log_.back() += " a control variable's name or unit";
        d.SelectDefProjTab(2);
        const int r = 1 + dice_.Below(std::max(1, d.msgDefCont->Rows() - 1));
        if (!d.DefContCellLocked(r, 1))
            TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, 1 + dice_.Below(2), SomeText(2));
        break;
    }
    case 2: {
        log_.back() += " a step size or reference value";
        d.SelectDefProjTab(2);
        const int r = 1 + dice_.Below(std::max(1, d.msgDefCont->Rows() - 1));
        const int c = 3 + dice_.Below(2);
        if (!d.DefContCellLocked(r, c)) {
            double v = 0;
            TextToNum(d.msgDefCont->TextMatrix(r, c).toStdString(), v);
            TypeGridCell(d.msgDefCont, d.txtDefProjFlexEdit, r, c, Typed(c == 3 ? std::fabs(v) * 2 + 0.5 : v + 1));
        }
        break;
    }
    case 3: {
        log_.back() += " a response's limits";
        d.SelectDefProjTab(3);
        double lo = 0, hi = 0;
        TextToNum(d.txtRVarLowLimit->text().toStdString(), lo);
        TextToNum(d.txtRVarHighLimit->text().toStdString(), hi);
        if (dice_.Chance(0.5))
            Retype(d.txtRVarLowLimit, Typed(lo - dice_.Between(1, 50)));
        else
            Retype(d.txtRVarHighLimit, Typed(hi + dice_.Between(1, 50)));
        break;
    }
    case 4:
        log_.back() += " a response's objective";
        d.SelectDefProjTab(3);
        d.cboRVarObjective->setCurrentIndex(dice_.Below(2));
        break;
    case 5:
        log_.back() += " the simplex method";
        d.SelectDefProjTab(4);
        Toggle(d.optSimplexMethod[static_cast<size_t>(dice_.Below(2))]);
        if (dice_.Chance(0.5)) Toggle(d.chkReevaluate);
        break;
    default:
        log_.back() += " the first simplex";
        d.SelectDefProjTab(4);
        Toggle(d.optFirstSimplex[static_cast<size_t>(dice_.Below(3))]);
        break;
    }
    OkOrCancel(d.cmdDefProjOK, d.cmdDefProjCancel);
}

void Walk::FirstSimplex(frmFirstSim& d) {
    // A user-defined first simplex: the reference values and one step away
    // from them for one variable per vertex, with a little jitter; a
    // mixture component's step is taken from the fill component, so that
    // every vertex's mixture still sums to 100.
    QxFlexGrid& g = *d.msgFirstSim;
    const int32_t n = Eng.NoOfCVar;
    const int32_t fill = Eng.ProjStatus.MixtureProject == -1 ? Eng.ProjStatus.MixFillCVarIndex : -1;
    for (int r = g.FixedRows(), v = 0; r < g.Rows(); ++r, ++v) {
        std::vector<double> x(static_cast<size_t>(n));
        for (int32_t j = 0; j < n; ++j) {
            const CVarRec& cv = Eng.CVarInfoList[j];
            x[static_cast<size_t>(j)] = cv.RefValue + (cv.Mixture == 1 ? 0 : dice_.Between(-0.1, 0.1) * cv.StepSize);
        }
        const int32_t moved = v - 1;
        if (moved >= 0 && moved < n) {
            const CVarRec& cv = Eng.CVarInfoList[moved];
            x[static_cast<size_t>(moved)] += cv.StepSize;
            if (cv.Mixture == 1 && fill >= 0 && fill != moved) x[static_cast<size_t>(fill)] -= cv.StepSize;
        }
        for (int c = g.FixedCols(), j = 0; c < g.Cols() && j < n; ++c, ++j)
            TypeGridCell(&g, d.txtFirstSim, r, c, Typed(x[static_cast<size_t>(j)]));
    }
    Press(d.cmdFirstSimOK);
}

void Walk::FirstResponses(frmDiaFirstVert& d) {
    QxFlexGrid& g = *d.msgFirstVertRVar;
    d.SelectTab(1);
    for (int32_t i = 0; i <= Eng.SimplexDim && i < Eng.CurrSimList.Count(); ++i) {
        const TrialRec& t = Eng.CurrSimList[i];
        if (dice_.Chance(0.08)) {
            g.SetCurrentCell(i + 2, 1);
            Click(d.cmdFirstVertImposs);
            continue;
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) TypeGridCell(&g, d.txtFirstVertRVar, i + 2, j + 1, ResponseText(t, j));
    }
    OkOrCancel(d.cmdFirstVertOK, d.cmdFirstVertCancel, 0.95);
}

void Walk::Responses(frmDiaVertDisp& d) {
    if (dice_.Chance(0.12) && d.cmdVertDispUserDef->isEnabled() && !d.mlngColSlot.empty()) {
        // A trial of the user's own: one setting moved by about a step (a
        // mixture component's move taken from the fill component), Done.
        Note("(user-defined trial)");
        Click(d.cmdVertDispUserDef);
        QxFlexGrid& g = *d.msgVertDispCVar;
        const int col = 1 + dice_.Below(static_cast<int>(d.mlngColSlot.size()));
        const int32_t slot = d.mlngColSlot[static_cast<size_t>(col - 1)];
        const int32_t fill = Eng.ProjStatus.MixtureProject == -1 ? Eng.ProjStatus.MixFillCVarIndex : -1;
        double x = 0;
        if (slot >= 0 && slot < Eng.CVarInfoList.Count() && slot != fill &&
            TextToNum(g.TextMatrix(2, col).toStdString(), x)) {
            // a whole move, so that the mixture's sum stays exact
            double move = std::round(Eng.CVarInfoList[slot].StepSize * dice_.Between(-1, 1));
            if (move == 0) move = 1;
            TypeGridCell(&g, d.txtVertDispCVar, 2, col, Typed(x + move));
            const auto fillCol = std::find(d.mlngColSlot.begin(), d.mlngColSlot.end(), fill);
            double f = 0;
            if (Eng.CVarInfoList[slot].Mixture == 1 && fillCol != d.mlngColSlot.end()) {
                const int fc = 1 + static_cast<int>(fillCol - d.mlngColSlot.begin());
                if (TextToNum(g.TextMatrix(2, fc).toStdString(), f)) TypeGridCell(&g, d.txtVertDispCVar, 2, fc, Typed(f - move));
            }
        }
        if (dice_.Chance(0.3)) Toggle(d.chkUserDefRestart);
        Click(d.cmdVertDispUserDef);
    }
    const bool impossible = dice_.Chance(0.12);
    if (impossible) {
        log_.back() += " impossible";
        Click(d.cmdVertDispImposs);
    } else {
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            TypeGridCell(d.msgVertDispRVar, d.txtVertDispRVar, 2, j + 1, ResponseText(Eng.EvTrial, j));
    }
    OkOrCancel(d.cmdVerDispOK, d.cmdVertDispCancel, 0.95);
    if (impossible && d.IsUnloaded()) impossibleEntered_ = true;
}

void Walk::ReEvResponses(frmDiaReEvVertDisp& d) {
    Note("(reevaluation)");
    for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
        TypeGridCell(d.msgReEvVertDispRVar, d.txtReEvVertDispRVar, 2, j + 1, ResponseText(Eng.ReEvTrial, j));
    if (d.updReEvTrialsBack && dice_.Chance(0.5)) d.updReEvTrialsBack->setValue(dice_.Below(d.updReEvTrialsBack->maximum() + 1));
    Press(d.cmdReEvVertDispOK);
}

void Walk::ChangeSimplex(frmChangeCurrSimplex& d) {
    if (dice_.Chance(0.5)) {
        log_.back() += " (Change All)";
        Click(d.cmdChangeCurrSimplexChangeAll);
    } else {
        QxFlexGrid& g = *d.msgChangeCurrSimplex;
        const int changes = 1 + dice_.Below(2);
        for (int k = 0; k < changes && g.Rows() > g.FixedRows(); ++k) {
            g.SetCurrentCell(g.FixedRows() + dice_.Below(g.Rows() - g.FixedRows()), 1);
            log_.back() += " (Change row " + std::to_string(g.Row()) + ")";
            Click(d.cmdChangeCurrSimplexChange);
        }
    }
    OkOrCancel(d.cmdChangeCurrSimplexOK, d.cmdChangeCurrSimplexCancel);
}

void Walk::SelectTrials(frmSelectTrial& d) {
    QxFlexGrid& g = *d.msgSelectTrial;
    if (d.PickAllowed() && g.Rows() > g.FixedRows()) {
        // A row of the list chosen: Select takes it.
        g.SetCurrentCell(g.FixedRows() + dice_.Below(g.Rows() - g.FixedRows()), 1);
        if (!d.cmdSelectTrialSelect->isEnabled() && g.TextMatrix(g.Row(), 0).indexOf(QChar(SelMarkerSign)) < 0) {
            Fail("Select Trial opened with Select disabled on row " + std::to_string(g.Row()));
            return;
        }
    }
    for (int tries = 0; tries < 30 && d.PickAllowed() && g.Rows() > g.FixedRows(); ++tries) {
        g.SetCurrentCell(g.FixedRows() + dice_.Below(g.Rows() - g.FixedRows()), 1);
        Click(d.cmdSelectTrialSelect);
    }
    Press(d.cmdSelectTrialOK);
}

void Walk::AddCVar(frmAddCVar& d) {
    if (d.optAddRemoved->isEnabled() && dice_.Chance(0.5)) {
        log_.back() += " (a removed one)";
        Toggle(d.optAddRemoved);
        // The removed variable's column: its dimmed cells.
        QxFlexGrid& g = *d.msgAddCVar;
        std::vector<int> cols;
        for (int c = g.FixedCols(); c < g.Cols(); ++c)
            if (g.Rows() > 2 && d.CellDimmed(2, c)) cols.push_back(c);
        if (!cols.empty()) {
            g.SetCurrentCell(2, dice_.Pick(cols));
            Press(d.cmdAddCVarInsert);
        }
    } else {
        log_.back() += " (a new one)";
        Retype(d.txtAddCVarName, "Z " + SomeText(1));
        Retype(d.txtAddCVarUnit, SomeText(1));
        Retype(d.txtAddCVarDecimal, QString::number(dice_.Below(4)));
        if (Eng.ProjStatus.MixtureProject == -1 && dice_.Chance(0.4)) {
            Note("(a mixture component)");
            Retype(d.txtAddCVarMix, "Y");
        }
    }
    QxFlexGrid& g = *d.msgAddCVar;
    const int col = d.mlngAddMode == 0 ? g.Cols() - 1 : d.mlngRemCVarCol;
    if (d.mlngAddMode == 0 && d.mintAddMixMode == -1) {
        // A mixture component: its share of each trial comes off the fill
        // component, so that every mixture still sums to 100.
        const int32_t fill = Eng.ProjStatus.MixFillCVarIndex;
        int fillCol = d.mlngColFirstCVar;
        for (int32_t s2 = 0; s2 < fill; ++s2)
            if (Eng.ProjStatus.CVarInUse[s2] == 1) ++fillCol;
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            const bool starred = g.TextMatrix(r, 0).startsWith("* ");
            if (!starred && !dice_.Chance(0.3)) continue;
            double f = 0;
            if (!d.CellEditable(r, col) || !d.CellEditable(r, fillCol) ||
                !TextToNum(g.TextMatrix(r, fillCol).toStdString(), f) || f < 2)
                continue;
            const double a = std::round(dice_.Between(1, std::min(10.0, f / 2)));
            TypeGridCell(&g, d.txtAddCVar, r, col, Typed(a));
            TypeGridCell(&g, d.txtAddCVar, r, fillCol, Typed(f - a));
        }
    } else {
        // Values for the starred trials (the new simplex) and now and then for others.
        const double base = std::round(dice_.Between(-20, 80));
        for (int r = g.FixedRows(); r < g.Rows(); ++r) {
            const bool starred = g.TextMatrix(r, 0).startsWith("* ");
            if (!d.CellEditable(r, col)) continue;
            if (starred || dice_.Chance(0.3)) TypeGridCell(&g, d.txtAddCVar, r, col, Typed(base + dice_.Between(-3, 3)));
        }
    }
    OkOrCancel(d.cmdAddCVarOK, d.cmdAddCVarCancel);
}

void Walk::RemoveCVar(frmSelectCVarDel& d) {
    QxFlexGrid& g = *d.msgCVarDel;
    if (g.Cols() > g.FixedCols()) {
        g.SetCurrentCell(std::min(2, g.Rows() - 1), g.FixedCols() + dice_.Below(g.Cols() - g.FixedCols()));
        Click(d.cmdCVarDelSel);
    }
    OkOrCancel(d.cmdCVarDelOK, d.cmdCVarDelCancel);
}

void Walk::EditDatabase(frmEditDatabase& d) {
    QxFlexGrid& g = *d.msgEditDbase;
    const int edits = 1 + dice_.Below(3);
    for (int k = 0; k < edits && g.Rows() > g.FixedRows(); ++k) {
        const int r = g.FixedRows() + dice_.Below(g.Rows() - g.FixedRows());
        const int c = d.EditDbaseColFirstCVar + dice_.Below(std::max(1, d.EditDbaseColUsedMemb - d.EditDbaseColFirstCVar));
        g.SetCurrentCell(r, c);
        if (CurrentCellReadOnly(g)) continue;
        double v = 0;
        const bool number = TextToNum(g.TextMatrix(r, c).toStdString(), v);
        QString text;
        if (number && dice_.Chance(0.8))
            text = Typed(v + dice_.Between(-1, 1) * std::max(1.0, std::fabs(v) * 0.1));
        else
            text = dice_.Chance(0.5) ? AnyNumber() : QString("--");
        log_.back() += " cell (" + std::to_string(r) + ", " + std::to_string(c) + ") = " + text.toStdString();
        TypeGridCell(&g, d.txtEditDbase, r, c, text);
    }
    if (dice_.Chance(0.3)) Toggle(d.chkEditDbaseRestart);
    OkOrCancel(d.cmdEditDbaseOK, d.cmdEditDbaseCancel);
}

void Walk::Comment(frmComment& d) {
    const int what = dice_.Below(10);
    if (what < 6) {
        d.txtComment->setFocus();
        if (dice_.Chance(0.5)) d.txtComment->selectAll();
        if (dice_.Chance(0.03)) {
            // A long paste: the box keeps what a saved text can hold.
            QString big;
            while (big.size() < 70000) big += QString(99, QLatin1Char('c')) + "\n";
            QApplication::clipboard()->setText(big);
            QTest::keyClick(d.txtComment, Qt::Key_V, Qt::ControlModifier);
            log_.back() += " (70,000 characters pasted)";
        } else {
            test::TypeText(d.txtComment, SomeText(8));
        }
        Press(d.cmdCommentInsert);
    } else if (what < 8) {
        Press(d.cmdCommentDelete);
    } else {
        Press(d.cmdCommentCancel);
    }
}

void Walk::Chart1D(frmCreate1DChart& d) {
    Toggle(d.opt1DType[dice_.Below(2)]);
    if (d.cbo1DYData->count() > 0) d.cbo1DYData->setCurrentIndex(dice_.Below(d.cbo1DYData->count()));
    log_.back() += " (" + d.cbo1DYData->currentText().toStdString() + ")";
    Press(d.cmd1DOK);
}

void Walk::Chart2D(frmCreate2DChart& d) {
    if (dice_.Chance(0.5)) Toggle(d.chk2DConnect);
    if (d.cbo2DXData->count() > 0) d.cbo2DXData->setCurrentIndex(dice_.Below(d.cbo2DXData->count()));
    if (d.cbo2DYData->count() > 0) d.cbo2DYData->setCurrentIndex(dice_.Below(d.cbo2DYData->count()));
    log_.back() += " (" + d.cbo2DXData->currentText().toStdString() + " against " +
                   d.cbo2DYData->currentText().toStdString() + ")";
    Press(d.cmd2DOK);
}

// A tutorial's simulator: Calc. and Set on the trial it shows, a few
// times (the responses wait in a vertex of the first simplex until Enter
// Response confirms them), then Close.
void Walk::Simulator(TutorSimulatorDialog& d) {
    const int times = dice_.Below(4);
    int set = 0;
    for (int i = 0; i < times && d.isVisible(); ++i) {
        Click(d.CalcButton);
        if (dice_.Chance(0.8) && d.SetButton->isEnabled()) {
            Click(d.SetButton);
            ++set;
        }
    }
    Note("(" + std::to_string(set) + " set)");
    Press(d.CloseButton);
}

// --- the walk ---

bool Walk::Run() {
    Watchdog watchdog(EnvNumber("QX_WALK_TIMEOUT", 300));
    watchdog.Begin("seed " + std::to_string(seed_) + " while defining the project");
    Start();
    NewProject();
    if (Eng.ProjStatus.ProjDefined != 1) Fail("the project dialog did not define the project");
    SaveOpenCheck();
    const std::vector<Cmd> commands = MenuCommands();
    Steps(watchdog, "seed " + std::to_string(seed_), steps_, [&] { return commands; });
    const bool ok = failure_.empty();
    Stop();
    watchdog.End();
    return ok;
}

void Walk::Steps(Watchdog& watchdog, const std::string& label, int count,
                 const std::function<std::vector<Cmd>()>& list) {
    for (int step = 0; step < count && failure_.empty(); ++step) {
        const std::vector<Cmd> commands = list();
        std::vector<std::pair<const Cmd*, double>> enabled;
        double total = 0;
        for (const Cmd& c : commands)
            if (c.Enabled()) {
                enabled.emplace_back(&c, c.Weight());
                total += enabled.back().second;
            }
        if (enabled.empty()) {
            Fail("no command is enabled");
            break;
        }
        double at = dice_.Real() * total;
        const Cmd* chosen = enabled.back().first;
        for (const auto& [c, weight] : enabled) {
            at -= weight;
            if (at < 0) {
                chosen = c;
                break;
            }
        }
        watchdog.Begin(label + " at command " + std::to_string(log_.size()) + " (" + chosen->Name + ") after:\n" +
                       Sequence());
        int32_t noOfCVarBefore = Eng.NoOfCVar;
        Command(chosen->Name, chosen->Run);
        ++commands_;
        if (chosen->AnyItem) noOfCVarBefore = Eng.NoOfCVar;  // another project: no Add or Remove sequence
        if (const std::string broken = BrokenRule(noOfCVarBefore); !broken.empty()) Fail(broken);
        SaveOpenCheck();
    }
}

// The first save in which the walk with the opens and the same walk without
// them stored different projects or chart files ("" when none).  The wanted
// states of the five window slots (Cut, Copy, Paste, Insert Comment,
// Customize Chart) are left out: they follow the order in which the windows
// were activated before, which no file keeps (an open re-creates the windows
// in an order of its own), and the walk with the opens checks them against
// the open.
std::string TwinDifference(const Walk& with, const Walk& without) {
    auto masked = [](EngineState e) {
        for (int32_t slot : {12, 13, 14, 16, 33}) {
            e.MCStatus.MenuStateWanted[slot] = 0;
            e.MCStatus.MenuStateApplied[slot] = 0;
        }
        for (int32_t entry : {4, 5, 6, 7}) e.MCStatus.ToolbarStateApplied[entry] = 0;
        return e;
    };
    const auto& a = with.Saves();
    const auto& b = without.Saves();
    for (size_t i = 0; i < a.size(); ++i) {
        const std::string at = "without the opens, the save after command " + std::to_string(i) + " stores ";
        if (i >= b.size()) return at + "nothing (" + without.Failure() + ")";
        std::string fields;
        for (const std::string& f : StoredDifferences(masked(with.SavedStates()[i]), masked(without.SavedStates()[i])))
            fields += " " + f;
        if (!fields.empty()) return at + "another project:" + fields;
        for (const auto& [name, bytes] : a[i]) {
            if (name.endsWith(".qdp")) continue;  // compared above
            auto it = b[i].find(name);
            if (it == b[i].end()) return at + "no " + name.toStdString();
            if (it->second != bytes) return at + "other bytes in " + name.toStdString();
        }
    }
    return {};
}

// A seed's program measures the same noisy responses with a tutorial's
// simulator whatever ran before it: a walk before it that drew noise, left a
// deviate waiting, or reseeded the generator.
TEST(RandomWalk, ASeedsProgramMeasuresTheSameWithTheSimulatorWhateverRanBefore) {
    auto measured = [](uint64_t seed) {
        StartAsANewProgram(seed);
        std::vector<double> r;
        for (const double x : {20.0, 35.5, 50.0}) r.push_back(TutorialAReponse({x, 100 - x, 0}, 1));
        return r;
    };
    const std::vector<double> first = measured(807154);
    for (const int before : {1, 2, 5}) {
        StartAsANewProgram(7);
        for (int i = 0; i < before; ++i) TutorialAReponse({10, 20, 70}, 1);
        EXPECT_EQ(measured(807154), first) << before << " drawn before";
    }
    EXPECT_NE(measured(807155), first) << "another seed, other noise";
    EngServices.Random.Clock = nullptr;
}

TEST(RandomWalk, SaveAndOpenAfterEveryCommand) {
    const long first = EnvNumber("QX_WALK_SEED", 1);
    const long seeds = EnvNumber("QX_WALK_SEEDS", 4);
    const long steps = EnvNumber("QX_WALK_STEPS", 40);
    const bool twin = EnvNumber("QX_WALK_TWIN", 1) == 1;
    int commands = 0, checks = 0, passed = 0;
    for (long s = first; s < first + seeds; ++s) {
        Walk walk(static_cast<uint64_t>(s), static_cast<int>(steps));
        bool ok = walk.Run();
        std::string failure = walk.Failure();
        if (ok && twin) {
            // The same walk without the opens: every save must store the same.
            Walk without(static_cast<uint64_t>(s), static_cast<int>(steps), false);
            without.Run();
            if (EnvNumber("QX_WALK_VERBOSE", 0) == 1)
                std::printf("seed %ld without the opens:\n%s", s, without.Sequence().c_str());
            failure = TwinDifference(walk, without);
            ok = failure.empty();
        }
        commands += walk.Commands();
        checks += walk.Checks();
        if (EnvNumber("QX_WALK_VERBOSE", 0) == 1) std::printf("seed %ld:\n%s", s, walk.Sequence().c_str());
        if (ok) {
            ++passed;
        } else {
            ADD_FAILURE() << "seed " << s << ": " << failure << "\n" << walk.Sequence();
            std::printf("WALK FAIL seed %ld: %s\n", s, failure.c_str());
        }
    }
    std::printf("WALK seeds %ld..%ld: %d passed, %d commands, %d save-and-open checks passed\n", first,
                first + seeds - 1, passed, commands, checks);
}

// --- walks from changed project files ---
//
// A project made by the walk in one phase of a run, saved, and its file
// changed in one or two places (a byte, a bit, a cut, or a field read with
// the project's own codec and written back: among them the fields that the
// program derives from others, each moved one below, one above or onto what
// its sources give), then opened in a program just started: a file open
// refuses must be refused with one message; from a file it accepts, the
// walk goes on among every enabled menu item with the checks after every
// command.

// The phases the starting projects are made in; a mixture is orthogonal.
const char* const kStartPhases[] = {"defined",
                                    "first simplex waiting",
                                    "first simplex measured",
                                    "a trial proposed",
                                    "a trial measured",
                                    "a reevaluation pending",
                                    "a reevaluation measured",
                                    "after Add Control Variable",
                                    "after Remove Control Variable"};
constexpr int kNoOfStartPhases = 9;

std::string PhaseName(RunPhase p) {
    switch (p) {
    case RunPhase::NotDefined: return "not defined";
    case RunPhase::Defined: return "defined";
    case RunPhase::FirstSimplexProposed: return "first simplex waiting";
    case RunPhase::FirstSimplexEvaluated: return "first simplex measured";
    case RunPhase::TrialProposed: return "a trial proposed";
    case RunPhase::TrialEvaluated: return "a trial measured";
    case RunPhase::ReEvaluationProposed: return "a reevaluation pending";
    case RunPhase::ReEvaluationEvaluated: return "a reevaluation measured";
    }
    return "?";
}

void Walk::RunNamed(const std::vector<Cmd>& list, const char* name) {
    for (const Cmd& c : list)
        if (std::string(c.Name) == name && c.Enabled()) {
            Command(c.Name, c.Run);
            return;
        }
}

bool Walk::MakeStartingProject(int phase, bool mixture) {
    Watchdog watchdog(EnvNumber("QX_WALK_TIMEOUT", 300));
    watchdog.Begin("seed " + std::to_string(seed_) + " while making the starting project");
    wantMixture_ = mixture;
    wantReEvaluation_ = phase == 5 || phase == 6;
    Start();
    NewProject();
    if (Eng.ProjStatus.ProjDefined != 1) Fail("the project dialog did not define the project");
    const std::vector<Cmd> commands = MenuCommands();
    const bool edit = phase >= 7;
    const RunPhase target = edit ? (dice_.Chance(0.5) ? RunPhase::FirstSimplexEvaluated : RunPhase::TrialEvaluated)
                                 : static_cast<RunPhase>(phase + 1);
    // The next step of the run until the phase is there (a reevaluation
    // comes when a vertex was kept long enough).
    auto nextStep = [&] {
        if (!refusedFirstSimplex_.empty()) return RunNamed(commands, "Settings > Control Variables");
        switch (PhaseOfRun(Eng.ProjStatus, Eng.CurrTrialInfo)) {
        case RunPhase::Defined: return RunNamed(commands, "Initialize Optimization");
        case RunPhase::FirstSimplexProposed:
        case RunPhase::TrialProposed:
        case RunPhase::ReEvaluationProposed: return RunNamed(commands, "Enter Response");
        default: return RunNamed(commands, "Calculate New Trial");
        }
    };
    for (int i = 0; i < 150 && failure_.empty() && PhaseOfRun(Eng.ProjStatus, Eng.CurrTrialInfo) != target; ++i)
        nextStep();
    if (edit && failure_.empty()) {
        RunNamed(commands, phase == 7 ? "Add Control Variable" : "Remove Control Variable");
        if (dice_.Chance(0.5)) nextStep();
    }
    if (failure_.empty()) Save("of the starting project");
    reached_ = PhaseName(PhaseOfRun(Eng.ProjStatus, Eng.CurrTrialInfo)) +
               (edit ? std::string(", ") + kStartPhases[phase] : "") +
               (Eng.ProjStatus.MixtureProject == -1 ? ", a mixture" : "");
    const bool ok = failure_.empty();
    Stop();
    watchdog.End();
    return ok;
}

// The text of a menu item as the menu shows it.
std::string ItemCaption(const QAction* a) {
    QString t = a->text();
    t.remove(QLatin1Char('&'));
    return t.toStdString();
}

std::vector<Walk::Cmd> Walk::EveryMenuCommand() {
    std::vector<Cmd> c = MenuCommands();
    frmMain* w = win_.get();
    // The items the walk's own commands play already, and Exit.
    const std::set<const QAction*> skipped = {w->mnuOptimizeInitializeOptimization,
                                              w->mnuOptimizeEnterResponse,
                                              w->mnuOptimizeCalculateNewTrial,
                                              w->mnuEditChangeCurrentSimplex,
                                              w->mnuEditAddControlVariable,
                                              w->mnuEditRemoveControlVariable,
                                              w->mnuEditEditDatabase,
                                              w->mnuOptimizeSettingsProject,
                                              w->mnuOptimizeSettingsControlVariables,
                                              w->mnuOptimizeSettingsResponseVariables,
                                              w->mnuOptimizeSettingsOptimizationAlgorithm,
                                              w->mnuChartCreate1D,
                                              w->mnuChartCreate2D,
                                              w->mnuWindowNewWindow,
                                              w->mnuWindowDatabase,
                                              w->mnuWindowCurrentTrail,
                                              w->mnuWindowChart,
                                              w->mnuHelpSinulatorsTutorialA,
                                              w->mnuHelpSimulatorsTutorialB,
                                              w->mnuHelpSimulatorsTutorialC,
                                              w->mnuFileExit};
    std::function<void(const QMenu*, const std::string&)> collect = [&](const QMenu* m, const std::string& path) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible() || skipped.count(a)) continue;
            const std::string name = path + " > " + ItemCaption(a);
            if (a->menu()) {
                if (a->isEnabled()) collect(a->menu(), name);
                continue;
            }
            QPointer<QAction> item(a);
            const char* stored = itemNames_.insert(name).first->c_str();
            c.push_back({stored, [] { return 0.5; }, [item] { return item && item->isEnabled() && item->isVisible(); },
                         [item] {
                             if (item) item->trigger();
                         },
                         true});
        }
    };
    for (QAction* top : w->menuBar()->actions())
        if (top->menu() && top->isVisible() && top->isEnabled()) collect(top->menu(), ItemCaption(top));
    // The popup menu of the active window, as a right click on it shows it.
    const std::string kind = test::ChildWindowKind(w->ActiveChild());
    if (kind == "database") collect(w->mnuPopDbase, "(database window's popup)");
    if (kind == "current trial") collect(w->mnuPopCurrTrial, "(current-trial window's popup)");
    if (kind == "chart") collect(w->mnuPopChart, "(chart window's popup)");
    return c;
}

std::string OneLine(std::string t) {
    for (auto& ch : t)
        if (ch == '\r' || ch == '\n') ch = ' ';
    return t;
}

bool Walk::RunFrom(const std::map<QString, QByteArray>& files) {
    Watchdog watchdog(EnvNumber("QX_WALK_TIMEOUT", 300));
    const std::string label = "the walk " + std::to_string(seed_) + " from a changed file";
    watchdog.Begin(label + " while opening it");
    fromChangedFile_ = true;
    Start();
    for (const auto& [name, bytes] : files) {
        QFile f(dir_.path() + "/" + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) Fail("cannot write " + name.toStdString());
    }
    log_.push_back("File > Open of the changed file");
    openingChanged_ = true;
    if (failure_.empty()) win_->mnuFileOpen_Click();
    QApplication::processEvents();
    openingChanged_ = false;
    if (Eng.ProjFileInfo.HasFile != 1) {
        refused_ = true;
        std::string shown;
        for (const std::string& b : openBoxes_) shown += " <" + OneLine(b) + ">";
        if (openBoxes_.size() == 1)
            refusal_ = OneLine(openBoxes_[0]);
        else
            Fail("open refused the file with " + std::to_string(openBoxes_.size()) + " messages" + shown);
    } else {
        for (const std::string& b : openBoxes_) Note("<" + OneLine(b) + ">");
        hasFile_ = true;
        SaveOpenCheck();
        Steps(watchdog, label, steps_, [this] { return EveryMenuCommand(); });
    }
    const bool ok = failure_.empty();
    Stop();
    watchdog.End();
    return ok;
}

// --- the changes ---

std::string Num(double x) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", x);
    return b;
}

// The highest number that the rows' labels hold as ordinary trials' (0 where none does), and its row.
double HighestTrialNumber(const QNPStagingRec& s, int32_t* row = nullptr) {
    double highest = 0.0;
    for (int32_t r = 0; r < s.MainDbaseList.Count(); ++r) {
        double n = 0.0;
        bool reEvaluation = false;
        if (TrialLabelNumber(s.MainDbaseList[r].TrialNo.Text(), n, reEvaluation) && !reEvaluation && n > highest) {
            highest = n;
            if (row) *row = r;
        }
    }
    return highest;
}

// A row's label given to the row and to every trial of that row, so that
// only the numbering disagrees.
void RelabelRow(QNPStagingRec& s, int32_t row, const std::string& label) {
    const FixedText32 was = s.MainDbaseList[row].TrialNo;
    for (TrialRec* t : test::TrialsOf(s))
        if (t->TrackNo == row && t->TrialNo == was) t->TrialNo = label;
    if (s.CurrTrialInfo.LastTrackNo == row && s.CurrTrialInfo.LastTrialNo == was) s.CurrTrialInfo.LastTrialNo = label;
}

// A field that the program derives from others moved below, above or onto
// what its sources give: the last trial's number against the numbers the
// rows hold, a row's number against the rows before it, the newest trial's
// label, the earlier evaluations a reevaluation found (also where none has
// begun), a first-simplex row against its vertex before the first move (a
// mixture's sum kept), the caption numbers against the open windows', the
// next chart file number near its top, a comment's row.  `kind` names the
// change without its values, for the walk's sums.
std::string ChangeDerivedField(QNPStagingRec& s, Dice& d, std::string& kind) {
    const int32_t rows = s.MainDbaseList.Count();
    const int delta = d.Pick(std::vector<int>{-1, 0, 1});
    const std::string moved = delta < 0 ? " one below" : delta > 0 ? " one above" : " onto";
    // Where the change is never onto its source: one below, or one above.
    const std::string off = delta < 0 ? " one below" : " one above";
    switch (d.Below(9)) {
    case 0: {  // the last trial's number against the highest the rows hold
        if (Trim(s.ProjStatus.LastNumTrialNo).empty()) return "nothing (no trial numbered)";
        const double highest = HighestTrialNumber(s);
        kind = "the last trial's number" + moved + " the highest a row holds";
        s.ProjStatus.LastNumTrialNo = FixedText32(std::to_string(static_cast<int64_t>(highest) + delta)).Text();
        return "LastNumTrialNo" + moved + " the highest number, " + Num(highest);
    }
    case 1: {  // a row's number against the row before it, or above the last
        if (rows < 2 || Trim(s.ProjStatus.LastNumTrialNo).empty()) return "nothing (no rows numbered)";
        const int32_t r = 1 + d.Below(rows - 1);
        double before = 0.0;
        bool reEvaluation = false;
        if (!TrialLabelNumber(s.MainDbaseList[r - 1].TrialNo.Text(), before, reEvaluation))
            return "nothing (no number)";
        // One above every number, a reevaluation of the number moved, or the number moved.
        const int shape = d.Chance(0.3) ? 0 : d.Chance(0.3) ? 1 : 2;
        const std::string number = std::to_string(static_cast<int64_t>(before) + delta);
        const std::string label = shape == 0   ? std::to_string(static_cast<int64_t>(HighestTrialNumber(s)) + 1)
                                  : shape == 1 ? number + "RE" + std::to_string(1 + d.Below(3))
                                               : number;
        kind = shape == 0   ? "a row numbered one above every number"
               : shape == 1 ? "a row labelled as a reevaluation of a number" + moved + " the row before's"
                            : "a row's number" + moved + " the row before's";
        RelabelRow(s, r, label);
        return "row " + std::to_string(r) + " labelled \"" + label + "\"";
    }
    case 2: {  // the newest trial's label
        double n = 0.0;
        bool reEvaluation = false;
        if (!TrialLabelNumber(s.CurrTrialInfo.LastTrialNo.Text(), n, reEvaluation)) return "nothing (no newest trial)";
        s.CurrTrialInfo.LastTrialNo = std::to_string(static_cast<int64_t>(n) + (delta == 0 ? 1 : delta));
        kind = "the newest trial's label" + off + " its row's";
        return "CurrTrialInfo.LastTrialNo = " + s.CurrTrialInfo.LastTrialNo.Trimmed();
    }
    case 3: {  // an earlier evaluation moved to another row, or one more or less
        ReEvInfoRec& re = s.ReEvInfo;
        if (re.NoOfReEvFound <= 0 || re.ReEvFoundTrackNo.Count() < re.NoOfReEvFound) return "nothing (none found)";
        const int32_t i = d.Below(re.NoOfReEvFound);
        if (d.Chance(0.5)) {
            const int32_t was = re.ReEvFoundTrackNo[i];
            re.ReEvFoundTrackNo[i] = d.Chance(0.3) ? 0 : std::clamp(was + (delta == 0 ? 1 : delta), 0, rows - 1);
            kind = "an earlier evaluation's row moved";
            return "ReEvFoundTrackNo(" + std::to_string(i) + ") " + std::to_string(was) + " -> " +
                   std::to_string(re.ReEvFoundTrackNo[i]);
        }
        re.NoOfReEvFound += delta == 0 ? 1 : delta;
        kind = "the number of earlier evaluations" + off + " those found";
        re.ReEvFoundTrackNo.ReDimPreserve(std::max(re.NoOfReEvFound - 1, 0));
        if (re.NoOfReEvFound > 0) re.ReEvFoundTrackNo[re.NoOfReEvFound - 1] = d.Below(std::max(rows, 1));
        return "NoOfReEvFound = " + std::to_string(re.NoOfReEvFound);
    }
    case 4: {  // earlier evaluations, and the number chosen, where no reevaluation has begun
        ReEvInfoRec& re = s.ReEvInfo;
        if (!re.ReEvTrialNo.empty()) return "nothing (a reevaluation began)";
        re.NoOfReEvFound = d.Below(3);
        re.ReEvFoundTrackNo.ReDim(std::max(re.NoOfReEvFound - 1, 0));
        for (int32_t& r : re.ReEvFoundTrackNo) r = d.Below(std::max(rows, 1));
        if (d.Chance(0.3)) re.ReEvTrialsBack = d.Below(2);
        kind = "earlier evaluations listed where no reevaluation has begun";
        return "no reevaluation begun, NoOfReEvFound = " + std::to_string(re.NoOfReEvFound) +
               ", ReEvTrialsBack = " + std::to_string(re.ReEvTrialsBack);
    }
    case 5: {  // a first-simplex row or vertex before the first move, a mixture's sum kept
        if (s.ProjStatus.FirstReflectionDone == 1 || s.CurrSimList.Count() < 2 || rows < s.CurrSimList.Count())
            return "nothing (after the first move)";
        const int32_t i = d.Below(s.CurrSimList.Count());
        const bool inRow = d.Chance(0.5);
        TrialRec& t = inRow ? s.MainDbaseList[i] : s.CurrSimList[i];
        const std::string which = inRow ? "a first-simplex row's " : "a first-simplex vertex's ";
        if (d.Chance(0.2) && !t.RVarVal.empty()) {
            t.RVarVal[0] += delta == 0 ? 1 : delta;
            kind = which + "response moved before the first move";
            return "row or vertex " + std::to_string(i) + " of the first simplex, response 0 moved";
        }
        std::vector<int32_t> moving;
        for (int32_t k = 0; k < t.CVarVal.Count() && k < s.ProjStatus.CVarInUse.Count(); ++k)
            if (s.ProjStatus.CVarInUse[k] == 1 && s.CVarInfoList[k].MixFill == 0) moving.push_back(k);
        if (moving.empty()) return "nothing (no setting)";
        const int32_t k = d.Pick(moving);
        const double by = d.Pick(std::vector<double>{1, 0.001, 1E-9}) * (delta == 0 ? 1 : delta);
        t.CVarVal[k] += by;
        kind = which + "setting moved before the first move";
        const int32_t fill = s.ProjStatus.MixFillCVarIndex;
        if (s.ProjStatus.MixtureProject == -1 && s.CVarInfoList[k].Mixture == 1 && fill >= 0 &&
            fill < t.CVarVal.Count())
            t.CVarVal[fill] -= by;
        return "row or vertex " + std::to_string(i) + " of the first simplex, slot " + std::to_string(k) +
               " moved by " + Num(by);
    }
    case 6: {  // a caption number against the windows' captions
        MdiWinInfoRec& w = s.MdiWinInfo;
        const int of = d.Below(3);
        const Counter which[] = {Counter::DbaseWinCaption, Counter::ChartWinCaption, Counter::CurrTrialWinCaption};
        int32_t* counter[] = {&w.DbaseWinCaptionNo, &w.ChartWinCaptionNo, &w.CurrTrialWinCaptionNo};
        const DynList<std::string>* captions[] = {&w.DbaseWinCaption, &w.ChartWinCaption, &w.CurrTrialWinCaption};
        const int32_t windows[] = {w.NoOfDbaseWin, w.NoOfChartWin, w.NoOfCurrTrialWin};
        const char* names[] = {"database", "chart", "current-trial"};
        int64_t highest = 0;
        for (int32_t i = 0; i < windows[of] && i < captions[of]->Count(); ++i)
            highest = std::max(highest, CaptionNumber(which[of], (*captions[of])[i]));
        const bool zero = d.Chance(0.2);
        *counter[of] = zero ? 0 : static_cast<int32_t>(std::max<int64_t>(highest + delta, 0));
        kind = std::string("the ") + names[of] + " windows' caption number" +
               (zero ? " 0" : moved + " the highest in use");
        return "caption number " + std::to_string(of) + " = " + std::to_string(*counter[of]) + " (highest in use " +
               std::to_string(highest) + ")";
    }
    case 7: {  // the next chart file number near its top
        const int32_t below = d.Below(3);
        s.MdiWinInfo.NextChartFileNo = QNPMaxCount - below;
        kind = below == 0 ? "the next chart file number at its top"
                          : "the next chart file number " + std::to_string(below) + " below its top";
        return "MdiWinInfo.NextChartFileNo = " + std::to_string(s.MdiWinInfo.NextChartFileNo);
    }
    default: {  // a comment's row
        if (s.NoOfComments <= 0 || rows < 2) return "nothing (no comment)";
        const int32_t c = d.Below(s.NoOfComments);
        const int32_t was = s.CommentList[c].TrackNo;
        s.CommentList[c].TrackNo = std::clamp(was + (delta == 0 ? 1 : delta), 0, rows - 1);
        kind = "a comment's row" + off + " its own";
        return "comment " + std::to_string(c) + "'s row " + std::to_string(was) + " -> " +
               std::to_string(s.CommentList[c].TrackNo);
    }
    }
}

// One change of the kinds a file of another program, or a damaged one, may
// hold; returns what it changed, and `kind` names it without its values.
std::string ChangeOneField(QNPStagingRec& s, Dice& d, std::string& kind) {
    const int32_t vertices = s.CurrSimList.Count();
    auto vertex = [&] { return d.Below(std::max(1, vertices)); };
    const std::vector<double> tops = {
        1E+100, -1E+100, std::nextafter(1E+100, 0.0), -std::nextafter(1E+100, 0.0), std::nextafter(1E+100, 1E+300),
        1E+99};
    static const char* const kKinds[] = {"a menu slot flipped",
                                         "a menu slot flipped",
                                         "a counter at or near the top of its domain",
                                         "a vertex's row",
                                         "a vertex's lists, or a vertex missing",
                                         "the vertex a reevaluation names, or its trial",
                                         "a mixture summing to 100 outside 0 to 100",
                                         "a coefficient at or past a bound",
                                         "a real at or near the number limit",
                                         "a mark of the project or of a trial",
                                         "nothing changed",
                                         "nothing changed",
                                         "nothing changed",
                                         "a text of 32,767 or 32,768 characters"};
    const int32_t change = d.Below(14);
    kind = std::string("field: ") + kKinds[change];
    switch (change) {
    case 0:
    case 1: {  // a menu slot flipped, now and then with what was applied
        const int32_t slot = d.Below(NoOfMenuSlots);
        const int32_t was = s.MCStatus.MenuStateWanted[slot];
        s.MCStatus.MenuStateWanted[slot] = was == 1 ? 0 : 1;
        if (d.Chance(0.5)) s.MCStatus.MenuStateApplied[slot] = s.MCStatus.MenuStateWanted[slot];
        const char* item = MenuSlot(slot).MenuItem;
        return "menu slot " + std::to_string(slot) + " (" + (item ? item : "no item") + ") " + std::to_string(was) +
               " -> " + std::to_string(s.MCStatus.MenuStateWanted[slot]);
    }
    case 2: {  // a counter at or near the top of its domain
        MdiWinInfoRec& w = s.MdiWinInfo;
        const std::vector<std::pair<const char*, int32_t*>> counters = {
            {"MdiWinInfo.NextChartFileNo", &w.NextChartFileNo},
            {"MdiWinInfo.DbaseWinCaptionNo", &w.DbaseWinCaptionNo},
            {"MdiWinInfo.ChartWinCaptionNo", &w.ChartWinCaptionNo},
            {"MdiWinInfo.CurrTrialWinCaptionNo", &w.CurrTrialWinCaptionNo},
            {"NoOfComments", &s.NoOfComments},
            {"CurrTrialInfo.NoTimesRetUpdate", &s.CurrTrialInfo.NoTimesRetUpdate},
            {"ReEvInfo.ReEvTrialsBack", &s.ReEvInfo.ReEvTrialsBack},
            {"the last trial's number", nullptr}};
        const auto& [name, field] = d.Pick(counters);
        const int32_t value = d.Pick(std::vector<int32_t>{2147483645, 2147483646, 2147483647, QNPMaxCount - 2,
                                                          QNPMaxCount - 1, QNPMaxCount, QNPMaxCount + 1});
        if (field)
            *field = value;
        else
            test::RenumberLastTrial(s, std::to_string(value));
        return std::string(name) + " = " + std::to_string(value);
    }
    case 3: {  // a vertex's row: -1, or another vertex's (with its number)
        if (vertices < 2) return "nothing (no simplex)";
        const int32_t i = vertex();
        const int32_t j = (i + 1 + d.Below(vertices - 1)) % vertices;
        if (d.Chance(0.4)) {
            s.CurrSimList[i].TrackNo = -1;
            return "vertex " + std::to_string(i) + "'s row = -1";
        }
        s.CurrSimList[i].TrackNo = s.CurrSimList[j].TrackNo;
        if (d.Chance(0.5)) s.CurrSimList[i].TrialNo = s.CurrSimList[j].TrialNo;
        return "vertex " + std::to_string(i) + "'s row = vertex " + std::to_string(j) + "'s";
    }
    case 4: {  // the shape of a vertex's lists, or a vertex missing; now and then no window stored
        std::string what;
        if (d.Chance(0.4)) {
            s.MdiWinInfo.NoOfDbaseWin = s.MdiWinInfo.NoOfChartWin = s.MdiWinInfo.NoOfCurrTrialWin = 0;
            what = "no window stored, and ";
        }
        if (vertices == 0) return what + "nothing (no simplex)";
        const int32_t i = vertex();
        TrialRec& v = s.CurrSimList[i];
        switch (d.Below(4)) {
        case 0:
            if (!v.CVarVal.empty()) v.CVarVal.pop_back();
            return what + "vertex " + std::to_string(i) + " one setting short";
        case 1:
            if (!v.RVarVal.empty()) v.RVarVal.pop_back();
            return what + "vertex " + std::to_string(i) + " one response short";
        case 2: v.RVarVal.clear(); return what + "vertex " + std::to_string(i) + " without responses";
        default:
            s.CurrSimList.erase(s.CurrSimList.begin() + i);
            --s.CurrSimListLen;
            return what + "vertex " + std::to_string(i) + " missing";
        }
    }
    case 5: {  // the vertex a reevaluation names, and the reevaluation trial
        if (vertices < 2) return "nothing (no simplex)";
        const int32_t i = vertex();
        if (d.Chance(0.5)) {
            const int32_t was = s.ProjStatus.ReEvIndex;
            s.ProjStatus.ReEvIndex = d.Chance(0.2) ? -1 : i;
            return "ReEvIndex " + std::to_string(was) + " -> " + std::to_string(s.ProjStatus.ReEvIndex);
        }
        const FixedText32 label = s.ReEvTrial.TrialNo;
        s.ReEvTrial.CVarVal = s.CurrSimList[i].CVarVal;
        if (d.Chance(0.5)) s.ReEvTrial.TrialNo = label;
        return "the reevaluation trial holds vertex " + std::to_string(i) + "'s settings";
    }
    case 6: {  // a mixture that sums to 100 with components outside 0 to 100
        std::vector<int32_t> mix;
        for (int32_t k = 0; k < s.CVarInfoList.Count() && k < s.ProjStatus.CVarInUse.Count(); ++k)
            if (s.CVarInfoList[k].Mixture == 1 && s.ProjStatus.CVarInUse[k] == 1) mix.push_back(k);
        if (mix.size() < 2) return "nothing (no mixture)";
        std::vector<TrialRec*> all = test::TrialsOf(s);
        TrialRec* t = vertices > 0 && d.Chance(0.6) ? &s.CurrSimList[vertex()] : d.Pick(all);
        const double over = d.Pick(std::vector<double>{25, 0.5, 1E-13});
        for (size_t k = 0; k < mix.size(); ++k)
            if (static_cast<size_t>(mix[k]) < t->CVarVal.size())
                t->CVarVal[mix[k]] = k == 0 ? 100 + over * static_cast<double>(mix.size() - 1) : -over;
        return "a mixture of " + Num(100 + over * static_cast<double>(mix.size() - 1)) + " and " +
               std::to_string(mix.size() - 1) + " of " + Num(-over);
    }
    case 7: {  // a coefficient at a bound of its range or the next double beyond it
        Coefficients c = CoefficientsOf(s.AlgoInfo);
        const int32_t i = d.Below(4);
        if (d.Chance(0.7)) s.AlgoInfo.SimplexMethod = MethodModified;
        const bool timesR = i == CoeffCpos || i == CoeffE;
        const CoeffRange r = ModifiedCoeffRange(i, timesR ? c[CoeffR] : 1.0);
        c[i] =
            d.Pick(std::vector<double>{r.Low, r.High, std::nextafter(r.Low, -1E+300), std::nextafter(r.High, 1E+300)});
        SetCoefficients(s.AlgoInfo, c);
        return "coefficient " + std::to_string(i) + " = " + Num(c[i]) + " (method " +
               std::to_string(s.AlgoInfo.SimplexMethod) + ")";
    }
    case 8: {  // a real at +-1E+100 or a neighbour
        const double x = d.Pick(tops);
        std::vector<TrialRec*> all = test::TrialsOf(s);
        switch (d.Below(4)) {
        case 0: {
            if (s.CVarInfoList.Count() == 0) break;
            CVarRec& cv = s.CVarInfoList[d.Below(s.CVarInfoList.Count())];
            (d.Chance(0.5) ? cv.StepSize : cv.RefValue) = x;
            return "a step size or reference value = " + Num(x);
        }
        case 1: {
            if (s.RVarInfoList.Count() == 0) break;
            RVarRec& rv = s.RVarInfoList[d.Below(s.RVarInfoList.Count())];
            const int k = d.Below(3);
            (k == 0 ? rv.LowLimit : k == 1 ? rv.HighLimit : rv.TargetValue) = x;
            return "a response's limit or target = " + Num(x);
        }
        default: {
            TrialRec* t = vertices > 0 && d.Chance(0.5) ? &s.CurrSimList[vertex()] : d.Pick(all);
            std::vector<double>& v = d.Chance(0.5) || t->RVarVal.empty() ? t->CVarVal : t->RVarVal;
            if (v.empty()) break;
            v[static_cast<size_t>(d.Below(static_cast<int>(v.size())))] = x;
            return "a trial's setting or response = " + Num(x);
        }
        }
        return "nothing";
    }
    case 10:
    case 11:
    case 12: {
        const std::string what = ChangeDerivedField(s, d, kind);
        if (what.rfind("nothing", 0) != 0) kind = "derived field: " + kind;
        return what;
    }
    case 9: {  // a mark of the project or of a trial
        const int32_t value = d.Pick(std::vector<int32_t>{-1, 0, 1, 2});
        ProjStatusRec& p = s.ProjStatus;
        CurrTrialInfoRec& ct = s.CurrTrialInfo;
        const std::vector<std::pair<const char*, int32_t*>> marks = {
            {"FirstSimInitialized", &p.FirstSimInitialized},  {"FirstSimEvaluated", &p.FirstSimEvaluated},
            {"FirstReflectionDone", &p.FirstReflectionDone},  {"UserDefRestart", &p.UserDefRestart},
            {"CurrTrialInfo.Evaluated", &ct.Evaluated},       {"CurrTrialInfo.Charted", &ct.Charted},
            {"CurrTrialInfo.RoundEvTrial", &ct.RoundEvTrial}, {"CurrTrialInfo.EvTrialType", &ct.EvTrialType},
            {"CurrTrialInfo.RespFlagged", &ct.RespFlagged},   {"ReEvPending", nullptr}};
        const auto& [name, field] = d.Pick(marks);
        if (field)
            *field = value;
        else
            p.ReEvPending = static_cast<int16_t>(value);
        return std::string(name) + " = " + std::to_string(value);
    }
    default: {  // a text of 32,767 or 32,768 characters
        const std::string t(static_cast<size_t>(d.Chance(0.5) ? QNPMaxLineTextChars : QNPMaxLineTextChars + 1), 't');
        if (d.Chance(0.5) || s.CVarInfoList.Count() == 0) {
            s.BasicInfo.ProjTitle = t;
            return "the title of " + std::to_string(t.size()) + " characters";
        }
        s.CVarInfoList[0].Name = t;
        return "a control variable's name of " + std::to_string(t.size()) + " characters";
    }
    }
}

// One change of the bytes: a bit flipped, a byte set, or the file cut.
std::string ChangeOneByte(QByteArray& b, Dice& d, std::string& kind) {
    kind = "bytes: nothing changed";
    if (b.isEmpty()) return "nothing";
    const int at = d.Below(static_cast<int>(b.size()));
    switch (d.Below(3)) {
    case 0: {
        const int bit = d.Below(8);
        b[at] = static_cast<char>(b[at] ^ (1 << bit));
        kind = "bytes: a bit flipped";
        return "bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped";
    }
    case 1: {
        const int v = d.Pick(std::vector<int>{0, 0xFF, 0x7F, 0x80, 1, d.Below(256)});
        b[at] = static_cast<char>(v);
        kind = "bytes: a byte set";
        return "byte " + std::to_string(at) + " = " + std::to_string(v);
    }
    default:
        b.truncate(at);
        kind = "bytes: the file cut";
        return "cut after " + std::to_string(at) + " bytes";
    }
}

// The project file `base` changed in one or two places; `what` says where,
// and `kinds` names each change without its values.
QByteArray ChangedProjectBytes(const QByteArray& base, Dice& d, std::string& what, std::vector<std::string>& kinds) {
    QByteArray bytes = base;
    const int changes = d.Chance(0.3) ? 2 : 1;
    what.clear();
    kinds.clear();
    for (int k = 0; k < changes; ++k) {
        if (!what.empty()) what += "; ";
        std::string& kind = kinds.emplace_back();
        if (d.Chance(0.25)) {
            what += ChangeOneByte(bytes, d, kind);
            continue;
        }
        QNPStagingRec s;
        try {
            DecodeProjectFile(bytes.constData(), static_cast<size_t>(bytes.size()), s);
        } catch (const QNPFormatError&) {
            what += ChangeOneByte(bytes, d, kind);  // the first change left no fields to read
            continue;
        }
        std::string one = ChangeOneField(s, d, kind);
        for (int tries = 0; tries < 5 && one.rfind("nothing", 0) == 0; ++tries) one = ChangeOneField(s, d, kind);
        if (one.rfind("nothing", 0) == 0) kind = "field: nothing changed";
        what += one;
        const std::string encoded = EncodeStaging(s);
        bytes = QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size()));
    }
    return bytes;
}

void WriteFiles(const QString& dir, const std::map<QString, QByteArray>& files) {
    QDir().mkpath(dir);
    for (const auto& [name, bytes] : files) {
        QFile f(dir + "/" + name);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

// QX_WALK_SEED (first seed, default 1), QX_WALK_SEEDS (default 2),
// QX_WALK_CHANGES (changed files per starting project, default 3) and
// QX_WALK_STEPS (commands per accepted file, default 6) choose the walks.
// Seed s makes its starting project in phase s mod 9 (a mixture for every
// third group of nine); change k of it walks with the commands of walk
// s * 1000 + k.  QX_WALK_KEEP names a folder that keeps every failing case
// (its files and its log, case-S.K); QX_WALK_CHANGED_FILE reruns one kept
// case: the project file in its folder, walked as QX_WALK_SEED says.
TEST(RandomWalk, FromChangedProjectFiles) {
    const long first = EnvNumber("QX_WALK_SEED", 1);
    const long seeds = EnvNumber("QX_WALK_SEEDS", 2);
    const long changes = EnvNumber("QX_WALK_CHANGES", 3);
    const int steps = static_cast<int>(EnvNumber("QX_WALK_STEPS", 6));
    const bool verbose = EnvNumber("QX_WALK_VERBOSE", 0) == 1;
    const char* keepEnv = std::getenv("QX_WALK_KEEP");
    const QString keep = keepEnv ? QString::fromLocal8Bit(keepEnv) : QString();
    int accepted = 0, refused = 0, failed = 0, commands = 0, checks = 0;
    // Of each kind of change: the files accepted, refused and failed.
    std::map<std::string, std::array<int, 3>> byKind;

    if (const char* rerun = std::getenv("QX_WALK_CHANGED_FILE"); rerun && *rerun) {
        const QFileInfo file(QString::fromLocal8Bit(rerun));
        std::map<QString, QByteArray> files;
        for (const QFileInfo& f : file.dir().entryInfoList(QDir::Files))
            if (f.fileName() != "log.txt")
                files[f.fileName() == file.fileName() ? QString("walk.qdp") : f.fileName()] =
                    test::FileBytes(f.filePath());
        Walk walk(static_cast<uint64_t>(first), steps);
        const bool ok = walk.RunFrom(files);
        std::printf("%s", walk.Sequence().c_str());
        EXPECT_TRUE(ok) << walk.Failure();
        std::printf("WALK %s: %s\n",
                    walk.Refused() ? "refused"
                    : ok           ? "passed"
                                   : "FAIL",
                    walk.Refused() ? walk.Refusal().c_str() : walk.Failure().c_str());
        return;
    }

    for (long s = first; s < first + seeds; ++s) {
        const int phase = static_cast<int>(s % kNoOfStartPhases);
        const bool mixture = (s / kNoOfStartPhases) % 3 == 0;
        std::map<QString, QByteArray> base;
        std::string reached;
        {
            Walk maker(static_cast<uint64_t>(s), 0);
            const bool ok = maker.MakeStartingProject(phase, mixture);
            base = maker.Files();
            if (!ok || base.count("walk.qdp") == 0) {
                ++failed;
                ADD_FAILURE() << "seed " << s << " making the starting project: " << maker.Failure() << "\n"
                              << maker.Sequence();
                std::printf("WALK FAIL seed %ld while making the starting project (%s): %s\n", s, kStartPhases[phase],
                            maker.Failure().c_str());
                continue;
            }
            reached = maker.PhaseReached();
        }
        for (long k = 0; k < changes; ++k) {
            const long walkSeed = s * 1000 + k;
            Dice dice(static_cast<uint64_t>(walkSeed));
            std::string what;
            std::vector<std::string> kinds;
            std::map<QString, QByteArray> files = base;
            files["walk.qdp"] = ChangedProjectBytes(base.at("walk.qdp"), dice, what, kinds);
            const std::string name = "case " + std::to_string(s) + "." + std::to_string(k) + " (" + reached + "; " +
                                     what.substr(0, 300) + ")";
            // Kept before the walk, so that a crash leaves it behind.
            const QString dir = keep.isEmpty() ? QString() : keep + QString("/case-%1.%2").arg(s).arg(k);
            if (!dir.isEmpty()) WriteFiles(dir, files);
            std::printf("WALK CASE %s\n", name.c_str());
            std::fflush(stdout);
            Walk walk(static_cast<uint64_t>(walkSeed), steps);
            const bool ok = walk.RunFrom(files);
            const int outcome = !ok ? 2 : walk.Refused() ? 1 : 0;
            for (const std::string& kind : kinds) ++byKind[kind][static_cast<size_t>(outcome)];
            if (walk.Refused() && ok) {
                ++refused;
                if (verbose) std::printf("  refused: %s\n", walk.Refusal().c_str());
            } else {
                ++accepted;
                commands += walk.Commands();
                checks += walk.Checks();
            }
            if (verbose) std::printf("%s", walk.Sequence().c_str());
            if (ok) {
                if (!dir.isEmpty()) QDir(dir).removeRecursively();
                continue;
            }
            ++failed;
            // The same walk from the unchanged file tells a fault of the change from one of the project.
            std::string failure = walk.Failure();
            Walk unchanged(static_cast<uint64_t>(walkSeed), steps);
            std::string unchangedWalk;
            if (!unchanged.RunFrom(base)) {
                failure += " [from the unchanged file too: " + unchanged.Failure() + "]";
                unchangedWalk = "from the unchanged file:\n" + unchanged.Sequence();
            }
            ADD_FAILURE() << name << ": " << failure << "\n" << walk.Sequence();
            std::printf("WALK FAIL %s: %s\n", name.c_str(), failure.c_str());
            if (!dir.isEmpty()) {
                QFile log(dir + "/log.txt");
                if (log.open(QIODevice::WriteOnly)) {
                    const std::string text = name + "\nfailure: " + failure + "\n" + walk.Sequence() + unchangedWalk +
                                             "rerun: QX_WALK_CHANGED_FILE=" + (dir + "/walk.qdp").toStdString() +
                                             " QX_WALK_SEED=" + std::to_string(walkSeed) +
                                             " QX_WALK_STEPS=" + std::to_string(steps) +
                                             " tests/common/own-display build/shell_tests "
                                             "--gtest_filter=RandomWalk.FromChangedProjectFiles\n";
                    log.write(text.data(), static_cast<qint64>(text.size()));
                }
            }
        }
    }
    for (const auto& [kind, n] : byKind) std::printf("WALK KIND %d %d %d %s\n", n[0], n[1], n[2], kind.c_str());
    std::printf(
        "WALK CHANGED seeds %ld..%ld: %d accepted, %d refused, %d failed; %d commands, %d save-and-open checks\n",
        first, first + seeds - 1, accepted, refused, failed, commands, checks);
}

}  // namespace
