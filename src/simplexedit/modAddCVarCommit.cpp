#include "modAddCVarCommit.h"

#include <algorithm>

#include "EngineHost.h"
#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "modCalcSimVert.h"
#include "modChangeSimplex.h"
#include "modChartCols.h"
#include "modMessage.h"
#include "modRestart.h"

namespace quendrix {

namespace {

// A cell's number by the program's parse; false for "", "--", a lone sign or separator.
bool CellNumber(const QString& text, double& value) { return TextToNum(text.toStdString(), value); }

// The input fits the state it is to change: one text per database row, a
// slot that is really removed, mixture texts for every row.
bool InputFits(const AddCVarCommitInput& in) {
    const size_t rows = static_cast<size_t>(Eng.MainDbaseList.Count());
    if (in.Values.size() != rows) return false;
    if (in.AddMode == 1) {
        const ProjStatusRec& p = Eng.ProjStatus;
        if (in.RemovedSlot < 0 || in.RemovedSlot >= p.NoOfCVarSlots || p.CVarInUse[in.RemovedSlot] == 1) return false;
    } else if (in.AddMode != 0) {
        return false;
    }
    if (in.MixMode) {
        if (in.MixValues.size() != in.MixSlots.size()) return false;
        for (size_t i = 0; i < in.MixSlots.size(); ++i)
            if (in.MixValues[i].size() != rows || in.MixSlots[i] < 0 || in.MixSlots[i] >= Eng.ProjStatus.NoOfCVarSlots)
                return false;
    }
    const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
    if (in.HiddenValues.size() != static_cast<size_t>(std::count(sel.begin(), sel.end(), -1))) return false;
    return static_cast<int32_t>(sel.Count()) == Eng.SimplexDim + 2;
}

void ExtendTrial(TrialRec& t, int32_t upper) {
    t.CVarVal.ReDimPreserve(upper);
    t.CVarStatus.ReDimPreserve(upper);
}

// Stores `value` (status 1) or no value (0.0, status -1) in slot `slot` of
// database row t, and of EvTrial when it is that row.
void PutTrialValue(int32_t t, int32_t slot, bool has, double value) {
    for (TrialRec* r : {&Eng.MainDbaseList[t], Eng.EvTrial.TrackNo == t ? &Eng.EvTrial : nullptr}) {
        if (!r) continue;
        r->CVarVal[slot] = has ? value : 0.0;
        r->CVarStatus[slot] = has ? 1 : -1;
    }
}

}  // namespace

void ExtendRestoreCVarInfoLists(int32_t mode) {
    Guard("ExtendRestoreCVarInfoLists", [&] {
        if (mode != 0) return;
        const int32_t upper = Eng.CVarInfoList.UBound() + 1;
        Eng.CVarInfoList.ReDimPreserve(upper);
        Eng.ProjStatus.CVarInUse.ReDimPreserve(upper);
        for (TrialRec& t : Eng.MainDbaseList) ExtendTrial(t, upper);
        ExtendTrial(Eng.EvTrial, upper);
        ExtendTrial(Eng.ReEvTrial, upper);
    });
}

void PutNewCVarInfoToList(const AddCVarCommitInput& in) {
    Guard("PutNewCVarInfoToList", [&] {
        CVarRec& v = Eng.CVarInfoList[Eng.CVarInfoList.UBound()];
        v.Name = in.Name.toStdString();
        v.Unit = in.Unit.toStdString();
        v.StepSize = -1.0;
        v.RefValue = -1.0;
        bool ok = false;
        const int decimals = in.Decimal.toInt(&ok);
        v.Decimals = ok ? decimals : 0;
        v.Mixture = in.Mixture != QStringLiteral("N") ? 1 : 0;
        v.MixFill = 0;
    });
}

void PutAddCVarToDbase(const AddCVarCommitInput& in) {
    Guard("PutAddCVarToDbase", [&] {
        const int32_t slot = Eng.CVarChangeInfo.AddCVarIndex;
        for (int32_t t = 0; t <= Eng.MainDbaseList.UBound(); ++t) {
            double value = 0.0;
            const bool has = CellNumber(in.Values[static_cast<size_t>(t)], value);
            PutTrialValue(t, slot, has, value);
            // Mixture mode: the rows the mixture check passed keep the
            // mixture values edited with the new one.
            if (!in.MixMode || !has) continue;
            for (size_t i = 0; i < in.MixSlots.size(); ++i) {
                double mix = 0.0;
                if (CellNumber(in.MixValues[i][static_cast<size_t>(t)], mix)) PutTrialValue(t, in.MixSlots[i], true, mix);
            }
        }
    });
}

void ExtendCurrentSimplexWithEvTrial(const AddCVarCommitInput& in) {
    Guard("ExtendCurrentSimplexWithEvTrial", [&] {
        const DynList<TrialRec> old = Eng.CurrSimList;
        const DynList<int32_t>& sel = Eng.ChangeSimInfo.SelSimTrackNoList;
        const int32_t upper = Eng.CurrSimList.UBound() + 1;
        const int32_t slotCount = Eng.CVarInfoList.Count();
        const int32_t slot = Eng.CVarChangeInfo.AddCVarIndex;
        Eng.CurrSimList.ReDimPreserve(upper);
        size_t hidden = 0;
        for (int32_t i = 0; i <= upper; ++i) {
            const int32_t row = sel[i];
            if (row >= 0) {
                Eng.CurrSimList[i] = Eng.MainDbaseList[row];
                continue;
            }
            // A hidden vertex has no database row: it stays as it stood, with
            // the value typed for it in its own row.
            TrialRec v = old[std::min(i, old.UBound())];
            ExtendTrial(v, slotCount - 1);
            double value = 0.0;
            const bool has = CellNumber(in.HiddenValues.at(hidden++), value);
            v.CVarVal[slot] = has ? value : 0.0;
            v.CVarStatus[slot] = has ? 1 : -1;
            // A new mixture component takes its share from the fill, as in
            // every trial (the rows were typed so).
            if (in.AddMode == 0 && Eng.ProjStatus.MixtureProject == -1 && Eng.CVarInfoList[slot].Mixture == 1)
                v.CVarVal[Eng.ProjStatus.MixFillCVarIndex] = GetTrialMixFill(v);
            Eng.CurrSimList[i] = v;
        }
    });
}

int32_t EvTrialInNewSimplex() {
    int32_t result = 0;
    Guard("EvTrialInNewSimplex", [&] {
        for (const TrialRec& v : Eng.CurrSimList)
            if (v.TrackNo >= 0 && v.TrackNo == Eng.EvTrial.TrackNo) result = -1;
    });
    return result;
}

bool CommitAddCVar(const AddCVarCommitInput& in) {
    bool committed = false;
    Guard("CommitAddCVar", [&] {
        // A pending reevaluation or user-defined restart belongs to the old
        // simplex: it is settled before the simplex grows.
        if (!InputFits(in)) return;
        SettlePendingBeforeSimplexChange();
        committed = true;
        ProjStatusRec& ps = Eng.ProjStatus;
        CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        const DynList<int32_t> oldCVarInUse = ps.CVarInUse;
        const int32_t oldNoOfCVar = Eng.NoOfCVar;
        ps.CVarChangeActive = -1;
        ci.AddMode = in.AddMode;
        if (in.AddMode == 0) {
            ci.AddCVarIndex = ps.NoOfCVarSlots;
            ExtendRestoreCVarInfoLists(0);
            ps.CVarInUse[ci.AddCVarIndex] = 1;
            PutNewCVarInfoToList(in);
            PutAddCVarToDbase(in);
            ps.NoOfCVarSlots += 1;  // the fill of a hidden vertex counts the new slot
            ExtendCurrentSimplexWithEvTrial(in);
        } else {
            ci.NewNoOfCVar = Eng.NoOfCVar + 1;
            ci.AddCVarIndex = in.RemovedSlot;
            ps.CVarInUse[ci.AddCVarIndex] = 1;
            PutAddCVarToDbase(in);
            ExtendCurrentSimplexWithEvTrial(in);
        }
        Eng.NoOfCVar += 1;
        Eng.SimplexDim += 1;
        // Chart definitions number the variables in use: keep each on its variable.
        RemapChartSelCols(oldCVarInUse, oldNoOfCVar);
        if (EvTrialInNewSimplex() == -1 || Eng.EvTrial.Evaluated != 0) {
            Host().SetMCStatus(MCAddCVar, 0);
        } else {
            RestartCurrentSimplex();
            ps.CVarChangeActive = 0;
        }
        UpdateTrialsInUseInfo();
        Host().ProjectChanged({.Kind = ProjectChangeKind::ControlVariableAdded});
        SetNoOfCVarStatusBarMessage(0);
    });
    return committed;
}

}  // namespace quendrix
