/*
 * Writes trials into the trial store MainDbaseList, keeping each row for undo before changing it,
 * then tells the host what changed. TrialInfoToDbases chooses the copying steps by mode. For the
 * first simplex it resets the store to one row per vertex and copies the vertices in. For a new or
 * reevaluated trial it first grows or trims the store to end at CurrTrialInfo.LastTrackNo, then
 * writes EvTrial or ReEvTrial into that row. Changes to the in-simplex flag and the times-retained
 * count are kept for undo through KeepRowMarksForUndo.
 */
#include "modDbase.h"

#include "EngineHost.h"
#include "QxError.h"
#include "modStepUndo.h"

namespace quendrix {

namespace {

// The notice of what a TrialInfoToDbases mode changed in the store.
void AnnounceStoredRow(ProjectChangeKind kind) {
    Host().ProjectChanged({.Kind = kind, .Row = Eng.CurrTrialInfo.LastTrackNo});
}

// A row's lists sized afresh: n slots of 0 and NoOfRVar responses of 0.0.
void FreshRowLists(TrialRec& row, int32_t noOfSlots) {
    // ReDim takes the upper bound, so n - 1 gives n entries, indexed 0 .. n - 1.
    row.CVarStatus.ReDim(noOfSlots - 1);
    row.CVarVal.ReDim(noOfSlots - 1);
    row.RVarVal.ReDim(Eng.NoOfRVar - 1);
}

// `trial` written into row r.  The comment list names the row, so the row
// keeps its comment whatever trial it now holds, and the trial, a copy of
// the row, carries the same comment index.
void TrialToRow(int32_t r, TrialRec& trial) {
    // The row is kept for undo before the assignment, so undo gets back the trial it held.
    KeepRowForUndo(r);
    TrialRec& row = Eng.MainDbaseList[r];
    trial.CommentIndex = row.CommentIndex;
    row = trial;
}

}  // namespace

void TrialInfoToDbases(int32_t mode) {
    Guard("TrialInfoToDbases", [&] {
        switch (mode) {
        case TiFirstSim:
            // All old rows are kept for undo before ReDim discards them; ReDim(SimplexDim) leaves
            // SimplexDim + 1 rows, one per vertex.
            for (int32_t r = 0; r <= Eng.MainDbaseList.UBound(); ++r) KeepRowForUndo(r);
            Eng.MainDbaseList.ReDim(Eng.SimplexDim);
            // The discarded trials take their comments with them.
            ClearCommentList();
            // Resetting these to -1 means neither EvTrial nor ReEvTrial keeps an index into the
            // comment list that was just cleared.
            Eng.EvTrial.CommentIndex = -1;
            Eng.ReEvTrial.CommentIndex = -1;
            FirstSimToDbase();
            break;  // no notice: the caller opens new windows, which load the store
        case TiFirstSimEvaluated:
            CurrSimToDbase();
            Host().ProjectChanged({.Kind = ProjectChangeKind::FirstSimplexResponsesStored});
            break;
        case TiNewTrial:
            UpdateDbaseListLen();
            CurrTrialToDbase();
            AnnounceStoredRow(ProjectChangeKind::TrialProposed);
            break;
        case TiTrialCVarChanged:
            CurrTrialToDbase();
            AnnounceStoredRow(ProjectChangeKind::TrialSettingsChanged);
            break;
        case TiTrialEvaluated:
            CurrTrialToDbase();
            AnnounceStoredRow(ProjectChangeKind::TrialResponsesStored);
            break;
        case TiReEvTrial:
            UpdateDbaseListLen();
            CurrReEvTrialToDbase();
            AnnounceStoredRow(ProjectChangeKind::TrialProposed);
            break;
        case TiReEvTrialEvaluated:
            CurrReEvTrialToDbase();
            AnnounceStoredRow(ProjectChangeKind::TrialResponsesStored);
            break;
        default:
            break;  // not a mode: only the count below
        }
        // Runs after every mode, an unknown one included.
        Host().SetTrialsStatusBarMessage(0);
    });
}

void FirstSimToDbase() {
    Guard("FirstSimToDbase", [] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            TrialRec& row = Eng.MainDbaseList[i];
            row.CommentIndex = -1;
            row.CVarStatus.ReDim(Eng.NoOfCVar - 1);
            row.CVarVal.ReDim(Eng.NoOfCVar - 1);
            row.RVarVal.ReDim(Eng.NoOfRVar - 1);
        }
        FirstSimFirstInfoToDbase();
    });
}

