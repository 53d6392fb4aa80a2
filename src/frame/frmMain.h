// The main window: an MDI frame with the menus, the toolbar tlbMain, the status
// bar staMain and three popup menus for the child windows.
#pragma once
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "MainWindowHost.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QStatusBar;
class QToolBar;

namespace quendrix {

// The main window installs itself as the shell's MainWindowHost when it is
// made and none is installed yet, and takes itself out when it goes.
class frmMain : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The load of the main window: caption, maximized, new-project defaults and
    // the start-up menu state.  Start-up calls it once, before showing the window.
    void frmMainMDIForm_Load();

    // Panel 1..5 of the status bar.
    QLabel* StatusPanel(int index) const;
    // The child window the program counts as active (kept while a dialog has the focus).
    QMdiSubWindow* ActiveChild() const { return activeChild_; }

    // --- toolbar ---
    static constexpr int NoOfToolbarButtons = 28;
    static constexpr int NoOfToolbarEntries = 19;
    // Button at position 1..28 (separators included); null outside.
    QAction* ToolbarButton(int position) const;
    // Button of toolbar entry 0..18 (the k-th button that is not a separator).
    QAction* ToolbarEntryButton(int entry) const;
    // Position 1..28 of toolbar entry 0..18.
    static int ToolbarEntryPosition(int entry);
    // The key stored with the button at a position ("" for a separator).
    static std::string ToolbarButtonKey(int position);
    // The tooltip the button at a position has at start ("" for a separator).
    static std::string ToolbarButtonTooltip(int position);
    // The image list: 0 the small pictures, 1 the large ones.
    void SetToolbarImageList(int size);
    int ToolbarImageList() const { return imageList_; }
    // Shows the toolbar as Shl.ToolbarVisible, LargeButtons and ShowTooltips say.
    void ApplyToolbarOptions();

    // A menu item by its name ("mnuFileNew"), null when there is none.
    QAction* MenuItem(const std::string& name) const;

    // --- MainWindowHost ---
    std::string StatusPanelText(int panel) const override;
    void SetStatusPanelText(int panel, const std::string& text) override;
    bool SetMenuItemEnabled(const std::string& item, bool enabled) override;
    bool SetMenuItemChecked(const std::string& item, bool checked) override;
    bool SetToolbarEntryEnabled(int32_t entry, bool enabled) override;
    bool SetToolbarEntryChecked(int32_t entry, bool checked) override;
    void ShowRecentFileItems(const std::array<std::string, 6>& captions, const std::array<bool, 6>& visible,
                             bool separatorVisible) override;
    void SetHourglass(bool on) override;
    QMdiArea* MdiArea() override { return mdiArea; }
    QWidget* Window() override { return this; }
    void CloseWindow() override { close(); }

    // --- commands ---
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileSaveAsHTML_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrintPreview_Click();
    void mnufilePrint_Click();
    void mnuFilePrintSetup_Click();
    void mnuFileFileList_Click(int index);
    void mnuFileExit_Click();
    void mnuEditCut_Click();
    void mnuEditCopy_Click();
    void mnuEditPaste_Click();
    void mnuEditEditDatabase_Click();
    void mnuEditInsertComment_Click();
    void mnuEditChangeCurrentSimplex_Click();
    void mnuEditAddControlVariable_Click();
    void mnuEditRemoveControlVariable_Click();
    void mnuViewToolbars_Click();
    void mnuViewFullScreen_Click();
    void mnuViewZoom_Click();
    void mnuOptimizeInitializeOptimization_Click();
    void mnuOptimizeCalculateNewTrial_Click();
    void mnuOptimizeEnterResponse_Click();
    void mnuOptimizeSettingsProject_Click();
    void mnuOptimizeSettingsControlVariables_Click();
    void mnuOptimizeSettingsResponseVariables_Click();
    void mnuOptimizeSettingsOptimizationAlgorithm_Click();
    void mnuChartCreate1D_Click();
    void mnuChartCreate2D_Click();
    void mnuChartMembSurf_Click();
    void mnuChartCustomize_Click();
    void mnuWindowNewWindow_Click();
    void mnuWindowDatabase_Click();
    void mnuWindowCurrentTrail_Click();
    void mnuWindowChart_Click();
    void mnuWindowArrange_Click();
    void mnuHelpQuendrixHelp_Click();
    void mnuHelpMSOfficeCompatible_Click();
    void mnuHelpUsingHelp_Click();
    void mnuHelpSinulatorsTutorialA_Click();
    void mnuHelpSimulatorsTutorialB_Click();
    void mnuHelpSimulatorsTutorialC_Click();
    void mnuHelpAboutQuendrix_Click();
    void mnuHelpDebug_Click();
    void mnuPopDbaseCopy_Click();
    void mnuPopDbaseInsertComment_Click();
    void mnuPopDbaseCurrentTrials_Click();
    void mnuPopDbaseChart_Click();
    void mnuPopCurrTrialCut_Click();
    void mnuPopCurrTrialCopy_Click();
    void mnuPopCurrTrialPaste_Click();
    void mnuPopCurrTrialDatabase_Click();
    void mnuPopCurrTrialChart_Click();
    void mnuPopChartCopy_Click();
    void mnuPopChartCustomizeChart_Click();
    void mnuPopchartDatabase_Click();
    void mnuPopChartCurrentTrail_Click();
    // A click on the toolbar button at `position` (1..28).
    void tlbMain_ButtonClick(int position);
    void ShowDbaseWindow();
    void ShowCurrTrialWindow();
    void ShowChartWindow();
    // Edit > Insert Comment and Chart > Customize Chart disabled.
    void SetStartupMenuStatus();

