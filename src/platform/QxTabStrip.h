// A tab strip whose switch can be refused: before the selected tab changes,
// BeforeClick is asked with the tab still selected and the tab wanted; when
// it answers false the selection stays.  TabClicked follows an accepted
// switch.  SelectTab is the program's own selection: it runs the same steps
// as a click, and on the tab that is already selected it runs the show step
// alone, so that a freshly opened dialog shows its first page properly.
#pragma once
#include <QTabBar>
#include <functional>

namespace quendrix {

class QxTabStrip : public QTabBar {
    Q_OBJECT
public:
    explicit QxTabStrip(QWidget* parent = nullptr);

    // Asked before a switch from `oldIndex` to `newIndex`; false refuses it.
    std::function<bool(int oldIndex, int newIndex)> BeforeClick;

    // Selects tab `index` as the program (0-based); false when it was refused.
    bool SelectTab(int index);

signals:
    // A switch to `index` happened (or SelectTab re-selected the current tab).
    void TabClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    void OnCurrentChanged(int index);
    int shown_ = -1;       // the tab whose page is shown
    int approved_ = -1;    // a switch already approved by the mouse handler
    bool reverting_ = false;
};

}  // namespace quendrix
