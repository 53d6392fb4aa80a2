// The domain of every stored field and the rules of a valid project (see
// QNPRules.h): what a file read and a project about to be saved are checked
// against, the first fault raised as QNPFormatError.
//
// The rules name the first fault in the order a user would look for it, not
// in the order that makes each one safe: a rule indexes a list only after its
// length is checked, or within the length it asks, and works out sums and
// differences of a file's whole numbers in 64 bits, so that no damage stops
// them before the message that names it.
#include "QNPRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "QxText.h"
#include "modCoefficients.h"
#include "modCounters.h"
#include "modMenuStates.h"
#include "modReEvaluate.h"
#include "modRounding.h"
#include "modTests.h"

namespace quendrix {

namespace {

// What the rules read of a project, the staging copy of a file or the
// engine's variables about to be saved: the same items, by reference.
struct ProjectParts {
    const QNPHeaderRec& Header;
    const ProjStatusRec& ProjStatus;
    const CurrTrialInfoRec& CurrTrialInfo;
    const BasicInfoRec& BasicInfo;
    const DynList<CVarRec>& CVarInfoList;
    const DynList<RVarRec>& RVarInfoList;
    const AlgoRec& AlgoInfo;
    const MdiWinInfoRec& MdiWinInfo;
    const DynList<ChartRec>& ChartInfoList;
    int32_t NoOfComments;
    const DynList<CommentRec>& CommentList;
    const DynList<TrialRec>& CurrSimList;
    const TrialRec &RTrial, &CwTrial, &CrTrial, &ETrial, &EvTrial, &ReEvTrial;
    const ReEvInfoRec& ReEvInfo;
    const MCStatusRec& MCStatus;
    const DynList<TrialRec>& MainDbaseList;
    // A save's own state, where a damaged chart is a fault; a file read
    // drops such a chart instead.
    bool Saving;
};

template <class Src>
ProjectParts PartsOf(const Src& s, const QNPHeaderRec& header, bool saving) {
    return {header,     s.ProjStatus, s.CurrTrialInfo, s.BasicInfo,    s.CVarInfoList, s.RVarInfoList,
            s.AlgoInfo, s.MdiWinInfo, s.ChartInfoList, s.NoOfComments, s.CommentList,  s.CurrSimList,
            s.RTrial,   s.CwTrial,    s.CrTrial,       s.ETrial,       s.EvTrial,      s.ReEvTrial,
            s.ReEvInfo, s.MCStatus,   s.MainDbaseList, saving};
}

[[noreturn]] void Disagree(const std::string& what) { throw QNPFormatError(what); }

// "1 vertex", "3 vertices".
std::string Count(int64_t n, const char* one, const char* many) { return IntToText(n) + " " + (n == 1 ? one : many); }

// `name` with its "#" replaced by `index`.
std::string Named(const char* name, int32_t index) {
    std::string s = name;
    if (const size_t at = s.find('#'); at != std::string::npos) s.replace(at, 1, IntToText(index));
    return s;
}

// A number as a message names it: as the program writes numbers, or, where
// that text would read back as another number (a number just beyond a
// bound), with every digit it takes to tell it apart.
std::string NumberText(double v) {
    std::string text = NumToText(v, '.');
    double back = 0.0;
    if (!std::isfinite(v) || (TextToNum(text, '.', back) && back == v)) return text;
    char buf[40];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
    text.assign(buf, r.ptr);
    for (char& c : text) c = c == 'e' ? 'E' : c;
    return text;
}

// The program computes only with finite numbers; every marker of a missing
// value (UndefinedValue, -1.0) is finite too.  The reader refuses a
// non-finite number where it reads it; this finds one in memory.
void CheckFinite(double v, const std::string& where) {
    if (std::isfinite(v)) return;
    Disagree(std::string("a number is ") + (std::isnan(v) ? "not a number (NaN)" : "infinite") + " (in " + where + ")");
}

// 1 when a number of `v` lies beyond the number limit (or is none).
uint32_t BeyondLimit(const std::vector<double>& v) {
    uint32_t beyond = 0;
    for (const double x : v) beyond |= std::fabs(x) <= NumberLimit ? 0u : 1u;
    return beyond;
}

// A trial's settings and responses within the number limit, as the steps
// and the dialogs keep them, and its memberships finite.  Without a branch
// between its parts, so that the memory is asked for all of them at once.
bool TrialNumbersHold(const TrialRec& t) {
    return (t.UsedMemb * 0.0 + t.CurrMemb * 0.0 == 0.0) & ((BeyondLimit(t.CVarVal) | BeyondLimit(t.RVarVal)) == 0);
}

std::string LimitText() { return "outside " + NumberLimitText(); }

void CheckTrialNumbers(const TrialRec& t, const char* name, int32_t index) {
    if (TrialNumbersHold(t)) return;
    const std::string where = Named(name, index);
    CheckFinite(t.UsedMemb, where);
    CheckFinite(t.CurrMemb, where);
    for (double x : t.CVarVal) CheckFinite(x, where);
    for (double x : t.RVarVal) CheckFinite(x, where);
    for (int32_t i = 0; i < t.CVarVal.Count(); ++i)
        if (!WithinNumberLimit(t.CVarVal[i]))
            Disagree(where + " sets the control variable in slot " + IntToText(i) + " to " + NumberText(t.CVarVal[i]) +
                     ", " + LimitText());
    for (int32_t j = 0; j < t.RVarVal.Count(); ++j)
        if (!WithinNumberLimit(t.RVarVal[j]))
            Disagree(where + " has the value " + NumberText(t.RVarVal[j]) + " for response " + IntToText(j) + ", " +
                     LimitText());
}

// What one pass over a list of trials (the current simplex, the database)
// finds: the first trial that breaks each rule checked trial by trial, -1
// where none does.  A trial's lists lie apart from it in memory, so each
// trial is visited once for all its rules; the rules then report in their
// own order, each on the trial found.
struct TrialScan {
    int32_t NumbersOff = -1;   // holds a number that is infinite or NaN, or a setting or response beyond the limit
    int32_t Unfit = -1;        // lists that do not fit the definitions, or retained too often
    int32_t Misplaced = -1;    // a database row numbered as another or with another row's comment
    int32_t OutOfDomain = -1;  // a field outside its domain
    int32_t OffMixture = -1;   // a database row of a mixture whose mixture variables miss 100
    // A database row in use whose label holds no trial number, or one out of
    // order: an ordinary trial's not above every number before it, a
    // reevaluation's above them.
    int32_t Misnumbered = -1;
    // The highest number of an ordinary trial that the rows before the end
    // (or before Misnumbered) hold, and its row (-1: none).
    double Highest = 0.0;
    int32_t HighestRow = -1;
    int32_t LastReEvaluation = -1;  // the last of those rows that holds a reevaluation
    // The rows that are earlier evaluations of the point of the last
    // reevaluation, as EarlierEvaluations finds them (numbered in order or
    // not): found here in the same pass.
    std::vector<int32_t> EarlierEvaluations;
};

constexpr const char* kVertexName = "vertex # of the current simplex";
constexpr const char* kRowName = "row # of the trial database";

// The six trials of a step besides the simplex and the database (the four
// candidates, the proposed trial and the reevaluation trial) with their
// names in the messages.
struct NamedTrial {
    const TrialRec* Trial;
    const char* Name;
};
std::array<NamedTrial, 6> SixTrials(const ProjectParts& s) {
    return {{{&s.RTrial, "the reflection candidate"},
             {&s.CwTrial, "the contraction candidate C-"},
             {&s.CrTrial, "the contraction candidate C+"},
             {&s.ETrial, "the expansion candidate"},
             {&s.EvTrial, "the proposed trial"},
             {&s.ReEvTrial, "the reevaluation trial"}}};
}

// Every number finite, and the trials' settings and responses within the
// number limit (TrialNumbersHold).
void CheckNumbersHold(const ProjectParts& s, const TrialScan& vertices, const TrialScan& rows) {
    for (int32_t i = 0; i < s.CVarInfoList.Count(); ++i) {
        const CVarRec& c = s.CVarInfoList[i];
        for (double x : {c.StepSize, c.RefValue}) CheckFinite(x, "the control variable in slot " + IntToText(i));
    }
    for (int32_t j = 0; j < s.RVarInfoList.Count(); ++j) {
        const RVarRec& r = s.RVarInfoList[j];
        for (double x : {r.Reserved, r.Influence, r.MFunction, r.LowLimit, r.HighLimit, r.TargetValue})
            CheckFinite(x, "response " + IntToText(j));
    }
    const AlgoRec& a = s.AlgoInfo;
    for (double x : {a.RCoeff, a.CposCoeff, a.CnegCoeff, a.ECoeff}) CheckFinite(x, "the algorithm settings");
    if (vertices.NumbersOff >= 0)
        CheckTrialNumbers(s.CurrSimList[vertices.NumbersOff], kVertexName, vertices.NumbersOff);
    for (const NamedTrial& t : SixTrials(s)) CheckTrialNumbers(*t.Trial, t.Name, -1);
    if (rows.NumbersOff >= 0) CheckTrialNumbers(s.MainDbaseList[rows.NumbersOff], kRowName, rows.NumbersOff);
}

// Each phase comes after the one before (their marks are 1 or 0 by then).
void CheckPhase(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const struct {
        const char* Phase;
        int32_t Flag;
    } phases[] = {{"the project is defined", ps.ProjDefined},
                  {"the first simplex is initialized", ps.FirstSimInitialized},
                  {"the first simplex has its responses", ps.FirstSimEvaluated},
                  {"the first move is made", ps.FirstReflectionDone}};
    for (size_t i = 1; i < std::size(phases); ++i)
        if (phases[i].Flag == 1 && phases[i - 1].Flag != 1)
            Disagree(std::string("the file marks that ") + phases[i].Phase + ", but not that " + phases[i - 1].Phase);
}

int32_t SlotsInUse(const DynList<int32_t>& cvarInUse) {
    return static_cast<int32_t>(std::count(cvarInUse.begin(), cvarInUse.end(), 1));
}

bool WindowsReCreated(const MdiWinInfoRec& w) {
    return w.NoOfDbaseWin > 0 || w.NoOfChartWin > 0 || w.NoOfCurrTrialWin > 0;
}

// The state a program without a project is in (after closing one): no
// variables counted, nothing initialized and no window.  Its definition lists
// keep the one empty record of the reset, whatever the slots say.
bool NoProject(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    return s.Header.NoOfCVar == 0 && s.Header.NoOfRVar == 0 && s.Header.SimplexDim == 0 && ps.ProjDefined != 1 &&
           ps.FirstSimInitialized != 1 && ps.FirstSimEvaluated != 1 && ps.FirstReflectionDone != 1 &&
           !WindowsReCreated(s.MdiWinInfo);
}

// --- the domain of every stored field -------------------------------------
//
// Each field the file holds, with the values it may take: as the program's
// commands and dialogs give them, the reset's -1 (none, unset) and
// UndefinedValue (not entered) among them.  Flags are 1 or 0 (16-bit ones
// -1 or 0), codes one of their values, counters from 0 with room to grow
// (QNPMaxCount), indices -1 or from 0; a variable's decimals, a response's
// shape and influence are what the project dialog takes, and a name no
// longer than its box holds.  A field outside its domain is named with its
// value in the message that refuses the file.
//
// The reals that the dialogs and the steps keep within the number limit
// (NumberLimit, 1E+100: step sizes, reference values, limits and targets
// here; settings and responses of every trial where the trials are scanned)
// are within it; the markers of a missing value (UndefinedValue, -1) are
// too.  The wanted menu states are 1 or 0, as the program's events write
// them (only these switch a menu item).
//
// Read as they are, every value of them being one the program takes: the
// reserved real of a response (finite), a trial's memberships (results,
// computed again from the responses), a candidate's type (set when it is
// proposed), the states last applied to the menu items and the toolbar
// (applied again at every open), and the texts the program builds (window
// captions, the reevaluation label) or that hold up to the file's 65,535
// bytes (notes, comments).  Beside the table: the coefficients, in the
// ranges of their method (below); the chart definitions, a part of their
// own (ChartDefinitionFault and ChartFileNameFault); how often a trial was
// retained (against the trials made, below); and the rules below that tie
// fields to one another.

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
constexpr double kMaxCount = QNPMaxCount;

// The values a field may take: from Low to High, and Also1 and Also2 besides.
struct Domain {
    double Low;
    double High;
    const char* Outside;  // what the message says of a value outside; null: "outside Low to High"
    double Also1 = kNoValue;
    double Also2 = kNoValue;
    constexpr bool Holds(double v) const { return (v >= Low && v <= High) || v == Also1 || v == Also2; }
};

constexpr Domain kFlag{0, 1, "neither 1 nor 0"};
constexpr Domain kFlag16{-1, 0, "neither 0 nor -1"};
constexpr Domain kCounter{0, kMaxCount, nullptr};
constexpr Domain kIndexOrNone{-1, kMaxCount, nullptr};
constexpr Domain kSlotMark{-1, 1, "none of 1, 0 and -1"};
constexpr Domain kWithinLimit{-NumberLimit, NumberLimit, nullptr};

// One number of a record of type Rec: what the message says of it ("@"
// stands for the record's name, "#" for the value), the field, and its domain.
template <class Rec>
struct NumberField {
    const char* Says;
    int32_t Rec::*Whole = nullptr;
    int16_t Rec::*Short = nullptr;
    double Rec::*Real = nullptr;
    Domain In;
    constexpr double Of(const Rec& r) const {
        return Whole ? static_cast<double>(r.*Whole) : Short ? static_cast<double>(r.*Short) : r.*Real;
    }
};

// A text of a record: "#" stands for its length in characters.
template <class Rec>
struct TextField {
    const char* Says;
    std::string Rec::*Text;
    int32_t Most;  // characters
};

// A list of whole numbers of a record: "$" stands for an entry's index.
template <class Rec>
struct ListField {
    const char* Says;
    DynList<int32_t> Rec::*List;
    Domain In;
};

constexpr NumberField<QNPHeaderRec> kHeaderNumbers[] = {
    {.Says = "the number of control variables is #", .Whole = &QNPHeaderRec::NoOfCVar, .In = kCounter},
    {.Says = "the number of responses is #", .Whole = &QNPHeaderRec::NoOfRVar, .In = kCounter},
    {.Says = "the simplex dimension is #", .Whole = &QNPHeaderRec::SimplexDim, .In = kCounter},
};

constexpr NumberField<ProjStatusRec> kProjStatusNumbers[] = {
    {.Says = "the mark that the project is defined is #", .Whole = &ProjStatusRec::ProjDefined, .In = kFlag},
    {.Says = "the mark that the first simplex is initialized is #",
     .Whole = &ProjStatusRec::FirstSimInitialized,
     .In = kFlag},
    {.Says = "the mark that the first simplex has its responses is #",
     .Whole = &ProjStatusRec::FirstSimEvaluated,
     .In = kFlag},
    {.Says = "the mark that the first move is made is #", .Whole = &ProjStatusRec::FirstReflectionDone, .In = kFlag},
    {.Says = "the mark of a pending reevaluation is #", .Short = &ProjStatusRec::ReEvPending, .In = kFlag16},
    {.Says = "the vertex to be reevaluated is #", .Whole = &ProjStatusRec::ReEvIndex, .In = kIndexOrNone},
    {.Says = "the fill variable of the mixture is slot #",
     .Whole = &ProjStatusRec::MixFillCVarIndex,
     .In = kIndexOrNone},
    {.Says = "the mark of a restart from a trial of the user's own is #",
     .Whole = &ProjStatusRec::UserDefRestart,
     .In = kFlag},
    {.Says = "the mark that control variables are being added or removed is #",
     .Short = &ProjStatusRec::CVarChangeActive,
     .In = kFlag16},
    {.Says = "the mark of a mixture project is #", .Short = &ProjStatusRec::MixtureProject, .In = kFlag16},
    {.Says = "the number of control-variable slots is #", .Whole = &ProjStatusRec::NoOfCVarSlots, .In = kCounter},
};
constexpr TextField<ProjStatusRec> kProjStatusTexts[] = {
    {"the number of the last trial has # characters", &ProjStatusRec::LastNumTrialNo, FixedText32::Length},
};
constexpr ListField<ProjStatusRec> kProjStatusLists[] = {
    {"the mark of control-variable slot $ is #", &ProjStatusRec::CVarInUse, kSlotMark},
};

constexpr NumberField<CurrTrialInfoRec> kCurrTrialInfoNumbers[] = {
    {.Says = "the mark that the newest trial is charted is #", .Whole = &CurrTrialInfoRec::Charted, .In = kFlag},
    {.Says = "the newest trial row is #", .Whole = &CurrTrialInfoRec::LastTrackNo, .In = kCounter},
    {.Says = "the mark that the newest trial has its responses is #",
     .Whole = &CurrTrialInfoRec::Evaluated,
     .In = kFlag},
    {.Says = "the mark that the next step counts no retained moves is #",
     .Whole = &CurrTrialInfoRec::NoTimesRetUpdate,
     .In = kFlag},
    {.Says = "the mark that the proposed trial is rounded again is #",
     .Whole = &CurrTrialInfoRec::RoundEvTrial,
     .In = kFlag},
    {.Says = "the proposed trial is of type #",
     .Whole = &CurrTrialInfoRec::EvTrialType,
     .In = {TrialTypeR, TrialTypeE, "not a candidate of a step"}},
    {.Says = "the mark that responses of the newest trial are flagged as implausible is #",
     .Whole = &CurrTrialInfoRec::RespFlagged,
     .In = kFlag},
};

constexpr TextField<BasicInfoRec> kBasicInfoTexts[] = {
    {"the project title has # characters", &BasicInfoRec::ProjTitle, QNPMaxLineTextChars},
    {"the project date has # characters", &BasicInfoRec::ProjDate, QNPMaxLineTextChars},
    {"the project supervisor has # characters", &BasicInfoRec::ProjSupervisor, QNPMaxLineTextChars},
};

// A step size or reference value not entered is UndefinedValue; a variable
// added to a running optimization has the step size and reference value -1.
constexpr NumberField<CVarRec> kCVarNumbers[] = {
    {.Says = "@ has the step size #", .Real = &CVarRec::StepSize, .In = {0, NumberLimit, nullptr, -1, UndefinedValue}},
    {.Says = "@ has the reference value #", .Real = &CVarRec::RefValue, .In = kWithinLimit},
    {.Says = "@ is rounded to # decimals", .Whole = &CVarRec::Decimals, .In = {0, 9, nullptr}},
    {.Says = "@ has the mixture mark #", .Whole = &CVarRec::Mixture, .In = kFlag},
    {.Says = "@ has the fill mark #", .Whole = &CVarRec::MixFill, .In = kFlag},
};
constexpr TextField<CVarRec> kCVarTexts[] = {
    {"@ has a name of # characters", &CVarRec::Name, QNPMaxLineTextChars},
    {"@ has a unit of # characters", &CVarRec::Unit, QNPMaxLineTextChars},
};

// The shape box takes 0, or 0.1 to 10; the influence box 0 to 1.
constexpr NumberField<RVarRec> kRVarNumbers[] = {
    {.Says = "@ has the influence #", .Real = &RVarRec::Influence, .In = {0, 1, nullptr}},
    {.Says = "@ has the objective #",
     .Whole = &RVarRec::Objective,
     .In = {ObjMinimization, ObjMaximization, "none of 0, 1 and 3", ObjTargetValue}},
    {.Says = "@ has the shape #", .Real = &RVarRec::MFunction, .In = {0.1, 10, "neither 0 nor from 0.1 to 10", 0}},
    {.Says = "@ has the low limit #", .Real = &RVarRec::LowLimit, .In = kWithinLimit},
    {.Says = "@ has the high limit #", .Real = &RVarRec::HighLimit, .In = kWithinLimit},
    {.Says = "@ has the target value #", .Real = &RVarRec::TargetValue, .In = kWithinLimit},
};
constexpr TextField<RVarRec> kRVarTexts[] = {
    {"@ has a name of # characters", &RVarRec::Name, QNPMaxLineTextChars},
    {"@ has a unit of # characters", &RVarRec::Unit, QNPMaxLineTextChars},
};

// Read only in a project: a program without one holds the reset's -1.
constexpr NumberField<AlgoRec> kAlgoNumbers[] = {
    {.Says = "the first simplex type is #",
     .Whole = &AlgoRec::FirstSimplexType,
     .In = {FirstSimModified, FirstSimUserDef, "none of 0, 1, 2 and 3"}},
    {.Says = "the simplex method is #",
     .Whole = &AlgoRec::SimplexMethod,
     .In = {MethodBasic, MethodKeepCentroid, "none of 0, 1 and 2"}},
    {.Says = "the Reevaluate switch is #", .Whole = &AlgoRec::ReEvOn, .In = kFlag},
    {.Says = "the reevaluation setting is #",
     .Whole = &AlgoRec::ReEvSetting,
     .In = {ReEvNoVarPlus1, ReEvNoVarPlus1, "neither 1 nor 3", ReEvNoVarPlus3}},
};

constexpr NumberField<MdiWinInfoRec> kMdiWinInfoNumbers[] = {
    {.Says = "the next chart file number is #", .Whole = &MdiWinInfoRec::NextChartFileNo, .In = kCounter},
    {.Says = "the number of database windows is #", .Whole = &MdiWinInfoRec::NoOfDbaseWin, .In = kCounter},
    {.Says = "the number of chart windows is #", .Whole = &MdiWinInfoRec::NoOfChartWin, .In = kCounter},
    {.Says = "the number of current-trial windows is #", .Whole = &MdiWinInfoRec::NoOfCurrTrialWin, .In = kCounter},
    {.Says = "the caption number of the last database window is #",
     .Whole = &MdiWinInfoRec::DbaseWinCaptionNo,
     .In = kCounter},
    {.Says = "the caption number of the last chart window is #",
     .Whole = &MdiWinInfoRec::ChartWinCaptionNo,
     .In = kCounter},
    {.Says = "the caption number of the last current-trial window is #",
     .Whole = &MdiWinInfoRec::CurrTrialWinCaptionNo,
     .In = kCounter},
    {.Says = "the next database window's slot is #", .Whole = &MdiWinInfoRec::NextDbaseWinIndex, .In = kCounter},
    {.Says = "the next chart window's slot is #", .Whole = &MdiWinInfoRec::NextChartWinIndex, .In = kCounter},
    {.Says = "the next current-trial window's slot is #",
     .Whole = &MdiWinInfoRec::NextCurrTrialWinIndex,
     .In = kCounter},
};
// The caption title is the project's title, "project" and a number, or the file's base name.
constexpr TextField<MdiWinInfoRec> kMdiWinInfoTexts[] = {
    {"the caption title of the project's windows has # characters", &MdiWinInfoRec::ProjCaption, QNPMaxLineTextChars},
};

constexpr NumberField<ReEvInfoRec> kReEvInfoNumbers[] = {
    {.Says = "the number of earlier evaluations of the reevaluated trial is #",
     .Whole = &ReEvInfoRec::NoOfReEvFound,
     .In = kIndexOrNone},
    {.Says = "the number of earlier evaluations chosen to average with is #",
     .Whole = &ReEvInfoRec::ReEvTrialsBack,
     .In = kIndexOrNone},
};
constexpr ListField<MCStatusRec> kMCStatusLists[] = {
    {"the wanted state of menu slot $ is #", &MCStatusRec::MenuStateWanted, kFlag},
};

constexpr ListField<ReEvInfoRec> kReEvInfoLists[] = {
    {"earlier evaluation $ of the reevaluated trial names row #", &ReEvInfoRec::ReEvFoundTrackNo, kCounter},
};

// Every trial: a vertex, a database row, a candidate, the proposed and the reevaluation trial.
constexpr NumberField<TrialRec> kTrialNumbers[] = {
    {.Says = "the mark that @ has its responses is #", .Whole = &TrialRec::Evaluated, .In = kFlag},
    {.Says = "the mark that @ is in the simplex is #", .Whole = &TrialRec::InSimplex, .In = kFlag},
    {.Says = "the mark that @ is charted is #", .Whole = &TrialRec::Charted, .In = kFlag},
    {.Says = "the mark that @ was impossible to perform is #", .Whole = &TrialRec::Impossible, .In = kFlag},
    {.Says = "@ names row #", .Whole = &TrialRec::TrackNo, .In = kIndexOrNone},
    {.Says = "@ has comment #", .Whole = &TrialRec::CommentIndex, .In = kIndexOrNone},
};
// A trial that the windows show or print: a vertex, a database row, the
// proposed and the reevaluation trial, and a candidate that the next step
// takes into the simplex as it is.  (Any other candidate's type is set when
// it is proposed.)
constexpr NumberField<TrialRec> kShownTrialNumbers[] = {
    {.Says = "@ is of type #", .Whole = &TrialRec::TrialType, .In = {TrialTypeR, TrialTypeF, "none of 0 to 4"}},
};
constexpr ListField<TrialRec> kTrialLists[] = {
    {"@ marks slot $ with #", &TrialRec::CVarStatus, kSlotMark},
};

// The comment count stands alone in the file.
constexpr Domain kCommentCount = kCounter;

// `says` with "@" replaced by `record`, "$" by `entry` and "#" by `value`.
std::string Phrase(const char* says, const std::string& record, int64_t entry, const std::string& value) {
    std::string s;
    for (const char* c = says; *c; ++c) {
        switch (*c) {
        case '@': s += record; break;
        case '$': s += IntToText(entry); break;
        case '#': s += value; break;
        default: s += *c;
        }
    }
    return s;
}

std::string OutsideText(const Domain& d) {
    return d.Outside ? d.Outside : "outside " + NumberText(d.Low) + " to " + NumberText(d.High);
}

// Whether every field of the table `Fields` of `r` is within its domain,
// without a branch between them: each field and domain a constant, every
// test is a load and a compare or two.
template <const auto& Fields, class Rec, size_t... I>
bool NumbersHold(const Rec& r, std::index_sequence<I...>) {
    return (Fields[I].In.Holds(Fields[I].Of(r)) & ...);
}
template <const auto& Fields, class Rec>
bool NumbersHold(const Rec& r) {
    return NumbersHold<Fields>(r, std::make_index_sequence<std::size(Fields)>());
}

// (An entry outside is told by a whole number, so that the entries are
// tested several at a time.)
template <const auto& Lists, class Rec>
bool ListsHold(const Rec& r) {
    uint32_t outside = 0;
    for (const auto& f : Lists)
        for (const int32_t v : r.*f.List) outside |= f.In.Holds(v) ? 0u : 1u;
    return outside == 0;
}

// Each number of `r` (named `name`) within its domain: else the first that is not is named.
template <class Rec, size_t N>
void CheckNumbers(const Rec& r, const NumberField<Rec> (&fields)[N], const std::string& name = {}) {
    for (const NumberField<Rec>& f : fields)
        if (const double v = f.Of(r); !f.In.Holds(v))
            Disagree(Phrase(f.Says, name, 0, NumberText(v)) + ", " + OutsideText(f.In));
}

template <class Rec, size_t N>
void CheckTexts(const Rec& r, const TextField<Rec> (&fields)[N], const std::string& name = {}) {
    for (const TextField<Rec>& f : fields)
        if (const int32_t n = TextLength(r.*f.Text); n > f.Most)
            Disagree(Phrase(f.Says, name, 0, IntToText(n)) + ", more than " + IntToText(f.Most));
}

template <class Rec, size_t N>
void CheckLists(const Rec& r, const ListField<Rec> (&fields)[N], const std::string& name = {}) {
    for (const ListField<Rec>& f : fields) {
        const DynList<int32_t>& list = r.*f.List;
        for (int32_t i = 0; i < list.Count(); ++i)
            if (!f.In.Holds(list[i])) Disagree(Phrase(f.Says, name, i, IntToText(list[i])) + ", " + OutsideText(f.In));
    }
}

// The fields of a vertex or a row, in one go without branches: it is asked of every one.
bool TrialInDomain(const TrialRec& t) {
    return NumbersHold<kTrialNumbers>(t) & NumbersHold<kShownTrialNumbers>(t) & ListsHold<kTrialLists>(t);
}

void CheckTrialDomain(const TrialRec& t, const std::string& name, bool shown) {
    CheckNumbers(t, kTrialNumbers, name);
    if (shown) CheckNumbers(t, kShownTrialNumbers, name);
    CheckLists(t, kTrialLists, name);
}

// Every field of the file but the trials' (one pass over them finds those)
// and the chart definitions'.
void CheckFieldDomains(const ProjectParts& s) {
    CheckNumbers(s.Header, kHeaderNumbers);
    CheckNumbers(s.ProjStatus, kProjStatusNumbers);
    CheckTexts(s.ProjStatus, kProjStatusTexts);
    CheckLists(s.ProjStatus, kProjStatusLists);
    CheckNumbers(s.CurrTrialInfo, kCurrTrialInfoNumbers);
    CheckTexts(s.BasicInfo, kBasicInfoTexts);
    for (int32_t i = 0; i < s.CVarInfoList.Count(); ++i) {
        const std::string name = "the control variable in slot " + IntToText(i);
        CheckNumbers(s.CVarInfoList[i], kCVarNumbers, name);
        CheckTexts(s.CVarInfoList[i], kCVarTexts, name);
    }
    for (int32_t j = 0; j < s.RVarInfoList.Count(); ++j) {
        const std::string name = "response " + IntToText(j);
        CheckNumbers(s.RVarInfoList[j], kRVarNumbers, name);
        CheckTexts(s.RVarInfoList[j], kRVarTexts, name);
    }
    if (!NoProject(s)) CheckNumbers(s.AlgoInfo, kAlgoNumbers);
    CheckNumbers(s.MdiWinInfo, kMdiWinInfoNumbers);
    CheckTexts(s.MdiWinInfo, kMdiWinInfoTexts);
    if (!kCommentCount.Holds(s.NoOfComments))
        Disagree("the number of comments is " + IntToText(s.NoOfComments) + ", " + OutsideText(kCommentCount));
    CheckNumbers(s.ReEvInfo, kReEvInfoNumbers);
    CheckLists(s.ReEvInfo, kReEvInfoLists);
    CheckLists(s.MCStatus, kMCStatusLists);
}

// The coefficients as the Algorithm tab takes them for the project's method:
// the Basic method's own, or within the ranges that every other method
// moves by.
void CheckCoefficients(const ProjectParts& s) {
    if (NoProject(s)) return;
    static constexpr const char* kNames[] = {"the reflection coefficient R", "the contraction coefficient C-",
                                             "the contraction coefficient C+", "the expansion coefficient E"};
    const Coefficients c = CoefficientsOf(s.AlgoInfo);
    if (s.AlgoInfo.SimplexMethod == MethodBasic) {
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i] != BasicCoefficients[i])
                Disagree(std::string(kNames[i]) + " is " + NumberText(c[i]) + ", but the Basic method takes " +
                         NumberText(BasicCoefficients[i]));
        return;
    }
    const int32_t i = CoeffOutsideModifiedRanges(c);
    if (i < 0) return;
    const std::string is = std::string(kNames[i]) + " is " + NumberText(c[i]) + ", ";
    const CoeffRange range = ModifiedCoeffRange(i, c[CoeffR]);
    if (i == CoeffR || i == CoeffCneg)
        Disagree(is + "outside " + NumberText(range.Low) + " to " + NumberText(range.High));
    // The bounds of C+ and E are multiples of R, compared as the products of
    // doubles: the side the value is on and the product with every digit
    // that tells it from the value (1.5 times 1.1 is 1.6500000000000001).
    const CoeffRange factors = ModifiedCoeffRange(i, 1.0);
    const bool below = !(c[i] >= range.Low);
    Disagree(is + (below ? "below " + NumberText(factors.Low) : "above " + NumberText(factors.High)) + " times R, " +
             NumberText(below ? range.Low : range.High) + " (R is " + NumberText(c[CoeffR]) + ")");
}

