/*
 * Defines the one EngineState and EngineServices instances, the texts for trial types and
 * responses, and the two resets. SetVariableStartValues brings every project list to one blank
 * element, the counts to 0 and the algorithm settings to -1, and asks the host to reset its window
 * lists. SetProjectDefaultValues gives a new project two controls, one response and the default
 * algorithm settings. Both run under Guard, so a raise inside one stops the rest of that reset.
 */
#include "EngineState.h"

#include "EngineHost.h"

namespace quendrix {

EngineState Eng;
EngineServices EngServices;

std::string TrialTypeText(int32_t type) {
    switch (type) {
    // Type 2 gives "C+", and a value outside 0 to 4, such as 7, gives an empty text.
    case TrialTypeR: return "R";
    case TrialTypeCw: return "C-";
    case TrialTypeCr: return "C+";
    case TrialTypeE: return "E";
    case TrialTypeF: return "F";
    default: return {};
    }
}

std::string ResponseText(const TrialRec& trial, int32_t j) {
    // An impossible trial gives "--" for any j without reading RVarVal; otherwise a j outside
    // RVarVal raises the subscript error.
    return trial.Impossible != 0 ? std::string(NoValueText) : NumToText(trial.RVarVal[j]);
}

namespace {
// Gives a trial record lists of one element each (index 0, value 0).
void OneElementLists(TrialRec& t) {
    // ReDim(0) leaves each list with one element, index 0, value 0.
    t.CVarStatus.ReDim(0);
    t.CVarVal.ReDim(0);
    t.RVarVal.ReDim(0);
}
}  // namespace

void SetVariableStartValues() {
    Guard("SetVariableStartValues", [] {
        EngineState& e = Eng;
        e.NoOfCVar = 0;
        e.SimplexDim = 0;
        e.NoOfRVar = 0;

        CurrTrialInfoRec& ct = e.CurrTrialInfo;  // Charted stays as it is
        ct.Evaluated = 0;
        ct.NoTimesRetUpdate = 0;
        ct.LastTrackNo = 0;
        ct.LastTrialNo = "";
        ct.EvTrialType = 0;
        ct.RoundEvTrial = 0;
        ct.RespFlagged = 0;

        ProjStatusRec& ps = e.ProjStatus;
        ps.FirstSimInitialized = 0;
        ps.ProjDefined = 0;
        ps.FirstSimEvaluated = 0;
        ps.FirstReflectionDone = 0;
        ps.LastNumTrialNo.clear();
        ps.ReEvPending = 0;
        ps.ReEvIndex = -1;
        ps.MixFillCVarIndex = -1;
        ps.UserDefRestart = 0;
        ps.CVarChangeActive = 0;
        ps.MixtureProject = 0;
        // Two slots, 0 and 1, both marked in use, so NoOfCVarSlots becomes 2.
        ps.CVarInUse.ReDim(1);
        ps.NoOfCVarSlots = ps.CVarInUse.UBound() + 1;
        ps.CVarInUse[0] = 1;
        ps.CVarInUse[1] = 1;

        e.CVarInfoList.ReDim(0);
        e.RVarInfoList.ReDim(0);

        AlgoRec& a = e.AlgoInfo;
        // -1 leaves every algorithm setting unset, matching FirstSimUnset and MethodUnset.
        a.FirstSimplexType = -1;
        a.SimplexMethod = -1;
        a.ReEvOn = -1;
        a.ReEvSetting = -1;
        a.RCoeff = -1.0;
        a.CnegCoeff = -1.0;
        a.CposCoeff = -1.0;
        a.ECoeff = -1.0;

        MdiWinInfoRec& w = e.MdiWinInfo;
        w.ProjCaption.clear();
        w.NextChartFileNo = 0;
        w.NoOfDbaseWin = 0;
        w.NoOfChartWin = 0;
        w.NoOfCurrTrialWin = 0;
        w.DbaseWinCaptionNo = 0;
        w.ChartWinCaptionNo = 0;
        w.CurrTrialWinCaptionNo = 0;
        w.NextDbaseWinIndex = 0;
        w.NextChartWinIndex = 0;
        w.NextCurrTrialWinIndex = 0;
        // Each caption list keeps one empty entry at index 0.
        w.DbaseWinCaption.ReDim(0);
        w.ChartWinCaption.ReDim(0);
        w.CurrTrialWinCaption.ReDim(0);

        // This goes through the installed host; the do-nothing host leaves the lists as they are.
        Host().ResetWindowLists();

        e.ChartInfoList.ReDim(0);
        // The one chart entry gets SelCols as a list holding a single Int16 -1.
        e.ChartInfoList[0].SelCols = TaggedValue::ValueList({TaggedValue::Int16(-1)});

        ClearCommentList();

        e.CurrSimList.ReDim(0);
        OneElementLists(e.CurrSimList[0]);

        for (TrialRec* t : {&e.RTrial, &e.CwTrial, &e.CrTrial, &e.ETrial, &e.EvTrial, &e.ReEvTrial})
            OneElementLists(*t);
        // A candidate keeps its membership from step to step; a new project's
        // first proposal is copied from one and must not carry the last project's.
        for (TrialRec* t : {&e.RTrial, &e.CwTrial, &e.CrTrial, &e.ETrial}) {
            t->UsedMemb = 0.0;
            t->CurrMemb = 0.0;
        }

        e.ReEvInfo.ReEvTrialNo.clear();
        e.ReEvInfo.NoOfReEvFound = -1;
        e.ReEvInfo.ReEvTrialsBack = -1;
        e.ReEvInfo.ReEvFoundTrackNo.ReDim(0);

        // The database is left with one blank trial that has one-element lists, not with an empty
        // list.
        e.MainDbaseList.ReDim(0);
        OneElementLists(e.MainDbaseList[0]);
    });
}

void ClearCommentList() {
    Eng.NoOfComments = 0;
    Eng.CommentList.ReDim(0);
}

void SetProjectDefaultValues() {
    Guard("SetProjectDefaultValues", [] {
        EngineState& e = Eng;
        e.ProjFileInfo.HasFile = 0;
        e.ProjFileInfo.NoOfKillChartFiles = 0;
        e.ProjFileInfo.KillChartFileList.ReDim(0);

        e.BasicInfo.ProjTitle.clear();
        // The date comes from the host; with no host installed it has the year-month-day form.
        e.BasicInfo.ProjDate = Host().TodayShortDate();
        e.BasicInfo.ProjSupervisor = e.RegUserName;
        e.BasicInfo.ProjNotes.clear();

        e.NoOfCVar = 2;
        e.NoOfRVar = 1;

        // ReDim(1) gives two entries, matching NoOfCVar 2; the other lists take count - 1 as the
        // highest index, which gives 2 and 1 entries.
        e.CVarInfoList.ReDim(1);
        e.DefProjCVarList.ReDim(e.NoOfCVar - 1);
        e.RVarInfoList.ReDim(e.NoOfRVar - 1);
        e.DefProjRVarList.ReDim(e.NoOfRVar - 1);

        for (int32_t i = 0; i < e.NoOfCVar; ++i) {
            CVarRec& c = e.CVarInfoList[i];
            c.Name.clear();
            c.Unit.clear();
            c.StepSize = 0.0;
            c.RefValue = 0.0;
            c.Decimals = 3;
            c.Mixture = 0;
            c.MixFill = 0;
        }
        for (int32_t i = 0; i < e.NoOfRVar; ++i) SetDefaultRVar(e.RVarInfoList[i]);

        AlgoRec& a = e.AlgoInfo;
        a.FirstSimplexType = FirstSimModified;
        a.SimplexMethod = MethodModified;
        a.ReEvOn = 1;
        // ReEvSetting 3 is ReEvNoVarPlus3.
        a.ReEvSetting = 3;
        a.RCoeff = 1.0;
        a.CnegCoeff = 0.5;
        a.CposCoeff = 0.5;
        a.ECoeff = 2.0;
    });
}

void SetDefaultRVar(RVarRec& r) {
    r.Name.clear();
    r.Unit.clear();
    r.Influence = 1.0;
    r.Objective = ObjMaximization;
    r.MFunction = 1.0;
    r.LowLimit = 0.0;
    r.HighLimit = 100.0;
    r.TargetValue = 50.0;
}

}  // namespace quendrix
