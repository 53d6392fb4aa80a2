// A main window for tests of the shell's services without the real one: it
// keeps the status panels, logs every switch of a menu item or toolbar button
// and the recent-file items it was shown.
#pragma once
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ShellState.h"

namespace quendrix::test {

class RecordingMainWindow : public MainWindowHost {
public:
    // Installs itself for its lifetime; `items` are the menu items it has.
    explicit RecordingMainWindow(std::set<std::string> items = {}, int32_t toolbarEntries = 19)
        : items_(std::move(items)), toolbarEntries_(toolbarEntries) {
        previous_ = SetMainWindowHost(this);
    }
    ~RecordingMainWindow() override { SetMainWindowHost(previous_); }

    std::array<std::string, 6> Panels;        // panels 1..5 at 0..4 (5 unused)
    std::vector<std::string> Log;             // "item mnuFileNew 1", "button 3 0", "hourglass 1", ...
    std::array<std::string, 6> RecentCaptions;
    std::array<bool, 6> RecentVisible{};
    bool RecentSeparator = false;
    int Closes = 0;

    std::string StatusPanelText(int panel) const override {
        return panel >= 1 && panel <= 5 ? Panels[static_cast<size_t>(panel - 1)] : std::string();
    }
    void SetStatusPanelText(int panel, const std::string& text) override {
        if (panel >= 1 && panel <= 5) Panels[static_cast<size_t>(panel - 1)] = text;
    }
    bool SetMenuItemEnabled(const std::string& item, bool enabled) override {
        if (!items_.count(item)) return false;
        Log.push_back("item " + item + (enabled ? " 1" : " 0"));
        return true;
    }
    bool SetMenuItemChecked(const std::string& item, bool checked) override {
        if (!items_.count(item)) return false;
        Log.push_back("checked " + item + (checked ? " 1" : " 0"));
        return true;
    }
    bool SetToolbarEntryEnabled(int32_t entry, bool enabled) override {
        if (entry < 0 || entry >= toolbarEntries_) return false;
        Log.push_back("button " + std::to_string(entry) + (enabled ? " 1" : " 0"));
        return true;
    }
    bool SetToolbarEntryChecked(int32_t entry, bool checked) override {
        if (entry < 0 || entry >= toolbarEntries_) return false;
        Log.push_back("button checked " + std::to_string(entry) + (checked ? " 1" : " 0"));
        return true;
    }
    void ShowRecentFileItems(const std::array<std::string, 6>& captions, const std::array<bool, 6>& visible,
                             bool separatorVisible) override {
        RecentCaptions = captions;
        RecentVisible = visible;
        RecentSeparator = separatorVisible;
    }
    void SetHourglass(bool on) override { Log.push_back(on ? "hourglass 1" : "hourglass 0"); }
    QMdiArea* MdiArea() override { return nullptr; }
    QWidget* Window() override { return nullptr; }
    void CloseWindow() override { ++Closes; }

private:
    std::set<std::string> items_;
    int32_t toolbarEntries_;
    MainWindowHost* previous_ = nullptr;
};

}  // namespace quendrix::test
