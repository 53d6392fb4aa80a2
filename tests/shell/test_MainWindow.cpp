// The main window as a user meets it: menus, toolbar, status bar, popup menus,
// the start-up state, toolbar options and the active child window.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QApplication>
#include <QHelpEvent>
#include <string>
#include <vector>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "PlatformServices.h"
#include "QxMdiChild.h"
#include "ShellHost.h"
#include "ShellState.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modMessage.h"

using namespace quendrix;

namespace {

// One entry of a menu as the user sees it: name ("-" a separator), caption,
// shortcut, visible, and enabled while no project exists.
struct Entry {
    const char* Name;
    const char* Caption;
    const char* Keys;
    bool Visible;
    bool EnabledNoProject;
};
// One menu looked up by its object name: Caption is compared with the menu title, and Entries with
// its actions in order, index by index.
struct MenuDef {
    const char* Name;
    const char* Caption;
    std::vector<Entry> Entries;
};

// Each menu is listed by object name. The list includes the Settings and Simulators submenus,
// which also appear as an entry of their parent menu, and three popup menus that sit on no menu
// bar. Order and count of entries must match the window's actions exactly.
const std::vector<MenuDef> kMenuBar = {
    {"mnuFile", "&File",
     {{"mnuFileNew", "&New...", "Ctrl+N", true, true},
      {"mnuFileOpen", "&Open...", "Ctrl+O", true, true},
      {"mnuFileClose", "&Close", "", true, false},
      {"-", "", "", true, true},
      {"mnuFileSave", "&Save", "Ctrl+S", true, false},
      {"mnuFileSaveAs", "Save &As...", "", true, false},
      {"mnuFileSaveAsHTML", "Save as &HTML...", "", false, false},
      {"-", "", "", true, true},
      {"mnuFilePageSetup", "Page Setu&p...", "", false, false},
      {"mnuFilePrintPreview", "Print Preview...", "", true, false},
      {"mnufilePrint", "&Print...", "Ctrl+P", true, false},
      {"mnuFilePrintSetup", "Print Set&up...", "", true, true},
      {"-", "", "", false, true},
      {"mnuFileFileList0", "", "", false, true},
      {"mnuFileFileList1", "", "", false, true},
      {"mnuFileFileList2", "", "", false, true},
      {"mnuFileFileList3", "", "", false, true},
      {"mnuFileFileList4", "", "", false, true},
      {"mnuFileFileList5", "", "", false, true},
      {"-", "", "", true, true},
      {"mnuFileExit", "E&xit", "", true, true}}},
    {"mnuEdit", "&Edit",
     {{"mnuEditCut", "Cu&t", "Ctrl+X", true, false},
      {"mnuEditCopy", "&Copy", "Ctrl+C", true, false},
      {"mnuEditPaste", "&Paste", "Ctrl+V", true, false},
      {"-", "", "", true, true},
      {"mnuEditEditDatabase", "Edit Database...", "", true, false},
      {"-", "", "", true, true},
      {"mnuEditInsertComment", "&Insert Comment...", "Ctrl+E", true, false},
      {"mnuEditChangeCurrentSimplex", "C&hange Current Simplex...", "Ctrl+U", true, false},
      {"mnuEditAddControlVariable", "Add Control Variable...", "", true, false},
      {"mnuEditRemoveControlVariable", "Remove Control Variable(s)...", "", true, false}}},
    {"mnuView", "&View",
     {{"mnuViewToolbars", "&Toolbars...", "", true, true},
      {"-", "", "", false, true},
      {"mnuViewFullScreen", "F&ull Screen", "", false, true},
      {"-", "", "", false, true},
      {"mnuViewZoom", "&Zoom...", "", false, false}}},
    {"mnuOptimize", "&Optimize",
     {{"mnuOptimizeInitializeOptimization", "&Initialize Optimization", "Ctrl+Z", true, false},
      {"mnuOptimizeCalculateNewTrial", "&Calculate New Trial", "Ctrl+T", true, false},
      {"mnuOptimizeEnterResponse", "&Enter Response", "Ctrl+R", true, false},
      {"-", "", "", true, true},
      {"mnuOptimizeSettings", "&Settings", "", true, true}}},
    {"mnuOptimizeSettings", "&Settings",
     {{"mnuOptimizeSettingsProject", "&Project...", "Ctrl+I", true, false},
      {"mnuOptimizeSettingsControlVariables", "&Control Variables...", "Ctrl+K", true, false},
      {"mnuOptimizeSettingsResponseVariables", "&Response Variables", "Ctrl+G", true, false},
      {"mnuOptimizeSettingsOptimizationAlgorithm", "&Optimization Algorithm", "Ctrl+Q", true, false}}},
    {"mnuChart", "&Chart",
     {{"mnuChartCreate1D", "Variable vs. &Trial...", "Ctrl+J", true, false},
      {"mnuChartCreate2D", "Variable vs. &Variable...", "Ctrl+L", true, false},
      {"-", "", "", true, true},
      {"mnuChartMembSurf", "&Membership Surface...", "Ctrl+M", true, false},
      {"-", "", "", true, true},
      {"mnuChartCustomize", "Cu&stomize Chart...", "", true, false}}},
    {"mnuWindow", "&Window",
     {{"mnuWindowNewWindow", "&New Window", "", true, false},
      {"mnuWindowDatabase", "&Database", "Ctrl+B", true, false},
      {"mnuWindowCurrentTrail", "Current &Trial", "Ctrl+A", true, false},
      {"mnuWindowChart", "&Chart", "Ctrl+H", true, false},
      {"mnuWindowArrange", "&Arrange...", "", true, false},
      {"-", "", "", true, true},
      {"mnuWindowWindowList", "W&indow List", "", true, true}}},
    {"mnuHelp", "&Help",
     {{"mnuHelpQuendrixHelp", "&Quendrix &Help", "F1", true, true},
      {"-", "", "", true, true},
      {"mnuHelpMSOfficeCompatible", "&Microsoft Office Compatible", "", false, true},
      {"mnuHelpUsingHelp", "&Using Help", "", true, true},
      {"mnuHelpSimulators", "&Simulators", "", true, true},
      {"-", "", "", true, true},
      {"mnuHelpAboutQuendrix", "&About Quendrix...", "", true, true},
      {"mnuHelpDebug", "Debug", "", false, true}}},
    {"mnuHelpSimulators", "&Simulators",
     {{"mnuHelpSinulatorsTutorialA", "Tutorial &A", "Ctrl+Shift+F1", true, false},
      {"mnuHelpSimulatorsTutorialB", "Tutorial &B", "Ctrl+Shift+F2", true, false},
      {"mnuHelpSimulatorsTutorialC", "Tutorial &C", "Ctrl+Shift+F3", true, false}}},
    {"mnuPopDbase", "PopDbase",
     {{"mnuPopDbaseCopy", "&Copy", "", true, true},
      {"-", "", "", true, true},
      {"mnuPopDbaseInsertComment", "&Insert Comment...", "", true, true},
      {"-", "", "", true, true},
      {"mnuPopDbaseCurrentTrials", "C&urrent Trial(s)", "", true, true},
      {"mnuPopDbaseChart", "C&hart", "", true, true}}},
    {"mnuPopCurrTrial", "PopCurrTrial",
     {{"mnuPopCurrTrialCut", "Cu&t", "", false, true},
      {"mnuPopCurrTrialCopy", "&Copy", "", true, true},
      {"mnuPopCurrTrialPaste", "&Paste", "", false, true},
      {"-", "", "", true, true},
      {"mnuPopCurrTrialDatabase", "&Database", "", true, true},
      {"mnuPopCurrTrialChart", "C&hart", "", true, true}}},
    {"mnuPopChart", "PopChart",
     {{"mnuPopChartCopy", "&Copy", "", true, true},
      {"-", "", "", true, true},
      {"mnuPopChartCustomizeChart", "Cu&stomize Chart...", "", true, true},
      {"-", "", "", true, true},
      {"mnuPopchartDatabase", "&Database", "", true, true},
      {"mnuPopChartCurrentTrail", "C&urrent trial(s)", "", true, true}}},
};

// Position is the 1-based place passed to ToolbarButton, counting separators. Key is compared with
// the action's data().
struct ButtonDef {
    int Position;
    const char* Key;
    const char* Tooltip;
    bool EnabledNoProject;
};
// The nine positions missing here (1, 5, 7, 11, 13, 17, 20, 23, 27) are the ones the first test
// expects to be separators: it counts nine among 28 and asserts that each listed position is a
// real button.
const std::vector<ButtonDef> kButtons = {
    {2, "File-New", "New Project", true},
    {3, "File-Open", "Open Project File", true},
    {4, "File-Save", "Save Project File", false},
    {6, "File-Print", "Print", false},
    {8, "Edit-Cut", "Cut", false},
    {9, "Edit-Copy", "Copy", false},
    {10, "Edit-Paste", "Paste", false},
    {12, "Edit-Insert Note", "Insert Comment", false},
    {14, "Optimize-Initialize Optimization", "Initialize Optimization", false},
    {15, "Optimize-Calculate New Trial", "Calculate New Trial", false},
    {16, "Optimize-Enter Response", "Enter Response", false},
    {18, "Optimise-Settings-Project", "Project Information", false},
    {19, "Optimize-Settings-Control Variables", "Response Variables", false},
    {21, "Chart - 1D Chart", "Chart Variable vs. Trial", false},
    {22, "Chart - 2D Chart", "Chart Variable vs. Variable", false},
    {24, "Database", "View Database", false},
    {25, "Current Trial", "View Current Trail(s)", false},
    {26, "Chart Window", "View Chart", false},
    {28, "Help-Quendrix Help", "Quendrix Help", true},
};

// Saves a picture of a widget when QX_SHOT_DIR names a folder (for looking at the window by eye).
void SaveShot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QX_SHOT_DIR");
    // An unset or empty variable skips the shot, so ordinary runs write no files.
    if (dir.isEmpty()) return;
    // grab() renders the widget off screen into a file named after the caller's label, e.g.
    // "toolbar.png"; a failed save is ignored.
    w->grab().save(QDir(dir).filePath(name + ".png"));
}

