/*
 * Shows the program's help file in the system's viewer for its file type. When the path is empty,
 * names no regular file or cannot be opened, it shows an information message box instead. Each
 * public Show function reads PlatformHelpFilePath afresh. The message texts name quendrix.hlp when
 * that path is empty.
 */
#include "HelpService.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "PlatformServices.h"
#include "QxText.h"

namespace quendrix {

std::string HelpUnavailableText(const std::string& helpFilePath, int32_t contextId) {
    // With an empty path, topic 12 gives a text naming "quendrix.hlp" and ending in "Help topic 12
    // cannot be shown."
    const std::string file = helpFilePath.empty() ? std::string("quendrix.hlp") : helpFilePath;
    return "The help file \"" + file + "\" could not be opened.\r\nHelp topic " + IntToText(contextId) +
           " cannot be shown.";
}

namespace {
bool HelpFileExists(const std::string& path) {
    // An empty path is refused before QFileInfo is asked, and a directory does not count as a help
    // file.
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// The help file in the system's viewer for its type; false when it is missing or cannot be shown.
bool OpenHelpFile(const std::string& path) {
    return HelpFileExists(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void HelpMessage(const std::string& text) {
    MessageBoxRequest r;
    r.Text = text;
    r.Title = ProgramTitle;
    r.Icon = MsgIcon::Information;
    r.Buttons = MsgButtons::OK;
    ShowMessageBox(r);
}

std::string HelpFileName(const std::string& helpFilePath) {
    return helpFilePath.empty() ? std::string("quendrix.hlp") : helpFilePath;
}
}  // namespace

std::string HelpFileUnavailableText(const std::string& helpFilePath) {
    return "The help file \"" + HelpFileName(helpFilePath) + "\" could not be opened.";
}

std::string UsingHelpText(const std::string& helpFilePath) {
    return "The help file \"" + HelpFileName(helpFilePath) +
           "\" is shown by the program your system uses for files of its type.\r\nHelp on using that program "
           "is found in that program.";
}

void ShowHelpContext(int32_t contextId) {
    const std::string path = PlatformHelpFilePath();
    // The context number reaches only the message: a file that opens is shown whole, not at a
    // topic.
    if (!OpenHelpFile(path)) HelpMessage(HelpUnavailableText(path, contextId));
}

void ShowHelpFile() {
    const std::string path = PlatformHelpFilePath();
    if (!OpenHelpFile(path)) HelpMessage(HelpFileUnavailableText(path));
}

void ShowHelpOnHelp() {
    const std::string path = PlatformHelpFilePath();
    // Nothing is opened here: an existing file gets the text on how it is shown, and a missing one
    // gets the cannot-be-opened text.
    HelpMessage(HelpFileExists(path) ? UsingHelpText(path) : HelpFileUnavailableText(path));
}

}  // namespace quendrix
