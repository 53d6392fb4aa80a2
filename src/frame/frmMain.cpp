/*
 * Builds the program's main window: an MDI area for the child windows, the menu bar, three context
 * menus, a 28-position toolbar and a five-panel status bar. Every menu item and toolbar button is
 * routed to a command handler. The constructor builds these parts, applies the toolbar flags from
 * Shl, and indexes each action whose object name starts with "mnu", so the shell's services can
 * find, enable or check items by name. Toolbar positions come from kToolbar, and "entries" count
 * only the keyed positions. Activations of MDI children are filtered in OnSubWindowActivated
 * before they reach the children's Form_Activate and Form_Deactivate.
 */
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QToolBar>
#include <functional>

#include "EngineState.h"
#include "QxError.h"
#include "QxMdiChild.h"
#include "ShellState.h"
#include "ChartsEntry.h"
#include "DbaseWinEntry.h"
#include "PrintingEntry.h"
#include "ProjDefEntry.h"
#include "SimplexEditEntry.h"
#include "TrialEvalEntry.h"
#include "HelpService.h"
#include "frmAbout.h"
#include "frmDiaArrange.h"
#include "frmDiaToolbars.h"
#include "frmTestDebug.h"
#include "modClipboard.h"
#include "modMenuControl.h"
#include "modMessage.h"
#include "modOptimize.h"
#include "modProjectLife.h"
#include "modRegistry.h"

// The toolbar pictures live in a resource of the static UI library, which
// must be registered by hand.
static void InitToolbarPictures() { Q_INIT_RESOURCE(icons); }

namespace quendrix {

namespace {

// The toolbar, position 1..28: key, start tooltip and picture file; a
// separator has no key.  The k-th entry with a key is toolbar entry k - 1.
struct ToolbarButtonDef {
    // Stored as the button action's data. A null Key marks the position as a separator, and the
    // separator's other two fields are null too.
    const char* Key;
    const char* Tooltip;
    // The base name of the SVG file under :/icons/small or :/icons/large.
    const char* Picture;
};
// Position p is element p-1. For example, New is at position 2 (entry 0), Print at position 6
// (entry 3) and Help at position 28 (entry 18).
const ToolbarButtonDef kToolbar[frmMain::NoOfToolbarButtons] = {
    {nullptr, nullptr, nullptr},
    {"File-New", "New Project", "file_new"},
    {"File-Open", "Open Project File", "file_open"},
    {"File-Save", "Save Project File", "file_save"},
    {nullptr, nullptr, nullptr},
    {"File-Print", "Print", "file_print"},
    {nullptr, nullptr, nullptr},
    {"Edit-Cut", "Cut", "edit_cut"},
    {"Edit-Copy", "Copy", "edit_copy"},
    {"Edit-Paste", "Paste", "edit_paste"},
    {nullptr, nullptr, nullptr},
    {"Edit-Insert Note", "Insert Comment", "edit_comment"},
    {nullptr, nullptr, nullptr},
    {"Optimize-Initialize Optimization", "Initialize Optimization", "opt_initialize"},
    {"Optimize-Calculate New Trial", "Calculate New Trial", "opt_calculate"},
    {"Optimize-Enter Response", "Enter Response", "opt_response"},
    {nullptr, nullptr, nullptr},
    {"Optimise-Settings-Project", "Project Information", "set_project"},
    {"Optimize-Settings-Control Variables", "Response Variables", "set_responses"},
    {nullptr, nullptr, nullptr},
    {"Chart - 1D Chart", "Chart Variable vs. Trial", "chart_1d"},
    {"Chart - 2D Chart", "Chart Variable vs. Variable", "chart_2d"},
    {nullptr, nullptr, nullptr},
    {"Database", "View Database", "win_database"},
    {"Current Trial", "View Current Trail(s)", "win_currtrial"},
    {"Chart Window", "View Chart", "win_chart"},
    {nullptr, nullptr, nullptr},
    {"Help-Quendrix Help", "Quendrix Help", "help"},
};

// The picture edge in pixels; it also chooses the resource folder, since only 32 selects "large".
constexpr int kSmallPicture = 16;
constexpr int kLargePicture = 32;

// One picture of an image list, drawn from our own vector picture.
QIcon ButtonPicture(const char* name, int size) {
    // For example, "file_new" at size 32 gives ":/icons/large/file_new.svg"; any size other than
    // 32 reads the small folder.
    const QString path = QString(":/icons/%1/%2.svg").arg(size == kLargePicture ? "large" : "small", name);
    QSvgRenderer renderer(path);
    QIcon icon;
    // A missing or unreadable file gives an empty icon, and the button then shows neither picture
    // nor text.
    if (!renderer.isValid()) return icon;
    // Renders the picture at 1x and 2x pixel ratios, so a high-DPI screen can use the sharper
    // copy; size 16 gives a 16x16 and a 32x32 pixmap. The painter is ended before the pixmap is
    // added.
    for (int scale : {1, 2}) {
        QPixmap pm(size * scale, size * scale);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        renderer.render(&p);
        p.end();
        pm.setDevicePixelRatio(scale);
        icon.addPixmap(pm);
    }
    return icon;
}

void RunGuarded(const char* name, const std::function<void()>& body) { Guard(name, body); }

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    // Must come before the first ":/icons" path is used, both by the window icon below and by the
    // toolbar pictures.
    InitToolbarPictures();
    // The program's own picture on every window and in the task bar.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quendrix.svg")));
    setObjectName("frmMain");
    setWindowTitle(QString::fromStdString(Shl.AppTitle));
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setBackground(QApplication::palette().brush(QPalette::Dark));
    // Closing the active child window activates the one active before it.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { OnSubWindowActivated(w); });

    // The order matters. ApplyToolbarOptions needs the buttons from BuildToolbar, and the index
    // below needs every menu, popup menus included, to exist already.
    BuildMenus();
    BuildPopupMenus();
    BuildToolbar();
    BuildStatusBar();
    ApplyToolbarOptions();
    // The index is keyed by object name. It covers the submenus' own actions and the named
    // separators as well, because those carry "mnu" names too.
    for (QAction* a : findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("mnu"))) menuItems_[a->objectName().toStdString()] = a;
    resize(900, 650);
    // Only the first frmMain becomes the host; a later instance leaves the existing host in place.
    if (!Shl.MainWindow) SetMainWindowHost(this);
    InstallOptimizeHooks();
    InstallClipboardCommands();
}

