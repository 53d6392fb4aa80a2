// The main window: an MDI frame with the menus, the toolbar and the status bar.
#pragma once
#include <QMainWindow>

class QLabel;
class QMdiArea;
class QStatusBar;

namespace quendrix {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Panel 1..5 of the status bar.
    QLabel* StatusPanel(int index) const;
    QMdiArea* MdiArea() const { return mdiArea; }

    QMdiArea* mdiArea = nullptr;
    QStatusBar* staMain = nullptr;

private:
    QLabel* panels_[5] = {};
};

}  // namespace quendrix
