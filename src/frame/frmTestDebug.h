// Help > Debug (a hidden item): an empty window of its own, modeless.
#pragma once
#include <QWidget>

namespace quendrix {

class frmTestDebug : public QWidget {
    Q_OBJECT
public:
    explicit frmTestDebug(QWidget* parent = nullptr);
};

// Shows a new, empty debug window over `owner`; it goes when closed.
frmTestDebug* ShowTestDebugForm(QWidget* owner);

}  // namespace quendrix
