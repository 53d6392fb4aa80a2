/*
 * Builds the main window: an MDI area as the central widget and a status bar of five sunken label
 * panels. The first panel stretches over the free width; the other four sit at the right as
 * permanent widgets, with minimum widths in pixels. StatusPanel maps the 1-based panel numbers to
 * these labels.
 */
#include "frmMain.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

#include "ShellState.h"

namespace quendrix {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle(QString::fromStdString(Shl.AppTitle));
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    setCentralWidget(mdiArea);

    staMain = new QStatusBar(this);
    staMain->setObjectName("staMain");
    setStatusBar(staMain);
    // Panel 1 the status text, 2 a narrow empty panel, 3 "X = ", 4 "Y = ", 5 "Trials = ".
    const int minWidths[5] = {0, 12, 70, 70, 110};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(staMain);
        // Each panel is named staMainPanel1 to staMainPanel5, matching the numbers StatusPanel
        // takes.
        panels_[i]->setObjectName(QString("staMainPanel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setMinimumWidth(minWidths[i]);
        if (i == 0)
            staMain->addWidget(panels_[i], 1);
        else
            staMain->addPermanentWidget(panels_[i]);
    }
    resize(900, 650);
    if (!Shl.MainForm) Shl.MainForm = this;
}

frmMain::~frmMain() {
    if (Shl.MainForm == this) Shl.MainForm = nullptr;
}

QLabel* frmMain::StatusPanel(int index) const {
    // A number outside 1..5, such as 0 or 6, gives null; 1 gives the first label.
    if (index < 1 || index > 5) return nullptr;
    return panels_[index - 1];
}

}  // namespace quendrix
