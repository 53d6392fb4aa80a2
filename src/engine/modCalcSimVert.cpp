/*
 * Runs one step of a sequential simplex search on the shared engine state Eng. The current simplex
 * CurrSimList holds k + 1 vertices sorted by CurrMemb, best first, with the vertex to move away
 * from at index k. CalcNewTrials forms the centroid of vertices 0 .. k - 1, then the reflection,
 * both contractions and the expansion on the line from vertex k through that centroid.
 * CalcReflection stores the evaluated proposal back with PutEvTrial and applies the decision rule
 * of SimplexMethod. It then either accepts a candidate through SwichWasteTrial and computes new
 * candidates, or only switches the proposed type, and GetEvTrial exposes the next proposal.
 */
#include "modCalcSimVert.h"

#include "QxError.h"
#include "QxText.h"
#include "modCounters.h"
#include "modDbase.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// The compact index c kept by CalcSumr, CalcPminW and CalcCandidate counts only slots passing this
// test, so all three must walk the slots in the same order.
bool IsMovingSlot(int32_t j) {
    return Eng.ProjStatus.CVarInUse[j] == 1 && Eng.CVarInfoList[j].MixFill == 0;
}

// One candidate: coefficient x applied as P + x * D in every moving slot.
void CalcCandidate(TrialRec& cand, double coeff, bool minus) {
    // Slots that do not move get status -1 and no value here; in a mixture project GetEvTrial
    // later sets the fill and marks it 1.
    const int32_t slots = Eng.ProjStatus.NoOfCVarSlots;
    cand.CVarStatus.ReDim(slots - 1);
    cand.CVarVal.ReDim(slots - 1);
    cand.RVarVal.ReDim(Eng.NoOfRVar - 1);
    int32_t c = 0;
    for (int32_t j = 0; j <= slots - 1; ++j) {
        if (IsMovingSlot(j)) {
            const double p = Eng.Pstd[c];
            const double d = Eng.PminW[c];
            // With P = 10 and W = 8, D = 2: coefficient 1 gives 12, while minus with 0.5 gives 9,
            // between the centroid and the vertex left behind.
            cand.CVarVal[j] = CheckNumberLimit(minus ? p - coeff * d : p + coeff * d);
            cand.CVarStatus[j] = 1;
            ++c;
        } else {
            cand.CVarStatus[j] = -1;
        }
    }
}

// Whether the centroid is computed afresh in this step.
bool CentroidDue() {
    // Basic and modified recompute the centroid every time; a method other than the three named
    // never does here.
    const int32_t method = Eng.AlgoInfo.SimplexMethod;
    if (method == MethodBasic || method == MethodModified) return true;
    if (method != MethodKeepCentroid) return false;
    // Method 2 keeps the last centroid, but computes one when there is none
    // yet or when it no longer fits the number of moving variables.
    return Eng.NoOfCVar <= 1 || Eng.Pstd.Count() != Eng.SimplexDim;
}

}  // namespace

TrialRec* CandidateOfType(int32_t type) {
    switch (type) {
    case TrialTypeR: return &Eng.RTrial;
    case TrialTypeCw: return &Eng.CwTrial;
    case TrialTypeCr: return &Eng.CrTrial;
    case TrialTypeE: return &Eng.ETrial;
    default: return nullptr;
    }
}

bool ReadLastOrdinaryTrialNumber(double& last) { return TextToNum(Trim(Eng.ProjStatus.LastNumTrialNo), '.', last); }

// A label that does not read as a number raises ErrTypeMismatch before any counter moves;
// otherwise it goes through CLng to RaisedCounter.
std::string NextOrdinaryTrialNo() {
    double last = 0.0;
    if (!ReadLastOrdinaryTrialNumber(last)) RaiseError(ErrTypeMismatch);
    return IntToText(RaisedCounter(Counter::TrialNumber, CLng(last)));
}

