/*
 * Builds the chart dialogs' shared buttons, drop-down lists and button rows, with sizes given in
 * twips and converted to pixels. Each size is only a floor: the result never falls below what Qt's
 * size hints report. SizeDialogTwips reads the dialog's layout, so it is called after the controls
 * are added.
 */
#include "ChartDialogParts.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>
#include <algorithm>

#include "Twips.h"

namespace quendrix {

QPushButton* MakeDialogButton(const QString& caption, QWidget* parent, double widthTwips, double heightTwips) {
    auto* b = new QPushButton(caption, parent);
    // With auto-default off, a button does not become the dialog's default just by taking focus.
    b->setAutoDefault(false);
    // A caption wider than the twips width wins, so the text is never cut off.
    b->setMinimumSize(std::max(TwipsToPixelsX(widthTwips), b->sizeHint().width()),
                      std::max(TwipsToPixelsY(heightTwips), b->sizeHint().height()));
    return b;
}

QComboBox* MakeDataList(QWidget* parent, double widthTwips) {
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    c->setMinimumWidth(TwipsToPixelsX(widthTwips));
    // The list's width follows a minimum length of 12 characters plus an icon, not its longest
    // item.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    return c;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    // The stretch ahead of the buttons pushes them to the row's right end.
    row->addStretch(1);
    for (QPushButton* b : buttons) row->addWidget(b);
    return row;
}

void SizeDialogTwips(QDialog& dlg, double widthTwips, double heightTwips, bool fixed) {
    // Activating the layout first makes the size hints reflect the controls just added.
    if (dlg.layout()) dlg.layout()->activate();
    const QSize need = dlg.sizeHint().expandedTo(dlg.minimumSizeHint());
    const QSize size(std::max(TwipsToPixelsX(widthTwips), need.width()),
                     std::max(TwipsToPixelsY(heightTwips), need.height()));
    if (fixed)
        dlg.setFixedSize(size);
    else
        dlg.resize(size);
}

}  // namespace quendrix
