// The project model: record types, codes and sentinels, and the engine's
// program-wide variables as the members of one struct with one instance.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "DynList.h"
#include "QxRandom.h"
#include "QxText.h"
#include "TaggedValue.h"

namespace quendrix {

class EngineHost;
struct StepUndoRecord;

// --- sentinels ---
inline constexpr double UndefinedValue = -9.973E+23;
inline constexpr double ImpossibleMemb = -1.0;

// --- codes ---
enum TrialTypeCode : int32_t { TrialTypeR = 0, TrialTypeCw = 1, TrialTypeCr = 2, TrialTypeE = 3, TrialTypeF = 4 };
enum ObjectiveCode : int32_t { ObjMinimization = 0, ObjMaximization = 1, ObjTargetValue = 3 };
enum FirstSimplexTypeCode : int32_t {
    FirstSimUnset = -1, FirstSimModified = 0, FirstSimClassical = 1, FirstSimCorner = 2, FirstSimUserDef = 3
};
enum SimplexMethodCode : int32_t { MethodUnset = -1, MethodBasic = 0, MethodModified = 1, MethodKeepCentroid = 2 };
enum ReEvSettingCode : int32_t { ReEvNoVarPlus1 = 1, ReEvNoVarPlus3 = 3 };
enum TrialInfoMode : int32_t {
    TiFirstSim = 0, TiFirstSimEvaluated = 2, TiNewTrial = 3, TiTrialCVarChanged = 4, TiTrialEvaluated = 5,
    TiReEvTrial = 101, TiReEvTrialEvaluated = 102
};
enum MCStatusCode : int32_t {
    MCQNStarted = 0, MCProjectDefined = 1, MCProjectInitialized = 2, MCFirstSimplexEvaluated = 3,
    MCFirstReflectionDone = 4, MCTrialEvaluated = 5, MCNewTrialCalculated = 6, MCTrialReEvaluated = 7,
    MCDbaseWinActivate = 8, MCCurrTrialWinActivate = 9, MCChartWinActivate = 10, MCAllMdiWinClosed = 14,
    MCMdiWinCreated = 15, MCAddCVar = 16, MCCVarAdded = 17, MCCVarRemoved = 18
};
enum DegenResult : int32_t { DegenSound = 0, DegenClose = 1, Degenerated = 2 };
enum ChartTypeCode : int32_t { ChartLine = 0, ChartBar = 1, ChartXY = 2, Chart3D = 3 };
enum ChartColKind : int32_t { ChartColCVar = 0, ChartColRVar = 1, ChartColCurrMemb = 2 };

// Text shown for a trial type ("R", "C-", "C+", "E", "F"; empty for any other value).
std::string TrialTypeText(int32_t type);

// The text of a value that is not there ("--"): a cell without a value, the
// responses of an impossible trial.  The mixture tests skip such a cell.
inline constexpr const char* NoValueText = "--";

// --- records ---
struct TrialRec {
    int32_t Evaluated = 0;
    int32_t InSimplex = 0;
    int32_t Charted = 0;
    int32_t Impossible = 0;
    int32_t TrackNo = 0;
    int32_t CommentIndex = 0;
    FixedText32 TrialNo;
    int32_t TrialType = 0;
    int32_t TimesRet = 0;
    double UsedMemb = 0.0;
    double CurrMemb = 0.0;
    DynList<int32_t> CVarStatus;
    DynList<double> CVarVal;
    DynList<double> RVarVal;
    bool operator==(const TrialRec&) const = default;
};

// Text shown for response j of a trial: "--" for an impossible trial (it was
// never measured), else the value.
std::string ResponseText(const TrialRec& trial, int32_t j);

struct CVarRec {
    std::string Name;
    std::string Unit;
    double StepSize = 0.0;
    double RefValue = 0.0;
    int32_t Decimals = 0;
    int32_t Mixture = 0;
    int32_t MixFill = 0;
    bool operator==(const CVarRec&) const = default;
};

struct RVarRec {
    std::string Name;
    std::string Unit;
    double Reserved = 0.0;
    double Influence = 0.0;
    int32_t Objective = 0;
    double MFunction = 0.0;
    double LowLimit = 0.0;
    double HighLimit = 0.0;
    double TargetValue = 0.0;
    bool operator==(const RVarRec&) const = default;
};

struct AlgoRec {
    int32_t FirstSimplexType = 0;
    int32_t SimplexMethod = 0;
    int32_t ReEvOn = 0;
    int32_t ReEvSetting = 0;
    double RCoeff = 0.0;
    double CposCoeff = 0.0;
    double CnegCoeff = 0.0;
    double ECoeff = 0.0;
    bool operator==(const AlgoRec&) const = default;
};

struct BasicInfoRec {
    std::string ProjTitle;
    std::string ProjDate;
    std::string ProjSupervisor;
    std::string ProjNotes;
    bool operator==(const BasicInfoRec&) const = default;
};

struct CurrTrialInfoRec {
    int32_t Charted = 0;
    int32_t LastTrackNo = 0;
    FixedText32 LastTrialNo;
    int32_t Evaluated = 0;
    int32_t NoTimesRetUpdate = 0;
    int32_t RoundEvTrial = 0;
    int32_t EvTrialType = 0;
    int32_t RespFlagged = 0;
    bool operator==(const CurrTrialInfoRec&) const = default;
};

struct ProjStatusRec {
    int32_t FirstSimInitialized = 0;
    int32_t ProjDefined = 0;
    int32_t FirstSimEvaluated = 0;
    int32_t FirstReflectionDone = 0;
    std::string LastNumTrialNo;  // the 32-character padded label, or empty
    int16_t ReEvPending = 0;
    int32_t ReEvIndex = 0;
    int32_t MixFillCVarIndex = 0;
    int32_t UserDefRestart = 0;
    int16_t CVarChangeActive = 0;
    int16_t MixtureProject = 0;
    int32_t NoOfCVarSlots = 0;
    DynList<int32_t> CVarInUse;
    bool operator==(const ProjStatusRec&) const = default;
};

struct ProjFileInfoRec {
    int32_t HasFile = 0;
    int32_t NoOfKillChartFiles = 0;
    std::string FilePath;
    std::string FileName;
    std::string FileBaseName;
    std::string FileDir;
    DynList<std::string> KillChartFileList;
    bool operator==(const ProjFileInfoRec&) const = default;
};

struct MdiWinInfoRec {
    std::string ProjCaption;
    int32_t NextChartFileNo = 0;
    int32_t NoOfDbaseWin = 0;
    int32_t NoOfChartWin = 0;
    int32_t NoOfCurrTrialWin = 0;
    int32_t DbaseWinCaptionNo = 0;
    int32_t ChartWinCaptionNo = 0;
    int32_t CurrTrialWinCaptionNo = 0;
    int32_t NextDbaseWinIndex = 0;
    int32_t NextChartWinIndex = 0;
    int32_t NextCurrTrialWinIndex = 0;
    DynList<std::string> DbaseWinCaption;
    DynList<std::string> ChartWinCaption;
    DynList<std::string> CurrTrialWinCaption;
    bool operator==(const MdiWinInfoRec&) const = default;
};

struct ReEvInfoRec {
    std::string ReEvTrialNo;
    int32_t NoOfReEvFound = 0;
    int32_t ReEvTrialsBack = 0;
    DynList<int32_t> ReEvFoundTrackNo;
    bool operator==(const ReEvInfoRec&) const = default;
};

// Chart definition, one per chart-window slot.
struct ChartRec {
    int32_t ChartType = 0;
    int32_t YKind = 0;
    int32_t XKind = 0;
    int32_t YIndex = 0;
    int32_t XIndex = 0;
    std::string ChartFileName;  // empty = never saved, "F" = the last save failed
    TaggedValue SelCols;
    bool operator==(const ChartRec&) const = default;
};

// A trial comment.
struct CommentRec {
    int32_t TrackNo = 0;
    std::string CommentText;
    bool operator==(const CommentRec&) const = default;
};

// State of Change Current Simplex (not stored, never reset).
struct ChangeSimInfoRec {
    int32_t ChangeAll = 0;
    int32_t ChangeVertexIndex = 0;
    int32_t NoOfSelTrials = 0;
    int32_t Reserved = 0;
    DynList<int32_t> OldSimTrackNoList;
    DynList<int32_t> SelSimTrackNoList;
    DynList<int32_t> SelTrialTrackNoList;
    bool operator==(const ChangeSimInfoRec&) const = default;
};

// State of an Add or Remove Control Variable sequence (not stored, never reset).
struct CVarChangeInfoRec {
    int32_t RemoveMode = 0;
    int32_t NewNoOfCVar = 0;
    int16_t Cancelled = 0;
    int32_t AddMode = 0;
    int32_t AddCVarIndex = 0;
    DynList<double> AddCVarVal;
    DynList<int32_t> AddCVarStatus;
    DynList<int32_t> CVarInUseBackup;
    bool operator==(const CVarChangeInfoRec&) const = default;
};

// Wanted and applied states of the menu slots and toolbar buttons.
struct MCStatusRec {
    static constexpr int32_t NoOfMenuSlots = 50;
    static constexpr int32_t NoOfToolbarSlots = 19;
    DynList<int32_t> MenuStateWanted = DynList<int32_t>(NoOfMenuSlots, 0);
    DynList<int32_t> ToolbarStateWanted = DynList<int32_t>(NoOfToolbarSlots, 0);
    DynList<int32_t> MenuStateApplied = DynList<int32_t>(NoOfMenuSlots, -1);
    DynList<int32_t> ToolbarStateApplied = DynList<int32_t>(NoOfToolbarSlots, -1);
    bool operator==(const MCStatusRec&) const = default;
};

// --- the engine's program-wide variables ---
struct EngineState {
    // trials
    DynList<TrialRec> CurrSimList;
    DynList<TrialRec> MainDbaseList;
    TrialRec RTrial, CwTrial, CrTrial, ETrial;
    TrialRec EvTrial;
    TrialRec ReEvTrial;
    TrialRec SwapTrial;
    DynList<double> Sumr, Pstd, PminW;

