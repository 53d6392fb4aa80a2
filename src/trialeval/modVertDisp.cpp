/*
 * Builds and reads the grids of the two Enter Response dialogs and ends their OK. SlotsInUse gives
 * the column order that LoadVertDispCVarGrid follows. Both load functions first call
 * ShapeVertDispGrid, which sets the rows and columns, so every cell they write comes after it. At
 * OK, CheckVertDispResponseRow must pass before VertDispCellValue reads the cells, since that
 * raises a type mismatch on text that is not a number; FinishEnterResponse comes last.
 */
#include "modVertDisp.h"

#include <QPalette>

#include "EngineHost.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "QxModalDialog.h"
#include "QxText.h"
#include "modFlexGridMisc.h"
#include "modMessage.h"
#include "modRounding.h"
#include "modTests.h"

namespace quendrix {

std::vector<int32_t> SlotsInUse() {
    std::vector<int32_t> colSlots;
    for (int32_t s = 0; s <= Eng.ProjStatus.NoOfCVarSlots - 1; ++s)
        if (Eng.ProjStatus.CVarInUse[s] == 1) colSlots.push_back(s);
    return colSlots;
}

void ShapeVertDispGrid(QxFlexGrid& grid, int32_t vars, const QColor& back) {
    // Rows 0 and 1 hold names and units, and row 2 the data. Column 0 holds the label, so `vars`
    // variables need vars + 1 columns.
    grid.SetRows(3);
    grid.SetCols(vars + 1);
    grid.SetFixedRows(2);
    grid.SetFixedCols(1);
    grid.SetBackColor(back);
    grid.SetForeColor(Qt::black);
    // Header cells take the grid palette's button colours.
    grid.SetBackColorFixed(grid.palette().color(QPalette::Button));
    grid.SetForeColorFixed(grid.palette().color(QPalette::ButtonText));
    QPalette pal = grid.palette();
    pal.setColor(QPalette::Base, QColor(192, 192, 192));  // the area beyond the last cell
    grid.setPalette(pal);
    grid.SetTextMatrix(0, 0, QStringLiteral("Trial No"));
}

void LoadVertDispCVarGrid(QxFlexGrid& grid, const TrialRec& trial, const std::vector<int32_t>& colSlots) {
    // The control grid cannot be edited, so both the grid and each data cell get the light yellow.
    ShapeVertDispGrid(grid, static_cast<int32_t>(colSlots.size()), VertDispReadOnlyBack);
    grid.SetTextMatrix(VertDispDataRow, 0, QString::fromStdString(trial.TrialNo.Trimmed()));
    for (size_t c = 0; c < colSlots.size(); ++c) {
        const int32_t s = colSlots[c];
        // Column c + 1 shows slot colSlots[c]. With colSlots {0, 2}, slot 2 fills column 2 and the
        // free slot 1 is never shown.
        const int32_t col = static_cast<int32_t>(c) + 1;
        grid.SetTextMatrix(0, col, QString::fromStdString(Eng.CVarInfoList[s].Name));
        grid.SetTextMatrix(1, col, QString::fromStdString(Eng.CVarInfoList[s].Unit));
        grid.SetTextMatrix(VertDispDataRow, col, QString::fromStdString(NumToText(trial.CVarVal[s])));
        grid.SetCellBackColorAt(VertDispDataRow, col, VertDispReadOnlyBack);
    }
}

void LoadVertDispRVarGrid(QxFlexGrid& grid, const TrialRec& trial, const QString& label, bool walkColouredCells) {
    ShapeVertDispGrid(grid, Eng.NoOfRVar, Qt::white);
    grid.SetTextMatrix(VertDispDataRow, 0, label);
    for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i) {
        grid.SetTextMatrix(0, i + 1, QString::fromStdString(Eng.RVarInfoList[i].Name));
        grid.SetTextMatrix(1, i + 1, QString::fromStdString(Eng.RVarInfoList[i].Unit));
    }
    // An impossible trial returns here, so its responses are not written and the colouring pass
    // below is skipped. An impossible trial not yet evaluated keeps empty cells.
    if (trial.Impossible != 0) {
        if (trial.Evaluated == 1)
            for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i)
                grid.SetTextMatrix(VertDispDataRow, i + 1, QString::fromLatin1(NoValueText));
        return;
    }
    if (trial.Evaluated == 1)
        for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i)
            grid.SetTextMatrix(VertDispDataRow, i + 1, QString::fromStdString(NumToText(trial.RVarVal[i])));
    // Without a flag every response cell is set white. With one, only cells whose RVarUnreasonable
    // is 1 turn cyan, and the others keep the colour they had.
    const bool flagged = Eng.CurrTrialInfo.RespFlagged == 1;
    for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i) {
        if (walkColouredCells) grid.SetCurrentCell(VertDispDataRow, i + 1);
        if (!flagged)
            grid.SetCellBackColorAt(VertDispDataRow, i + 1, Qt::white);
        else if (Eng.RVarUnreasonable[i] == 1)
            grid.SetCellBackColorAt(VertDispDataRow, i + 1, VertDispFlaggedBack);
    }
}

bool IsNoValueCell(const QString& text) { return text == QLatin1String(NoValueText); }

int32_t CheckVertDispResponseRow(const QxFlexGrid& grid, int32_t emptyMessage, bool noValueAllowed) {
    bool noValue = false, number = false;
    // Cells are checked left to right, and the first failing cell ends the check with its message,
    // so the loop shows at most one message per call.
    for (int32_t i = 0; i <= Eng.NoOfRVar - 1; ++i) {
        const QString t = grid.TextMatrix(VertDispDataRow, i + 1);
        double x = 0.0;
        if (t.isEmpty()) {
            QuendrixMessage(emptyMessage);
            return 0;
        }
        // "--" is taken as the no-value mark only when noValueAllowed is set; otherwise it goes to
        // the number parse like any other text.
        if (noValueAllowed && IsNoValueCell(t)) {
            noValue = true;
        } else if (TextToNum(t.toStdString(), x)) {
            // A number the limit test refuses ends the check with 0.
            if (RefusedBeyondLimit(x)) return 0;
            number = true;
        } else {
            QuendrixMessage(13);
            return 0;
        }
    }
    // A trial is either impossible (every cell "--") or measured.
    if (noValue && number) {
        QuendrixMessage(emptyMessage);
        return 0;
    }
    return 1;
}

double VertDispCellValue(const QxFlexGrid& grid, int32_t col) {
    double x = 0.0;
    // A cell that does not parse raises ErrTypeMismatch, so this is read only after
    // CheckVertDispResponseRow has returned 1.
    if (!TextToNum(grid.TextMatrix(VertDispDataRow, col).toStdString(), x)) RaiseError(ErrTypeMismatch);
    return x;
}

void ReadOnlyGridKeyPress(int16_t& keyAscii) {
    // 24 and 22 are the ASCII codes of Ctrl+X and Ctrl+V. They beep and become 0, so nothing
    // reaches the grid.
    if (keyAscii == 24 || keyAscii == 22) {
        Host().Beep();
        keyAscii = 0;
        return;
    }
    keyAscii = KeyPressCCP(keyAscii);
}

void FinishEnterResponse(QxModalDialog& dialog) {
    dialog.Unload();
    // The dialog is unloaded first. The main window is raised only when either message flag is -1.
    if (Eng.RespUnreasonableMsgShown == -1 || Eng.ObjReachedMsgShown == -1) {
        if (QWidget* main = dialog.parentWidget()) {
            main->raise();
            main->activateWindow();
        }
    }
}

}  // namespace quendrix
