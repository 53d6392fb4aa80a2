// The rules of a valid project (see QNPRules.h): what a file read and a
// project about to be saved are checked against, the first rule broken
// raised as QNPFormatError.
#include "QNPRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace quendrix {

namespace {

// What the rules read of a project, the staging copy of a file or the
// engine's variables about to be saved: the same items, by reference.
struct ProjectParts {
    const QNPHeaderRec& Header;
    const ProjStatusRec& ProjStatus;
    const CurrTrialInfoRec& CurrTrialInfo;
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
};

template <class Src>
ProjectParts PartsOf(const Src& s, const QNPHeaderRec& header) {
    return {header,        s.ProjStatus, s.CurrTrialInfo, s.CVarInfoList, s.RVarInfoList,
            s.AlgoInfo,    s.MdiWinInfo, s.ChartInfoList, s.NoOfComments, s.CommentList,
            s.CurrSimList, s.RTrial,     s.CwTrial,       s.CrTrial,      s.ETrial,
            s.EvTrial,     s.ReEvTrial,  s.ReEvInfo,      s.MCStatus,     s.MainDbaseList};
}

[[noreturn]] void Disagree(const std::string& what) { throw QNPFormatError(what); }

std::string Num(int64_t v) { return std::to_string(v); }

// "1 vertex", "3 vertices".
std::string Count(int64_t n, const char* one, const char* many) { return Num(n) + " " + (n == 1 ? one : many); }

// `name` with its "#" replaced by `index`.
std::string Named(const char* name, int32_t index) {
    std::string s = name;
    if (const size_t at = s.find('#'); at != std::string::npos) s.replace(at, 1, Num(index));
    return s;
}

// The program computes only with finite numbers; every marker of a missing
// value (UndefinedValue, -1.0) is finite too.  The reader refuses a
// non-finite number where it reads it; this finds one in memory.
void CheckFinite(double v, const std::string& where) {
    if (std::isfinite(v)) return;
    Disagree(std::string("a number is ") + (std::isnan(v) ? "not a number (NaN)" : "infinite") + " (in " + where + ")");
}

// The sum of x * 0 over the numbers x of `v`: 0 when every one is finite,
// NaN when one is infinite or NaN (x * 0 is NaN then, and a NaN stays in a
// sum).  Four sums, so that each addition need not wait for the one before.
double TimesZeroSum(const std::vector<double>& v) {
    const double* x = v.data();
    const size_t n = v.size();
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += x[i] * 0.0;
        s1 += x[i + 1] * 0.0;
        s2 += x[i + 2] * 0.0;
        s3 += x[i + 3] * 0.0;
    }
    for (; i < n; ++i) s0 += x[i] * 0.0;
    return (s0 + s1) + (s2 + s3);
}

// Without a branch between its parts, so that the memory is asked for all of them at once.
bool TrialFinite(const TrialRec& t) {
    return t.UsedMemb * 0.0 + t.CurrMemb * 0.0 + TimesZeroSum(t.CVarVal) + TimesZeroSum(t.RVarVal) == 0.0;
}

void CheckTrialFinite(const TrialRec& t, const char* name, int32_t index) {
    if (TrialFinite(t)) return;
    const std::string where = Named(name, index);
    CheckFinite(t.UsedMemb, where);
    CheckFinite(t.CurrMemb, where);
    for (double x : t.CVarVal) CheckFinite(x, where);
    for (double x : t.RVarVal) CheckFinite(x, where);
}

// What one pass over a list of trials (the current simplex, the database)
// finds: the first trial that breaks each rule checked trial by trial, -1
// where none does.  A trial's lists lie apart from it in memory, so each
// trial is visited once for all its rules; the rules then report in their
// own order, each on the trial found.
struct TrialScan {
    int32_t NotFinite = -1;  // holds a number that is infinite or NaN
    int32_t Unfit = -1;      // lists that do not fit the definitions, or retained too often
    int32_t Misplaced = -1;  // a database row numbered as another or with another row's comment
};

constexpr const char* kVertexName = "vertex # of the current simplex";
constexpr const char* kRowName = "row # of the trial database";

// The six trials of item 13 with their names in the messages.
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