// A mixture's fill variable is a slot in use marked as the fill, a mixture
// variable like at least one other; the simplex moves every other variable
// in use.
void CheckMixtureFill(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const int32_t fill = ps.MixFillCVarIndex;
    if (fill < 0 || fill >= ps.NoOfCVarSlots)
        Disagree("the fill variable of the mixture is slot " + IntToText(fill) + ", outside the " +
                 Count(ps.NoOfCVarSlots, "control-variable slot", "control-variable slots"));
    if (ps.CVarInUse[fill] != 1 || s.CVarInfoList[fill].MixFill != 1)
        Disagree("the fill variable of the mixture, slot " + IntToText(fill) +
                 ", is not a variable in use marked as the fill");
    if (s.CVarInfoList[fill].Mixture != 1)
        Disagree("the fill variable of the mixture, slot " + IntToText(fill) + ", has the mixture mark 0");
    int32_t moving = 0, mixture = 0;
    for (int32_t i = 0; i < ps.NoOfCVarSlots; ++i) {
        if (ps.CVarInUse[i] == 1 && s.CVarInfoList[i].MixFill == 0) ++moving;
        if (ps.CVarInUse[i] == 1 && s.CVarInfoList[i].Mixture == 1) ++mixture;
    }
    if (mixture < 2)
        Disagree("the file marks a mixture, but " +
                 Count(mixture, "control variable in use has", "control variables in use have") +
                 " the mixture mark 1");
    if (moving != s.Header.SimplexDim)
        Disagree("the simplex moves " + Count(moving, "control variable", "control variables") +
                 " besides the fill of the mixture, but its dimension is " + IntToText(s.Header.SimplexDim));
}