    // definitions
    DynList<CVarRec> CVarInfoList;
    DynList<RVarRec> RVarInfoList;
    DynList<CVarRec> DefProjCVarList;
    DynList<RVarRec> DefProjRVarList;
    BasicInfoRec DefProjBasicInfo;
    AlgoRec DefProjAlgoInfo;
    int32_t DefProjNoOfCVar = 0;
    int32_t DefProjNoOfRVar = 0;
    int32_t NoOfCVar = 0;
    int32_t NoOfRVar = 0;
    int32_t SimplexDim = 0;

    // state
    AlgoRec AlgoInfo;
    BasicInfoRec BasicInfo;
    CurrTrialInfoRec CurrTrialInfo;
    ProjStatusRec ProjStatus;
    ProjFileInfoRec ProjFileInfo;
    MdiWinInfoRec MdiWinInfo;
    ReEvInfoRec ReEvInfo;
    DynList<ChartRec> ChartInfoList;
    DynList<CommentRec> CommentList;
    int32_t NoOfComments = 0;
    ChangeSimInfoRec ChangeSimInfo;
    CVarChangeInfoRec CVarChangeInfo;
    MCStatusRec MCStatus;

    // reference determinant of the degeneracy measure; written only by
    // CreateDetRef, kept across projects, never stored
    double DetRef = 0.0;

