// What the shell's services ask of the main window: status panels, menu items
// and toolbar buttons, the recent-file items, the hourglass and the MDI area.
// The main window installs itself at start-up (Shl.MainWindow); tests install
// a recorder.  The services never include the main window's own header, so
// every window of the program may use them.
#pragma once
#include <array>
#include <cstdint>
#include <string>

class QMdiArea;
class QWidget;

namespace quendrix {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // Panel 1..5 of the status bar; another number reads "" and writes nothing.
    virtual std::string StatusPanelText(int panel) const = 0;
    virtual void SetStatusPanelText(int panel, const std::string& text) = 0;

    // A menu item by its name ("mnuFileNew"); false when the window has no such item.
    virtual bool SetMenuItemEnabled(const std::string& item, bool enabled) = 0;
    virtual bool SetMenuItemChecked(const std::string& item, bool checked) = 0;
    // Toolbar entry 0..18 (the buttons that are not separators); false when there is none.
    virtual bool SetToolbarEntryEnabled(int32_t entry, bool enabled) = 0;
    virtual bool SetToolbarEntryChecked(int32_t entry, bool checked) = 0;

    // Shows the six recent-file items (item 0 the newest) and their separator.
    virtual void ShowRecentFileItems(const std::array<std::string, 6>& captions, const std::array<bool, 6>& visible,
                                     bool separatorVisible) = 0;

    // The hourglass over the main window while a command works.
    virtual void SetHourglass(bool on) = 0;
    // The area that holds the child windows (null when there is none).
    virtual QMdiArea* MdiArea() = 0;
    // The window that owns the program's dialogs.
    virtual QWidget* Window() = 0;
    // Starts the main window's close, with its close request (File > Exit).
    virtual void CloseWindow() = 0;
};

// Installs `host` as the main window (nullptr: none); returns the previous one.
MainWindowHost* SetMainWindowHost(MainWindowHost* host);
// The owner of dialogs: the main window, or null when there is none.
QWidget* MainWindowWidget();

}  // namespace quendrix
