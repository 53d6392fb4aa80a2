/*
 * Builds the modeless About box. The constructor fills it from Shl.AppTitle, Eng.RegUserName,
 * Shl.RegCompany and the version constants. It lays the box out as an icon and title block, an
 * etched rule, and then the notice texts beside the two buttons. ShowAboutBox creates a box,
 * centres it on its owner and shows it; the box deletes itself when closed. The System Info button
 * calls StartSysInfo, which looks up a program path with GetKeyValue, starts it detached, and
 * otherwise shows a message box.
 */
#include "frmAbout.h"

#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxText.h"
#include "ShellState.h"
#include "Twips.h"
#include "modRegistry.h"

namespace quendrix {

namespace {

// Navy is shared by the icon's outline and the version label over it.
const QColor kNavy(0, 0, 128);

QFont ArialFont(double points, bool bold, bool italic) {
    QFont f("Arial");
    // setPointSizeF keeps fractional sizes such as 20.25 and 27.75, which an integer point size
    // would round.
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// An etched rule: a grey line over a white one.
QWidget* EtchedRule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// Paints a white square with a navy-outlined, translucent triangle, inset 6 pixels from each edge.
// The corners are bottom-left, the right edge at 80% of the height, and the top at 40% of the
// width.
class IconPicture : public QWidget {
public:
    explicit IconPicture(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(kNavy, 1.5));
        p.setBrush(QColor(0, 0, 128, 60));
        const QRectF r = rect().adjusted(6, 6, -6, -6);
        QPolygonF tri;
        tri << QPointF(r.left(), r.bottom()) << QPointF(r.right(), r.bottom() - r.height() * 0.2)
            << QPointF(r.left() + r.width() * 0.4, r.top());
        p.drawPolygon(tri);
    }
};

}  // namespace

std::string VersionText(int32_t major, int32_t minor, int32_t revision) {
    // For example, (1, 5, 3) gives "Version 1.5 Service Pack 3".
    return "Version " + IntToText(major) + "." + IntToText(minor) + " " + "Service Pack " + IntToText(revision);
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    // Closing the box frees it, so a pointer returned by ShowAboutBox must not be used after the
    // box is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Only a title and a close button are shown, with no minimize or maximize, and the size cannot
    // be changed.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString("About " + Shl.AppTitle));
    // The size is given in twips and converted to pixels for the current screen.
    setFixedSize(TwipsToPixelsX(8070), TwipsToPixelsY(5955));

    picIcon = new IconPicture(this);
    picIcon->setObjectName("picIcon");
    picIcon->setFixedSize(TwipsToPixelsX(1020), TwipsToPixelsY(1020));
    // The label is a child of the icon, so it paints over the picture in the icon's own
    // coordinates.
    lblAboutVer = new QLabel(picIcon);
    lblAboutVer->setObjectName("lblAboutVer");
    lblAboutVer->setFont(ArialFont(20.25, true, true));
    QPalette pal = lblAboutVer->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    lblAboutVer->setPalette(pal);
    // right(2) takes the title's last two characters, or the whole title when it is shorter than
    // that.
    lblAboutVer->setText(QString::fromStdString(Shl.AppTitle).right(2));
    lblAboutVer->adjustSize();
    // adjustSize must run first so the width is known. For a 68x68 icon and a 30x32 label, the
    // label lands at (36, 36): 2 pixels in from the right edge and flush with the bottom.
    lblAboutVer->move(picIcon->width() - lblAboutVer->width() - 2, picIcon->height() - lblAboutVer->height());

    lblTitle = new QLabel("Quendrix", this);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setFont(ArialFont(27.75, true, false));
    auto* lblTrademark = new QLabel(QString::fromUtf8("\u00AE"), this);
    lblTrademark->setObjectName("lblTrademark");
    // Top alignment lifts the registered sign to the top of the taller title beside it.
    lblTrademark->setAlignment(Qt::AlignTop);

    lblVersion = new QLabel(QString::fromStdString(VersionText(AppVersionMajor, AppVersionMinor, AppVersionRevision)),
                            this);
    lblVersion->setObjectName("lblVersion");

    auto* fraUser = new QGroupBox(this);
    fraUser->setObjectName("fraUser");
    auto* lblNameCaption = new QLabel("Name:", fraUser);
    auto* lblCompanyCaption = new QLabel("Organization:", fraUser);
    lblName = new QLabel(QString::fromStdString(Eng.RegUserName), fraUser);
    lblName->setObjectName("lblName");
    lblCompany = new QLabel(QString::fromStdString(Shl.RegCompany), fraUser);
    lblCompany->setObjectName("lblCompany");
    auto* userGrid = new QGridLayout(fraUser);
    userGrid->addWidget(lblNameCaption, 0, 0);
    userGrid->addWidget(lblName, 0, 1);
    userGrid->addWidget(lblCompanyCaption, 1, 0);
    userGrid->addWidget(lblCompany, 1, 1);
    // The value column takes the spare width, so long names are not cut short by the caption
    // column.
    userGrid->setColumnStretch(1, 1);

    auto* lblNotice = new QLabel(
        "Quendrix optimizes experiments and processes by the sequential simplex method.\n"
        "Copyright \u00A9 1998 Quendrix AB (publ.). All rights reserved.\n"
        "Warning: this program is protected by copyright law and international treaties.",
        this);
    lblNotice->setObjectName("lblNotice");
    lblNotice->setWordWrap(true);
    auto* lblContact = new QLabel("Quendrix AB (publ.), Sweden", this);
    lblContact->setObjectName("lblContact");

    cmdOK = new QPushButton("&OK", this);
    cmdOK->setObjectName("cmdOK");
    // As the default button, OK answers the Enter key.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    // Using `this` as the context ends both connections when the dialog is destroyed.
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });

    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(lblTitle);
    titleRow->addWidget(lblTrademark);
    titleRow->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(titleRow);
    right->addWidget(lblVersion);
    right->addWidget(fraUser);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    // The text column stretches while the icon keeps its fixed size and stays at the top.
    top->addLayout(right, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch(1);
    auto* bottom = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblNotice);
    texts->addWidget(lblContact);
    texts->addStretch(1);
    bottom->addLayout(texts, 1);
    bottom->addLayout(buttons);

    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(EtchedRule(this));
    // The bottom block takes any spare height, so the rule stays just under the title area.
    all->addLayout(bottom, 1);
}

