#include "modDbaseWin.h"

#include <QMdiArea>

#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "QxError.h"
#include "QxFlexGrid.h"
#include "ShellState.h"
#include "frmComment.h"
#include "mdiDbase.h"

namespace quendrix {

namespace {
// The menu-state slot of Edit > Insert Comment.
constexpr int32_t kInsertCommentSlot = 16;

// The trial-number cell of row CommentRow in every window gets the comment
// picture (at the right, vertically centred) or loses it.
void SetCommentPictureEverywhere(const char* procedure, bool insert) {
    Guard(procedure, [&] {
        for (int32_t i = 0; i <= Shl.DbaseWinList.UBound(); ++i) {
            auto* w = qobject_cast<mdiDbase*>(Shl.DbaseWinList[i].data());
            if (!w) continue;
            QxFlexGrid& g = *w->msgDbase;
            g.SetRow(Dbw.CommentRow);
            g.SetCol(0);
            if (insert) {
                g.SetCellPictureAlignment(QxAlignRightCenter);
                g.SetCellPicture(w->ilsDbaseImage1);
            } else {
                g.SetCellPicture(QPixmap());
            }
            g.SetCol(Dbw.CommentCol);
        }
    });
}
}  // namespace

void InsertCommentPicture() { SetCommentPictureEverywhere("InsertCommentPicture", true); }

void RemoveCommentPicture() { SetCommentPictureEverywhere("RemoveCommentPicture", false); }

mdiDbase* ActiveDbaseWin() {
    QMdiArea* area = Shl.MainWindow ? Shl.MainWindow->MdiArea() : nullptr;
    if (!area) return nullptr;
    return qobject_cast<mdiDbase*>(area->activeSubWindow());
}

void InsertComment() {
    Guard("InsertComment", [] {
        if (Eng.MCStatus.MenuStateApplied[kInsertCommentSlot] != 1) return;
        mdiDbase* win = ActiveDbaseWin();
        if (!win) return;
        // The header rows hold no trial.
        const QxFlexGrid& g = *win->msgDbase;
        if (g.Row() < g.FixedRows()) return;
        Dbw.CommentRow = g.Row();
        Dbw.CommentCol = g.Col();
        frmComment dlg(MainWindowWidget());
        dlg.exec();
    });
}

}  // namespace quendrix
