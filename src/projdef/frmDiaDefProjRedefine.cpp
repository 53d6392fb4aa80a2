// OK of the project definition dialog once the optimization has started: the
// committed definitions are compared with the working copies, and either
// only what changed is committed (with the memberships and the simplex
// brought up to date, and the change announced) or the optimization goes
// back to a defined project that has to be initialized again.
#include <algorithm>

#include "EngineHost.h"
#include "QxError.h"
#include "frmDiaDefProj.h"
#include "modCalcResp.h"
#include "modMessage.h"
#include "modProjectLife.h"
#include "modRestart.h"

namespace quendrix {

namespace {

// What the partial copies leave to do afterwards, each at most once: the
// memberships, the restart, and the parts of the notice (DefinitionPart).
struct RedefineFollowUps {
    bool Memberships = false;
    bool Restart = false;
    int32_t Parts = 0;
};

constexpr int16_t kSet = -1;

bool SameCVarNames(const CVarRec& a, const CVarRec& b) {
    return a.Unit == b.Unit && a.Name == b.Name && a.Decimals == b.Decimals;
}

bool SameCVarSteps(const CVarRec& a, const CVarRec& b) {
    return a.StepSize == b.StepSize && a.RefValue == b.RefValue && a.Mixture == b.Mixture;
}

bool SameRVarMembership(const RVarRec& a, const RVarRec& b) {
    return a.Influence == b.Influence && a.Objective == b.Objective && a.MFunction == b.MFunction &&
           a.LowLimit == b.LowLimit && a.HighLimit == b.HighLimit && a.TargetValue == b.TargetValue;
}

bool SameAlgoSettings(const AlgoRec& a, const AlgoRec& b) {
    return a.SimplexMethod == b.SimplexMethod && a.ReEvOn == b.ReEvOn && a.ReEvSetting == b.ReEvSetting &&
           a.RCoeff == b.RCoeff && a.CnegCoeff == b.CnegCoeff && a.CposCoeff == b.CposCoeff && a.ECoeff == b.ECoeff;
}

// Walks the control variables in use against the working list, in step; true
// when `same` holds for every pair.  A lowered count leaves the working list
// shorter: the walk stops where either list ends (the count flag decides then).
template <class Same>
bool CVarWalkAgrees(Same same) {
    const ProjStatusRec& ps = Eng.ProjStatus;
    const int32_t slotCount = std::min(ps.NoOfCVarSlots, std::min(ps.CVarInUse.Count(), Eng.CVarInfoList.Count()));
    const int32_t defined = std::min(Eng.DefProjNoOfCVar, Eng.DefProjCVarList.Count());
    int32_t j = 0;
    for (int32_t i = 0; i < slotCount && j < defined; ++i) {
        if (ps.CVarInUse[i] != 1) continue;
        if (!same(Eng.CVarInfoList[i], Eng.DefProjCVarList[j])) return false;
        ++j;
    }
    return true;
}

}  // namespace

void frmDiaDefProj::CheckDefProjChanges() {
    Guard("CheckDefProjChanges", [&] {
        if (Eng.NoOfCVar != Eng.DefProjNoOfCVar) NoOfCVarChanged = kSet;
        if (Eng.NoOfRVar != Eng.DefProjNoOfRVar) NoOfRVarChanged = kSet;

        const BasicInfoRec& b = Eng.BasicInfo;
        const BasicInfoRec& db = Eng.DefProjBasicInfo;
        if (b.ProjDate != db.ProjDate || b.ProjTitle != db.ProjTitle || b.ProjSupervisor != db.ProjSupervisor ||
            b.ProjNotes != db.ProjNotes)
            BasicInfoChanged = kSet;

        if (!CVarWalkAgrees(SameCVarNames)) CVarChanged = kSet;
        if (Eng.ProjStatus.FirstSimEvaluated == 0 && !CVarWalkAgrees(SameCVarSteps)) {
            CVarStepRefMixChanged = kSet;
            CVarChanged = kSet;
        }

        // Every response both lists hold; a lowered count is the count flag's.
        const int32_t responses =
            std::min(std::min(Eng.NoOfRVar, Eng.DefProjNoOfRVar),
                     std::min(Eng.RVarInfoList.Count(), Eng.DefProjRVarList.Count()));
        for (int32_t k = 0; k < responses; ++k) {
            const RVarRec& r = Eng.RVarInfoList[k];
            const RVarRec& dr = Eng.DefProjRVarList[k];
            if (r.Name != dr.Name || r.Unit != dr.Unit)
                RVarNameChanged = kSet;
            else if (r.Reserved != dr.Reserved)
                RVarNameChanged = kSet;
            if (!SameRVarMembership(r, dr)) RVarMembChanged = kSet;
        }

        if (!SameAlgoSettings(Eng.AlgoInfo, Eng.DefProjAlgoInfo)) AlgoChanged = kSet;
        if (Eng.AlgoInfo.FirstSimplexType != Eng.DefProjAlgoInfo.FirstSimplexType) {
            FirstSimTypeChanged = kSet;
            AlgoChanged = kSet;
        }
    });
}

void frmDiaDefProj::RedefineRunningProject() {
    CheckDefProjChanges();
    if (NoOfCVarChanged != 0 || NoOfRVarChanged != 0) {
        RestartDefinedProject();
        return;
    }

    RedefineFollowUps todo;
    if (BasicInfoChanged != 0) {
        DefProjBasicInfoToMainList();
        SetNewProjCap();
        todo.Parts |= DefPartBasicInfo;
    }
    if (CVarChanged != 0) {
        DefProjCVarToMainList();
        todo.Parts |= DefPartControlVariables;
    }
    if (CVarStepRefMixChanged != 0) todo.Restart = true;
    if (RVarMembChanged != 0) {
        DefProjRVarToMainList(1);
        todo.Memberships = true;
        todo.Parts |= DefPartResponses;
    } else if (RVarNameChanged != 0) {
        DefProjRVarToMainList(0);
        todo.Parts |= DefPartResponses;
    }
    if (AlgoChanged != 0) {
        DefProjAlgoToMainList();
        todo.Parts |= DefPartAlgorithm;
    }
    if (FirstSimTypeChanged != 0) todo.Restart = true;

    if (todo.Restart) {
        RestartDefinedProject();
        return;
    }
    if (todo.Memberships) {
        UpdateMainDbaseListAggrMembership();
        UpdateCurrSimListAggrMembership();
        // After the first move the proposed trial follows the new memberships.
        if (Eng.ProjStatus.FirstReflectionDone == 1) RestartCurrentSimplex();
    }
    if (todo.Parts != 0) Host().ProjectChanged({.Kind = ProjectChangeKind::DefinitionChanged, .Parts = todo.Parts});
    SetMainStatusBarMessage(100);
    Unload();
}

void frmDiaDefProj::RestartDefinedProject() {
    // The phase flags, the trial store, the simplex and the proposed trial stay
    // as they are: the next initialization replaces them.
    PutDefProjValuesToMainLists();
    UnloadAllWin();
    SetNewProjCap();
    Host().SetMCStatus(MCQNStarted, 0);
    Host().SetMCStatus(MCProjectDefined, 0);
    SetMainStatusBarMessage(5);
    Unload();
}

}  // namespace quendrix