// A stand-in child window that reports as a database (8) or chart (10) window does.
class ReportingChild : public QWidget, public QxMdiChild {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxMdiChild)
public:
    // code is the menu-control code reported on (de)activation, e.g. MCChartWinActivate for the
    // chart window.
    explicit ReportingChild(int32_t code) : code_(code) {}
    // Counting each call lets a test prove that the frame calls the hook once per real change of
    // active child and not at all for focus changes.
    void Form_Activate() override {
        ++Activations;
        // Value 1 reports this kind of window as active to the menu-state machine, which switches
        // items such as Chart > Customize; 0 on deactivation undoes it.
        SetMCStatus(code_, 1);
    }
    void Form_Deactivate() override {
        ++Deactivations;
        SetMCStatus(code_, 0);
    }
    int Activations = 0;
    int Deactivations = 0;

private:
    int32_t code_;
};

// Each test gets a fresh frmMain built after the host, while the engine and shell state are
// globals reset in SetUp and TearDown.
class MainFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is installed before SetVariableStartValues and before any code under test
        // reaches the engine.
        SetEngineHost(&host);
        SetVariableStartValues();
        // With no hook, print items start enabled.
        Plat.PrinterInstalledHook = nullptr;
        // Shl is shared by every test. Here -1 means true and 0 false: toolbar shown, small
        // buttons, tooltips on, the state the first test expects.
        Shl.ToolbarVisible = -1;
        Shl.LargeButtons = 0;
        Shl.ShowTooltips = -1;
    }
    void TearDown() override {
        // Restored after each test because ToolbarHonoursItsOptions changes these globals, and a
        // failed assertion can leave them changed.
        Shl.ToolbarVisible = -1;
        Shl.LargeButtons = 0;
        Shl.ShowTooltips = -1;
        SetEngineHost(nullptr);
    }
    // Start-up as the program does it.
    void Start() {
        // Load comes first and resets the project to a new one; the code MCQNStarted then sets the
        // menu states and the status message fills panel 1.
        win.frmMainMDIForm_Load();
        SetMCStatus(MCQNStarted, 0);
        SetMainStatusBarMessage(3);
    }
    void ShowActive() {
        win.show();
        win.activateWindow();
        // A failed ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&win));
    }

    ShellHost host;
    // Declared after host, so it is built after the host and destroyed before it.
    frmMain win;
    // Records the message boxes the code under test shows (Boxes with their Text), so a test can
    // check them right after the triggering call.
    test::ScriptedDialogs dialogs;
};

