#include "modReEvaluate.h"

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "modCounters.h"
#include "modDbase.h"
#include "modRounding.h"

namespace quendrix {

std::string ReEvLabelBase(std::string_view label) {
    const std::string s = Trim(label);
    const size_t pos = UCase(s).find("RE");
    return pos == std::string::npos ? s : s.substr(0, pos);
}

void ReEvaluate() {
    Guard("ReEvaluate", [] {
        GetReEvTrial();
        DetReEvTrialNo();
        ReflectReEvTrial();
        TrialInfoToDbases(TiReEvTrial);
    });
}

void GetReEvTrial() {
    Guard("GetReEvTrial", [] {
        Eng.ReEvTrial = Eng.CurrSimList[Eng.ProjStatus.ReEvIndex];
        TrialRec& t = Eng.ReEvTrial;
        t.Evaluated = 0;
        t.InSimplex = 0;
        t.Charted = 0;
        t.CommentIndex = -1;
        t.TimesRet = 0;
    });
}

void DetReEvTrialNo() {
    Guard("DetReEvTrialNo", [] {
        ReEvInfoRec& info = Eng.ReEvInfo;
        const std::string base = ReEvLabelBase(Eng.ReEvTrial.TrialNo.Text());
        int32_t count = 0;
        for (int32_t r = 0; r <= Eng.MainDbaseList.UBound() - 1; ++r) {
            if (ReEvLabelBase(Eng.MainDbaseList[r].TrialNo.Text()) != base) continue;
            info.ReEvFoundTrackNo.ReDimPreserve(count);
            info.ReEvFoundTrackNo[count] = r;
            info.NoOfReEvFound = count + 1;
            ++count;
        }
        info.ReEvTrialNo = base + "RE" + IntToText(info.NoOfReEvFound);
    });
}

void ReflectReEvTrial() {
    Guard("ReflectReEvTrial", [] {
        CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
        ct.LastTrackNo = RaisedCounter(Counter::TrialRow, ct.LastTrackNo);
        ct.LastTrialNo = Eng.ReEvInfo.ReEvTrialNo;
        ct.Evaluated = 0;
        ct.Charted = 0;
        ct.NoTimesRetUpdate = 0;
        ct.RespFlagged = 0;
        TrialRec& t = Eng.ReEvTrial;
        t.Evaluated = 0;
        t.InSimplex = 0;
        t.Charted = 0;
        t.TrackNo = ct.LastTrackNo;
        t.CommentIndex = -1;
        t.TrialNo = ct.LastTrialNo;
        t.TimesRet = 0;
        t.UsedMemb = 0.0;
        t.CurrMemb = 0.0;
        for (double& v : t.RVarVal) v = 0.0;
        // The point is measured again: an earlier impossible mark must not
        // keep the new responses out of the membership.
        t.Impossible = 0;
    });
}

void CalcReEvMeanResponse() {
    Guard("CalcReEvMeanResponse", [] {
        const int32_t n = Eng.ReEvInfo.NoOfReEvFound;
        const int32_t b = Eng.ReEvInfo.ReEvTrialsBack;
        if (b <= 0) return;
        DynList<double> sum(static_cast<size_t>(Eng.NoOfRVar > 0 ? Eng.NoOfRVar : 0), 0.0);
        for (int32_t i = 0; i <= b - 1; ++i) {
            const int32_t found = CLng(static_cast<double>(n) - 1.0 - static_cast<double>(i));
            const TrialRec& row = Eng.MainDbaseList[Eng.ReEvInfo.ReEvFoundTrackNo[found]];
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j) sum[j] = row.RVarVal[j] + sum[j];
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            Eng.ReEvTrial.RVarVal[j] = CheckNumberLimit((Eng.ReEvTrial.RVarVal[j] + sum[j]) / (b + 1));
    });
}

void PutReEvTrialToCurrSim() {
    Guard("PutReEvTrialToCurrSim", [] {
        Eng.ReEvTrial.InSimplex = 1;
        TrialRec& vertex = Eng.CurrSimList[Eng.ProjStatus.ReEvIndex];
        const int32_t outRow = vertex.TrackNo;
        const int32_t inRow = Eng.ReEvTrial.TrackNo;
        vertex = Eng.ReEvTrial;
        UpdateTrialsInsimplex(outRow, inRow);
    });
}

}  // namespace quendrix
