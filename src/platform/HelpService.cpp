#include "HelpService.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "EngineState.h"
#include "PlatformServices.h"
#include "QxText.h"

namespace quendrix {

std::string HelpUnavailableText(const std::string& helpFilePath, int32_t contextId) {
    const std::string file = helpFilePath.empty() ? std::string("quendrix.hlp") : helpFilePath;
    return "The help file \"" + file + "\" could not be opened.\r\nHelp topic " + IntToText(contextId) +
           " cannot be shown.";
}

void ShowHelpContext(int32_t contextId) {
    const std::string& path = Eng.HelpFilePath;
    const QString qpath = QString::fromStdString(path);
    bool shown = false;
    if (!path.empty() && QFileInfo(qpath).isFile())
        shown = QDesktopServices::openUrl(QUrl::fromLocalFile(qpath));
    if (shown) return;
    MessageBoxRequest r;
    r.Text = HelpUnavailableText(path, contextId);
    r.Title = ProgramTitle;
    r.Icon = MsgIcon::Information;
    r.Buttons = MsgButtons::OK;
    ShowMessageBox(r);
}

}  // namespace quendrix