// The counts of the header and of the slots against the definitions they count.
void CheckDefinitionCounts(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const int32_t slots = ps.NoOfCVarSlots;
    if (ps.CVarInUse.Count() != slots)
        Disagree("the number of control-variable slots is " + IntToText(slots) + ", but the list of slots in use has " +
                 Count(ps.CVarInUse.Count(), "entry", "entries"));
    if (NoProject(s)) return;
    if (s.CVarInfoList.Count() != slots)
        Disagree("the number of control-variable slots is " + IntToText(slots) + ", but the file holds " +
                 Count(s.CVarInfoList.Count(), "control-variable definition", "control-variable definitions"));
    const int32_t inUse = SlotsInUse(ps.CVarInUse);
    if (inUse == 0)
        Disagree("none of the " + Count(slots, "control-variable slot", "control-variable slots") + " is in use");
    if (s.Header.NoOfCVar != inUse)
        Disagree("the number of control variables is " + IntToText(s.Header.NoOfCVar) + ", but " + IntToText(inUse) +
                 " of the " + Count(slots, "control-variable slot", "control-variable slots") +
                 (inUse == 1 ? " is" : " are") + " in use");
    if (s.Header.NoOfRVar != s.RVarInfoList.Count())
        Disagree("the number of responses is " + IntToText(s.Header.NoOfRVar) + ", but the file holds " +
                 Count(s.RVarInfoList.Count(), "response definition", "response definitions"));
    const bool mixture = ps.MixtureProject == -1;
    const int64_t dim = int64_t{s.Header.NoOfCVar} - (mixture ? 1 : 0);
    if (s.Header.SimplexDim != dim)
        Disagree("the simplex dimension is " + IntToText(s.Header.SimplexDim) + ", but " +
                 Count(s.Header.NoOfCVar, "control variable", "control variables") + (mixture ? " of a mixture" : "") +
                 (s.Header.NoOfCVar == 1 ? " gives " : " give ") + IntToText(dim));
    if (mixture) {
        CheckMixtureFill(s);
        return;
    }
    // Without a mixture there is no fill: the simplex moves every variable.
    for (int32_t i = 0; i < slots; ++i)
        if (ps.CVarInUse[i] == 1 && s.CVarInfoList[i].MixFill != 0)
            Disagree("the file marks no mixture, but the control variable in slot " + IntToText(i) +
                     " has the fill mark 1");
}