    // --- controls ---
    QMdiArea* mdiArea = nullptr;
    QStatusBar* staMain = nullptr;
    QToolBar* tlbMain = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuFileSep1 = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileSaveAsHTML = nullptr;   // hidden
    QAction* mnuFileSep2 = nullptr;
    QAction* mnuFilePageSetup = nullptr;    // hidden
    QAction* mnuFilePrintPreview = nullptr;
    QAction* mnufilePrint = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QAction* mnuFileSep3 = nullptr;         // hidden while the recent-file list is empty
    std::array<QAction*, 6> mnuFileFileList{};  // the recent files, hidden until filled
    QAction* mnuFileSep4 = nullptr;
    QAction* mnuFileExit = nullptr;

    QMenu* mnuEdit = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditEditDatabase = nullptr;
    QAction* mnuEditInsertComment = nullptr;
    QAction* mnuEditChangeCurrentSimplex = nullptr;
    QAction* mnuEditAddControlVariable = nullptr;
    QAction* mnuEditRemoveControlVariable = nullptr;

    QMenu* mnuView = nullptr;
    QAction* mnuViewToolbars = nullptr;
    QAction* mnuViewSep1 = nullptr;         // hidden
    QAction* mnuViewFullScreen = nullptr;   // hidden
    QAction* mnuViewSep2 = nullptr;         // hidden
    QAction* mnuViewZoom = nullptr;         // hidden

    QMenu* mnuOptimize = nullptr;
    QAction* mnuOptimizeInitializeOptimization = nullptr;
    QAction* mnuOptimizeCalculateNewTrial = nullptr;
    QAction* mnuOptimizeEnterResponse = nullptr;
    QMenu* mnuOptimizeSettings = nullptr;
    QAction* mnuOptimizeSettingsProject = nullptr;
    QAction* mnuOptimizeSettingsControlVariables = nullptr;
    QAction* mnuOptimizeSettingsResponseVariables = nullptr;
    QAction* mnuOptimizeSettingsOptimizationAlgorithm = nullptr;

    QMenu* mnuChart = nullptr;
    QAction* mnuChartCreate1D = nullptr;
    QAction* mnuChartCreate2D = nullptr;
    QAction* mnuChartMembSurf = nullptr;
    QAction* mnuChartCustomize = nullptr;

    QMenu* mnuWindow = nullptr;
    QAction* mnuWindowNewWindow = nullptr;
    QAction* mnuWindowDatabase = nullptr;
    QAction* mnuWindowCurrentTrail = nullptr;
    QAction* mnuWindowChart = nullptr;
    QAction* mnuWindowArrange = nullptr;
    QMenu* mnuWindowWindowList = nullptr;   // lists the open child windows

    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpQuendrixHelp = nullptr;
    QAction* mnuHelpMSOfficeCompatible = nullptr;  // hidden
    QAction* mnuHelpUsingHelp = nullptr;
    QMenu* mnuHelpSimulators = nullptr;
    QAction* mnuHelpSinulatorsTutorialA = nullptr;
    QAction* mnuHelpSimulatorsTutorialB = nullptr;
    QAction* mnuHelpSimulatorsTutorialC = nullptr;
    QAction* mnuHelpAboutQuendrix = nullptr;
    QAction* mnuHelpDebug = nullptr;        // hidden

    // Popup menus, never in the menu bar.
    QMenu* mnuPopDbase = nullptr;
    QAction* mnuPopDbaseCopy = nullptr;
    QAction* mnuPopDbaseInsertComment = nullptr;
    QAction* mnuPopDbaseCurrentTrials = nullptr;
    QAction* mnuPopDbaseChart = nullptr;
    QMenu* mnuPopCurrTrial = nullptr;
    QAction* mnuPopCurrTrialCut = nullptr;    // hidden
    QAction* mnuPopCurrTrialCopy = nullptr;
    QAction* mnuPopCurrTrialPaste = nullptr;  // hidden
    QAction* mnuPopCurrTrialDatabase = nullptr;
    QAction* mnuPopCurrTrialChart = nullptr;
    QMenu* mnuPopChart = nullptr;
    QAction* mnuPopChartCopy = nullptr;
    QAction* mnuPopChartCustomizeChart = nullptr;
    QAction* mnuPopchartDatabase = nullptr;
    QAction* mnuPopChartCurrentTrail = nullptr;

protected:
    // The close request (Exit, the close box, the session ending).
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildPopupMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void FillWindowList();
    void OnSubWindowActivated(QMdiSubWindow* window);

    QLabel* panels_[5] = {};
    std::unordered_map<std::string, QAction*> menuItems_;  // by object name
    std::array<QAction*, NoOfToolbarButtons> tlbButtons_{};
    int imageList_ = 0;
    QPointer<QMdiSubWindow> activeChild_;
    QPointer<QWidget> activeChildWidget_;  // the window that receives Form_Activate / Form_Deactivate
};

// The main window, when the installed MainWindowHost is one (null otherwise).
frmMain* MainForm();

}  // namespace quendrix