void NumberNewTrial() {
    CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
    ct.LastTrackNo = RaisedCounter(Counter::TrialRow, ct.LastTrackNo);
    ct.LastTrialNo = NextOrdinaryTrialNo();
    ct.Evaluated = 0;
    ct.NoTimesRetUpdate = 0;
    ct.Charted = 0;
    ct.RespFlagged = 0;
    // Writing the label back makes the next call continue from it.
    Eng.ProjStatus.LastNumTrialNo = ct.LastTrialNo.Text();
}

void CalcReflection(int32_t hidden) {
    Guard("CalcReflection", [&] {
        const int32_t k = Eng.SimplexDim;
        CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
        PutEvTrial();

        // B is the best vertex, N the next-to-worst and W the one being reflected; PutEvTrial has
        // just stored the evaluated membership into the candidate of the current type.
        const double B = Eng.CurrSimList[0].CurrMemb;
        const double N = Eng.CurrSimList[k - 1].CurrMemb;
        const double W = Eng.CurrSimList[k].CurrMemb;
        const double R = Eng.RTrial.CurrMemb;

        // Accepting returns the state to R, which makes the block below re-sort and compute a new
        // set of candidates.
        auto accept = [&](int32_t kind) {
            SwichWasteTrial(kind);
            ct.EvTrialType = TrialTypeR;
        };
        const int32_t method = Eng.AlgoInfo.SimplexMethod;
        if (method == MethodBasic) {
            accept(TrialTypeR);
        } else if (method == MethodModified || method == MethodKeepCentroid) {
            const int32_t state = ct.EvTrialType;
            // With B = 0.8, N = 0.5 and W = 0.2, R = 0.6 is accepted at once. R = 0.9 proposes the
            // expansion, R = 0.3 the contraction on the reflection side and R = 0.1 the one toward
            // W. R is unchanged when the proposal returns, so the same branch decides: a
            // contraction is accepted whatever its membership, the expansion only when it beats R.
            if (N < R && R <= B) {
                accept(TrialTypeR);
            } else if (R > B) {
                if (state == TrialTypeR) ct.EvTrialType = TrialTypeE;
                else if (state == TrialTypeE) accept(Eng.ETrial.CurrMemb > R ? TrialTypeE : TrialTypeR);
            } else if (R > W) {
                if (state == TrialTypeR) ct.EvTrialType = TrialTypeCr;
                else if (state == TrialTypeCr) accept(TrialTypeCr);
            } else {
                if (state == TrialTypeR) ct.EvTrialType = TrialTypeCw;
                else if (state == TrialTypeCw) accept(TrialTypeCw);
            }
        }

        // A step with hidden other than 0 uses up no track row or trial label.
        if (hidden == 0) NumberNewTrial();

        // While an E, Cr or Cw proposal is pending, nothing is sorted or recomputed, and
        // GetEvTrial hands out the candidate already computed.
        if (ct.EvTrialType == TrialTypeR) {
            if (hidden == 0 && ct.NoTimesRetUpdate == 0) TimesRetUpdate();
            // Only 0 .. k - 1 are sorted: SwichWasteTrial put the former next-to-worst at index k,
            // so it is reflected next and the new vertex is not reflected straight back.
            SortRemainingVertices();
            CalcNewTrials();
        }
        GetEvTrial();
    });
}

void CalcNewTrials() {
    Guard("CalcNewTrials", [] {
        if (CentroidDue()) {
            CalcSumr();
            CalcPstd();
        }
        CalcPminW();
        CalcR();
        CalcCw();
        CalcCr();
        CalcE();
    });
}