TEST_F(MainFrame, MenusAsANewUserSeesThem) {
    Start();
    ShowActive();
    EXPECT_EQ(win.windowTitle(), "Quendrix 98");
    EXPECT_TRUE(win.windowState() & Qt::WindowMaximized);
    SaveShot(&win, "main_window");

    // The menu bar holds exactly the seven menus, in order.
    std::vector<std::string> bar;
    // Only the top-level entries of the menu bar, by caption including the '&' accelerators.
    for (QAction* a : win.menuBar()->actions()) bar.push_back(a->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&View", "&Optimize", "&Chart", "&Window", "&Help"}));

    for (const MenuDef& m : kMenuBar) {
        // findChild searches the whole tree under the window, so submenus and popups are found the
        // same way as top-level menus.
        auto* menu = win.findChild<QMenu*>(m.Name);
        ASSERT_TRUE(menu) << m.Name;
        EXPECT_EQ(menu->title().toStdString(), m.Caption);
        const QList<QAction*> actions = menu->actions();
        // A count mismatch would make the index-by-index comparison meaningless, so the test stops
        // there.
        ASSERT_EQ(actions.size(), static_cast<int>(m.Entries.size())) << m.Name;
        for (int i = 0; i < actions.size(); ++i) {
            const Entry& e = m.Entries[i];
            QAction* a = actions[i];
            const std::string where = std::string(m.Name) + " entry " + std::to_string(i);
            if (std::string(e.Name) == "-") {
                EXPECT_TRUE(a->isSeparator()) << where;
            } else {
                EXPECT_EQ(a->objectName().toStdString(), e.Name) << where;
                EXPECT_EQ(a->text().toStdString(), e.Caption) << where;
                // QKeySequence::toString gives text such as "Ctrl+Shift+F1", and an empty string
                // when there is no shortcut.
                EXPECT_EQ(a->shortcut().toString().toStdString(), e.Keys) << where;
                // A hidden action always reports itself disabled; its own switch shows nowhere.
                if (e.Visible) {
                    EXPECT_EQ(a->isEnabled(), e.EnabledNoProject) << where;
                }
            }
            // Separators are checked too: the File separator above the six recent-file entries is
            // hidden.
            EXPECT_EQ(a->isVisible(), e.Visible) << where;
        }
        // rfind at position 0 is a prefix test, so names starting "mnuPop" are the popup menus.
        if (std::string(m.Name).rfind("mnuPop", 0) == 0) {
            EXPECT_FALSE(win.menuBar()->actions().contains(menu->menuAction())) << "a popup is in no menu bar";
        } else if (menu->parent() == win.menuBar() || win.menuBar()->actions().contains(menu->menuAction())) {
            // Open the menu the way a user does and look at it.
            menu->popup(win.mapToGlobal(QPoint(20, 20)));
            // popup() returns before the menu is on screen, so the test waits for exposure before
            // grabbing it. It then hides the menu so the next one opens alone.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            SaveShot(menu, m.Name);
            menu->hide();
        }
    }

    // The toolbar: 28 buttons, nine of them separators, tooltips and pictures on the others.
    ASSERT_TRUE(win.tlbMain->isVisible());
    // 28 actions: the 19 buttons of kButtons plus 9 separators.
    EXPECT_EQ(win.tlbMain->actions().size(), 28);
    int separators = 0;
    for (int pos = 1; pos <= 28; ++pos)
        if (win.ToolbarButton(pos)->isSeparator()) ++separators;
    EXPECT_EQ(separators, 9);
    for (const ButtonDef& b : kButtons) {
        QAction* a = win.ToolbarButton(b.Position);
        ASSERT_TRUE(a && !a->isSeparator()) << b.Position;
        EXPECT_EQ(a->data().toString().toStdString(), b.Key);
        // Tooltip, icon and enabled state are read from the QToolButton the toolbar made for the
        // action, as the user sees it.
        auto* button = qobject_cast<QToolButton*>(win.tlbMain->widgetForAction(a));
        ASSERT_TRUE(button) << b.Key;
        EXPECT_TRUE(button->isVisible()) << b.Key;
        EXPECT_EQ(button->toolTip().toStdString(), b.Tooltip);
        EXPECT_FALSE(button->icon().isNull()) << b.Key;
        // With no project, only New, Open and Help are enabled.
        EXPECT_EQ(button->isEnabled(), b.EnabledNoProject) << b.Key;
    }
    SaveShot(win.tlbMain, "toolbar");

    // Hovering a button shows its tooltip.
    QWidget* newButton = win.tlbMain->widgetForAction(win.ToolbarButton(2));
    const QPoint centre = newButton->rect().center();
    // Qt sends a ToolTip help event on hover. Sending one at the button's centre shows the tooltip
    // without moving the real mouse or waiting for the hover delay.
    QHelpEvent hover(QEvent::ToolTip, centre, newButton->mapToGlobal(centre));
    QApplication::sendEvent(newButton, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "New Project");
    // Hidden so the tooltip does not linger into later tests.
    QToolTip::hideText();

    // The status bar: the start-up text and five panels.
    EXPECT_EQ(win.StatusPanel(1)->text(), "No project is yet defined.");
    // Widths are measured in logical inches, so the check holds at any scaling. At 96 dpi, panels
    // 1, 3, 4 and 5 need at least 96 pixels, and panel 2 needs between 13 (96 / 7 with integer
    // division) and 95.
    const int inch = static_cast<int>(win.screen()->logicalDotsPerInchX());
    for (int i : {1, 3, 4, 5}) EXPECT_GE(win.StatusPanel(i)->width(), inch) << i;
    EXPECT_GE(win.StatusPanel(2)->width(), inch / 7);
    EXPECT_LT(win.StatusPanel(2)->width(), inch);
}

TEST_F(MainFrame, LoadStartsANewProjectAndDisablesCommentAndCustomize) {
    // Leftover values are planted first so the test sees Load reset each one. No Start and no
    // showing are needed.
    Shl.UntitledCount = 4;
    Eng.BasicInfo.ProjTitle = "left over";
    // Enabled by hand so that Load must actively disable these two items.
    win.mnuEditInsertComment->setEnabled(true);
    win.mnuChartCustomize->setEnabled(true);
    win.frmMainMDIForm_Load();
    EXPECT_EQ(Shl.UntitledCount, 0);
    EXPECT_FALSE(win.mnuEditInsertComment->isEnabled());
    EXPECT_FALSE(win.mnuChartCustomize->isEnabled());
    // An empty title and two control variables are the new-project defaults that Load restores.
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, "");  // the defaults of a new project
    EXPECT_EQ(Eng.NoOfCVar, 2);
}

