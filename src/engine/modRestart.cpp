#include "modRestart.h"

#include "EngineHost.h"
#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "modCalcSimVert.h"
#include "modDbase.h"
#include "modReEvaluate.h"
#include "modStepUndo.h"
#include "modTests.h"

namespace quendrix {

namespace {

void RememberEnteredRow(int32_t row) {
    if (row != -1) Eng.ChangeSimInfo.OldSimTrackNoList.push_back(row);
}

}  // namespace

void CalcFirstReflection() {
    Guard("CalcFirstReflection", [] {
        NumberNewTrial();
        Eng.CurrTrialInfo.EvTrialType = TrialTypeR;
        SortFirstSimplex();
        CalcNewTrials();
        GetEvTrial();
        Eng.ProjStatus.FirstReflectionDone = 1;
    });
}

void CalcRestartReflection() {
    Guard("CalcRestartReflection", [] {
        CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
        if (ct.Evaluated == 1) {
            ct.Charted = 0;
            // Numbered as a step numbers, but the flag of coloured responses stays.
            const int32_t respFlagged = ct.RespFlagged;
            NumberNewTrial();
            ct.RespFlagged = respFlagged;
        }
        ct.Evaluated = 0;
        ct.NoTimesRetUpdate = 0;
        ct.EvTrialType = TrialTypeR;
        SortFirstSimplex();
        CalcNewTrials();
        GetEvTrial();
    });
}

void SettlePendingBeforeSimplexChange() {
    Guard("SettlePendingBeforeSimplexChange", [] {
        ProjStatusRec& ps = Eng.ProjStatus;
        CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
        bool reEvaluated = false;
        if (ps.ReEvPending != 0) {
            if (ct.Evaluated == 1) {
                PutReEvTrialToCurrSim();
                RememberEnteredRow(Eng.ReEvTrial.TrackNo);
                reEvaluated = true;
                ps.ReEvPending = 0;
                ps.ReEvIndex = -1;
            } else {
                // Dropped as if the user had declined it.  A restart reuses
                // the row of the never-evaluated trial; it must then carry an
                // ordinary label, or a later reevaluation would count it as
                // a repeat of the old vertex.
                ps.ReEvPending = 0;
                if (ct.LastTrialNo == FixedText32(Eng.ReEvTrial.TrialNo) &&
                    Eng.ReEvTrial.TrackNo == ct.LastTrackNo) {
                    ct.LastTrialNo = NextOrdinaryTrialNo();
                    ps.LastNumTrialNo = ct.LastTrialNo.Text();
                }
            }
        }
        if (ps.UserDefRestart == 1) {
            if (Eng.EvTrial.Evaluated == 1) {
                EvTrialToCurrSimListW();
                RememberEnteredRow(Eng.EvTrial.TrackNo);
            }
            ps.UserDefRestart = 0;
        }
        // The measured reevaluation, when it is the newest trial, is the
        // current one until the restart proposes the next (which an added
        // control variable puts off to the next step).
        if (reEvaluated && Eng.ReEvTrial.TrackNo == ct.LastTrackNo) Eng.EvTrial = Eng.ReEvTrial;
    });
}

void RestartCurrentSimplex() {
    AllOrNothingStep step;
    Guard("RestartCurrentSimplex", [] {
        SettlePendingBeforeSimplexChange();
        CalcRestartReflection();
        TrapTrialMixConstraintViolation();
        TrialInfoToDbases(TiNewTrial);
        Host().SetMCStatus(MCNewTrialCalculated, 0);
    });
    step.End();
}

void CalcUserDefRestartReflection() {
    Guard("CalcUserDefRestartReflection", [] {
        EvTrialToCurrSimListW();
        CalcFirstReflection();
        TrapTrialMixConstraintViolation();
    });
}

void EvTrialToCurrSimListW() {
    Guard("EvTrialToCurrSimListW", [] {
        const int32_t h = Eng.CurrSimList.UBound();
        const int32_t outRow = Eng.CurrSimList[h].TrackNo;
        const int32_t inRow = Eng.EvTrial.TrackNo;
        Eng.CurrSimList[h] = Eng.EvTrial;
        UpdateTrialsInsimplex(outRow, inRow);
    });
}

void TrapTrialMixConstraintViolation() {
    Guard("TrapTrialMixConstraintViolation", [] {
        if (Eng.ProjStatus.MixtureProject != -1) return;
        int32_t n = 0;
        while (CheckTrialMixConstraint(Eng.EvTrial) == 1) {
            if (n >= MaxHiddenSteps) break;
            Eng.EvTrial.TrackNo = -1;  // a hidden trial never gets a row
            CalcHiddenImpossReflection();
            ++n;
        }
    });
}

void CalcHiddenImpossReflection() {
    Guard("CalcHiddenImpossReflection", [] {
        TrialRec& ev = Eng.EvTrial;
        for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i) ev.RVarVal[i] = 0.0;
        ev.UsedMemb = ImpossibleMemb;
        ev.CurrMemb = ImpossibleMemb;
        ev.Impossible = 1;
        CalcReflection(1);
    });
}

}  // namespace quendrix
