// OK of the Edit Database dialog: the edited grid checked, written back into
// the trial store and the current simplex, and the edit announced.
#include <cmath>
#include <limits>

#include "EngineHost.h"
#include "EngineState.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "QxTextBox.h"
#include "frmEditDatabase.h"
#include "modCalcResp.h"
#include "modDeterminant.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modRestart.h"
#include "modRounding.h"
#include "modTests.h"

namespace quendrix {

namespace {
constexpr const char* kNoValue = "--";

// A cell's text as the commit reads it: without leading and trailing blanks.
std::string CellText(const QxFlexGrid& g, int32_t r, int32_t c) { return Trim(g.TextMatrix(r, c).toStdString()); }

bool IsMarkedVertexRow(const QxFlexGrid& g, int32_t r, int32_t markCol) {
    return CellText(g, r, markCol).find('*') != std::string::npos;
}

// Control-variable slots that the degeneracy measure takes: in use, and not
// the fill variable of a mixture.
bool MovingSlot(int32_t s) { return Eng.ProjStatus.CVarInUse[s] == 1 && Eng.CVarInfoList[s].MixFill == 0; }

// A hidden vertex (an infeasible mixture trial stepped over) has no row: the
// grid cannot edit it, and it keeps the values the simplex holds.
bool HiddenVertex(int32_t i) { return Eng.CurrSimList[i].TrackNo == -1; }

// Rows of the current simplex's vertices, by the row each vertex carries.
int32_t VertexTrackNo(int32_t i) {
    const int32_t t = Eng.CurrSimList[i].TrackNo;
    if (t < 0 || t > Eng.MainDbaseList.UBound()) RaiseError(ErrSubscript);
    return t;
}

// "", "--" or a number within the number limit; otherwise false, after
// message 13 or the limit's message.
bool ReadableCell(const std::string& text) {
    double x = 0.0;
    if (text.empty() || text == kNoValue) return true;
    if (!TextToNum(text, x)) {
        QuendrixMessage(13);
        return false;
    }
    return !RefusedBeyondLimit(x);
}

double CellNumber(const std::string& text) {
    double x = 0.0;
    if (!TextToNum(text, x)) RaiseError(ErrTypeMismatch);
    return x;
}
}  // namespace

int32_t frmEditDatabase::EditDbaseRowsWritten() const {
    const int32_t dataRows = msgEditDbase->Rows() - msgEditDbase->FixedRows();
    return NewestProposedTrial().Evaluated == 1 ? dataRows : dataRows - 1;
}

void frmEditDatabase::cmdEditDbaseOK_Click() {
    Guard("cmdEditDbaseOK_Click", [&] {
        FlexGridLeaveCell(*msgEditDbase, *txtEditDbase);
        if (CheckEditDbaseTexts() != 1) return;
        if (CheckEditDbaseVal() != 1) return;
        if (CheckEditDbaseCurrSimList() != 1) return;
        if (Eng.ProjStatus.MixtureProject == -1 && CheckDbaseEditMixConstraint() == 1) return;
        EditDbaseToMainDbaseList();
        UpdateMainDbaseListAggrMembership();
        EditDbaseToProposedTrials();
        EditCurrSimToCurrSimList();
        if (EditDbaseRestartWanted == -1) RestartCurrentSimplex();
        Host().ProjectChanged({.Kind = ProjectChangeKind::TrialsEdited});
        SetMainStatusBarMessage(100);
        Unload();
    });
}

int32_t frmEditDatabase::CheckEditDbaseTexts() {
    int32_t result = 0;
    Guard("CheckEditDbaseTexts", [&] {
        const QxFlexGrid& g = *msgEditDbase;
        const int32_t fr = g.FixedRows();
        // The rows written back, and the vertices' rows the degeneracy test reads.
        std::vector<int32_t> rows;
        for (int32_t t = 0; t < EditDbaseRowsWritten(); ++t) rows.push_back(t + fr);
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
            if (!HiddenVertex(i) && VertexTrackNo(i) >= EditDbaseRowsWritten()) rows.push_back(VertexTrackNo(i) + fr);
        const int32_t lastCol = EditDbaseColFirstRVar + Eng.NoOfRVar - 1;
        for (int32_t r : rows)
            for (int32_t c = EditDbaseColFirstCVar; c <= lastCol; ++c)
                if (!ReadableCell(CellText(g, r, c))) {
                    msgEditDbase->SetCurrentCell(r, c);
                    return;
                }
        result = 1;
    });
    return result;
}

int32_t frmEditDatabase::CheckEditDbaseVal() {
    int32_t result = 0;
    Guard("CheckEditDbaseVal", [&] {
        QxFlexGrid& g = *msgEditDbase;
        const int32_t fr = g.FixedRows();
        auto fail = [&](int32_t code, int32_t r, int32_t c) {
            QuendrixMessage(code);
            g.SetCurrentCell(r, c);
        };
        for (int32_t r = fr; r < g.Rows(); ++r) {
            const bool vertex = IsMarkedVertexRow(g, r, EditDbaseColInSimplex);
            // A vertex needs a number for every control variable in use.
            for (int32_t s = 0; vertex && s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
                if (Eng.ProjStatus.CVarInUse[s] != 1) continue;
                const int32_t c = EditDbaseColFirstCVar + s;
                const std::string x = CellText(g, r, c);
                if (x.empty() || x == kNoValue) return fail(200, r, c);
            }
            // A trial with responses keeps one in every cell: an emptied cell
            // would lose them all, where "--" is how the user marks the trial
            // impossible.  An impossible trial has no responses to give.
            const TrialRec& trial = Eng.MainDbaseList[r - fr];
            if (trial.Impossible != 0 || (!vertex && trial.Evaluated != 1)) continue;
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
                const int32_t c = EditDbaseColFirstRVar + j;
                if (CellText(g, r, c).empty()) return fail(201, r, c);
            }
        }
        result = 1;
    });
    return result;
}