// Sums over vertices 0 .. k - 1 only, leaving out the vertex at k; CalcPstd divides by k.
void CalcSumr() {
    Guard("CalcSumr", [] {
        const int32_t k = Eng.SimplexDim;
        Eng.Sumr.ReDim(k - 1);
        int32_t c = 0;
        for (int32_t j = 0; j <= Eng.ProjStatus.NoOfCVarSlots - 1; ++j) {
            if (!IsMovingSlot(j)) continue;
            double s = 0.0;
            for (int32_t i = 0; i <= k - 1; ++i) s = s + Eng.CurrSimList[i].CVarVal[j];
            Eng.Sumr[c] = s;
            ++c;
        }
    });
}

void CalcPstd() {
    Guard("CalcPstd", [] {
        const int32_t k = Eng.SimplexDim;
        Eng.Pstd.ReDim(k - 1);
        // With k = 2 and sums 20 and 30, the centroid is (10, 15).
        for (int32_t c = 0; c <= k - 1; ++c) Eng.Pstd[c] = CheckedDiv(Eng.Sumr[c], static_cast<double>(k));
    });
}

void CalcPminW() {
    Guard("CalcPminW", [] {
        const int32_t k = Eng.SimplexDim;
        Eng.PminW.ReDim(k - 1);
        int32_t c = 0;
        for (int32_t j = 0; j <= Eng.ProjStatus.NoOfCVarSlots - 1; ++j) {
            if (!IsMovingSlot(j)) continue;
            // D points from the vertex being left through the centroid; every candidate lies on
            // this line.
            Eng.PminW[c] = Eng.Pstd[c] - Eng.CurrSimList[k].CVarVal[j];
            ++c;
        }
    });
}

void CalcR() {
    Guard("CalcR", [] { CalcCandidate(Eng.RTrial, Eng.AlgoInfo.RCoeff, false); });
}
void CalcCw() {
    Guard("CalcCw", [] { CalcCandidate(Eng.CwTrial, Eng.AlgoInfo.CnegCoeff, true); });
}
void CalcCr() {
    Guard("CalcCr", [] { CalcCandidate(Eng.CrTrial, Eng.AlgoInfo.CposCoeff, false); });
}
void CalcE() {
    Guard("CalcE", [] { CalcCandidate(Eng.ETrial, Eng.AlgoInfo.ECoeff, false); });
}

// The vertex at h drops out, the former next-to-worst takes its place, and the candidate enters at
// h - 1. UpdateTrialsInsimplex gets the leaving and entering track numbers. A kind outside 0 .. 3
// raises ErrInvalidCall.
void SwichWasteTrial(int32_t kind) {
    Guard("SwichWasteTrial", [&] {
        TrialRec* cand = CandidateOfType(kind);
        if (!cand) RaiseError(ErrInvalidCall);
        const int32_t h = Eng.CurrSimList.UBound();
        const int32_t out = Eng.CurrSimList[h].TrackNo;
        Eng.CurrSimList[h] = Eng.CurrSimList[h - 1];
        Eng.CurrSimList[h - 1] = *cand;
        Eng.CurrSimList[h - 1].InSimplex = 1;
        UpdateTrialsInsimplex(out, Eng.CurrSimList[h - 1].TrackNo);
    });
}

void SortFirstSimplex() {
    Guard("SortFirstSimplex", [] { SortSimplexVertices(0, Eng.CurrSimList.UBound()); });
}

void SortRemainingVertices() {
    Guard("SortRemainingVertices", [] { SortSimplexVertices(0, Eng.CurrSimList.UBound() - 1); });
}

void SortSimplexVertices(int32_t lo, int32_t hi) {
    Guard("SortSimplexVertices", [&] {
        // Exchange sort, descending: a later vertex moves forward only when strictly larger.
        for (int32_t i = lo; i <= hi - 1; ++i)
            for (int32_t j = i + 1; j <= hi; ++j)
                if (Eng.CurrSimList[j].CurrMemb > Eng.CurrSimList[i].CurrMemb) SwapVertices(i, j);
    });
}