// A number as the project dialog reads it back from the text it shows.
double AsShown(double v) {
    double back = v;
    TextToNum(NumToText(v, '.'), '.', back);
    return back;
}

// Until the first simplex has its responses, the project dialog's OK judges a
// mixture's definition (unless the user types the first simplex in): two or
// more mixture variables, whose reference values, as the dialog shows them,
// sum to 100 and lie half their step size or more within 0 to 100.  A file
// beyond that would leave Settings refusing OK with nothing changed.
void CheckMixtureDefinition(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    if (ps.ProjDefined != 1 || ps.FirstSimEvaluated == 1 || s.AlgoInfo.FirstSimplexType == FirstSimUserDef) return;
    const int32_t slots = std::min({ps.NoOfCVarSlots, ps.CVarInUse.Count(), s.CVarInfoList.Count()});
    auto row = [&](int32_t i) { return ps.CVarInUse[i] == 1 && s.CVarInfoList[i].Mixture == 1; };
    int32_t marked = 0, last = -1;
    double sum = 0.0;
    for (int32_t i = 0; i < slots; ++i) {
        const CVarRec& c = s.CVarInfoList[i];
        if (!row(i)) continue;
        ++marked;
        last = i;
        sum = sum + AsShown(c.RefValue);
    }
    if (marked == 0) return;
    if (marked == 1)
        Disagree("the control variable in slot " + IntToText(last) +
                 " is the only one with the mixture mark 1, but a mixture has two or more");
    if (MixSumMisses100(sum))
        Disagree("the reference values of the mixture variables sum to " + NumberText(sum) +
                 ", but until the first simplex has its responses they sum to 100");
    for (int32_t i = 0; i < slots; ++i) {
        const CVarRec& c = s.CVarInfoList[i];
        if (row(i) && MixRefStepOutside(AsShown(c.RefValue), AsShown(c.StepSize)))
            Disagree("the control variable in slot " + IntToText(i) + " has the reference value " +
                     NumberText(c.RefValue) + " and the step size " + NumberText(c.StepSize) +
                     ", but a mixture variable's reference value lies half its step size or more within 0 to 100");
    }
}

// A defined project's responses have their limits in order, as the project
// dialog takes them: the high limit above the low one, and a target value
// between them (the membership divides by their differences).
void CheckResponseLimits(const ProjectParts& s) {
    if (s.ProjStatus.ProjDefined != 1) return;
    for (int32_t j = 0; j < s.RVarInfoList.Count(); ++j) {
        const RVarRec& r = s.RVarInfoList[j];
        if (!(r.LowLimit < r.HighLimit))
            Disagree("response " + IntToText(j) + " has the high limit " + NumberText(r.HighLimit) +
                     ", not above its low limit " + NumberText(r.LowLimit));
        if (r.Objective == ObjTargetValue && !(r.LowLimit < r.TargetValue && r.TargetValue < r.HighLimit))
            Disagree("response " + IntToText(j) + " has the target value " + NumberText(r.TargetValue) +
                     ", not between its low limit " + NumberText(r.LowLimit) + " and its high limit " +
                     NumberText(r.HighLimit));
    }
}

// Each window the file re-creates takes its caption (and a chart its
// definition) from the lists.  The chart definitions are one per chart
// window (the one of the reset when there is none): a definition beyond the
// windows is a chart that an open would not restore and a save would keep
// unshown.  Without a chart window the next one takes slot 0; an open
// keeps the file's slot then, and a chart made at a later slot would lie
// beyond the count.
void CheckWindowCounts(const ProjectParts& s) {
    const MdiWinInfoRec& w = s.MdiWinInfo;
    const struct {
        const char* Windows;
        int32_t Count;
        int32_t Held;
        const char* One;
        const char* Many;
        bool OnePerWindow;  // no more elements than windows either
    } counts[] = {
        {"database windows", w.NoOfDbaseWin, w.DbaseWinCaption.Count(), "database-window caption",
         "database-window captions", false},
        {"chart windows", w.NoOfChartWin, w.ChartWinCaption.Count(), "chart-window caption", "chart-window captions",
         false},
        {"chart windows", w.NoOfChartWin, s.ChartInfoList.Count(), "chart definition", "chart definitions", true},
        {"current-trial windows", w.NoOfCurrTrialWin, w.CurrTrialWinCaption.Count(), "current-trial-window caption",
         "current-trial-window captions", false},
    };
    for (const auto& c : counts) {
        if (c.Count > c.Held || (c.OnePerWindow && c.Held > std::max(c.Count, 1)))
            Disagree(std::string("the number of ") + c.Windows + " is " + IntToText(c.Count) + ", but the file holds " +
                     Count(c.Held, c.One, c.Many));
    }
    if (w.NoOfChartWin == 0 && w.NextChartWinIndex > 0)
        Disagree("the number of chart windows is 0, but the next chart window would take slot " +
                 IntToText(w.NextChartWinIndex));
}

// Each window takes the next caption number of its kind (NumberedCaption):
// the windows that the file re-creates carry none above the last number
// given, so that New Window numbers no caption twice.
void CheckCaptionNumbers(const ProjectParts& s) {
    const MdiWinInfoRec& w = s.MdiWinInfo;
    const struct {
        Counter Which;
        int32_t Last;
        int32_t Windows;
        const DynList<std::string>& Captions;
        const char* Kind;
    } kinds[] = {
        {Counter::DbaseWinCaption, w.DbaseWinCaptionNo, w.NoOfDbaseWin, w.DbaseWinCaption, "database"},
        {Counter::ChartWinCaption, w.ChartWinCaptionNo, w.NoOfChartWin, w.ChartWinCaption, "chart"},
        {Counter::CurrTrialWinCaption, w.CurrTrialWinCaptionNo, w.NoOfCurrTrialWin, w.CurrTrialWinCaption,
         "current-trial"},
    };
    for (const auto& k : kinds)
        for (int32_t i = 0; i < k.Windows && i < k.Captions.Count(); ++i)
            if (const int64_t n = CaptionNumber(k.Which, k.Captions[i]); n > k.Last)
                Disagree(std::string("the caption number of the last ") + k.Kind + " window is " + IntToText(k.Last) +
                         ", but " + k.Kind + " window " + IntToText(i) + " is captioned " +
                         NameInMessage(k.Captions[i], true));
}

// Each chart window has a file of its own: two that named the same file
// would load one chart twice, and a save would write both into it.  Names
// are compared without regard to case, as a file system may; a name that is
// not a plain one names no file (a file read drops its chart, a save gives
// it a new name).  A chart whose definition is damaged is dropped from a
// file read; a save writes none.
void CheckChartFiles(const ProjectParts& s) {
    std::vector<std::pair<std::string, int32_t>> names;
    for (int32_t i = 0; i < s.MdiWinInfo.NoOfChartWin; ++i) {
        const ChartRec& chart = s.ChartInfoList[i];
        if (s.Saving)
            if (const std::string fault = ChartDefinitionFault(chart, s.Header.NoOfRVar, s.ProjStatus.CVarInUse);
                !fault.empty())
                Disagree("chart " + IntToText(i) + ": " + fault);
        std::string name = chart.ChartFileName;
        if (name.empty() || name == "F" || !IsPlainChartFileName(name)) continue;  // no file of its own
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.emplace_back(std::move(name), i);
    }
    std::sort(names.begin(), names.end());
    for (size_t k = 1; k < names.size(); ++k)
        if (names[k].first == names[k - 1].first)
            Disagree("the charts " + IntToText(names[k - 1].second) + " and " + IntToText(names[k].second) +
                     " both name the chart file " +
                     NameInMessage(s.ChartInfoList[names[k].second].ChartFileName, false));
}

