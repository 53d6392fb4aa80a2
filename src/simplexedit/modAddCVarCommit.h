// The commit of the Add Control Variable dialog: one more control variable
// (a new one or a removed one put back) enters the running optimization with
// the values typed for the database trials, the chosen trials become the
// one-vertex-larger simplex, and the simplex restarts now or at the next
// Calculate New Trial.  Works on the program state and the grid's texts
// only, so it runs without the dialog.
#pragma once
#include <QString>
#include <cstdint>
#include <vector>

namespace quendrix {

struct AddCVarCommitInput {
    int32_t AddMode = 0;      // 0: a new variable; 1: a removed variable put back
    int32_t RemovedSlot = -1; // AddMode 1: the slot put back
    // AddMode 0: the texts of the Name, Unit, Decimal and Mixture boxes.
    QString Name, Unit, Decimal, Mixture;
    // The added variable's cell text for every database row (row t = index t).
    std::vector<QString> Values;
    // ... and for every hidden vertex kept in the new simplex (the entries -1
    // of ChangeSimInfo.SelSimTrackNoList, in list order).
    std::vector<QString> HiddenValues;
    // Mixture mode: the mixture variables in use whose cells were open for
    // editing (slots) and their cell texts per database row.  Each row that
    // has a value for the added variable (the rows the mixture check passed)
    // stores them.
    bool MixMode = false;
    std::vector<int32_t> MixSlots;
    std::vector<std::vector<QString>> MixValues;
};

// Runs the commit.  Returns false, with nothing changed, when the input does
// not fit the state (a grid of another database length, a slot not removed).
bool CommitAddCVar(const AddCVarCommitInput& in);

// Procedures of the commit, in the order it runs them.
void ExtendRestoreCVarInfoLists(int32_t mode);
void PutNewCVarInfoToList(const AddCVarCommitInput& in);
void PutAddCVarToDbase(const AddCVarCommitInput& in);
void ExtendCurrentSimplexWithEvTrial(const AddCVarCommitInput& in);
// -1 when a vertex of the current simplex is the proposed trial's row, else 0.
int32_t EvTrialInNewSimplex();

}  // namespace quendrix