int32_t frmEditDatabase::CheckEditDbaseCurrSimList() {
    int32_t result = 0;
    Guard("CheckEditDbaseCurrSimList", [&] {
        CreateDetRef();
        const int32_t k = Eng.SimplexDim;
        const int32_t fr = msgEditDbase->FixedRows();
        VertexMatrix M(k + 1, k);
        for (int32_t i = 0; i <= k; ++i) {
            const bool hidden = HiddenVertex(i);
            const int32_t g = hidden ? -1 : VertexTrackNo(i) + fr;
            int32_t col = 0;
            for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
                if (!MovingSlot(s)) continue;
                M(i, col) = hidden ? Eng.CurrSimList[i].CVarVal[s]
                                   : CellNumber(CellText(*msgEditDbase, g, EditDbaseColFirstCVar + s));
                ++col;
            }
        }
        bool failed = false;
        const int32_t d = CheckSimDegeneration(M, 1, &failed);
        if (failed) return;
        if (d == DegenSound) {
            result = 1;
        } else if (d == DegenClose || d == Degenerated) {
            result = QuendrixMessage(d == DegenClose ? 101 : 100) == AnswerYes ? 1 : 0;
        }
    });
    return result;
}

int32_t frmEditDatabase::CheckDbaseEditMixConstraint() {
    int32_t result = 0;
    Guard("CheckDbaseEditMixConstraint", [&] {
        const QxFlexGrid& g = *msgEditDbase;
        const int32_t slotCount = Eng.ProjStatus.NoOfCVarSlots;
        DynList<double> values(slotCount);
        for (int32_t t = 0; t < EditDbaseRowsWritten(); ++t) {
            const int32_t r = t + g.FixedRows();
            // The mixture variables in use; a value that cannot be read breaks the constraint.
            for (int32_t s = 0; s < slotCount; ++s) {
                values[s] = UndefinedValue;
                if (Eng.ProjStatus.CVarInUse[s] != 1 || Eng.CVarInfoList[s].Mixture != 1) continue;
                if (!TextToNum(CellText(g, r, EditDbaseColFirstCVar + s), values[s]))
                    values[s] = std::numeric_limits<double>::quiet_NaN();
            }
            if (CheckMsgTrialMixConstraint(values) == 1) {
                QuendrixMessage(905);
                result = 1;
                return;
            }
        }
    });
    return result;
}

void frmEditDatabase::EditDbaseToMainDbaseList() {
    Guard("EditDbaseToMainDbaseList", [&] {
        const QxFlexGrid& g = *msgEditDbase;
        const int32_t n = EditDbaseRowsWritten();
        for (int32_t t = 0; t < n; ++t) {
            const int32_t r = t + g.FixedRows();
            TrialRec& trial = Eng.MainDbaseList[t];
            for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
                const std::string x = CellText(g, r, EditDbaseColFirstCVar + s);
                if (x != kNoValue && !x.empty()) {
                    trial.CVarStatus[s] = 1;
                    trial.CVarVal[s] = CellNumber(x);
                } else {
                    trial.CVarStatus[s] = -1;
                    trial.CVarVal[s] = -1.0;
                }
            }
            bool impossible = false, allEmpty = true;
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
                const std::string x = CellText(g, r, EditDbaseColFirstRVar + j);
                if (x == kNoValue || x.empty()) impossible = true;
                if (!x.empty()) allEmpty = false;
            }
            // A trial without responses, its response cells left empty, keeps what it had.
            if (trial.Evaluated != 1 && allEmpty) continue;
            trial.Impossible = impossible ? 1 : 0;
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
                trial.RVarVal[j] = impossible ? -1.0 : CellNumber(CellText(g, r, EditDbaseColFirstRVar + j));
        }
    });
}

void frmEditDatabase::EditDbaseToProposedTrials() {
    Guard("EditDbaseToProposedTrials", [&] {
        const int32_t n = EditDbaseRowsWritten();
        auto follow = [n](TrialRec& p) {
            if (p.TrackNo < 0 || p.TrackNo >= n) return;
            const TrialRec& row = Eng.MainDbaseList[p.TrackNo];
            p.CVarStatus = row.CVarStatus;
            p.CVarVal = row.CVarVal;
            p.RVarVal = row.RVarVal;
            p.Impossible = row.Impossible;
            p.CurrMemb = row.CurrMemb;
        };
        follow(Eng.EvTrial);
        if (Eng.ProjStatus.ReEvPending != 0) follow(Eng.ReEvTrial);
    });
}

void frmEditDatabase::EditCurrSimToCurrSimList() {
    Guard("EditCurrSimToCurrSimList", [&] {
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            if (HiddenVertex(i)) continue;
            const TrialRec& row = Eng.MainDbaseList[VertexTrackNo(i)];
            TrialRec& v = Eng.CurrSimList[i];
            v.Impossible = row.Impossible;
            v.CVarVal = row.CVarVal;
            v.RVarVal = row.RVarVal;
            v.CurrMemb = row.CurrMemb;
        }
    });
}

}  // namespace quendrix