frmMain::~frmMain() {
    // The frame reports activations while its child windows are torn down; this window is gone by then.
    disconnect(mdiArea, nullptr, this, nullptr);
    // Clears the host only if it is this window, so destroying another instance leaves the current
    // host registered.
    if (Shl.MainWindow == static_cast<MainWindowHost*>(this)) SetMainWindowHost(nullptr);
}

// Returns null when there is no host or when the host is not an frmMain.
frmMain* MainForm() { return dynamic_cast<frmMain*>(Shl.MainWindow); }

// ---------------------------------------------------------------- what the shell's services ask

QAction* frmMain::MenuItem(const std::string& name) const {
    const auto it = menuItems_.find(name);
    // An unknown name gives null, and so the Set… methods below return false.
    return it == menuItems_.end() ? nullptr : it->second;
}

std::string frmMain::StatusPanelText(int panel) const {
    const QLabel* p = StatusPanel(panel);
    return p ? p->text().toStdString() : std::string();
}

void frmMain::SetStatusPanelText(int panel, const std::string& text) {
    QLabel* p = StatusPanel(panel);
    if (!p) return;
    p->setText(QString::fromStdString(text));
    // The status text shows at once, also in the middle of a long command.
    if (panel == 1) p->repaint();
}

bool frmMain::SetMenuItemEnabled(const std::string& item, bool enabled) {
    QAction* a = MenuItem(item);
    if (a) a->setEnabled(enabled);
    return a != nullptr;
}

bool frmMain::SetMenuItemChecked(const std::string& item, bool checked) {
    QAction* a = MenuItem(item);
    if (a) {
        // Made checkable first, because Qt ignores setChecked on an action that is not checkable.
        a->setCheckable(true);
        a->setChecked(checked);
    }
    return a != nullptr;
}

bool frmMain::SetToolbarEntryEnabled(int32_t entry, bool enabled) {
    QAction* a = ToolbarEntryButton(entry);
    if (a) a->setEnabled(enabled);
    return a != nullptr;
}

bool frmMain::SetToolbarEntryChecked(int32_t entry, bool checked) {
    QAction* a = ToolbarEntryButton(entry);
    if (a) {
        a->setCheckable(true);
        a->setChecked(checked);
    }
    return a != nullptr;
}

void frmMain::ShowRecentFileItems(const std::array<std::string, 6>& captions, const std::array<bool, 6>& visible,
                                  bool separatorVisible) {
    for (size_t i = 0; i < 6; ++i) {
        QAction* a = mnuFileFileList[i];
        if (!a) continue;
        QString text = QString::fromStdString(captions[i]);
        // The data keeps the plain path while the shown text doubles each '&'. For example,
        // "R&D.qpx" is stored as data "R&D.qpx" and text "R&&D.qpx", which displays "R&D.qpx" with
        // no access key.
        a->setData(text);
        a->setText(text.replace('&', "&&"));  // a path is no access key
        a->setVisible(visible[i]);
    }
    if (mnuFileSep3) mnuFileSep3->setVisible(separatorVisible);
}