TEST_F(MainFrame, ToolbarHonoursItsOptions) {
    Shl.ToolbarVisible = 0;
    Shl.LargeButtons = -1;
    Shl.ShowTooltips = 0;
    // Options are applied before showing, then again to a live window below, so the change is
    // tested in both directions.
    win.ApplyToolbarOptions();
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_FALSE(win.tlbMain->isVisible());
    // Large buttons select image list 1 and 32 by 32 icons; small ones give 16 by 16.
    EXPECT_EQ(win.ToolbarImageList(), 1);
    EXPECT_EQ(win.tlbMain->iconSize(), QSize(32, 32));
    for (const ButtonDef& b : kButtons) {
        auto* button = qobject_cast<QToolButton*>(win.tlbMain->widgetForAction(win.ToolbarButton(b.Position)));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->toolTip().isEmpty()) << b.Key;
    }

    Shl.ToolbarVisible = -1;
    Shl.LargeButtons = 0;
    Shl.ShowTooltips = -1;
    win.ApplyToolbarOptions();
    EXPECT_TRUE(win.tlbMain->isVisible());
    EXPECT_EQ(win.tlbMain->iconSize(), QSize(16, 16));
    // The action's tooltip text comes back once tooltips are switched on again.
    EXPECT_EQ(win.ToolbarButton(16)->toolTip(), "Enter Response");
}

