// Small pieces the chart dialogs share: a row of dialog buttons, a label
// with its list, and a fixed dialog size that never cuts off a control.
#pragma once
#include <QString>
#include <initializer_list>

class QBoxLayout;
class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace quendrix {

// A button of `widthTwips` x `heightTwips` at least, wide enough for its caption.
QPushButton* MakeDialogButton(const QString& caption, QWidget* parent, double widthTwips = 1095,
                              double heightTwips = 375);
// A drop-down list at least `widthTwips` wide (drop-down lists that take no typing).
QComboBox* MakeDataList(QWidget* parent, double widthTwips);
// The buttons in a row at the right end of `layout`.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);
// The dialog takes `widthTwips` x `heightTwips`, or more where its controls
// need more room; fixed dialogs cannot be resized.
void SizeDialogTwips(QDialog& dlg, double widthTwips, double heightTwips, bool fixed);

}  // namespace quendrix
