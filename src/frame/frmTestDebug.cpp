/*
 * Makes and shows the empty debug window, a top-level window of its own, modeless over its owner.
 */
#include "frmTestDebug.h"

namespace quendrix {

frmTestDebug::frmTestDebug(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmTestDebug");
    setWindowTitle("Debug");
    // Closing deletes the window, so callers must not use the returned pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(320, 240);
}

frmTestDebug* ShowTestDebugForm(QWidget* owner) {
    auto* form = new frmTestDebug(owner);
    form->show();
    return form;
}

}  // namespace quendrix