// Escape closes the box as OK does (QDialog's reject).
void frmAbout::cmdOK_Click() { close(); }

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

frmAbout* ShowAboutBox(QWidget* owner) {
    auto* box = new frmAbout(owner);
    // Before show, rect() already has the fixed size, so the box's centre is placed on the centre
    // of the owner's geometry. Without an owner, the box keeps the position Qt chooses.
    if (owner) box->move(owner->geometry().center() - box->rect().center());
    box->show();
    return box;
}

bool GetKeyValue(int32_t root, const std::string& keyPath, const std::string& valueName, std::string& value) {
    // The value is cleared first, so every false return leaves it empty.
    value.clear();
    RegKey key = OpenRegKey(root, keyPath, false);
    if (!key) return false;
    std::string v;
    if (ReadValueFromKey(key.get(), valueName, v) != REG_OK) return false;
    // Values are cut to 1024 characters, and then at most one trailing NUL is dropped, so a stored
    // "abc\0" gives "abc".
    if (v.size() > 1024) v.resize(1024);
    if (!v.empty() && v.back() == '\0') v.pop_back();
    value = v;
    return true;
}

void StartSysInfo() {
    try {
        std::string path;
        // If the first key has a path, the second key is never tried, even when starting the
        // program fails; that case falls through to the message box.
        if (GetKeyValue(HKEY_LOCAL_MACHINE_ROOT, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
            if (QProcess::startDetached(QString::fromStdString(path), {})) return;
        } else if (GetKeyValue(HKEY_LOCAL_MACHINE_ROOT, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                               path)) {
            // The second key holds a folder, so the file name is appended and the file must exist
            // before it is started.
            const QString exe = QString::fromStdString(path) + "\\MSINFO32.EXE";
            if (QFileInfo::exists(exe) && QProcess::startDetached(exe, {})) return;
        }
    } catch (...) {
        // any failure ends in the box below
    }
    // This is reached whenever neither branch returned, including after any exception.
    MessageBoxRequest r;
    r.Text = "System Information Is Unavailable At This Time";
    r.Title = Shl.AppTitle;
    r.Icon = MsgIcon::None;
    r.Buttons = MsgButtons::OK;
    ShowMessageBox(r);
}

}  // namespace quendrix