TEST_F(MainFrame, HiddenItemsOnlySayNotAvailable) {
    // Each of these items is hidden, and a hidden action reports itself disabled.
    for (QAction* a : {win.mnuFileSaveAsHTML, win.mnuFilePageSetup, win.mnuViewFullScreen, win.mnuViewZoom,
                       win.mnuHelpMSOfficeCompatible, win.mnuPopCurrTrialCut, win.mnuPopCurrTrialPaste}) {
        // Cleared per item so the size check counts only this item's box.
        dialogs.Boxes.clear();
        // QAction::trigger does nothing on a disabled action, so each item is enabled first.
        a->setEnabled(true);
        a->trigger();
        ASSERT_EQ(dialogs.Boxes.size(), 1u) << a->objectName().toStdString();
        EXPECT_EQ(dialogs.Boxes[0].Text, "This function is not available in this beta version of Quendrix 98!");
    }
}

// Losing the focus (to a dialog or another program) is not a change of the
// active child window; only another child or the active one closing is.
TEST_F(MainFrame, LosingTheFocusDoesNotDeactivateTheActiveChild) {
    Start();
    // The project is marked defined and initialized before any child opens.
    SetMCStatus(MCProjectDefined, 0);
    SetMCStatus(MCProjectInitialized, 0);
    ShowActive();

    auto* chart = new ReportingChild(MCChartWinActivate);
    // addSubWindow wraps each child in a QMdiSubWindow that owns it, so the test never deletes the
    // children. The titles reappear in the Window List below.
    QMdiSubWindow* chartSub = win.mdiArea->addSubWindow(chart);
    chartSub->setWindowTitle("project1 - Chart 1");
    chartSub->show();
    auto* dbase = new ReportingChild(MCDbaseWinActivate);
    QMdiSubWindow* dbaseSub = win.mdiArea->addSubWindow(dbase);
    dbaseSub->setWindowTitle("project1 - Database 1");
    dbaseSub->show();

    win.mdiArea->setActiveSubWindow(chartSub);
    EXPECT_EQ(win.ActiveChild(), chartSub);
    EXPECT_TRUE(win.mnuChartCustomize->isEnabled());

    // Baselines are taken here because showing and adding the children may already have called the
    // hooks.
    const int chartOff = chart->Deactivations;
    // One switch costs the chart exactly one deactivation. The database's activation turns on
    // Insert Comment and its toolbar button at position 12.
    win.mdiArea->setActiveSubWindow(dbaseSub);
    EXPECT_EQ(chart->Deactivations, chartOff + 1);
    EXPECT_FALSE(win.mnuChartCustomize->isEnabled());
    EXPECT_TRUE(win.mnuEditInsertComment->isEnabled());
    EXPECT_TRUE(win.ToolbarButton(12)->isEnabled());

    // A modal dialog opens; meanwhile the program loses the focus altogether
    // (the frame then reports "no active child"), gets it back, and the dialog closes.
    const int dbaseOn = dbase->Activations, dbaseOff = dbase->Deactivations;
    // The spy keeps every emission, including a null one, so the test can prove the frame saw "no
    // active child".
    QSignalSpy spy(win.mdiArea, &QMdiArea::subWindowActivated);
    bool enabledWhileOpen = false;
    // Parented to the main window, so while exec runs it is modal over it.
    QDialog dlg(&win);
    dlg.setWindowTitle("Some dialog");
    // exec blocks, so the in-dialog steps are queued on a zero-delay timer that fires once exec's
    // event loop runs.
    QTimer::singleShot(0, &dlg, [&] {
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // What the frame reports when the focus goes away (with a window manager it does so on its own).
        emit win.mdiArea->subWindowActivated(nullptr);
        // Read while the dialog is open: the database's states must survive the null activation.
        enabledWhileOpen = win.mnuEditInsertComment->isEnabled() && !win.mnuChartCustomize->isEnabled();
        dlg.accept();
    });
    dlg.exec();
    // The main window must be active again before the counters are compared.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&win));
    bool sawNoActive = false;
    for (const QList<QVariant>& args : spy) {
        if (!args.at(0).value<QMdiSubWindow*>()) sawNoActive = true;
    }
    EXPECT_TRUE(sawNoActive);
    EXPECT_TRUE(enabledWhileOpen);
    EXPECT_TRUE(win.mnuEditInsertComment->isEnabled());
    // Neither the null activation nor the regained focus may reach the database's hooks.
    EXPECT_EQ(dbase->Activations, dbaseOn);
    EXPECT_EQ(dbase->Deactivations, dbaseOff);
    EXPECT_EQ(win.ActiveChild(), dbaseSub);

    // Closing the active child is a real change: the next one becomes active.
    const int chartOn = chart->Activations;
    // Closing the active subwindow makes the area activate the remaining chart window.
    dbaseSub->close();
    EXPECT_EQ(dbase->Deactivations, dbaseOff + 1);
    EXPECT_EQ(win.ActiveChild(), chartSub);
    EXPECT_EQ(chart->Activations, chartOn + 1);
    EXPECT_TRUE(win.mnuChartCustomize->isEnabled());
    EXPECT_FALSE(win.mnuEditInsertComment->isEnabled());

    // The Window List shows the open child windows and activates the one chosen.
    win.mnuWindowWindowList->popup(win.mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.mnuWindowWindowList));
    const QList<QAction*> listed = win.mnuWindowWindowList->actions();
    ASSERT_EQ(listed.size(), 1);
    // Only the chart is left: one entry, "&1 " plus its title, checked as the active one.
    EXPECT_EQ(listed[0]->text(), "&1 project1 - Chart 1");
    EXPECT_TRUE(listed[0]->isChecked());
    // Closed before the last child goes.
    win.mnuWindowWindowList->hide();

    // The last child closing leaves no active child.
    const int chartOff2 = chart->Deactivations;
    // With no child left, the chart's deactivation turns Customize off.
    chartSub->close();
    EXPECT_EQ(chart->Deactivations, chartOff2 + 1);
    EXPECT_EQ(win.ActiveChild(), nullptr);
    EXPECT_FALSE(win.mnuChartCustomize->isEnabled());
}

}  // namespace

#include "test_MainWindow.moc"