// The other counts and indices against the lists they count or point into.
void CheckListCounts(const ProjectParts& s) {
    if (s.CommentList.Count() != std::max(s.NoOfComments, 1))
        Disagree("the number of comments is " + IntToText(s.NoOfComments) + ", but the file holds " +
                 Count(s.CommentList.Count(), "comment record", "comment records"));
    const int32_t rows = s.MainDbaseList.Count();
    if (s.CurrTrialInfo.LastTrackNo != rows - 1)
        Disagree("the newest trial is in row " + IntToText(s.CurrTrialInfo.LastTrackNo) +
                 ", but the trial database holds " + Count(rows, "trial", "trials"));
    const ReEvInfoRec& re = s.ReEvInfo;
    if (re.NoOfReEvFound < -1 || re.NoOfReEvFound > re.ReEvFoundTrackNo.Count())
        Disagree("the reevaluation found " + Count(re.NoOfReEvFound, "earlier trial", "earlier trials") +
                 ", but lists " + IntToText(re.ReEvFoundTrackNo.Count()));
    const ProjStatusRec& ps = s.ProjStatus;
    const int32_t vertices = s.CurrSimList.Count();
    if (ps.ReEvPending == -1 && (ps.ReEvIndex < 0 || ps.ReEvIndex >= vertices))
        Disagree("the vertex to be reevaluated is " + IntToText(ps.ReEvIndex) + ", outside the " +
                 Count(vertices, "vertex", "vertices") + " of the current simplex");
    for (int32_t i = 0; i < vertices; ++i) {
        const int32_t row = s.CurrSimList[i].TrackNo;
        if (row < -1 || row >= rows)
            Disagree("vertex " + IntToText(i) + " of the current simplex names row " + IntToText(row) +
                     ", but the trial database holds " + Count(rows, "trial", "trials"));
    }
}

// Whether the first simplex waits for its responses: initialized, and Enter
// Response offered for it.  With Enter Response off the definition was
// changed since, and the next initialization replaces the trials.
bool FirstSimplexWaits(const ProjectParts& s) {
    const DynList<int32_t>& wanted = s.MCStatus.MenuStateWanted;
    return s.ProjStatus.FirstSimInitialized == 1 && s.ProjStatus.FirstSimEvaluated != 1 &&
           SlotEnterResponse < wanted.Count() && wanted[SlotEnterResponse] == 1;
}

// Whether the file's trials are shown or stepped from once it is open: once
// the first simplex waits for its responses, or when the file re-creates
// windows.  Before that the simplex and the database may still hold the
// trials of a definition that was changed afterwards (the next
// initialization replaces them).
bool TrialsInUse(const ProjectParts& s) {
    return s.ProjStatus.FirstSimEvaluated == 1 || s.ProjStatus.FirstReflectionDone == 1 ||
           WindowsReCreated(s.MdiWinInfo) || FirstSimplexWaits(s);
}

// Whether the database holds trials of the project: from the first simplex
// on.  Before, it is the reset's one empty record.
bool DatabaseInUse(const ProjectParts& s) { return s.ProjStatus.FirstSimInitialized == 1 || TrialsInUse(s); }

// A trial's comment is none (-1) or a comment of the trial's own row.
bool CommentIndexFits(const TrialRec& t, const ProjectParts& s) {
    const int32_t c = t.CommentIndex;
    return c == -1 ||
           (c >= 0 && c < s.NoOfComments && c < s.CommentList.Count() && s.CommentList[c].TrackNo == t.TrackNo);
}

void CheckCommentIndex(const TrialRec& t, const char* name, int32_t index, const ProjectParts& s) {
    const int32_t c = t.CommentIndex;
    if (c == -1) return;
    if (c < 0 || c >= s.NoOfComments)
        Disagree(Named(name, index) + " has comment " + IntToText(c) + ", but the file holds " +
                 Count(s.NoOfComments, "comment", "comments"));
    if (s.CommentList[c].TrackNo != t.TrackNo)
        Disagree(Named(name, index) + " has comment " + IntToText(c) + ", which belongs to row " +
                 IntToText(s.CommentList[c].TrackNo));
}

// Every row carries its own row number and, once the database is in use, a
// comment of its own or none.
bool RowInPlace(const TrialRec& t, int32_t r, bool comments, const ProjectParts& s) {
    return t.TrackNo == r && (!comments || CommentIndexFits(t, s));
}

void CheckRowInPlace(const ProjectParts& s, int32_t r) {
    const TrialRec& t = s.MainDbaseList[r];
    if (t.TrackNo != r)
        Disagree("row " + IntToText(r) + " of the trial database is numbered as row " + IntToText(t.TrackNo));
    if (DatabaseInUse(s)) CheckCommentIndex(t, kRowName, r, s);
}

// Each comment belongs to a row, and each row is in its place.  Once the
// database is in use, a comment's row has that comment (the row's comment
// index counts the comments of the row: at most one).
void CheckDatabaseRows(const ProjectParts& s, const TrialScan& rows) {
    const int32_t count = s.MainDbaseList.Count();
    for (int32_t c = 0; c < s.NoOfComments; ++c) {
        const int32_t row = s.CommentList[c].TrackNo;
        if (row < 0 || row >= count)
            Disagree("comment " + IntToText(c) + " belongs to row " + IntToText(row) +
                     ", but the trial database holds " + Count(count, "trial", "trials"));
    }
    if (rows.Misplaced >= 0) CheckRowInPlace(s, rows.Misplaced);
    if (!DatabaseInUse(s)) return;
    for (int32_t c = 0; c < s.NoOfComments; ++c) {
        const int32_t row = s.CommentList[c].TrackNo, own = s.MainDbaseList[row].CommentIndex;
        if (own != c)
            Disagree("comment " + IntToText(c) + " belongs to row " + IntToText(row) + ", but row " + IntToText(row) +
                     " has " + (own == -1 ? std::string("none") : "comment " + IntToText(own)));
    }
}

// How closely a trial's lists must fit the present definitions.
enum class TrialFit {
    Exact,   // one mark and one value per slot, one value per response
    AtMost,  // not yet computed for them: at most that many, or the one entry of the reset
    Paired,  // left from an earlier definition: one mark per value
};

// How the vertices and rows must fit: exactly once they are in use.
TrialFit StoredFit(const ProjectParts& s) { return TrialsInUse(s) ? TrialFit::Exact : TrialFit::Paired; }

// Which of a trial's lists fit.
struct ListsFit {
    bool Marks;      // one control-variable mark per value
    bool Values;     // the control-variable values for the slots
    bool Responses;  // the response values for the responses
    bool All() const { return Marks && Values && Responses; }
};

ListsFit FitOfLists(const TrialRec& t, int32_t slots, int32_t responses, TrialFit fit) {
    const int32_t values = t.CVarVal.Count(), resp = t.RVarVal.Count();
    const bool exact = fit == TrialFit::Exact, paired = fit == TrialFit::Paired;
    return {t.CVarStatus.Count() == values, paired || (exact ? values == slots : values <= std::max(slots, 1)),
            paired || (exact ? resp == responses : resp <= std::max(responses, 1))};
}

// `name` says which trial: a text with "#" for `index`, or a plain text.
void CheckTrialLists(const TrialRec& t, const char* name, int32_t index, int32_t slots, int32_t responses,
                     TrialFit fit) {
    const ListsFit lists = FitOfLists(t, slots, responses, fit);
    if (lists.All()) return;
    const std::string trial = Named(name, index);
    const int32_t values = t.CVarVal.Count();
    if (!lists.Marks)
        Disagree(trial + " has " + Count(t.CVarStatus.Count(), "control-variable mark", "control-variable marks") +
                 " but " + Count(values, "control-variable value", "control-variable values"));
    if (!lists.Values)
        Disagree(trial + " has " + Count(values, "control-variable value", "control-variable values") + " for " +
                 Count(slots, "slot", "slots"));
    Disagree(trial + " has " + Count(t.RVarVal.Count(), "response value", "response values") + " for " +
             Count(responses, "response", "responses"));
}

// A step counts the moves a vertex is retained through, one more with each
// trial it adds to the database; a vertex chosen by hand brings its row's
// count along, and a trial that enters the simplex brings its own.
bool RetainedFits(const TrialRec& t, int32_t rows) { return t.TimesRet >= 0 && t.TimesRet <= rows; }

void CheckTimesRetained(const TrialRec& t, const char* name, int32_t index, int32_t rows) {
    if (!RetainedFits(t, rows))
        Disagree(Named(name, index) + " has been retained " + IntToText(t.TimesRet) + " times, outside 0 to the " +
                 Count(rows, "trial", "trials") + " of the database");
}

// A vertex or row: its lists, and how often it was retained.
void CheckStoredTrial(const TrialRec& t, const char* name, int32_t index, const ProjectParts& s) {
    CheckTrialLists(t, name, index, s.ProjStatus.NoOfCVarSlots, s.Header.NoOfRVar, StoredFit(s));
    CheckTimesRetained(t, name, index, s.MainDbaseList.Count());
}

void CheckTrials(const ProjectParts& s, const TrialScan& vertices, const TrialScan& rows) {
    const int32_t slots = s.ProjStatus.NoOfCVarSlots, responses = s.Header.NoOfRVar, k = s.Header.SimplexDim;
    const int64_t vertexCount = int64_t{k} + 1;
    const bool inUse = TrialsInUse(s);
    if (inUse && k < 1) Disagree("the simplex dimension is " + IntToText(k) + ", too small for a simplex to move");
    if (inUse && s.CurrSimList.Count() != vertexCount)
        Disagree("the current simplex has " + Count(s.CurrSimList.Count(), "vertex", "vertices") +
                 ", but the simplex dimension " + IntToText(k) + " gives " + IntToText(vertexCount));
    // Before the first move the current-trial report lists the first simplex from the database.
    if (inUse && s.ProjStatus.FirstReflectionDone != 1 && s.MainDbaseList.Count() < vertexCount)
        Disagree("the trial database holds " + Count(s.MainDbaseList.Count(), "trial", "trials") + ", fewer than the " +
                 IntToText(vertexCount) + " vertices of the first simplex");
    if (vertices.Unfit >= 0) CheckStoredTrial(s.CurrSimList[vertices.Unfit], kVertexName, vertices.Unfit, s);
    if (rows.Unfit >= 0) CheckStoredTrial(s.MainDbaseList[rows.Unfit], kRowName, rows.Unfit, s);
    for (const NamedTrial& t : SixTrials(s)) CheckTrialLists(*t.Trial, t.Name, -1, slots, responses, TrialFit::AtMost);
}

// Calls `visit(slot)` for each mixture slot that the trial `t` holds a value
// of, as far as the slots and the definitions reach: the scan of the trials
// asks this before their counts are checked.
template <class Visit>
void ForEachMixtureSlotOf(const TrialRec& t, const ProjectParts& s, Visit visit) {
    ForEachMixtureSlot(s.CVarInfoList,
                       std::min({s.ProjStatus.NoOfCVarSlots, t.CVarVal.Count(), s.CVarInfoList.Count()}), visit);
}

// A trial's setting of a slot as a message names it: its value, or none.
std::string SettingText(const TrialRec& t, int32_t slot) {
    return t.CVarStatus[slot] == 1 ? NumberText(t.CVarVal[slot]) : "no value (" + NumberText(t.CVarVal[slot]) + ")";
}

// The first slot that `a` and `b` set differently (a value or none); -1 when none.
int32_t FirstOtherSetting(const TrialRec& a, const TrialRec& b) {
    const int32_t slots = std::min(a.CVarVal.Count(), b.CVarVal.Count());
    for (int32_t slot = 0; slot < slots; ++slot)
        if (a.CVarStatus[slot] != b.CVarStatus[slot] || a.CVarVal[slot] != b.CVarVal[slot]) return slot;
    return -1;
}