void FirstSimFirstInfoToDbase() {
    Guard("FirstSimFirstInfoToDbase", [] {
        FirstSimEvaluatedToDbase(false);
        CurrSimToDbase();
    });
}

// Only the Evaluated flag of vertex rows 0 .. SimplexDim changes, and each row is kept for undo
// first.
void FirstSimEvaluatedToDbase(bool evaluated) {
    Guard("FirstSimEvaluatedToDbase", [&] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            KeepRowForUndo(i);
            Eng.MainDbaseList[i].Evaluated = evaluated ? 1 : 0;
        }
    });
}

void CurrSimToDbase() {
    Guard("CurrSimToDbase", [] {
        // Vertex i goes into row i, so the first simplex fills rows 0 .. SimplexDim in its own
        // order.
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) TrialToRow(i, Eng.CurrSimList[i]);
    });
}

void UpdateDbaseListLen() {
    Guard("UpdateDbaseListLen", [] {
        const int32_t last = Eng.CurrTrialInfo.LastTrackNo;
        const int32_t rows = Eng.MainDbaseList.Count();
        // Example: with rows 0 .. 4 and last = 3, rows 3 and 4 are kept for undo, row 4 is dropped
        // and row 3 is reset; with last = 6, nothing is kept and rows 5 and 6 are added.
        for (int32_t r = last; r <= Eng.MainDbaseList.UBound(); ++r) KeepRowForUndo(r);
        Eng.MainDbaseList.ReDimPreserve(last);
        // Only rows beyond the old count are new, so when the store shrinks or keeps its size this
        // loop does nothing.
        for (int32_t r = rows; r <= last; ++r) Eng.MainDbaseList[r].CommentIndex = -1;  // a new row has none
        // The newest row's lists are sized by the control-variable slots, so it takes a value for
        // every slot, in use or not.
        FreshRowLists(Eng.MainDbaseList[last], Eng.ProjStatus.NoOfCVarSlots);
    });
}

void CurrTrialToDbase() {
    Guard("CurrTrialToDbase", [] { TrialToRow(Eng.CurrTrialInfo.LastTrackNo, Eng.EvTrial); });
}

void CurrReEvTrialToDbase() {
    Guard("CurrReEvTrialToDbase", [] { TrialToRow(Eng.CurrTrialInfo.LastTrackNo, Eng.ReEvTrial); });
}

void CurrTrialUseToDbase(int32_t outRow, int32_t inRow) {
    Guard("CurrTrialUseToDbase", [&] {
        // Both rows are kept for undo before either flag changes; -1 stands for no row and changes
        // no flag.
        KeepRowMarksForUndo(outRow);
        KeepRowMarksForUndo(inRow);
        if (outRow != -1) Eng.MainDbaseList[outRow].InSimplex = 0;
        if (inRow != -1) Eng.MainDbaseList[inRow].InSimplex = 1;
    });
}

void UpdateDbaseTimesRet(int32_t row, int32_t timesRet) {
    Guard("UpdateDbaseTimesRet", [&] {
        KeepRowMarksForUndo(row);
        Eng.MainDbaseList[row].TimesRet = timesRet;
    });
}

// The flags are changed first; then a single notice names both the row that left and the row that
// entered.
void UpdateTrialsInsimplex(int32_t outRow, int32_t inRow) {
    Guard("UpdateTrialsInsimplex", [&] {
        CurrTrialUseToDbase(outRow, inRow);
        Host().ProjectChanged({.Kind = ProjectChangeKind::VertexReplaced, .Row = outRow, .OtherRow = inRow});
    });
}

void TimesRetDbasesUpdate(int32_t row, int32_t timesRet) {
    Guard("TimesRetDbasesUpdate", [&] {
        if (row == -1) return;  // a vertex without a row
        UpdateDbaseTimesRet(row, timesRet);
        Host().ProjectChanged({.Kind = ProjectChangeKind::TimesRetChanged, .Row = row});
    });
}

bool TrialComplete(int32_t row) {
    bool complete = false;
    Guard("TrialComplete", [&] {
        const TrialRec& t = Eng.MainDbaseList[row];
        for (int32_t i = 0; i <= Eng.ProjStatus.NoOfCVarSlots - 1; ++i)
            if (Eng.ProjStatus.CVarInUse[i] == 1 && t.CVarStatus[i] == -1) return;
        complete = true;
    });
    return complete;
}

}  // namespace quendrix