    // results of the response tests
    int16_t FailTrialMsgShown = 0;
    int16_t RespUnreasonableMsgShown = 0;
    int16_t ObjReachedMsgShown = 0;
    DynList<int32_t> RVarUnreasonable;

    // start-up facts
    std::string RegUserName;
    std::string HelpFilePath;
};

// The one instance.
extern EngineState Eng;

// Services the engine uses that are not project state.
struct EngineServices {
    EngineHost* HostPtr = nullptr;
    UniformRandom Random;  // the program's one uniform generator (fixed start seed)
    // The second normal deviate of the last pair GASDEV computed, kept for its
    // next call (1 = waiting).  Live for the whole run: no project action resets them.
    int32_t SavedDeviateValid = 0;
    double SavedDeviate = 0.0;
    // What the step under way (AllOrNothingStep) keeps to put back; kept from
    // step to step so that its lists are reused.
    std::shared_ptr<StepUndoRecord> StepRecord;
};
extern EngineServices EngServices;

// Puts every project and optimization variable into the empty state.
void SetVariableStartValues();
// Gives a new project its default definitions and settings.
void SetProjectDefaultValues();
// The comment list as after the reset: no comment, one blank entry.
void ClearCommentList();
// The settings of a newly added response: maximized, limits 0 and 100, target 50,
// influence and shape 1 (Reserved is left as it is).
void SetDefaultRVar(RVarRec& r);

}  // namespace quendrix