void CheckNumbersFinite(const ProjectParts& s, const TrialScan& vertices, const TrialScan& rows) {
    for (int32_t i = 0; i < s.CVarInfoList.Count(); ++i) {
        const CVarRec& c = s.CVarInfoList[i];
        for (double x : {c.StepSize, c.RefValue}) CheckFinite(x, "the control variable in slot " + Num(i));
    }
    for (int32_t j = 0; j < s.RVarInfoList.Count(); ++j) {
        const RVarRec& r = s.RVarInfoList[j];
        for (double x : {r.Reserved, r.Influence, r.MFunction, r.LowLimit, r.HighLimit, r.TargetValue})
            CheckFinite(x, "response " + Num(j));
    }
    const AlgoRec& a = s.AlgoInfo;
    for (double x : {a.RCoeff, a.CposCoeff, a.CnegCoeff, a.ECoeff}) CheckFinite(x, "the algorithm settings");
    if (vertices.NotFinite >= 0) CheckTrialFinite(s.CurrSimList[vertices.NotFinite], kVertexName, vertices.NotFinite);
    for (const NamedTrial& t : SixTrials(s)) CheckTrialFinite(*t.Trial, t.Name, -1);
    if (rows.NotFinite >= 0) CheckTrialFinite(s.MainDbaseList[rows.NotFinite], kRowName, rows.NotFinite);
}

// Counts the program uses as sizes and bounds: a negative or absurd one
// would overflow later arithmetic.
void CheckCountRanges(const ProjectParts& s) {
    const struct {
        const char* Name;
        int32_t Value;
    } counts[] = {{"number of control variables", s.Header.NoOfCVar},
                  {"number of responses", s.Header.NoOfRVar},
                  {"simplex dimension", s.Header.SimplexDim},
                  {"number of control-variable slots", s.ProjStatus.NoOfCVarSlots},
                  {"newest trial row", s.CurrTrialInfo.LastTrackNo},
                  {"number of comments", s.NoOfComments}};
    for (const auto& c : counts)
        if (c.Value < 0 || c.Value > QNPMaxCount) Disagree(std::string("the ") + c.Name + " is " + Num(c.Value));
}