// Until the first move, the first simplex is the rows the initialization
// wrote, vertex i in row i, with the same settings: Enter Response stores
// each vertex into its own row, also when it enters the first simplex's
// responses again, and nothing changes a setting before the first move.
// (The responses a tutorial's simulator sets wait in the vertices until
// Enter Response confirms them.)
void CheckFirstSimplexRows(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    if (ps.FirstSimInitialized != 1 || ps.FirstReflectionDone == 1 || !TrialsInUse(s)) return;
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i)
        if (s.CurrSimList[i].TrackNo != i)
            Disagree("vertex " + IntToText(i) + " of the current simplex names row " +
                     IntToText(s.CurrSimList[i].TrackNo) + ", but until the first move vertex " + IntToText(i) +
                     " is row " + IntToText(i));
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i) {
        const TrialRec &v = s.CurrSimList[i], &row = s.MainDbaseList[i];
        if (const int32_t slot = FirstOtherSetting(v, row); slot >= 0)
            Disagree(Named(kVertexName, i) + " sets the control variable in slot " + IntToText(slot) + " to " +
                     SettingText(v, slot) + ", but until the first move its row " + IntToText(i) + " to " +
                     SettingText(row, slot));
    }
}

// Until the first move, a mixture's first simplex lies in the mixture's
// region: the initialization refuses a calculated one outside it, and the
// dialogs that take one typed refuse such settings.  (The steps after the
// first move may propose a trial outside: see MixtureOf.  With Enter
// Response off the definition was changed since, and the next
// initialization replaces the simplex.)
void CheckFirstSimplexMixture(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const DynList<int32_t>& wanted = s.MCStatus.MenuStateWanted;
    if (ps.MixtureProject != -1 || ps.FirstSimInitialized != 1 || ps.FirstReflectionDone == 1 ||
        SlotEnterResponse >= wanted.Count() || wanted[SlotEnterResponse] != 1)
        return;
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i) {
        const TrialRec& v = s.CurrSimList[i];
        ForEachMixtureSlotOf(v, s, [&](int32_t slot) {
            const double x = v.CVarVal[slot];
            if (MixComponentOutside(x))
                Disagree(Named(kVertexName, i) + " sets the mixture variable in slot " + IntToText(slot) + " to " +
                         NumberText(x) + ", but until the first move each vertex keeps every mixture variable within "
                         "0 to 100");
        });
    }
}

// The mixture variables of a trial sum to 100 (the fill takes what the
// others leave), within what forming and rounding the fill leaves of the
// arithmetic (MixtureSumMisses).  The sum is formed as the mixture test
// forms it, over every slot of a mixture variable that the trial's lists
// hold.  (A component may lie outside 0 to 100: when the steps over trials
// outside the mixture's region find none inside, the step proposes the last.)
struct TrialMixture {
    double Sum;
    bool Misses;
};

TrialMixture MixtureOf(const TrialRec& t, const ProjectParts& s) {
    double sum = 0.0, magnitude = 100.0;
    int32_t n = 0;
    ForEachMixtureSlotOf(t, s, [&](int32_t slot) {
        sum = sum + t.CVarVal[slot];
        magnitude += std::fabs(t.CVarVal[slot]);
        ++n;
    });
    return {sum, MixtureSumMisses(sum, n, magnitude)};
}

void CheckMixtureSum(const TrialRec& t, const std::string& name, const ProjectParts& s) {
    const TrialMixture m = MixtureOf(t, s);
    if (m.Misses) Disagree("the mixture variables of " + name + " sum to " + NumberText(m.Sum) + ", not to 100");
}

// In a mixture, each vertex in use sums to 100, and so does each trial that
// the next step takes into the simplex as it is: the proposed trial; the
// reflection candidate once a later candidate is proposed (but while an
// added control variable waits for the restart, which computes them anew);
// a measured reevaluation trial; and the rows of the vertices, the
// reevaluation trial's among them, which that restart takes the vertices
// from again.  A hidden vertex, a trial stepped over outside the mixture's
// region, has no row and is not tested.
void CheckMixtureSums(const ProjectParts& s) {
    if (s.ProjStatus.MixtureProject != -1 || !TrialsInUse(s)) return;
    const bool restart = s.ProjStatus.CVarChangeActive == -1;
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i) {
        const TrialRec& v = s.CurrSimList[i];
        if (v.TrackNo == -1) continue;
        CheckMixtureSum(v, Named(kVertexName, i), s);
        if (restart) CheckMixtureSum(s.MainDbaseList[v.TrackNo], Named(kRowName, v.TrackNo), s);
    }
    if (s.ProjStatus.FirstReflectionDone == 1) {
        CheckMixtureSum(s.EvTrial, "the proposed trial", s);
        if (s.CurrTrialInfo.EvTrialType != TrialTypeR && !restart)
            CheckMixtureSum(s.RTrial, "the reflection candidate", s);
        if (s.ProjStatus.ReEvPending == -1 && s.CurrTrialInfo.Evaluated == 1) {
            CheckMixtureSum(s.ReEvTrial, "the reevaluation trial", s);
            if (restart && s.ReEvTrial.TrackNo >= 0)
                CheckMixtureSum(s.MainDbaseList[s.ReEvTrial.TrackNo], Named(kRowName, s.ReEvTrial.TrackNo), s);
        }
    }
}

// Every row of a mixture's database as a vertex: Change Current Simplex may
// take any of them into the simplex.
void CheckMixtureRows(const ProjectParts& s, const TrialScan& rows) {
    if (rows.OffMixture >= 0) CheckMixtureSum(s.MainDbaseList[rows.OffMixture], Named(kRowName, rows.OffMixture), s);
}

// Every trial's fields within their domains.
void CheckTrialDomains(const ProjectParts& s, const TrialScan& vertices, const TrialScan& rows) {
    if (vertices.OutOfDomain >= 0)
        CheckTrialDomain(s.CurrSimList[vertices.OutOfDomain], Named(kVertexName, vertices.OutOfDomain), true);
    for (const NamedTrial& t : SixTrials(s))
        CheckTrialDomain(*t.Trial, t.Name, t.Trial == &s.EvTrial || t.Trial == &s.ReEvTrial);
    if (rows.OutOfDomain >= 0)
        CheckTrialDomain(s.MainDbaseList[rows.OutOfDomain], Named(kRowName, rows.OutOfDomain), true);
}

// The proposed trial (after the first move) and a pending reevaluation trial
// are what the next step stores in the newest row or takes into the
// simplex: whole for the definitions, and copies of their rows.
// A trial that the next step may take into the simplex is a copy of its
// row (or of none, -1): labelled as it, and retained no more often than trials were made.
void CheckEnteringTrial(const TrialRec& t, const char* name, const ProjectParts& s) {
    CheckNumbers(t, kShownTrialNumbers, name);
    const int32_t rows = s.MainDbaseList.Count();
    if (t.TrackNo < -1 || t.TrackNo >= rows)
        Disagree(std::string(name) + " names row " + IntToText(t.TrackNo) + ", but the trial database holds " +
                 Count(rows, "trial", "trials"));
    CheckTimesRetained(t, name, -1, rows);
    if (t.TrackNo == -1) return;
    const TrialRec& row = s.MainDbaseList[t.TrackNo];
    if (t.TrialNo != row.TrialNo)
        Disagree(std::string(name) + " is labelled \"" + t.TrialNo.Trimmed() + "\", but its row " +
                 IntToText(t.TrackNo) + " \"" + row.TrialNo.Trimmed() + "\"");
}

void CheckProposedTrial(const TrialRec& t, const char* name, bool newest, const ProjectParts& s) {
    CheckTrialLists(t, name, -1, s.ProjStatus.NoOfCVarSlots, s.Header.NoOfRVar, TrialFit::Exact);
    const int32_t last = s.CurrTrialInfo.LastTrackNo;
    if (newest && t.TrackNo != last)
        Disagree(std::string(name) + " names row " + IntToText(t.TrackNo) + ", but the newest trial is in row " +
                 IntToText(last));
    CheckEnteringTrial(t, name, s);
    if (t.TrackNo == -1) return;
    const int32_t own = s.MainDbaseList[t.TrackNo].CommentIndex;
    if (t.CommentIndex != own)
        Disagree(std::string(name) + " has comment " + IntToText(t.CommentIndex) + ", but its row has " +
                 (own == -1 ? std::string("none") : "comment " + IntToText(own)));
}

void CheckProposedTrials(const ProjectParts& s) {
    const bool pending = s.ProjStatus.ReEvPending == -1;
    if (s.ProjStatus.FirstReflectionDone == 1) {
        CheckProposedTrial(s.EvTrial, "the proposed trial", !pending, s);
        // The next step proposes a candidate of the last one or takes it into
        // the simplex; only a restart to come (after an added control
        // variable) computes them afresh for the new slots first.
        if (s.ProjStatus.CVarChangeActive != -1)
            for (const NamedTrial& t : SixTrials(s))
                if (t.Trial != &s.EvTrial && t.Trial != &s.ReEvTrial)
                    CheckTrialLists(*t.Trial, t.Name, -1, s.ProjStatus.NoOfCVarSlots, s.Header.NoOfRVar,
                                    TrialFit::Exact);
        // The step's decision is the type of the candidate proposed.  One
        // proposed after the reflection leaves the reflection (proposed
        // before) to be taken into the simplex by the next step: it names its row.
        if (s.CurrTrialInfo.EvTrialType != TrialTypeR) CheckEnteringTrial(s.RTrial, "the reflection candidate", s);
    }
    if (pending) CheckProposedTrial(s.ReEvTrial, "the reevaluation trial", true, s);
}

// A reevaluation's responses are averaged with those of the earlier
// evaluations found (the last ones found are kept until the next): each is
// a row.  They are found by the label of the vertex, which is its row's.
void CheckReEvaluation(const ProjectParts& s) {
    const ReEvInfoRec& re = s.ReEvInfo;
    const int32_t rows = s.MainDbaseList.Count();
    for (int32_t i = 0; i < re.NoOfReEvFound; ++i)
        if (re.ReEvFoundTrackNo[i] < 0 || re.ReEvFoundTrackNo[i] >= rows)
            Disagree("earlier evaluation " + IntToText(i) + " of the reevaluated trial names row " +
                     IntToText(re.ReEvFoundTrackNo[i]) + ", but the trial database holds " +
                     Count(rows, "trial", "trials"));
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i) {
        const TrialRec& v = s.CurrSimList[i];
        if (v.TrackNo >= 0 && v.TrialNo != s.MainDbaseList[v.TrackNo].TrialNo)
            Disagree("vertex " + IntToText(i) + " of the current simplex is labelled \"" + v.TrialNo.Trimmed() +
                     "\", but its row " + IntToText(v.TrackNo) + " \"" + s.MainDbaseList[v.TrackNo].TrialNo.Trimmed() +
                     "\"");
    }
}

