/*
 * Implements the grid checks shared by the first-simplex dialogs. Each one walks trials
 * 0..SimplexDim and variables 0..NoOfCVar-1 at the fixed-row and fixed-column offsets.
 * SettingValue is the common reader and raises ErrTypeMismatch on a non-number, so the rounding,
 * degeneracy and mixture steps rely on AllSettingCellsNumbers having passed first.
 */
#include "modFirstSimGrid.h"

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxText.h"
#include "modDeterminant.h"
#include "modMessage.h"
#include "modRounding.h"

namespace quendrix {

// Copies every cell as text, header cells included, with the fixed counts so the tests can find
// the settings.
CellGrid GridTexts(const QxFlexGrid& grid) {
    CellGrid g;
    g.FixedRows = grid.FixedRows();
    g.FixedCols = grid.FixedCols();
    g.Text.resize(static_cast<size_t>(grid.Rows()));
    for (int32_t r = 0; r < grid.Rows(); ++r)
        for (int32_t c = 0; c < grid.Cols(); ++c) g.Text[static_cast<size_t>(r)].push_back(grid.TextMatrix(r, c).toStdString());
    return g;
}

bool AllSettingCellsNumbers(const QxFlexGrid& grid) {
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
        for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j) {
            const std::string text = grid.TextMatrix(grid.FixedRows() + i, grid.FixedCols() + j).toStdString();
            double x = 0.0;
            if (text.empty()) {
                QuendrixMessage(12);
                return false;
            }
            if (!TextToNum(text, x)) {
                QuendrixMessage(13);
                return false;
            }
            if (RefusedBeyondLimit(x)) return false;
        }
    }
    return true;
}

double SettingValue(const QxFlexGrid& grid, int32_t trial, int32_t var) {
    double x = 0.0;
    if (!TextToNum(grid.TextMatrix(grid.FixedRows() + trial, grid.FixedCols() + var).toStdString(), x))
        RaiseError(ErrTypeMismatch);
    return x;
}

void RoundSettingCells(QxFlexGrid& grid) {
    for (int32_t i = 0; i <= Eng.SimplexDim; ++i)
        for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j) {
            // Each variable's own Decimals applies, so the grid then shows the values OK stores.
            const double x = OwnRound(SettingValue(grid, i, j), Eng.CVarInfoList[j].Decimals);
            grid.SetTextMatrix(grid.FixedRows() + i, grid.FixedCols() + j, QString::fromStdString(NumToText(x)));
        }
}

// The matrix has k+1 rows and k columns, filled only from variables whose MixFill is 0.
// CheckSimDegeneration returns 1 for nearly degenerate (message 3) and 2 for degenerate (message
// 2).
bool AskReenterDegenerateSimplex(const QxFlexGrid& grid) {
    const int32_t k = Eng.SimplexDim;
    VertexMatrix m(k + 1, k);
    for (int32_t i = 0; i <= k; ++i) {
        int32_t c = 0;
        for (int32_t j = 0; j <= Eng.NoOfCVar - 1; ++j) {
            if (Eng.CVarInfoList[j].MixFill != 0) continue;
            m(i, c++) = SettingValue(grid, i, j);
        }
    }
    const int32_t result = CheckSimDegeneration(m, 0);
    if (result == 1) return QuendrixMessage(3) == AnswerYes;
    if (result == 2) return QuendrixMessage(2) == AnswerYes;
    return false;
}

int32_t CheckSettingRowsMixture(const QxFlexGrid& grid) {
    if (CheckMsgMixConstraint(GridTexts(grid)) == 1) {
        QuendrixMessage(904);
        return 1;
    }
    return 0;
}

}  // namespace quendrix