// The phase flags are 1 or 0 (the program tests them both ways), and each
// phase comes after the one before.
void CheckPhase(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const struct {
        const char* Phase;
        int32_t Flag;
    } phases[] = {{"the project is defined", ps.ProjDefined},
                  {"the first simplex is initialized", ps.FirstSimInitialized},
                  {"the first simplex has its responses", ps.FirstSimEvaluated},
                  {"the first move is made", ps.FirstReflectionDone}};
    for (size_t i = 0; i < std::size(phases); ++i) {
        if (phases[i].Flag != 0 && phases[i].Flag != 1)
            Disagree(std::string("the mark that ") + phases[i].Phase + " is " + Num(phases[i].Flag) +
                     ", neither 1 nor 0");
        if (i > 0 && phases[i].Flag == 1 && phases[i - 1].Flag != 1)
            Disagree(std::string("the file marks that ") + phases[i].Phase + ", but not that " + phases[i - 1].Phase);
    }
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

// A mixture's fill variable is a slot in use marked as the fill; the simplex
// moves every other variable in use.
void CheckMixtureFill(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const int32_t fill = ps.MixFillCVarIndex;
    if (fill < 0 || fill >= ps.NoOfCVarSlots)
        Disagree("the fill variable of the mixture is slot " + Num(fill) + ", outside the " +
                 Count(ps.NoOfCVarSlots, "control-variable slot", "control-variable slots"));
    if (ps.CVarInUse[fill] != 1 || s.CVarInfoList[fill].MixFill != 1)
        Disagree("the fill variable of the mixture, slot " + Num(fill) +
                 ", is not a variable in use marked as the fill");
    int32_t moving = 0;
    for (int32_t i = 0; i < ps.NoOfCVarSlots; ++i)
        if (ps.CVarInUse[i] == 1 && s.CVarInfoList[i].MixFill == 0) ++moving;
    if (moving != s.Header.SimplexDim)
        Disagree("the simplex moves " + Count(moving, "control variable", "control variables") +
                 " besides the fill of the mixture, but its dimension is " + Num(s.Header.SimplexDim));
}

// The counts of the header and of the slots against the definitions they count.
void CheckDefinitionCounts(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    const int32_t slots = ps.NoOfCVarSlots;
    if (ps.CVarInUse.Count() != slots)
        Disagree("the number of control-variable slots is " + Num(slots) + ", but the list of slots in use has " +
                 Count(ps.CVarInUse.Count(), "entry", "entries"));
    if (NoProject(s)) return;
    if (s.CVarInfoList.Count() != slots)
        Disagree("the number of control-variable slots is " + Num(slots) + ", but the file holds " +
                 Count(s.CVarInfoList.Count(), "control-variable definition", "control-variable definitions"));
    const int32_t inUse = SlotsInUse(ps.CVarInUse);
    if (inUse == 0)
        Disagree("none of the " + Count(slots, "control-variable slot", "control-variable slots") + " is in use");
    if (s.Header.NoOfCVar != inUse)
        Disagree("the number of control variables is " + Num(s.Header.NoOfCVar) + ", but " + Num(inUse) + " of the " +
                 Count(slots, "control-variable slot", "control-variable slots") + (inUse == 1 ? " is" : " are") +
                 " in use");
    if (s.Header.NoOfRVar != s.RVarInfoList.Count())
        Disagree("the number of responses is " + Num(s.Header.NoOfRVar) + ", but the file holds " +
                 Count(s.RVarInfoList.Count(), "response definition", "response definitions"));
    const bool mixture = ps.MixtureProject == -1;
    const int32_t dim = s.Header.NoOfCVar - (mixture ? 1 : 0);
    if (s.Header.SimplexDim != dim)
        Disagree("the simplex dimension is " + Num(s.Header.SimplexDim) + ", but " +
                 Count(s.Header.NoOfCVar, "control variable", "control variables") + (mixture ? " of a mixture" : "") +
                 (s.Header.NoOfCVar == 1 ? " gives " : " give ") + Num(dim));
    if (mixture) CheckMixtureFill(s);
}

// Settings are rounded to 0 to 9 decimals, as the project dialog allows;
// far more would overflow the rounding.
void CheckDecimals(const ProjectParts& s) {
    for (int32_t i = 0; i < s.CVarInfoList.Count(); ++i) {
        const int32_t d = s.CVarInfoList[i].Decimals;
        if (d < 0 || d > 9)
            Disagree("the control variable in slot " + Num(i) + " is rounded to " + Num(d) +
                     " decimals, outside 0 to 9");
    }
}

// The step reads the simplex method and the reevaluation setting as the
// project dialog sets them (method 2 comes only from files); the reset's -1
// belongs to a program without a project.
void CheckAlgorithmCodes(const ProjectParts& s) {
    if (NoProject(s)) return;
    const AlgoRec& a = s.AlgoInfo;
    if (a.SimplexMethod != MethodBasic && a.SimplexMethod != MethodModified && a.SimplexMethod != MethodKeepCentroid)
        Disagree("the simplex method is " + Num(a.SimplexMethod) + ", none of 0, 1 and 2");
    if (a.ReEvSetting != ReEvNoVarPlus1 && a.ReEvSetting != ReEvNoVarPlus3)
        Disagree("the reevaluation setting is " + Num(a.ReEvSetting) + ", neither 1 nor 3");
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
        if (c.Count < 0) Disagree(std::string("the number of ") + c.Windows + " is " + Num(c.Count));
        if (c.Count > c.Held || (c.OnePerWindow && c.Held > std::max(c.Count, 1)))
            Disagree(std::string("the number of ") + c.Windows + " is " + Num(c.Count) + ", but the file holds " +
                     Count(c.Held, c.One, c.Many));
    }
    if (w.NoOfChartWin == 0 && w.NextChartWinIndex > 0)
        Disagree("the number of chart windows is 0, but the next chart window would take slot " +
                 Num(w.NextChartWinIndex));
}

// Each chart window has a file of its own: two that named the same file
// would load one chart twice, and a save would write both into it.  Names
// are compared without regard to case, as a file system may.
void CheckChartFiles(const ProjectParts& s) {
    std::vector<std::pair<std::string, int32_t>> names;
    for (int32_t i = 0; i < s.MdiWinInfo.NoOfChartWin; ++i) {
        std::string name = s.ChartInfoList[i].ChartFileName;
        if (name.empty() || name == "F") continue;  // never saved, or the last save failed
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        names.emplace_back(std::move(name), i);
    }
    std::sort(names.begin(), names.end());
    for (size_t k = 1; k < names.size(); ++k)
        if (names[k].first == names[k - 1].first)
            Disagree("the charts " + Num(names[k - 1].second) + " and " + Num(names[k].second) +
                     " both name the chart file " + s.ChartInfoList[names[k].second].ChartFileName);
}

