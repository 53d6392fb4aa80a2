#include "modMdiWinMisc.h"

#include <QPointer>
#include <QWidget>
#include <functional>

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"
#include "ShellState.h"

namespace quendrix {

namespace {
const std::string kSeparator = " - ";

// The caption with its project part replaced by `base`.
std::string ReplaceProjectPart(const std::string& caption, const std::string& oldProjCaption,
                               const std::string& base) {
    size_t rest = std::string::npos;
    if (!oldProjCaption.empty() && caption.compare(0, oldProjCaption.size(), oldProjCaption) == 0 &&
        caption.compare(oldProjCaption.size(), kSeparator.size(), kSeparator) == 0)
        rest = oldProjCaption.size();
    else
        rest = caption.find(kSeparator);
    return rest == std::string::npos ? base + caption : base + caption.substr(rest);
}

// Every child window's caption and its entry in the caption lists become
// `rename` of themselves: database, chart and current-trial windows, in that order.
void RenameChildCaptions(const std::function<std::string(const std::string&)>& rename) {
    MdiWinInfoRec& m = Eng.MdiWinInfo;
    auto renameList = [&](DynList<QPointer<QWidget>>& windows, DynList<std::string>& captions) {
        for (int32_t i = 0; i <= windows.UBound(); ++i) {
            QWidget* w = windows[i].data();
            if (!w) continue;
            QWidget* frame = w->parentWidget() ? w->parentWidget() : w;  // the MDI frame shows the title
            const std::string title = rename(w->windowTitle().toStdString());
            w->setWindowTitle(QString::fromStdString(title));
            if (frame != w && frame->inherits("QMdiSubWindow")) frame->setWindowTitle(QString::fromStdString(title));
        }
        for (int32_t i = 0; i <= captions.UBound(); ++i)
            if (!captions[i].empty()) captions[i] = rename(captions[i]);
    };
    renameList(Shl.DbaseWinList, m.DbaseWinCaption);
    renameList(Shl.ChartWinList, m.ChartWinCaption);
    renameList(Shl.CurrTrialWinList, m.CurrTrialWinCaption);
}
}  // namespace

std::string NewMdiCaption(const std::string& caption, const std::string& oldProjCaption) {
    std::string result;
    Guard("NewMdiCaption",
          [&] { result = ReplaceProjectPart(caption, oldProjCaption, Eng.ProjFileInfo.FileBaseName); });
    return result;
}

void UpdateMdiWindowCaptionFileName() {
    Guard("UpdateMdiWindowCaptionFileName", [] {
        const std::string old = Eng.MdiWinInfo.ProjCaption;
        Eng.MdiWinInfo.ProjCaption = Eng.ProjFileInfo.FileBaseName;
        RenameChildCaptions([&](const std::string& c) { return NewMdiCaption(c, old); });
    });
}

void RenameProjectCaption(const std::string& newCaption) {
    Guard("RenameProjectCaption", [&] {
        const std::string old = Eng.MdiWinInfo.ProjCaption;
        Eng.MdiWinInfo.ProjCaption = newCaption;
        // The new caption itself takes the project's place, whatever the file's base name.
        RenameChildCaptions([&](const std::string& c) { return ReplaceProjectPart(c, old, newCaption); });
    });
}

std::string CreateValidFilename(const std::string& name) {
    std::string result;
    Guard("CreateValidFilename", [&] {
        result = TextLeft(name, 255);  // characters, not bytes
        for (char& c : result)
            if (c == '>' || c == '<' || c == ':' || c == '"' || c == '/' || c == '\\' || c == '|') c = '_';
    });
    return result;
}

}  // namespace quendrix