void frmMain::SetHourglass(bool on) {
    if (on)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

QLabel* frmMain::StatusPanel(int index) const {
    // Panels are numbered 1..5 and stored at 0..4. Any other number gives null, so StatusPanelText
    // returns "" and SetStatusPanelText does nothing.
    if (index < 1 || index > 5) return nullptr;
    return panels_[index - 1];
}

// ---------------------------------------------------------------- make-up

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    // Creates the action, gives it the object name that the index uses, sets a shortcut only when
    // keys is not empty, and connects triggered to the handler member function.
    auto item = [this](QMenu* menu, QAction*& member, const char* name, const char* caption,
                       const QKeySequence& keys, void (frmMain::*handler)()) {
        member = menu->addAction(QString::fromUtf8(caption));
        member->setObjectName(name);
        if (!keys.isEmpty()) member->setShortcut(keys);
        connect(member, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    auto separator = [](QMenu* menu, QAction*& member, const char* name) {
        member = menu->addSeparator();
        member->setObjectName(name);
    };
    // A null parent puts the menu on the menu bar. The menu's action is given the same name, so
    // the index can find, for example, "mnuOptimizeSettings" to enable or disable the whole
    // submenu.
    auto submenu = [bar](QMenu* parent, QMenu*& member, const char* name, const char* caption) {
        member = parent ? parent->addMenu(QString::fromUtf8(caption)) : bar->addMenu(QString::fromUtf8(caption));
        member->setObjectName(name);
        member->menuAction()->setObjectName(name);
    };
    const QKeySequence none;
    // Separators that have no member of their own are all written through this one pointer; they
    // still get a name and so enter the index.
    QAction* unnamed = nullptr;

    submenu(nullptr, mnuFile, "mnuFile", "&File");
    item(mnuFile, mnuFileNew, "mnuFileNew", "&New...", QKeySequence("Ctrl+N"), &frmMain::mnuFileNew_Click);
    item(mnuFile, mnuFileOpen, "mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"), &frmMain::mnuFileOpen_Click);
    item(mnuFile, mnuFileClose, "mnuFileClose", "&Close", none, &frmMain::mnuFileClose_Click);
    separator(mnuFile, mnuFileSep1, "mnuFileSep1");
    item(mnuFile, mnuFileSave, "mnuFileSave", "&Save", QKeySequence("Ctrl+S"), &frmMain::mnuFileSave_Click);
    item(mnuFile, mnuFileSaveAs, "mnuFileSaveAs", "Save &As...", none, &frmMain::mnuFileSaveAs_Click);
    item(mnuFile, mnuFileSaveAsHTML, "mnuFileSaveAsHTML", "Save as &HTML...", none,
         &frmMain::mnuFileSaveAsHTML_Click);
    // Hidden items are still built, connected and indexed, so they can be reached by name.
    mnuFileSaveAsHTML->setVisible(false);
    separator(mnuFile, mnuFileSep2, "mnuFileSep2");
    item(mnuFile, mnuFilePageSetup, "mnuFilePageSetup", "Page Setu&p...", none, &frmMain::mnuFilePageSetup_Click);
    mnuFilePageSetup->setVisible(false);
    item(mnuFile, mnuFilePrintPreview, "mnuFilePrintPreview", "Print Preview...", none,
         &frmMain::mnuFilePrintPreview_Click);
    item(mnuFile, mnufilePrint, "mnufilePrint", "&Print...", QKeySequence("Ctrl+P"), &frmMain::mnufilePrint_Click);
    item(mnuFile, mnuFilePrintSetup, "mnuFilePrintSetup", "Print Set&up...", none,
         &frmMain::mnuFilePrintSetup_Click);
    separator(mnuFile, mnuFileSep3, "mnuFileSep3");
    // This separator and the six recent-file slots stay hidden until ShowRecentFileItems shows
    // them.
    mnuFileSep3->setVisible(false);
    for (int i = 0; i < 6; ++i) {
        QAction* a = mnuFile->addAction(QString());
        a->setObjectName(QString("mnuFileFileList%1").arg(i));
        a->setVisible(false);
        // Each slot passes its own index, 0 to 5, to FileFileList.
        connect(a, &QAction::triggered, this, [this, i] { mnuFileFileList_Click(i); });
        mnuFileFileList[i] = a;
    }
    separator(mnuFile, mnuFileSep4, "mnuFileSep4");
    item(mnuFile, mnuFileExit, "mnuFileExit", "E&xit", none, &frmMain::mnuFileExit_Click);

    submenu(nullptr, mnuEdit, "mnuEdit", "&Edit");
    item(mnuEdit, mnuEditCut, "mnuEditCut", "Cu&t", QKeySequence("Ctrl+X"), &frmMain::mnuEditCut_Click);
    item(mnuEdit, mnuEditCopy, "mnuEditCopy", "&Copy", QKeySequence("Ctrl+C"), &frmMain::mnuEditCopy_Click);
    item(mnuEdit, mnuEditPaste, "mnuEditPaste", "&Paste", QKeySequence("Ctrl+V"), &frmMain::mnuEditPaste_Click);
    separator(mnuEdit, unnamed, "mnuEditSep1");
    item(mnuEdit, mnuEditEditDatabase, "mnuEditEditDatabase", "Edit Database...", none,
         &frmMain::mnuEditEditDatabase_Click);
    separator(mnuEdit, unnamed, "mnuEditSep2");
    item(mnuEdit, mnuEditInsertComment, "mnuEditInsertComment", "&Insert Comment...", QKeySequence("Ctrl+E"),
         &frmMain::mnuEditInsertComment_Click);
    item(mnuEdit, mnuEditChangeCurrentSimplex, "mnuEditChangeCurrentSimplex", "C&hange Current Simplex...",
         QKeySequence("Ctrl+U"), &frmMain::mnuEditChangeCurrentSimplex_Click);
    item(mnuEdit, mnuEditAddControlVariable, "mnuEditAddControlVariable", "Add Control Variable...", none,
         &frmMain::mnuEditAddControlVariable_Click);
    item(mnuEdit, mnuEditRemoveControlVariable, "mnuEditRemoveControlVariable", "Remove Control Variable(s)...",
         none, &frmMain::mnuEditRemoveControlVariable_Click);

    submenu(nullptr, mnuView, "mnuView", "&View");
    item(mnuView, mnuViewToolbars, "mnuViewToolbars", "&Toolbars...", none, &frmMain::mnuViewToolbars_Click);
    separator(mnuView, mnuViewSep1, "mnuViewSep1");
    mnuViewSep1->setVisible(false);
    item(mnuView, mnuViewFullScreen, "mnuViewFullScreen", "F&ull Screen", none, &frmMain::mnuViewFullScreen_Click);
    mnuViewFullScreen->setVisible(false);
    separator(mnuView, mnuViewSep2, "mnuViewSep2");
    mnuViewSep2->setVisible(false);
    item(mnuView, mnuViewZoom, "mnuViewZoom", "&Zoom...", none, &frmMain::mnuViewZoom_Click);
    mnuViewZoom->setVisible(false);

    submenu(nullptr, mnuOptimize, "mnuOptimize", "&Optimize");
    item(mnuOptimize, mnuOptimizeInitializeOptimization, "mnuOptimizeInitializeOptimization",
         "&Initialize Optimization", QKeySequence("Ctrl+Z"), &frmMain::mnuOptimizeInitializeOptimization_Click);
    item(mnuOptimize, mnuOptimizeCalculateNewTrial, "mnuOptimizeCalculateNewTrial", "&Calculate New Trial",
         QKeySequence("Ctrl+T"), &frmMain::mnuOptimizeCalculateNewTrial_Click);
    item(mnuOptimize, mnuOptimizeEnterResponse, "mnuOptimizeEnterResponse", "&Enter Response",
         QKeySequence("Ctrl+R"), &frmMain::mnuOptimizeEnterResponse_Click);
    separator(mnuOptimize, unnamed, "mnuOptimizeSep1");
    submenu(mnuOptimize, mnuOptimizeSettings, "mnuOptimizeSettings", "&Settings");
    item(mnuOptimizeSettings, mnuOptimizeSettingsProject, "mnuOptimizeSettingsProject", "&Project...",
         QKeySequence("Ctrl+I"), &frmMain::mnuOptimizeSettingsProject_Click);
    item(mnuOptimizeSettings, mnuOptimizeSettingsControlVariables, "mnuOptimizeSettingsControlVariables",
         "&Control Variables...", QKeySequence("Ctrl+K"), &frmMain::mnuOptimizeSettingsControlVariables_Click);
    item(mnuOptimizeSettings, mnuOptimizeSettingsResponseVariables, "mnuOptimizeSettingsResponseVariables",
         "&Response Variables", QKeySequence("Ctrl+G"), &frmMain::mnuOptimizeSettingsResponseVariables_Click);
    item(mnuOptimizeSettings, mnuOptimizeSettingsOptimizationAlgorithm, "mnuOptimizeSettingsOptimizationAlgorithm",
         "&Optimization Algorithm", QKeySequence("Ctrl+Q"),
         &frmMain::mnuOptimizeSettingsOptimizationAlgorithm_Click);

    submenu(nullptr, mnuChart, "mnuChart", "&Chart");
    item(mnuChart, mnuChartCreate1D, "mnuChartCreate1D", "Variable vs. &Trial...", QKeySequence("Ctrl+J"),
         &frmMain::mnuChartCreate1D_Click);
    item(mnuChart, mnuChartCreate2D, "mnuChartCreate2D", "Variable vs. &Variable...", QKeySequence("Ctrl+L"),
         &frmMain::mnuChartCreate2D_Click);
    separator(mnuChart, unnamed, "mnuChartSep1");
    item(mnuChart, mnuChartMembSurf, "mnuChartMembSurf", "&Membership Surface...", QKeySequence("Ctrl+M"),
         &frmMain::mnuChartMembSurf_Click);
    separator(mnuChart, unnamed, "mnuChartSep2");
    item(mnuChart, mnuChartCustomize, "mnuChartCustomize", "Cu&stomize Chart...", none,
         &frmMain::mnuChartCustomize_Click);

    submenu(nullptr, mnuWindow, "mnuWindow", "&Window");
    item(mnuWindow, mnuWindowNewWindow, "mnuWindowNewWindow", "&New Window", none,
         &frmMain::mnuWindowNewWindow_Click);
    item(mnuWindow, mnuWindowDatabase, "mnuWindowDatabase", "&Database", QKeySequence("Ctrl+B"),
         &frmMain::mnuWindowDatabase_Click);
    item(mnuWindow, mnuWindowCurrentTrail, "mnuWindowCurrentTrail", "Current &Trial", QKeySequence("Ctrl+A"),
         &frmMain::mnuWindowCurrentTrail_Click);
    item(mnuWindow, mnuWindowChart, "mnuWindowChart", "&Chart", QKeySequence("Ctrl+H"),
         &frmMain::mnuWindowChart_Click);
    item(mnuWindow, mnuWindowArrange, "mnuWindowArrange", "&Arrange...", none, &frmMain::mnuWindowArrange_Click);
    separator(mnuWindow, unnamed, "mnuWindowSep1");
    submenu(mnuWindow, mnuWindowWindowList, "mnuWindowWindowList", "W&indow List");
    // The list is rebuilt each time the submenu opens, so it always matches the current children.
    connect(mnuWindowWindowList, &QMenu::aboutToShow, this, [this] { FillWindowList(); });

    submenu(nullptr, mnuHelp, "mnuHelp", "&Help");
    item(mnuHelp, mnuHelpQuendrixHelp, "mnuHelpQuendrixHelp", "&Quendrix &Help", QKeySequence("F1"),
         &frmMain::mnuHelpQuendrixHelp_Click);
    separator(mnuHelp, unnamed, "mnuHelpSep1");
    item(mnuHelp, mnuHelpMSOfficeCompatible, "mnuHelpMSOfficeCompatible", "&Microsoft Office Compatible", none,
         &frmMain::mnuHelpMSOfficeCompatible_Click);
    mnuHelpMSOfficeCompatible->setVisible(false);
    item(mnuHelp, mnuHelpUsingHelp, "mnuHelpUsingHelp", "&Using Help", none, &frmMain::mnuHelpUsingHelp_Click);
    submenu(mnuHelp, mnuHelpSimulators, "mnuHelpSimulators", "&Simulators");
    item(mnuHelpSimulators, mnuHelpSinulatorsTutorialA, "mnuHelpSinulatorsTutorialA", "Tutorial &A",
         QKeySequence("Ctrl+Shift+F1"), &frmMain::mnuHelpSinulatorsTutorialA_Click);
    item(mnuHelpSimulators, mnuHelpSimulatorsTutorialB, "mnuHelpSimulatorsTutorialB", "Tutorial &B",
         QKeySequence("Ctrl+Shift+F2"), &frmMain::mnuHelpSimulatorsTutorialB_Click);
    item(mnuHelpSimulators, mnuHelpSimulatorsTutorialC, "mnuHelpSimulatorsTutorialC", "Tutorial &C",
         QKeySequence("Ctrl+Shift+F3"), &frmMain::mnuHelpSimulatorsTutorialC_Click);
    separator(mnuHelp, unnamed, "mnuHelpSep2");
    item(mnuHelp, mnuHelpAboutQuendrix, "mnuHelpAboutQuendrix", "&About Quendrix...", none,
         &frmMain::mnuHelpAboutQuendrix_Click);
    item(mnuHelp, mnuHelpDebug, "mnuHelpDebug", "Debug", none, &frmMain::mnuHelpDebug_Click);
    mnuHelpDebug->setVisible(false);
}

void frmMain::BuildPopupMenus() {
    // The popup menus take this window as parent but are added to no bar; they get no shortcuts.
    auto popup = [this](QMenu*& member, const char* name, const char* caption) {
        member = new QMenu(QString::fromUtf8(caption), this);
        member->setObjectName(name);
    };
    auto item = [this](QMenu* menu, QAction*& member, const char* name, const char* caption,
                       void (frmMain::*handler)()) {
        member = menu->addAction(QString::fromUtf8(caption));
        member->setObjectName(name);
        connect(member, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    popup(mnuPopDbase, "mnuPopDbase", "PopDbase");
    item(mnuPopDbase, mnuPopDbaseCopy, "mnuPopDbaseCopy", "&Copy", &frmMain::mnuPopDbaseCopy_Click);
    mnuPopDbase->addSeparator();
    item(mnuPopDbase, mnuPopDbaseInsertComment, "mnuPopDbaseInsertComment", "&Insert Comment...",
         &frmMain::mnuPopDbaseInsertComment_Click);
    mnuPopDbase->addSeparator();
    item(mnuPopDbase, mnuPopDbaseCurrentTrials, "mnuPopDbaseCurrentTrials", "C&urrent Trial(s)",
         &frmMain::mnuPopDbaseCurrentTrials_Click);
    item(mnuPopDbase, mnuPopDbaseChart, "mnuPopDbaseChart", "C&hart", &frmMain::mnuPopDbaseChart_Click);

    popup(mnuPopCurrTrial, "mnuPopCurrTrial", "PopCurrTrial");
    item(mnuPopCurrTrial, mnuPopCurrTrialCut, "mnuPopCurrTrialCut", "Cu&t", &frmMain::mnuPopCurrTrialCut_Click);
    mnuPopCurrTrialCut->setVisible(false);
    item(mnuPopCurrTrial, mnuPopCurrTrialCopy, "mnuPopCurrTrialCopy", "&Copy", &frmMain::mnuPopCurrTrialCopy_Click);
    item(mnuPopCurrTrial, mnuPopCurrTrialPaste, "mnuPopCurrTrialPaste", "&Paste",
         &frmMain::mnuPopCurrTrialPaste_Click);
    mnuPopCurrTrialPaste->setVisible(false);
    mnuPopCurrTrial->addSeparator();
    item(mnuPopCurrTrial, mnuPopCurrTrialDatabase, "mnuPopCurrTrialDatabase", "&Database",
         &frmMain::mnuPopCurrTrialDatabase_Click);
    item(mnuPopCurrTrial, mnuPopCurrTrialChart, "mnuPopCurrTrialChart", "C&hart",
         &frmMain::mnuPopCurrTrialChart_Click);

    popup(mnuPopChart, "mnuPopChart", "PopChart");
    item(mnuPopChart, mnuPopChartCopy, "mnuPopChartCopy", "&Copy", &frmMain::mnuPopChartCopy_Click);
    mnuPopChart->addSeparator();
    item(mnuPopChart, mnuPopChartCustomizeChart, "mnuPopChartCustomizeChart", "Cu&stomize Chart...",
         &frmMain::mnuPopChartCustomizeChart_Click);
    mnuPopChart->addSeparator();
    item(mnuPopChart, mnuPopchartDatabase, "mnuPopchartDatabase", "&Database", &frmMain::mnuPopchartDatabase_Click);
    item(mnuPopChart, mnuPopChartCurrentTrail, "mnuPopChartCurrentTrail", "C&urrent trial(s)",
         &frmMain::mnuPopChartCurrentTrail_Click);
}

void frmMain::BuildToolbar() {
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName("tlbMain");
    tlbMain->setWindowTitle("Quendrix");
    // The toolbar stays at the top; it can be shown or hidden only through the Toolbars dialog.
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tlbMain->toggleViewAction()->setVisible(false);  // View > Toolbars... shows and hides it
    addToolBar(Qt::TopToolBarArea, tlbMain);
    // Separators are named tlbMainSepN and buttons tlbMain_N, where N is the position. Each
    // button's click passes its position, and every action, separators included, fills tlbButtons_
    // at index N-1.
    for (int pos = 1; pos <= NoOfToolbarButtons; ++pos) {
        const ToolbarButtonDef& d = kToolbar[pos - 1];
        QAction* a = nullptr;
        if (!d.Key) {
            a = tlbMain->addSeparator();
            a->setObjectName(QString("tlbMainSep%1").arg(pos));
        } else {
            // No text: the button shows its picture, and its only tooltip is the one set here.
            a = tlbMain->addAction(QString());
            a->setObjectName(QString("tlbMain_%1").arg(pos));
            a->setData(QString::fromUtf8(d.Key));
            connect(a, &QAction::triggered, this, [this, pos] { tlbMain_ButtonClick(pos); });
        }
        tlbButtons_[pos - 1] = a;
    }
}

void frmMain::BuildStatusBar() {
    staMain = new QStatusBar(this);
    staMain->setObjectName("staMain");
    staMain->setSizeGripEnabled(true);
    setStatusBar(staMain);
    // Panel 1 the status text, 2 a narrow empty panel, 3 "X = ", 4 "Y = ", 5 "Trials = ".
    // Panels 1, 3, 4 and 5 are at least an inch wide, panel 2 a seventh of an inch.
    const QScreen* screen = QApplication::primaryScreen();
    // Without a primary screen, 96 dpi is used. At 96 dpi a panel is at least 96 pixels wide and
    // panel 2 at least 13 (96 / 7 = 13.7, truncated).
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    const int inch = static_cast<int>(dpi);
    const int seventh = static_cast<int>(dpi / 7.0);
    const int minWidths[5] = {inch, seventh, inch, inch, inch};
    for (int i = 0; i < 5; ++i) {
        panels_[i] = new QLabel(staMain);
        panels_[i]->setObjectName(QString("staMainPanel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::Panel);
        panels_[i]->setFrameShadow(QFrame::Sunken);
        panels_[i]->setMinimumWidth(minWidths[i]);
        // Panel 1 stretches on the left to take the spare width; panels 2 to 5 are permanent
        // widgets on the right, in that order.
        if (i == 0)
            staMain->addWidget(panels_[i], 1);
        else
            staMain->addPermanentWidget(panels_[i]);
    }
}

// ---------------------------------------------------------------- toolbar

QAction* frmMain::ToolbarButton(int position) const {
    // Positions outside 1..28 give null; a separator's position gives its separator action.
    if (position < 1 || position > NoOfToolbarButtons) return nullptr;
    return tlbButtons_[position - 1];
}

// Walks the positions and counts only the keyed ones. For example, entry 3 skips the separators at
// 1 and 5 and returns 6 (Print). An entry outside 0..18, negative ones included, returns 0, which
// ToolbarButton turns into null.
int frmMain::ToolbarEntryPosition(int entry) {
    int k = 0;
    for (int pos = 1; pos <= NoOfToolbarButtons; ++pos) {
        if (!kToolbar[pos - 1].Key) continue;
        if (k == entry) return pos;
        ++k;
    }
    return 0;
}

QAction* frmMain::ToolbarEntryButton(int entry) const { return ToolbarButton(ToolbarEntryPosition(entry)); }

std::string frmMain::ToolbarButtonKey(int position) {
    // Empty for a separator or for a position outside 1..28.
    if (position < 1 || position > NoOfToolbarButtons || !kToolbar[position - 1].Key) return {};
    return kToolbar[position - 1].Key;
}

std::string frmMain::ToolbarButtonTooltip(int position) {
    if (position < 1 || position > NoOfToolbarButtons || !kToolbar[position - 1].Tooltip) return {};
    return kToolbar[position - 1].Tooltip;
}

void frmMain::SetToolbarImageList(int size) {
    if (size != 0 && size != 1) return;
    // imageList_ records the chosen size. Every button with a picture gets a freshly rendered
    // icon, and the bar's icon size follows, so the buttons become 16 or 32 pixels.
    imageList_ = size;
    const int px = size == 1 ? kLargePicture : kSmallPicture;
    for (int pos = 1; pos <= NoOfToolbarButtons; ++pos) {
        const ToolbarButtonDef& d = kToolbar[pos - 1];
        if (d.Picture) tlbButtons_[pos - 1]->setIcon(ButtonPicture(d.Picture, px));
    }
    tlbMain->setIconSize(QSize(px, px));
}

void frmMain::ApplyToolbarOptions() {
    // For each flag, only -1 means on; any other value counts as off.
    tlbMain->setVisible(Shl.ToolbarVisible == -1);
    SetToolbarImageList(Shl.LargeButtons == -1 ? 1 : 0);
    for (int pos = 1; pos <= NoOfToolbarButtons; ++pos) {
        const ToolbarButtonDef& d = kToolbar[pos - 1];
        if (d.Key)
            tlbButtons_[pos - 1]->setToolTip(Shl.ShowTooltips == -1 ? QString::fromUtf8(d.Tooltip) : QString());
    }
}

void frmMain::tlbMain_ButtonClick(int position) {
    RunGuarded("tlbMain_ButtonClick", [&] {
        // Positions match kToolbar. Separators and unknown positions fall to default and do
        // nothing, and positions 24 to 26 open their windows directly.
        switch (position) {
        case 2: mnuFileNew_Click(); break;
        case 3: mnuFileOpen_Click(); break;
        case 4: mnuFileSave_Click(); break;
        case 6: mnufilePrint_Click(); break;
        case 8: mnuEditCut_Click(); break;
        case 9: mnuEditCopy_Click(); break;
        case 10: mnuEditPaste_Click(); break;
        case 12: mnuEditInsertComment_Click(); break;
        case 14: mnuOptimizeInitializeOptimization_Click(); break;
        case 15: mnuOptimizeCalculateNewTrial_Click(); break;
        case 16: mnuOptimizeEnterResponse_Click(); break;
        case 18: mnuOptimizeSettingsProject_Click(); break;
        case 19: mnuOptimizeSettingsResponseVariables_Click(); break;
        case 21: mnuChartCreate1D_Click(); break;
        case 22: mnuChartCreate2D_Click(); break;
        case 24: ShowDbaseWindow(); break;
        case 25: ShowCurrTrialWindow(); break;
        case 26: ShowChartWindow(); break;
        case 28: mnuHelpQuendrixHelp_Click(); break;
        default: break;
        }
    });
}

// ---------------------------------------------------------------- child windows

void frmMain::FillWindowList() {
    mnuWindowWindowList->clear();
    const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        ++n;
        QAction* a = mnuWindowWindowList->addAction(QString("&%1 %2").arg(n).arg(w->windowTitle()));
        a->setCheckable(true);
        // The check mark follows activeChild_ rather than the area's current activation, so a loss
        // of focus does not clear it.
        a->setChecked(w == activeChild_);
        QPointer<QMdiSubWindow> target(w);
        connect(a, &QAction::triggered, this, [this, target] {
            // The QPointer empties if the window closes while the menu is open, and the item then
            // does nothing.
            if (target) mdiArea->setActiveSubWindow(target);
        });
    }
}

namespace {
// The child window's own events; none while it is being destroyed (the cast then fails).
QxMdiChild* ChildEvents(QWidget* w) { return w ? qobject_cast<QxMdiChild*>(w) : nullptr; }
}  // namespace

// The frame reports "no active child" also when the program loses the focus,
// for example to a dialog of another process.  For the program a child stays
// active until another child is activated or the active one is closed or
// hidden, so only those changes reach the child windows.
void frmMain::OnSubWindowActivated(QMdiSubWindow* window) {
    // On a null report, a remembered child that is still visible and still in the list means only
    // the focus left the program, so the report is ignored.
    if (!window) {
        const bool stillThere = activeChild_ && activeChild_->isVisible() &&
                                mdiArea->subWindowList().contains(activeChild_.data());
        if (stillThere) return;
    }
    // Nothing changes when the same window is reported again, or when null is reported while no
    // child widget is remembered. A null report with a widget still remembered passes, so that
    // widget still gets its Form_Deactivate.
    if (window == activeChild_.data() && (window || !activeChildWidget_)) return;
    QPointer<QWidget> previous = activeChildWidget_;
    activeChild_ = window;
    // The events go to the subwindow itself when it is a QxMdiChild; otherwise they go to its
    // inner widget.
    activeChildWidget_ = window ? (qobject_cast<QxMdiChild*>(window) ? window : window->widget()) : nullptr;
    // The old child is deactivated before the new one is activated.
    if (QxMdiChild* c = ChildEvents(previous.data())) c->Form_Deactivate();
    if (QxMdiChild* c = ChildEvents(activeChildWidget_.data())) c->Form_Activate();
}

// ---------------------------------------------------------------- load

void frmMain::frmMainMDIForm_Load() {
    RunGuarded("frmMainMDIForm_Load", [&] {
        setWindowTitle(QString::fromStdString(Shl.AppTitle));
        // The window is maximised at load; the size set in the constructor is its restored size.
        setWindowState(windowState() | Qt::WindowMaximized);
        // The file dialog service already reports Cancel as an empty answer.
        Shl.UntitledCount = 0;
        // Registers the functions used to create and fill the database and current-trial windows,
        // and to load and save charts, when a project file is read or written.
        Shl.WindowCreators = {&CreateDbaseWinForFileLoad, &CreateCurrTrialWinForFileLoad, &LoadChartsFromFile,
                              &SaveChartsToFile};
        SetProjectDefaultValues();
        SetStartupMenuStatus();
        GetRecentFileList();
    });
}

void frmMain::SetStartupMenuStatus() {
    RunGuarded("SetStartupMenuStatus", [&] {
        // Insert Comment and Customize Chart start disabled, until other code enables them.
        mnuEditInsertComment->setEnabled(false);
        mnuChartCustomize->setEnabled(false);
    });
}

// ---------------------------------------------------------------- commands
// The commands of later steps are wired here and filled in with their dialogs
// and windows; until then they do nothing.

// New: the project dialog on its first page, "Basic Information"; its OK
// defines the project.
void frmMain::mnuFileNew_Click() {
    // The dialog opens only when FileNew returns true.
    if (FileNew()) ShowDefProjDialog(1);
}
void frmMain::mnuFileOpen_Click() { FileOpen(); }
void frmMain::mnuFileClose_Click() { FileClose(); }
void frmMain::mnuFileSave_Click() { FileSave(); }
void frmMain::mnuFileSaveAs_Click() { FileSaveAs(); }
void frmMain::mnuFileSaveAsHTML_Click() {
    RunGuarded("mnuFileSaveAsHTML_Click", [] { QuendrixMessage(10000); });
}
void frmMain::mnuFilePageSetup_Click() {
    RunGuarded("mnuFilePageSetup_Click", [] { QuendrixMessage(10000); });
}
// Previews the active database, chart or current-trial window; a layout that
// failed has been reported and shows no preview.
void frmMain::mnuFilePrintPreview_Click() {
    RunGuarded("mnuFilePrintPreview_Click", [this] {
        if (!PrinterDriverInstalled()) return;
        // The hourglass covers only the layout step; the preview dialog itself runs with the
        // normal cursor.
        SetHourglass(true);
        const bool laidOut = LayOutPrintSource(ActiveChild());
        SetHourglass(false);
        if (laidOut) ShowPreviewDialog(this);
    });
}
void frmMain::mnufilePrint_Click() {
    RunGuarded("mnuFilePrint_Click", [this] {
        if (!PrinterDriverInstalled()) return;
        QWidget* child = ActiveChild();
        const PrintSourceKind kind = SourceKind(child);
        if (kind == PrintSourceKind::None) return;  // only a database, chart or current-trial window prints
        // The current status message is kept here and put back afterwards through message 101.
        const std::string previous = GetMainStatusBarMessage();
        SetPrintSourceForm(child);
        bool laidOut = true;
        switch (kind) {
        case PrintSourceKind::Dbase:
            SetMainStatusBarMessage(19);
            laidOut = PrintDbaseToPrinterFile();
            break;
        // Charts have no layout step, so laidOut stays true and DoPrint runs.
        case PrintSourceKind::Chart: SetMainStatusBarMessage(21); break;
        case PrintSourceKind::CurrTrial:
            SetMainStatusBarMessage(20);
            laidOut = PrintCurrTrialToPrinterFile();
            break;
        case PrintSourceKind::None: break;
        }
        // A layout that failed has been reported: its half-built pages are not printed.
        if (laidOut) DoPrint();
        SetMainStatusBarMessage(101, previous);
    });
}
void frmMain::mnuFilePrintSetup_Click() {
    RunGuarded("mnuFilePrintSetup_Click", [this] {
        if (PrinterDriverInstalled()) ShowPrintDialog(this, 64);
    });
}
void frmMain::mnuFileFileList_Click(int index) { FileFileList(index); }
void frmMain::mnuFileExit_Click() { FileExit(); }

void frmMain::closeEvent(QCloseEvent* event) {
    // Closing is refused unless MDIForm_QueryUnload sets cancel to false; only then is the event
    // accepted and MDIForm_Unload run.
    bool cancel = true;
    MDIForm_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    MDIForm_Unload();
}

// Cut, Copy and Paste act on the control that has the focus.
void frmMain::mnuEditCut_Click() { DoCut(); }
void frmMain::mnuEditCopy_Click() { DoCopy(); }
void frmMain::mnuEditPaste_Click() { DoPaste(); }
void frmMain::mnuEditEditDatabase_Click() { ShowEditDatabaseDialog(this); }
void frmMain::mnuEditInsertComment_Click() { InsertComment(); }
void frmMain::mnuEditChangeCurrentSimplex_Click() {
    RunGuarded("mnuEditSimplexChangeCurrentSimplex_Click", [this] {
        Eng.CVarChangeInfo.AddMode = -1;
        const std::string kept = GetMainStatusBarMessage();
        SetMainStatusBarMessage(13);
        ShowChangeCurrSimplexDialog(this);
        SetMainStatusBarMessage(101, kept);
    });
}
void frmMain::mnuEditAddControlVariable_Click() { RunAddCVarSequence(this); }
void frmMain::mnuEditRemoveControlVariable_Click() {
    RunGuarded("mnuEditRemoveControlVariable_Click", [this] {
        // CVarChangeActive is -1 while the removal runs and is set back to 0 at the end. The
        // change record is filled in before either dialog reads it.
        Eng.ProjStatus.CVarChangeActive = -1;
        const std::string kept = GetMainStatusBarMessage();
        SetMainStatusBarMessage(15);
        CVarChangeInfoRec& ci = Eng.CVarChangeInfo;
        ci.RemoveMode = 1;
        ci.NewNoOfCVar = Eng.NoOfCVar - 1;
        ci.Cancelled = 0;
        // The vertex display comes first only when the current trial is not evaluated and message
        // 400 returns 6.
        if (Eng.EvTrial.Evaluated == 0 && QuendrixMessage(400) == 6) ShowDiaVertDisp(this);
        ShowSelectCVarDelDialog(this);
        SetMainStatusBarMessage(101, kept);
        Eng.ProjStatus.CVarChangeActive = 0;
    });
}

void frmMain::mnuViewToolbars_Click() {
    RunGuarded("mnuViewToolbars_Click", [this] { ShowToolbarsDialog(this); });
}
void frmMain::mnuViewFullScreen_Click() {
    RunGuarded("mnuViewFullScreen_Click", [] { QuendrixMessage(10000); });
}
void frmMain::mnuViewZoom_Click() {
    RunGuarded("mnuViewZoom_Click", [] { QuendrixMessage(10000); });
}

void frmMain::mnuOptimizeInitializeOptimization_Click() { InitializeOptimization(this); }
void frmMain::mnuOptimizeCalculateNewTrial_Click() { CalculateNewTrial(); }
void frmMain::mnuOptimizeEnterResponse_Click() { EnterResponse(this); }
// The Settings items open the project dialog on their own page.
void frmMain::mnuOptimizeSettingsProject_Click() {
    Guard("mnuOptimizeSettingsProject_Click", [] { ShowDefProjDialog(1); });
}
void frmMain::mnuOptimizeSettingsControlVariables_Click() {
    Guard("mnuOptimizeSettingsControlVariables_Click", [] { ShowDefProjDialog(2); });
}
void frmMain::mnuOptimizeSettingsResponseVariables_Click() {
    Guard("mnuOptimizeSettingsResponseVariables_Click", [] { ShowDefProjDialog(3); });
}
void frmMain::mnuOptimizeSettingsOptimizationAlgorithm_Click() {
    Guard("mnuOptimizeSettingsOptimizationAlgorithm_Click", [] { ShowDefProjDialog(4); });
}

void frmMain::mnuChartCreate1D_Click() { ShowCreate1DChartDialog(this); }
void frmMain::mnuChartCreate2D_Click() { ShowCreate2DChartDialog(this); }
void frmMain::mnuChartMembSurf_Click() { ShowMembSurfChartDialog(this); }
void frmMain::mnuChartCustomize_Click() {
    RunGuarded("mnuChartCustomize_Click", [this] {
        // Acts only when the active child is a chart window; the frame's own x and y position is
        // passed with it.
        if (!IsChartWindow(activeChild_.data())) return;
        SetMainStatusBarMessage(17);
        CustomizeChartWindow(activeChild_.data(), x(), y());
        SetMainStatusBarMessage(100);
    });
}

void frmMain::mnuWindowNewWindow_Click() {
    RunGuarded("mnuWindowNewWindow_Click", [this] {
        // A second window like the active one.
        QMdiSubWindow* active = activeChild_.data();
        if (!active) RaiseError(ErrObjectNotSet);  // reported; nothing opens
        // The three tests are independent, and the type of the active window decides which kind of
        // window is opened.
        if (active->inherits("quendrix::mdiDbase")) CreateDbaseWin();
        if (active->inherits("quendrix::mdiCurrTrial")) CreateCurrTrialWin();
        if (IsChartWindow(active)) NewChartWindowLike(active);
    });
}
void frmMain::mnuWindowDatabase_Click() { ShowDbaseWindow(); }
void frmMain::mnuWindowCurrentTrail_Click() { ShowCurrTrialWindow(); }
void frmMain::mnuWindowChart_Click() { ShowChartWindow(); }
void frmMain::mnuWindowArrange_Click() {
    RunGuarded("mnuWindowArrange_Click", [this] { ShowArrangeDialog(this); });
}

void frmMain::mnuHelpQuendrixHelp_Click() {
    RunGuarded("mnuHelpQuendrixHelp_Click", [] { ShowHelpFile(); });
}
void frmMain::mnuHelpMSOfficeCompatible_Click() {
    RunGuarded("mnuHelpMSOfficeCompatible_Click", [] { QuendrixMessage(10000); });
}
void frmMain::mnuHelpUsingHelp_Click() {
    RunGuarded("mnuHelpUsingHelp_Click", [] { ShowHelpOnHelp(); });
}
void frmMain::mnuHelpSinulatorsTutorialA_Click() {
    RunGuarded("mnuHelpSinulatorsTutorialA_Click", [this] { ShowTutorADialog(this); });
}
void frmMain::mnuHelpSimulatorsTutorialB_Click() {
    RunGuarded("mnuHelpSimulatorsTutorialB_Click", [this] { ShowTutorBDialog(this); });
}
void frmMain::mnuHelpSimulatorsTutorialC_Click() {
    RunGuarded("mnuHelpSimulatorsTutorialC_Click", [this] { ShowTutorCDialog(this); });
}
void frmMain::mnuHelpAboutQuendrix_Click() {
    RunGuarded("mnuHelpAboutQuendrix_Click", [this] { ShowAboutBox(this); });
}
void frmMain::mnuHelpDebug_Click() {
    RunGuarded("mnuHelpDebug_Click", [this] { ShowTestDebugForm(this); });
}

// Each context-menu item runs the same command as its menu-bar counterpart.
void frmMain::mnuPopDbaseCopy_Click() { DoCopy(); }
void frmMain::mnuPopDbaseInsertComment_Click() { mnuEditInsertComment_Click(); }
void frmMain::mnuPopDbaseCurrentTrials_Click() { ShowCurrTrialWindow(); }
void frmMain::mnuPopDbaseChart_Click() { ShowChartWindow(); }
void frmMain::mnuPopCurrTrialCut_Click() {
    RunGuarded("mnuPopCurrTrialCut_Click", [] { QuendrixMessage(10000); });
}
void frmMain::mnuPopCurrTrialCopy_Click() { DoCopy(); }
void frmMain::mnuPopCurrTrialPaste_Click() {
    RunGuarded("mnuPopCurrTrialPaste_Click", [] { QuendrixMessage(10000); });
}
void frmMain::mnuPopCurrTrialDatabase_Click() { ShowDbaseWindow(); }
void frmMain::mnuPopCurrTrialChart_Click() { ShowChartWindow(); }
void frmMain::mnuPopChartCopy_Click() { DoCopy(); }
void frmMain::mnuPopChartCustomizeChart_Click() { mnuChartCustomize_Click(); }
void frmMain::mnuPopchartDatabase_Click() { ShowDbaseWindow(); }
void frmMain::mnuPopChartCurrentTrail_Click() { ShowCurrTrialWindow(); }

// The qualified name reaches the namespace function of the same name; an unqualified call would
// call this member again.
void frmMain::ShowDbaseWindow() { quendrix::ShowDbaseWindow(); }
void frmMain::ShowCurrTrialWindow() { quendrix::ShowCurrTrialWindow(); }
void frmMain::ShowChartWindow() { quendrix::ShowChartWindow(); }

}  // namespace quendrix