// The other counts and indices against the lists they count or point into.
void CheckListCounts(const ProjectParts& s) {
    if (s.CommentList.Count() != std::max(s.NoOfComments, 1))
        Disagree("the number of comments is " + Num(s.NoOfComments) + ", but the file holds " +
                 Count(s.CommentList.Count(), "comment record", "comment records"));
    const int32_t rows = s.MainDbaseList.Count();
    if (s.CurrTrialInfo.LastTrackNo != rows - 1)
        Disagree("the newest trial is in row " + Num(s.CurrTrialInfo.LastTrackNo) + ", but the trial database holds " +
                 Count(rows, "trial", "trials"));
    const ReEvInfoRec& re = s.ReEvInfo;
    if (re.NoOfReEvFound < -1 || re.NoOfReEvFound > re.ReEvFoundTrackNo.Count())
        Disagree("the reevaluation found " + Count(re.NoOfReEvFound, "earlier trial", "earlier trials") +
                 ", but lists " + Num(re.ReEvFoundTrackNo.Count()));
    const ProjStatusRec& ps = s.ProjStatus;
    if (ps.ReEvPending != 0 && ps.ReEvPending != -1)
        Disagree("the mark of a pending reevaluation is " + Num(ps.ReEvPending) + ", neither 0 nor -1");
    const int32_t vertices = s.CurrSimList.Count();
    if (ps.ReEvPending == -1 && (ps.ReEvIndex < 0 || ps.ReEvIndex >= vertices))
        Disagree("the vertex to be reevaluated is " + Num(ps.ReEvIndex) + ", outside the " +
                 Count(vertices, "vertex", "vertices") + " of the current simplex");
    for (int32_t i = 0; i < vertices; ++i) {
        const int32_t row = s.CurrSimList[i].TrackNo;
        if (row < -1 || row >= rows)
            Disagree("vertex " + Num(i) + " of the current simplex names row " + Num(row) +
                     ", but the trial database holds " + Count(rows, "trial", "trials"));
    }
}

// Whether the file's trials are shown or stepped from once it is open: after
// the responses of the first simplex, or when it re-creates windows.  Before
// that the simplex and the database may still hold the trials of a definition
// that was changed afterwards (the next initialization replaces them).
bool TrialsInUse(const ProjectParts& s) {
    return s.ProjStatus.FirstSimEvaluated == 1 || s.ProjStatus.FirstReflectionDone == 1 ||
           WindowsReCreated(s.MdiWinInfo);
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
        Disagree(Named(name, index) + " has comment " + Num(c) + ", but the file holds " +
                 Count(s.NoOfComments, "comment", "comments"));
    if (s.CommentList[c].TrackNo != t.TrackNo)
        Disagree(Named(name, index) + " has comment " + Num(c) + ", which belongs to row " +
                 Num(s.CommentList[c].TrackNo));
}

// Every row carries its own row number and, once the database is in use, a
// comment of its own or none.
bool RowInPlace(const TrialRec& t, int32_t r, bool comments, const ProjectParts& s) {
    return t.TrackNo == r && (!comments || CommentIndexFits(t, s));
}

void CheckRowInPlace(const ProjectParts& s, int32_t r) {
    const TrialRec& t = s.MainDbaseList[r];
    if (t.TrackNo != r) Disagree("row " + Num(r) + " of the trial database is numbered as row " + Num(t.TrackNo));
    if (DatabaseInUse(s)) CheckCommentIndex(t, kRowName, r, s);
}

// Each comment belongs to a row, and each row is in its place.
void CheckDatabaseRows(const ProjectParts& s, const TrialScan& rows) {
    const int32_t count = s.MainDbaseList.Count();
    for (int32_t c = 0; c < s.NoOfComments; ++c) {
        const int32_t row = s.CommentList[c].TrackNo;
        if (row < 0 || row >= count)
            Disagree("comment " + Num(c) + " belongs to row " + Num(row) + ", but the trial database holds " +
                     Count(count, "trial", "trials"));
    }
    if (rows.Misplaced >= 0) CheckRowInPlace(s, rows.Misplaced);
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
        Disagree(Named(name, index) + " has been retained " + Num(t.TimesRet) + " times, outside 0 to the " +
                 Count(rows, "trial", "trials") + " of the database");
}

// A vertex or row: its lists, and how often it was retained.
void CheckStoredTrial(const TrialRec& t, const char* name, int32_t index, const ProjectParts& s) {
    CheckTrialLists(t, name, index, s.ProjStatus.NoOfCVarSlots, s.Header.NoOfRVar, StoredFit(s));
    CheckTimesRetained(t, name, index, s.MainDbaseList.Count());
}

