// A long optimization driven through the Optimize commands, for the
// benchmarks: a defined project of `k` control variables and `r` responses,
// initialized with a calculated first simplex, its responses entered, the
// trial store filled with earlier trials up to `rows`, the first move made.
#pragma once
#include <QApplication>
#include <cmath>

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxText.h"
#include "modCalcResp.h"
#include "modDbase.h"
#include "modOptimize.h"

namespace quendrix::bench {

// The process the user measures: response j is a hill around 12 + j / 4.
inline double Response(const TrialRec& t, int32_t k, int32_t j) {
    double s = 0;
    for (int32_t c = 0; c < k; ++c) {
        const double d = t.CVarVal[c] - (12.0 + 0.25 * ((c + j) % k));
        s += d * d;
    }
    return 100.0 - s;
}

inline void DefineProject(int32_t k, int32_t r) {
    SetVariableStartValues();
    SetProjectDefaultValues();
    Eng.NoOfCVar = k;
    Eng.SimplexDim = k;
    Eng.NoOfRVar = r;
    Eng.CVarInfoList.ReDim(k - 1);
    for (int32_t i = 0; i < k; ++i) {
        CVarRec& v = Eng.CVarInfoList[i];
        v.Name = "X" + IntToText(i + 1);
        v.StepSize = 1.0;
        v.RefValue = 10.0;
        v.Decimals = 3;
    }
    Eng.RVarInfoList.ReDim(r - 1);
    for (int32_t j = 0; j < r; ++j) {
        RVarRec& v = Eng.RVarInfoList[j];
        v.Name = "Y" + IntToText(j + 1);
        v.Objective = ObjMaximization;
        v.LowLimit = 0.0;
        v.HighLimit = 100.0;
        v.MFunction = 1.0;
        v.Influence = 1.0;
    }
    Eng.ProjStatus.NoOfCVarSlots = k;
    Eng.ProjStatus.CVarInUse.assign(static_cast<size_t>(k), 1);
    Eng.ProjStatus.ProjDefined = 1;
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
}

// The responses of a trial as the response dialogs' OK stores them.
inline void Measure(TrialRec& t) {
    for (int32_t j = 0; j < Eng.NoOfRVar; ++j) t.RVarVal[j] = Response(t, Eng.NoOfCVar, j);
    t.Evaluated = 1;
}

// Enter Response for the proposed trial (the dialog's storing, without the dialog).
inline void EnterResponse() {
    Measure(Eng.EvTrial);
    CalculateAggrMembership(Eng.EvTrial);
    TrialInfoToDbases(TiTrialEvaluated);
    Eng.CurrTrialInfo.Evaluated = 1;
}

inline void PrepareLongOptimization(QWidget* mainWindow, int32_t k, int32_t r, int32_t rows) {
    // The reevaluation question is answered No.
    Plat.MessageBoxHook = [](const MessageBoxRequest&) { return static_cast<int32_t>(AnswerNo); };
    DefineProject(k, r);
    InitializeOptimization(mainWindow);
    // The first simplex's responses, as its dialog's OK stores them.
    for (auto& v : Eng.CurrSimList) Measure(v);
    CalcFirstSimAggrMembership();
    TrialInfoToDbases(TiFirstSimEvaluated);
    Eng.ProjStatus.FirstSimEvaluated = 1;

    // Earlier trials of a long optimization fill the store up to `rows`.
    TrialRec old = Eng.MainDbaseList[0];
    old.InSimplex = 0;
    for (int32_t row = k + 1; row < rows; ++row) {
        old.TrackNo = row;
        old.TrialNo = IntToText(row + 1);
        Eng.MainDbaseList.push_back(old);
    }
    Eng.CurrTrialInfo.LastTrackNo = Eng.MainDbaseList.UBound();
    Eng.ProjStatus.LastNumTrialNo = FixedText32(IntToText(rows)).Text();

    CalculateNewTrial();  // the first move
}

// A QApplication that runs without a display when there is none.
inline void UseOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace quendrix::bench
