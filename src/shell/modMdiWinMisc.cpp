#include "modMdiWinMisc.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "QxKeyCodes.h"
#include "ShellState.h"

namespace quendrix {

namespace {
const std::string kSeparator = " - ";

// The caption with its project part replaced by `base`.
std::string ReplaceProjectPart(const std::string& caption, const std::string& oldProjCaption,
                               const std::string& base) {
    size_t rest = std::string::npos;
    if (!oldProjCaption.empty() && caption.compare(0, oldProjCaption.size(), oldProjCaption) == 0 &&
        caption.compare(oldProjCaption.size(), kSeparator.size(), kSeparator) == 0)
        rest = oldProjCaption.size();
    else
        rest = caption.find(kSeparator);
    return rest == std::string::npos ? base + caption : base + caption.substr(rest);
}

// Every child window's caption and its entry in the caption lists become
// `rename` of themselves: database, chart and current-trial windows, in that order.
void RenameChildCaptions(const std::function<std::string(const std::string&)>& rename) {
    MdiWinInfoRec& m = Eng.MdiWinInfo;
    auto renameList = [&](DynList<QPointer<QWidget>>& windows, DynList<std::string>& captions) {
        for (int32_t i = 0; i <= windows.UBound(); ++i) {
            QWidget* w = windows[i].data();
            if (!w) continue;
            QWidget* frame = w->parentWidget() ? w->parentWidget() : w;  // the MDI frame shows the title
            const std::string title = rename(w->windowTitle().toStdString());
            w->setWindowTitle(QString::fromStdString(title));
            if (frame != w && frame->inherits("QMdiSubWindow")) frame->setWindowTitle(QString::fromStdString(title));
        }
        for (int32_t i = 0; i <= captions.UBound(); ++i)
            if (!captions[i].empty()) captions[i] = rename(captions[i]);
    };
    renameList(Shl.DbaseWinList, m.DbaseWinCaption);
    renameList(Shl.ChartWinList, m.ChartWinCaption);
    renameList(Shl.CurrTrialWinList, m.CurrTrialWinCaption);
}
}  // namespace

std::string NewMdiCaption(const std::string& caption, const std::string& oldProjCaption) {
    std::string result;
    Guard("NewMdiCaption",
          [&] { result = ReplaceProjectPart(caption, oldProjCaption, Eng.ProjFileInfo.FileBaseName); });
    return result;
}

void UpdateMdiWindowCaptionFileName() {
    Guard("UpdateMdiWindowCaptionFileName", [] {
        const std::string old = Eng.MdiWinInfo.ProjCaption;
        Eng.MdiWinInfo.ProjCaption = Eng.ProjFileInfo.FileBaseName;
        RenameChildCaptions([&](const std::string& c) { return NewMdiCaption(c, old); });
    });
}

void RenameProjectCaption(const std::string& newCaption) {
    Guard("RenameProjectCaption", [&] {
        const std::string old = Eng.MdiWinInfo.ProjCaption;
        Eng.MdiWinInfo.ProjCaption = newCaption;
        // The new caption itself takes the project's place, whatever the file's base name.
        RenameChildCaptions([&](const std::string& c) { return ReplaceProjectPart(c, old, newCaption); });
    });
}

bool AllMdiWinClosed() {
    const MdiWinInfoRec& m = Eng.MdiWinInfo;
    return m.NoOfDbaseWin == 0 && m.NoOfChartWin == 0 && m.NoOfCurrTrialWin == 0;
}

namespace {
// The frame of a child window: the window itself when it is one, else the
// nearest frame around it.
QMdiSubWindow* ChildFrame(QWidget& w) {
    for (QWidget* p = &w; p; p = p->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(p)) return frame;
    return nullptr;
}
}  // namespace

void FormKeyDown(QWidget& form, int16_t KeyCode, int16_t Shift) {
    Guard("FormKeyDown", [&] {
        if (Shift != QxCtrlMask) return;
        QMdiSubWindow* frame = ChildFrame(form);
        QWidget* target = frame ? static_cast<QWidget*>(frame) : &form;
        if (KeyCode == 87 || KeyCode == QxKeyF4) {
            target->close();
        } else if (KeyCode == QxKeyF6 || KeyCode == QxKeyTab) {
            // Behind every other child window; the one now on top becomes active.
            QMdiArea* area = frame ? frame->mdiArea() : nullptr;
            if (!area) return;
            frame->lower();
            const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
            for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
                if (*it == frame || !(*it)->isVisible()) continue;
                area->setActiveSubWindow(*it);
                break;
            }
        }
    });
}

void ArrangeMdiWindows(int32_t mode) {
    Guard("ArrangeMdiWindows", [&] {
        QMdiArea* area = ChildWindowArea();
        if (!area || mode < 0 || mode > 2) return;
        if (mode == 0) {
            area->cascadeSubWindows();
            return;
        }
        std::vector<QMdiSubWindow*> windows;
        for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
            if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
        if (windows.empty()) return;
        QMdiSubWindow* active = area->activeSubWindow();
        const QRect room = area->viewport()->rect();
        const int n = static_cast<int>(windows.size());
        for (int i = 0; i < n; ++i) {
            QMdiSubWindow* w = windows[static_cast<size_t>(i)];
            if (w->isMaximized()) w->showNormal();
            // Edges at whole shares of the room, so the windows fill it without gaps.
            if (mode == 1) {
                const int top = room.height() * i / n, bottom = room.height() * (i + 1) / n;
                w->setGeometry(0, top, room.width(), bottom - top);
            } else {
                const int left = room.width() * i / n, right = room.width() * (i + 1) / n;
                w->setGeometry(left, 0, right - left, room.height());
            }
        }
        if (active) area->setActiveSubWindow(active);
    });
}

QMdiArea* ChildWindowArea() { return Shl.MainWindow ? Shl.MainWindow->MdiArea() : nullptr; }

namespace {
// A child window's title bar acts on what lies under the pointer when the
// button goes down.  The frame acts on the state that the pointer's last moves
// left in it (the close box under the pointer, or a move or resize edge), and
// an inactive window could still hold another one when the first click came:
// a click on a chart window's close box then only activated the window.  The
// frame is shown the pointer where the press is, just before it takes the press.
class TitleBarPress : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(e);
            QMouseEvent hover(QEvent::MouseMove, press->position(), press->scenePosition(), press->globalPosition(),
                              Qt::NoButton, Qt::NoButton, press->modifiers());
            QCoreApplication::sendEvent(watched, &hover);
        }
        return false;
    }
};
}  // namespace

bool AddChildWindow(QWidget& child) {
    QMdiArea* area = ChildWindowArea();
    if (!area) return false;
    QMdiSubWindow* frame = area->addSubWindow(&child);
    frame->installEventFilter(new TitleBarPress(frame));
    frame->show();
    return true;
}

void PopupMainMenu(const QString& menuName, const QPoint& globalPos) {
    QWidget* main = MainWindowWidget();
    QMenu* menu = main ? main->findChild<QMenu*>(menuName) : nullptr;
    if (menu) menu->popup(globalPos);
}

std::string CreateValidFilename(const std::string& name) {
    std::string result;
    Guard("CreateValidFilename", [&] {
        result = TextLeft(name, 255);  // characters, not bytes
        for (char& c : result)
            if (c == '>' || c == '<' || c == ':' || c == '"' || c == '/' || c == '\\' || c == '|') c = '_';
    });
    return result;
}

}  // namespace quendrix
