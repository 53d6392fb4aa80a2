// The splash window shown while the program starts: a borderless picture with
// the version label, drawn by the program itself.
#pragma once
#include <QWidget>

class QLabel;

namespace quendrix {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QWidget* picSplash = nullptr;
    QLabel* lblSplashVer = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace quendrix