void CheckTrials(const ProjectParts& s, const TrialScan& vertices, const TrialScan& rows) {
    const int32_t slots = s.ProjStatus.NoOfCVarSlots, responses = s.Header.NoOfRVar, k = s.Header.SimplexDim;
    const bool inUse = TrialsInUse(s);
    if (inUse && k < 1) Disagree("the simplex dimension is " + Num(k) + ", too small for a simplex to move");
    if (inUse && s.CurrSimList.Count() != k + 1)
        Disagree("the current simplex has " + Count(s.CurrSimList.Count(), "vertex", "vertices") +
                 ", but the simplex dimension " + Num(k) + " gives " + Num(k + 1));
    // Before the first move the current-trial report lists the first simplex from the database.
    if (inUse && s.ProjStatus.FirstReflectionDone != 1 && s.MainDbaseList.Count() < k + 1)
        Disagree("the trial database holds " + Count(s.MainDbaseList.Count(), "trial", "trials") +
                 ", fewer than the " + Num(k + 1) + " vertices of the first simplex");
    if (vertices.Unfit >= 0) CheckStoredTrial(s.CurrSimList[vertices.Unfit], kVertexName, vertices.Unfit, s);
    if (rows.Unfit >= 0) CheckStoredTrial(s.MainDbaseList[rows.Unfit], kRowName, rows.Unfit, s);
    for (const NamedTrial& t : SixTrials(s)) CheckTrialLists(*t.Trial, t.Name, -1, slots, responses, TrialFit::AtMost);
}

// The proposed trial (after the first move) and a pending reevaluation trial
// are what the next step stores in the newest row or takes into the
// simplex: whole for the definitions, and copies of their rows.
// A trial that the next step may take into the simplex is a copy of its
// row (or of none, -1): labelled as it, and retained no more often than trials were made.
void CheckEnteringTrial(const TrialRec& t, const char* name, const ProjectParts& s) {
    const int32_t rows = s.MainDbaseList.Count();
    if (t.TrackNo < -1 || t.TrackNo >= rows)
        Disagree(std::string(name) + " names row " + Num(t.TrackNo) + ", but the trial database holds " +
                 Count(rows, "trial", "trials"));
    CheckTimesRetained(t, name, -1, rows);
    if (t.TrackNo == -1) return;
    const TrialRec& row = s.MainDbaseList[t.TrackNo];
    if (t.TrialNo != row.TrialNo)
        Disagree(std::string(name) + " is labelled \"" + t.TrialNo.Trimmed() + "\", but its row " + Num(t.TrackNo) +
                 " \"" + row.TrialNo.Trimmed() + "\"");
}

void CheckProposedTrial(const TrialRec& t, const char* name, bool newest, const ProjectParts& s) {
    CheckTrialLists(t, name, -1, s.ProjStatus.NoOfCVarSlots, s.Header.NoOfRVar, TrialFit::Exact);
    const int32_t last = s.CurrTrialInfo.LastTrackNo;
    if (newest && t.TrackNo != last)
        Disagree(std::string(name) + " names row " + Num(t.TrackNo) + ", but the newest trial is in row " + Num(last));
    CheckEnteringTrial(t, name, s);
    if (t.TrackNo == -1) return;
    const int32_t own = s.MainDbaseList[t.TrackNo].CommentIndex;
    if (t.CommentIndex != own)
        Disagree(std::string(name) + " has comment " + Num(t.CommentIndex) + ", but its row has " +
                 (own == -1 ? std::string("none") : "comment " + Num(own)));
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
        const int32_t type = s.CurrTrialInfo.EvTrialType;
        if (type < TrialTypeR || type > TrialTypeE)
            Disagree("the proposed trial is of type " + Num(type) + ", not a candidate of a step");
        if (type != TrialTypeR) CheckEnteringTrial(s.RTrial, "the reflection candidate", s);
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
            Disagree("earlier evaluation " + Num(i) + " of the reevaluated trial names row " +
                     Num(re.ReEvFoundTrackNo[i]) + ", but the trial database holds " + Count(rows, "trial", "trials"));
    for (int32_t i = 0; i < s.CurrSimList.Count(); ++i) {
        const TrialRec& v = s.CurrSimList[i];
        if (v.TrackNo >= 0 && v.TrialNo != s.MainDbaseList[v.TrackNo].TrialNo)
            Disagree("vertex " + Num(i) + " of the current simplex is labelled \"" + v.TrialNo.Trimmed() +
                     "\", but its row " + Num(v.TrackNo) + " \"" + s.MainDbaseList[v.TrackNo].TrialNo.Trimmed() + "\"");
    }
}

