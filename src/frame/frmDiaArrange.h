// "Arrange Windows": tiles the child windows horizontally or vertically, or
// cascades them.  Modeless: the user may go on working while it is open.
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace quendrix {

class frmDiaArrange : public QDialog {
    Q_OBJECT
public:
    explicit frmDiaArrange(QWidget* parent = nullptr);

    // 1 tile horizontally, 2 tile vertically, 0 cascade (the arrange codes).
    int32_t mlngArrangeMode = 1;

    QGroupBox* fraArrange = nullptr;
    std::array<QRadioButton*, 3> optArrange{};  // Horizontal, Vertical, Cascade
    QPushButton* cmdArrangeOK = nullptr;
    QPushButton* cmdArrangeCancel = nullptr;

    void ArrangeForm_Load();
    void optArrange_Click(int index);
    void cmdArrangeOK_Click();
    void cmdArrangeCancel_Click();

protected:
    void reject() override;  // Esc: Cancel
};

// Window > Arrange...: the dialog, modeless, centred on `owner`.
frmDiaArrange* ShowArrangeDialog(QWidget* owner);

}  // namespace quendrix