// A pending reevaluation measures the vertex that ReEvIndex names again: the
// reevaluation trial is labelled after it (by the base of the vertex's
// label, the part before any "RE"), and until its responses are entered it
// and its row hold the vertex's settings.  Once they are, Edit Database may
// change the settings of the vertex's row or of the trial's (the trial
// follows its row), and the next step takes the measured trial as it is:
// the trial and its row keep the same settings.
void CheckReEvaluationTrial(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    if (ps.ReEvPending != -1) return;
    const int32_t i = ps.ReEvIndex;
    const TrialRec &v = s.CurrSimList[i], &t = s.ReEvTrial;
    // The label is the base, "RE" and a count, cut to the 32 characters of a
    // label: a base that long may keep no whole "RE".
    const std::string base = ReEvLabelBase(v.TrialNo.Text());
    if (ReEvLabelBase(t.TrialNo.Text()) != base && t.TrialNo != FixedText32(base + "RE"))
        Disagree("the vertex to be reevaluated is " + IntToText(i) + ", labelled \"" + v.TrialNo.Trimmed() +
                 "\", but the reevaluation trial is labelled \"" + t.TrialNo.Trimmed() + "\"");
    auto setting = [&t](int32_t slot) {
        return "the reevaluation trial sets the control variable in slot " + IntToText(slot) + " to " +
               SettingText(t, slot);
    };
    if (const int32_t slot = FirstOtherSetting(t, v); slot >= 0 && s.CurrTrialInfo.Evaluated != 1)
        Disagree("the vertex to be reevaluated is " + IntToText(i) + ", but " + setting(slot) + ", the vertex to " +
                 SettingText(v, slot));
    if (t.TrackNo < 0) return;
    const TrialRec& row = s.MainDbaseList[t.TrackNo];
    if (const int32_t slot = FirstOtherSetting(t, row); slot >= 0)
        Disagree(setting(slot) + ", but its row " + IntToText(t.TrackNo) + " to " + SettingText(row, slot));
}

// Whether the newest row holds a reevaluation that a restart dropped
// before its responses were entered (SettlePendingBeforeSimplexChange):
// the newest trial is then numbered as an ordinary one, which its row
// takes at the restart (put off while an added control variable waits).
bool DroppedReEvaluationRow(const ProjectParts& s) {
    const int32_t newest = s.CurrTrialInfo.LastTrackNo;
    return s.ProjStatus.ReEvPending == 0 && s.CurrTrialInfo.Evaluated == 0 && s.ReEvTrial.TrackNo == newest &&
           s.MainDbaseList[newest].TrialNo == s.ReEvTrial.TrialNo && s.CurrTrialInfo.LastTrialNo != s.ReEvTrial.TrialNo;
}

// Whether a reevaluation has begun: it names a label, or one is pending.
bool ReEvaluationBegun(const ProjectParts& s) {
    return !s.ReEvInfo.ReEvTrialNo.empty() || s.ProjStatus.ReEvPending == -1;
}

// The point of the last reevaluation, whose earlier evaluations the rows
// before the newest of its time hold: the base of its label, the number
// that base holds (NaN where none), and the newest row of its time, before
// which they are (0 where no reevaluation has begun: no row is asked).
struct ReEvaluatedPoint {
    std::string Base;
    double Number = std::numeric_limits<double>::quiet_NaN();
    int64_t End = 0;
};

ReEvaluatedPoint ReEvaluatedPointOf(const ProjectParts& s) {
    ReEvaluatedPoint p;
    if (!ReEvaluationBegun(s)) return p;
    p.Base = ReEvLabelBase(s.ReEvInfo.ReEvTrialNo);
    if (!TextToNum(p.Base, '.', p.Number)) p.Number = std::numeric_limits<double>::quiet_NaN();
    p.End = int64_t{s.ReEvTrial.TrackNo} - 1;
    return p;
}

// "no row", "row 3", "rows 3 and 6", "rows 1, 3, ... and 9" (the first
// ten of many).
std::string RowsText(const std::vector<int32_t>& rows) {
    if (rows.empty()) return "no row";
    std::string s = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 10 && rows.size() > 11) {
            s += ", ...";
            i = rows.size() - 1;
        }
        if (i > 0) s += i + 1 == rows.size() ? " and " : ", ";
        s += IntToText(rows[i]);
    }
    return s;
}

// A reevaluation finds the earlier evaluations of its point in the rows
// before the newest of its time, by the base of the label (EarlierEvaluations):
// found again from the trial database and the reevaluation trial (the last
// one's, kept until the next) with the same test (IsEvaluationOf) in the one
// pass over the rows, their rows, their number and the label they give it
// are compared ("RE" in any case, as the base is found); no row
// after the last reevaluation's holds another.  Until a reevaluation has
// begun no row holds one, and that number and the number chosen to average
// with name no row: the reset's -1 (or 0).
void CheckEarlierEvaluations(const ProjectParts& s, const TrialScan& rows) {
    const ReEvInfoRec& re = s.ReEvInfo;
    auto reEvaluationRow = [&] {
        return Named(kRowName, rows.LastReEvaluation) + " is labelled \"" +
               s.MainDbaseList[rows.LastReEvaluation].TrialNo.Trimmed() + "\", a reevaluation";
    };
    if (!ReEvaluationBegun(s)) {
        if (rows.LastReEvaluation >= 0) Disagree(reEvaluationRow() + ", but no reevaluation has begun");
        if (re.NoOfReEvFound > 0)
            Disagree("the number of earlier evaluations of the reevaluated trial is " + IntToText(re.NoOfReEvFound) +
                     ", but no reevaluation has begun");
        if (re.ReEvTrialsBack > 0)
            Disagree("the number of earlier evaluations chosen to average with is " + IntToText(re.ReEvTrialsBack) +
                     ", but no reevaluation has begun");
        return;
    }
    const TrialRec& t = s.ReEvTrial;
    if (FixedText32(re.ReEvTrialNo) != t.TrialNo)
        Disagree("the last reevaluation is labelled \"" + Trim(re.ReEvTrialNo) + "\", but the reevaluation trial \"" +
                 t.TrialNo.Trimmed() + "\"");
    const int32_t count = s.MainDbaseList.Count();
    if (t.TrackNo < 0 || t.TrackNo >= count)
        Disagree("the reevaluation trial names row " + IntToText(t.TrackNo) + ", but the trial database holds " +
                 Count(count, "trial", "trials"));
    if (rows.LastReEvaluation > t.TrackNo)
        Disagree(reEvaluationRow() + ", but the last reevaluation is in row " + IntToText(t.TrackNo));
    const std::string base = ReEvLabelBase(re.ReEvTrialNo);
    const std::vector<int32_t>& found = rows.EarlierEvaluations;
    const int32_t n = static_cast<int32_t>(found.size());
    const std::string has = ", but trial \"" + base + "\" has " + IntToText(n) + " before its reevaluation in row " +
                            IntToText(t.TrackNo) + ": " + RowsText(found);
    if (re.NoOfReEvFound != n)
        Disagree("the number of earlier evaluations of the reevaluated trial is " + IntToText(re.NoOfReEvFound) + has);
    for (int32_t i = 0; i < n; ++i)
        if (re.ReEvFoundTrackNo[i] != found[static_cast<size_t>(i)])
            Disagree("earlier evaluation " + IntToText(i) + " of the reevaluated trial names row " +
                     IntToText(re.ReEvFoundTrackNo[i]) + has);
    if (n > 0 && re.ReEvFoundTrackNo.Count() != n)
        Disagree("the reevaluation found " + Count(n, "earlier trial", "earlier trials") + ", but lists " +
                 IntToText(re.ReEvFoundTrackNo.Count()));
    if (const std::string label = base + "RE" + IntToText(n); UCase(re.ReEvTrialNo) != UCase(label))
        Disagree("the last reevaluation is labelled \"" + Trim(re.ReEvTrialNo) + "\", but it found " +
                 Count(n, "earlier evaluation", "earlier evaluations") + " of trial \"" + base + "\": \"" + label +
                 "\"");
}

// The label that the program gives the trial numbered `n` (its whole part);
// a number beyond the trial numbers' top, which no label of the program's
// holds, as a message names it.
std::string TrialNumberLabel(double n) {
    if (std::fabs(n) <= static_cast<double>(CounterMost(Counter::TrialNumber)))
        return IntToText(static_cast<int64_t>(n));
    return NumberText(n);
}

// From the first simplex on, the next trial's number is the last number
// read as a whole number, plus 1, and the trials' numbers are the ones it
// gave: each row's label holds a trial number (TrialLabelNumber), an
// ordinary trial's above every number before it and a reevaluation's one
// given before it; the newest trial is labelled as its row; and the last
// number is the highest that the rows hold (one more where the newest row
// holds a dropped reevaluation), so that no number is given twice and none
// is passed over.
void CheckTrialNumbering(const ProjectParts& s, const TrialScan& rows) {
    const ProjStatusRec& ps = s.ProjStatus;
    if (ps.FirstSimInitialized != 1 && ps.FirstSimEvaluated != 1 && ps.FirstReflectionDone != 1) return;
    const std::string label = Trim(ps.LastNumTrialNo);
    double last = 0.0;
    if (!TextToNum(label, '.', last))
        Disagree("the number of the last trial is \"" + label + "\", which is not a number");
    const double whole = std::nearbyint(last);
    if (!(whole >= -2147483648.0 && whole <= static_cast<double>(CounterMost(Counter::TrialNumber))))
        Disagree("the number of the last trial is " + label + ", too large to number the next trial");
    if (rows.Misnumbered >= 0) {
        const std::string row = Named(kRowName, rows.Misnumbered);
        const std::string text = s.MainDbaseList[rows.Misnumbered].TrialNo.Trimmed();
        double number = 0.0;
        bool reEvaluation = false;
        if (!TrialLabelNumber(text, number, reEvaluation))
            Disagree(row + " is labelled \"" + text + "\", which holds no trial number");
        const std::string before = rows.HighestRow < 0
                                       ? "no row before it holds a trial number"
                                       : "row " + IntToText(rows.HighestRow) + " before it is numbered " +
                                             s.MainDbaseList[rows.HighestRow].TrialNo.Trimmed();
        if (reEvaluation)
            Disagree(row + " is labelled \"" + text + "\", a reevaluation of trial " + NumberText(number) + ", but " +
                     before);
        Disagree(row + " is numbered " + text + ", but " + before);
    }
    const int32_t newest = s.CurrTrialInfo.LastTrackNo;
    const FixedText32& own = s.MainDbaseList[newest].TrialNo;
    const std::string highest = s.MainDbaseList[rows.HighestRow].TrialNo.Trimmed();
    const bool dropped = DroppedReEvaluationRow(s);
    const double held = rows.Highest + (dropped ? 1.0 : 0.0);
    const FixedText32 newestLabel = dropped ? FixedText32(TrialNumberLabel(held)) : own;
    if (s.CurrTrialInfo.LastTrialNo != newestLabel)
        Disagree("the newest trial is labelled \"" + s.CurrTrialInfo.LastTrialNo.Trimmed() + "\", but its row " +
                 IntToText(newest) + " \"" + own.Trimmed() + "\"" +
                 (dropped ? ", a dropped reevaluation, takes the number " + newestLabel.Trimmed() : ""));
    if (last < held)
        Disagree("the number of the last trial is " + label + ", but " +
                 (dropped ? "the newest trial is numbered " + newestLabel.Trimmed()
                          : Named(kRowName, rows.HighestRow) + " is numbered " + highest));
    if (last > held)
        Disagree("the number of the last trial is " + label + ", but the trials are numbered up to " +
                 (dropped ? newestLabel.Trimmed() : highest));
}