// From the first simplex on, the next trial's number is the last number
// read as a whole number, plus 1.
void CheckTrialNumbering(const ProjectParts& s) {
    const ProjStatusRec& ps = s.ProjStatus;
    if (ps.FirstSimInitialized != 1 && ps.FirstSimEvaluated != 1 && ps.FirstReflectionDone != 1) return;
    const std::string label = Trim(ps.LastNumTrialNo);
    double last = 0.0;
    if (!TextToNum(label, '.', last))
        Disagree("the number of the last trial is \"" + label + "\", which is not a number");
    const double whole = std::nearbyint(last);
    if (!(whole >= -2147483648.0 && whole < 2147483647.0))
        Disagree("the number of the last trial is " + label + ", too large to number the next trial");
}

// Calculate New Trial steps from a simplex with its responses: the menu
// offers it no earlier.
void CheckMenuPhase(const ProjectParts& s) {
    const DynList<int32_t>& wanted = s.MCStatus.MenuStateWanted;
    if (QNPCalculateNewTrialSlot < wanted.Count() && wanted[QNPCalculateNewTrialSlot] == 1 &&
        s.ProjStatus.FirstSimEvaluated != 1)
        Disagree("the menu offers Calculate New Trial before the first simplex has its responses");
}

// The numbers of a trial are asked of the memory this many trials ahead of
// their check, every cache line of them (64 bytes, 8 numbers).  Each list
// is a block of its own, anywhere on the heap once trials were added and
// removed over time: fetched only when checked, the pass would wait for the
// memory at nearly every trial.
constexpr int32_t kFetchAhead = 8;
constexpr size_t kLineNumbers = 64 / sizeof(double);

// One pass over the vertices or the rows of the database (`database`) for
// the rules that each of them keeps on its own.
TrialScan ScanTrials(const DynList<TrialRec>& list, bool database, const ProjectParts& s) {
    const int32_t slots = s.ProjStatus.NoOfCVarSlots, responses = s.Header.NoOfRVar, rows = s.MainDbaseList.Count();
    const TrialFit fit = StoredFit(s);
    const bool comments = database && DatabaseInUse(s);
    TrialScan found;
    const int32_t n = list.Count();
    const TrialRec* trials = list.data();
    for (int32_t i = 0; i < n; ++i) {
        const TrialRec& t = trials[i];
        // Written out here: the compiler drops a function that does nothing but this.
        if (i + kFetchAhead < n)
            for (const std::vector<double>* v : {&trials[i + kFetchAhead].CVarVal, &trials[i + kFetchAhead].RVarVal})
                if (!v->empty()) {
                    for (size_t k = 0; k < v->size(); k += kLineNumbers) __builtin_prefetch(v->data() + k);
                    __builtin_prefetch(v->data() + v->size() - 1);
                }
        if (found.NotFinite < 0 && !TrialFinite(t)) found.NotFinite = i;
        if (found.Unfit < 0 && !(FitOfLists(t, slots, responses, fit).All() && RetainedFits(t, rows))) found.Unfit = i;
        if (database && found.Misplaced < 0 && !RowInPlace(t, i, comments, s)) found.Misplaced = i;
    }
    return found;
}

void CheckProject(const ProjectParts& s) {
    const TrialScan vertices = ScanTrials(s.CurrSimList, false, s), rows = ScanTrials(s.MainDbaseList, true, s);
    CheckNumbersFinite(s, vertices, rows);
    CheckCountRanges(s);
    CheckPhase(s);
    CheckDefinitionCounts(s);
    CheckDecimals(s);
    CheckAlgorithmCodes(s);
    CheckWindowCounts(s);
    CheckChartFiles(s);
    CheckListCounts(s);
    CheckTrials(s, vertices, rows);
    CheckDatabaseRows(s, rows);
    CheckProposedTrials(s);
    CheckReEvaluation(s);
    CheckTrialNumbering(s);
    CheckMenuPhase(s);
}

}  // namespace

void CheckStagedProject(const QNPStagingRec& s) { CheckProject(PartsOf(s, s.Header)); }

void CheckProjectToSave(const EngineState& e, const QNPHeaderRec& header) { CheckProject(PartsOf(e, header)); }

void CheckChartFilesToSave(const EngineState& e) {
    const QNPHeaderRec header{e.NoOfCVar, e.NoOfRVar, e.SimplexDim};
    const ProjectParts s = PartsOf(e, header);
    CheckWindowCounts(s);
    CheckChartFiles(s);
}


}  // namespace quendrix
