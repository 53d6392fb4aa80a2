// Shared pieces of the tests of the Optimize commands and the first-simplex
// dialogs: a shell host that records the menu states and change notices,
// the worked example's project, and a way to play the user's part inside a
// modal dialog.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "EngineState.h"
#include "GuiTestSupport.h"
#include "NoticeText.h"
#include "ShellHost.h"
#include "SimplexTestSupport.h"
#include "modMessage.h"

namespace quendrix::test {

// The shell's host, recording menu states and the change notices in one log
// (a notice as "Notice " and its NoticeText); the notices still reach the
// windows.
class CommandRecordingHost : public ShellHost {
public:
    std::vector<int32_t> MCCodes;
    std::vector<std::string> Log;

    void SetMCStatus(int32_t code, int32_t value) override {
        MCCodes.push_back(code);
        Log.push_back("SetMCStatus " + std::to_string(code));
        ShellHost::SetMCStatus(code, value);
    }
    void ProjectChanged(const ProjectChange& change) override {
        Log.push_back("Notice " + NoticeText(change));
        ShellHost::ProjectChanged(change);
    }
    // Log lines that start with `prefix`.
    std::vector<std::string> LogOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : Log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// The worked example's project: two control variables X1 and X2 (no
// decimals), one response "y" maximized from 0 to 1 with shape 1 and
// influence 1, so that its membership equals the response; a defined project
// whose first simplex is of `firstSimplexType`.
inline void WorkedExampleDefinition(int32_t firstSimplexType = FirstSimUserDef, int32_t decimals = 0) {
    DefineProject(2, 1, 0, decimals);
    Eng.CVarInfoList[0].Unit = "u1";
    Eng.CVarInfoList[1].Unit = "u2";
    RVarRec& y = Eng.RVarInfoList[0];
    y.Name = "y";
    y.Unit = "-";
    y.LowLimit = 0.0;
    y.HighLimit = 1.0;
    y.MFunction = 1.0;
    y.Influence = 1.0;
    y.Objective = ObjMaximization;
    Eng.AlgoInfo.FirstSimplexType = firstSimplexType;
    Eng.Pstd.clear();
}

// The visible top-level window of type D (null when there is none).
template <class D>
D* ShownDialog() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<D*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// What became of the modal dialog a command opened.
enum class DialogEnd { NotShown, Closed, LeftOpen };

// Plays the user's part inside the modal dialog that `command` opens: `user`
// runs once the dialog is up (from inside its event loop).  A dialog the
// user's part leaves open is unloaded afterwards, so no test hangs.
template <class D>
DialogEnd WithDialog(const std::function<void(D&)>& user, const std::function<void()>& command) {
    DialogEnd end = DialogEnd::NotShown;
    QTimer::singleShot(0, [&] {
        D* d = ShownDialog<D>();
        if (!d) return;
        user(*d);
        end = d->IsUnloaded() ? DialogEnd::Closed : DialogEnd::LeftOpen;
        if (!d->IsUnloaded()) d->Unload();
    });
    command();
    return end;
}

}  // namespace quendrix::test