// Why the program's events leave no other state than `state` in `slot` of
// a project of `f`, beyond the phase of its run.
std::string MenuStateReason(const MenuStateFacts& f, int32_t slot, int32_t state) {
    static constexpr const char* kWhile[] = {
        "while no project is defined",
        "while the project has no first simplex",
        "while the first simplex waits for its responses",
        "once the first simplex has its responses",
        "while the newest trial waits for its responses",
        "once the newest trial has its responses",
        "while a reevaluation waits for its responses",
        "once the reevaluation has its responses",
    };
    const std::string phase = kWhile[static_cast<int32_t>(f.Phase)];
    if (f.Phase < RunPhase::FirstSimplexProposed || PhaseMenuState(f.Phase, slot) >= 0) return phase;
    if (WantedStateCell(slot, WcWinCreated) == '1')
        return f.AnyWindow() ? "while child windows are open" : "while no child window is open";
    if (WantedStateCell(slot, WcCurrTrial) == '1' && WantedStateCell(slot, WcDbaseOn) == '0')
        return "while child windows are open, none of them a current-trial window";
    if (WantedStateCell(slot, WcChartOn) == '1' && WantedStateCell(slot, WcCurrTrial) == '0')
        return "while child windows are open, none of them a chart window";
    if (f.CVarAddPending && WantedStateCell(slot, WcAddCVar) != '.')
        return "while the restart after an added control variable is to come";
    switch (WantedStateCell(slot, WcInitialized)) {
    case 'A': return "in a project other than a mixture of 3 control variables with 1 response (Tutorial A's)";
    case 'B': return "in a project other than one of 2 control variables with 2 responses (Tutorial B's)";
    case 'C': return "in a project other than one of 3 control variables with 2 responses (Tutorial C's)";
    default: break;
    }
    if (WantedStateCell(slot, WcCVarRemoved) == 'M')
        return state == 0 ? "while every control variable in use is a mixture component"
                          : "in a project that is no mixture";
    return phase;
}

// The menu offers what the program's own events can leave in the project:
// a state of a slot that no road of events into the project's phase, with
// its windows, its tutorial's shape and its mixture, leaves (the table's
// MenuStatesLeftIn) would offer a command the project cannot take, or take
// one away for good (a Save off, a run that could move on no more).
void CheckMenuPhase(const ProjectParts& s) {
    const DynList<int32_t>& wanted = s.MCStatus.MenuStateWanted;
    MenuStateFacts f = MenuStateFactsOf(s.ProjStatus, s.CurrTrialInfo, s.MdiWinInfo, s.CVarInfoList, s.Header.NoOfCVar,
                                        s.Header.NoOfRVar);
    f.Stored = &wanted;
    const MenuStatesLeft left = MenuStatesLeftIn(f);
    for (int32_t slot = 0; slot < NoOfMenuSlots && slot < wanted.Count(); ++slot) {
        const int32_t state = wanted[slot];
        if (left.Admits(slot, state)) continue;
        const int32_t other = 1 - state;
        Disagree("the menu state of " + MenuSlotItem(slot) + " is " + IntToText(state) + ", but it is " +
                 IntToText(other) + " " + MenuStateReason(f, slot, other));
    }
}

// The numbers of a trial are asked of the memory this many trials ahead of
// their check, every cache line of them (64 bytes, 8 numbers).  Each list
// is a block of its own, anywhere on the heap once trials were added and
// removed over time: fetched only when checked, the pass would wait for the
// memory at nearly every trial.
constexpr int32_t kFetchAhead = 8;
constexpr size_t kLineNumbers = 64 / sizeof(double);

// One pass over the vertices or the rows of the database (`database`) for
// the rules that each of them keeps on its own.  It runs before any count or
// index of the file is checked.
TrialScan ScanTrials(const DynList<TrialRec>& list, bool database, const ProjectParts& s) {
    const int32_t slots = s.ProjStatus.NoOfCVarSlots, responses = s.Header.NoOfRVar, rows = s.MainDbaseList.Count();
    const TrialFit fit = StoredFit(s);
    const bool comments = database && DatabaseInUse(s);
    const bool mixture = database && s.ProjStatus.MixtureProject == -1 && TrialsInUse(s);
    const ReEvaluatedPoint point = database ? ReEvaluatedPointOf(s) : ReEvaluatedPoint{};
    TrialScan found;
    const int32_t n = list.Count();
    const TrialRec* trials = list.data();
    for (int32_t i = 0; i < n; ++i) {
        const TrialRec& t = trials[i];
        // Written out here: the compiler drops a function that does nothing but this.
        if (i + kFetchAhead < n) {
            const TrialRec& ahead = trials[i + kFetchAhead];
            for (const std::vector<double>* v : {&ahead.CVarVal, &ahead.RVarVal})
                if (!v->empty()) {
                    for (size_t k = 0; k < v->size(); k += kLineNumbers) __builtin_prefetch(v->data() + k);
                    __builtin_prefetch(v->data() + v->size() - 1);
                }
            __builtin_prefetch(ahead.TrialNo.Text().data());
            if (!ahead.CVarStatus.empty()) {
                const std::vector<int32_t>& m = ahead.CVarStatus;
                for (size_t k = 0; k < m.size(); k += 2 * kLineNumbers) __builtin_prefetch(m.data() + k);
                __builtin_prefetch(m.data() + m.size() - 1);
            }
        }
        if (found.NumbersOff < 0 && !TrialNumbersHold(t)) found.NumbersOff = i;
        if (found.Unfit < 0 && !(FitOfLists(t, slots, responses, fit).All() && RetainedFits(t, rows))) found.Unfit = i;
        if (database && found.Misplaced < 0 && !RowInPlace(t, i, comments, s)) found.Misplaced = i;
        if (found.OutOfDomain < 0 && !TrialInDomain(t)) found.OutOfDomain = i;
        if (mixture && found.OffMixture < 0 && MixtureOf(t, s).Misses) found.OffMixture = i;
        double number = 0.0;
        bool read = false;  // the label's trial number read into `number`
        if (comments && found.Misnumbered < 0) {
            bool reEvaluation = false;
            read = TrialLabelNumber(t.TrialNo.Text(), number, reEvaluation);
            if (!read || reEvaluation == (found.HighestRow < 0 || number > found.Highest)) {
                found.Misnumbered = i;
            } else {
                (reEvaluation ? found.LastReEvaluation : found.HighestRow) = i;
                if (!reEvaluation) found.Highest = number;
            }
        }
        // A label of the point's base holds the point's number: of the rows
        // whose number was read, only such a one is asked.
        if (i < point.End && (!read || number == point.Number) && IsEvaluationOf(t.TrialNo.Text(), point.Base))
            found.EarlierEvaluations.push_back(i);
    }
    return found;
}

void CheckProject(const ProjectParts& s) {
    const TrialScan vertices = ScanTrials(s.CurrSimList, false, s), rows = ScanTrials(s.MainDbaseList, true, s);
    CheckNumbersHold(s, vertices, rows);
    CheckFieldDomains(s);
    CheckCoefficients(s);
    CheckPhase(s);
    CheckDefinitionCounts(s);
    CheckResponseLimits(s);
    CheckWindowCounts(s);
    CheckCaptionNumbers(s);
    CheckChartFiles(s);
    CheckListCounts(s);
    CheckTrials(s, vertices, rows);
    CheckDatabaseRows(s, rows);
    CheckTrialDomains(s, vertices, rows);
    CheckProposedTrials(s);
    CheckMixtureSums(s);
    CheckReEvaluation(s);
    CheckReEvaluationTrial(s);
    CheckTrialNumbering(s, rows);
    CheckEarlierEvaluations(s, rows);
    CheckMenuPhase(s);
    CheckFirstSimplexRows(s);
    CheckFirstSimplexMixture(s);
    CheckMixtureRows(s, rows);
    CheckMixtureDefinition(s);
}

}  // namespace

void CheckStagedProject(const QNPStagingRec& s) { CheckProject(PartsOf(s, s.Header, false)); }

void CheckProjectToSave(const EngineState& e, const QNPHeaderRec& header) { CheckProject(PartsOf(e, header, true)); }

void CheckChartFilesToSave(const EngineState& e) {
    const QNPHeaderRec header{e.NoOfCVar, e.NoOfRVar, e.SimplexDim};
    const ProjectParts s = PartsOf(e, header, true);
    CheckNumbers(s.MdiWinInfo, kMdiWinInfoNumbers);
    CheckWindowCounts(s);
    CheckChartFiles(s);
}

// --- charts ----------------------------------------------------------------

// Without a separator or a colon no name is absolute, nor a drive or a resource.
bool IsPlainChartFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return TextLength(name) <= QNPMaxFileNameChars;
}

std::string ChartFileNameFault(const std::string& name) {
    if (name.empty() || name == "F" || IsPlainChartFileName(name)) return {};
    const std::string its = "its chart file name " + NameInMessage(name, true);
    if (TextLength(name) > QNPMaxFileNameChars)
        return its + " is longer than a file name can be (" + IntToText(QNPMaxFileNameChars) + " characters)";
    return its + " does not name a file in the project's folder";
}

namespace {

// Why the column of `kind` and `index` that a chart reads on its `axis` is
// none of the project's; "" when it is one.
std::string ColumnFault(const char* axis, int32_t kind, int32_t index, int32_t responses,
                        const DynList<int32_t>& cvarInUse) {
    const std::string its = std::string("its ") + axis + " column";
    switch (kind) {
    case ChartColCVar:
        if (index >= 0 && index < cvarInUse.Count() && cvarInUse[index] == 1) return {};
        return its + " is the control variable in slot " + IntToText(index) + ", which is no control variable in use";
    case ChartColRVar:
        if (index >= 0 && index < responses) return {};
        return its + " is response " + IntToText(index) + ", but the project has " +
               Count(responses, "response", "responses");
    case ChartColCurrMemb: return {};  // the membership has no index to read
    default: return its + " is of kind " + IntToText(kind) + ", none of 0, 1 and 2";
    }
}

}  // namespace

// A chart reads its y column whatever its type (a type the chart file holds
// may take the place of the definition's, and a chart of type 3 becomes one
// of the others then); only an XY chart reads its x column.
std::string ChartDefinitionFault(const ChartRec& def, int32_t responses, const DynList<int32_t>& cvarInUse) {
    if (def.ChartType < ChartLine || def.ChartType > Chart3D)
        return "its chart type is " + IntToText(def.ChartType) + ", none of 0, 1, 2 and 3";
    if (std::string y = ColumnFault("y", def.YKind, def.YIndex, responses, cvarInUse); !y.empty()) return y;
    if (def.ChartType == ChartXY) return ColumnFault("x", def.XKind, def.XIndex, responses, cvarInUse);
    return {};
}

}  // namespace quendrix