void SwapVertices(int32_t i, int32_t j) {
    Guard("SwapVertices", [&] {
        Eng.SwapTrial = Eng.CurrSimList[i];
        Eng.CurrSimList[i] = Eng.CurrSimList[j];
        Eng.CurrSimList[j] = Eng.SwapTrial;
    });
}

void TimesRetUpdate() {
    Guard("TimesRetUpdate", [] {
        for (int32_t i = 0; i <= Eng.NoOfCVar - 1; ++i) {
            TrialRec& v = Eng.CurrSimList[i];
            // TimesRetDbasesUpdate is skipped for a vertex whose TrackNo is -1.
            v.TimesRet = CLng(static_cast<double>(v.TimesRet) + 1.0);
            if (v.TrackNo != -1) TimesRetDbasesUpdate(v.TrackNo, v.TimesRet);
        }
    });
}

void GetEvTrial() {
    Guard("GetEvTrial", [] {
        const CurrTrialInfoRec& ct = Eng.CurrTrialInfo;
        // For a type with no candidate record, EvTrial keeps its contents and only the bookkeeping
        // below is rewritten.
        TrialRec* cand = CandidateOfType(ct.EvTrialType);
        if (cand) Eng.EvTrial = *cand;
        TrialRec& ev = Eng.EvTrial;
        ev.Charted = ct.Charted;
        ev.Evaluated = ct.Evaluated;
        ev.InSimplex = 0;
        ev.Impossible = 0;
        ev.CommentIndex = -1;
        ev.TimesRet = 0;
        ev.TrackNo = ct.LastTrackNo;
        ev.TrialNo = ct.LastTrialNo;
        ev.TrialType = ct.EvTrialType;
        RoundTrial(ev);
        // The fill is no moving slot, so CalcCandidate left its status -1.
        if (Eng.ProjStatus.MixtureProject == -1) {
            const int32_t f = Eng.ProjStatus.MixFillCVarIndex;
            ev.CVarVal[f] = GetTrialMixFill(ev);
            ev.CVarStatus[f] = 1;
        }
    });
}

void PutEvTrial() {
    Guard("PutEvTrial", [] {
        // Rounding before storing means the candidate holds the values as rounded; a type with no
        // candidate record stores nothing.
        if (Eng.CurrTrialInfo.RoundEvTrial == 1) RoundTrial(Eng.EvTrial);
        TrialRec* cand = CandidateOfType(Eng.CurrTrialInfo.EvTrialType);
        if (cand) *cand = Eng.EvTrial;
    });
}

void RoundTrial(TrialRec& trial) {
    Guard("RoundTrial", [&] {
        for (int32_t j = 0; j <= Eng.ProjStatus.NoOfCVarSlots - 1; ++j)
            trial.CVarVal[j] = OwnRound(trial.CVarVal[j], Eng.CVarInfoList[j].Decimals);
        // Rounding the fill to its own decimals could make the mixture miss
        // 100; form it again from the rounded values instead.
        if (Eng.ProjStatus.MixtureProject == -1)
            trial.CVarVal[Eng.ProjStatus.MixFillCVarIndex] = GetTrialMixFill(trial);
    });
}

void RoundCurrentSimplex() {
    Guard("RoundCurrentSimplex", [] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) RoundTrial(Eng.CurrSimList[i]);
    });
}

double GetTrialMixFill(const TrialRec& trial) {
    double result = 0.0;
    Guard("GetTrialMixFill", [&] {
        double s = 0.0;
        for (int32_t j = 0; j <= Eng.ProjStatus.NoOfCVarSlots - 1; ++j)
            if (Eng.CVarInfoList[j].Mixture == 1 && Eng.CVarInfoList[j].MixFill == 0) s = s + trial.CVarVal[j];
        // Mixture values 30.1 and 45.2 give 24.7; rounding to 12 decimals drops the binary
        // remainder of the subtraction.
        result = CheckNumberLimit(OwnRound(100 - s, 12));
    });
    return result;
}

}  // namespace quendrix
