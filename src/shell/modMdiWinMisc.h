// Child-window captions after Save As, and a file name made from a caption.
#pragma once
#include <QString>
#include <cstdint>
#include <string>

class QMdiArea;
class QPoint;
class QWidget;

namespace quendrix {

// The caption of a child window with its project part replaced by
// ProjFileInfo.FileBaseName.  When the caption starts with `oldProjCaption`
// followed by " - ", exactly that prefix is replaced (so project names with
// hyphens stay whole); otherwise the caption is cut at its first " - ".  A
// caption without " - " follows the base name whole.
std::string NewMdiCaption(const std::string& caption, const std::string& oldProjCaption = {});

// ProjCaption := FileBaseName, then every child window's caption (and its
// entry in the caption lists) is renamed with NewMdiCaption.
void UpdateMdiWindowCaptionFileName();

// ProjCaption := newCaption, and every child window's caption follows it.
void RenameProjectCaption(const std::string& newCaption);

// True when no database, chart or current-trial window is open
// (NoOfDbaseWin, NoOfChartWin and NoOfCurrTrialWin all 0).
bool AllMdiWinClosed();

// The keys of every child window: with Ctrl alone, W and F4 close `form`,
// F6 and Tab send it behind the other child windows; other keys do nothing.
// `form` is the child window itself or a widget inside its frame.
void FormKeyDown(QWidget& form, int16_t KeyCode, int16_t Shift);

// The main window's arrangement of its child windows: 1 tiles them
// horizontally (stacked top to bottom, each the area's full width), 2
// vertically (side by side, each the area's full height), in equal shares
// and in the order they were opened; 0 cascades them.  Minimized windows stay
// as they are; a maximized one is restored first.  Other codes do nothing.
void ArrangeMdiWindows(int32_t mode);

// The area that holds the child windows (null before the main window exists).
QMdiArea* ChildWindowArea();
// Puts `child` into the child-window area as a window of its own (a
// QMdiSubWindow is added as it is) and shows it; false when there is no area.
bool AddChildWindow(QWidget& child);
// Shows the main window's popup menu of that name at `globalPos`.
void PopupMainMenu(const QString& menuName, const QPoint& globalPos);

// At most 255 characters; each of > < : " / \ | becomes "_".
std::string CreateValidFilename(const std::string& name);

}  // namespace quendrix
