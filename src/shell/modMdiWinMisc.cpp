#include "modMdiWinMisc.h"

#include <QPointer>
#include <QWidget>

#include "EngineState.h"
#include "QxError.h"
#include "ShellState.h"

namespace quendrix {

namespace {
const std::string kSeparator = " - ";
}

std::string NewMdiCaption(const std::string& caption, const std::string& oldProjCaption) {
    std::string result;
    Guard("NewMdiCaption", [&] {
        const std::string& base = Eng.ProjFileInfo.FileBaseName;
        size_t rest = std::string::npos;
        if (!oldProjCaption.empty() && caption.compare(0, oldProjCaption.size(), oldProjCaption) == 0 &&
            caption.compare(oldProjCaption.size(), kSeparator.size(), kSeparator) == 0)
            rest = oldProjCaption.size();
        else
            rest = caption.find(kSeparator);
        result = rest == std::string::npos ? base + caption : base + caption.substr(rest);
    });
    return result;
}

void UpdateMdiWindowCaptionFileName() {
    Guard("UpdateMdiWindowCaptionFileName", [] { RenameProjectCaption(Eng.ProjFileInfo.FileBaseName); });
}

void RenameProjectCaption(const std::string& newCaption) {
    Guard("RenameProjectCaption", [&] {
        MdiWinInfoRec& m = Eng.MdiWinInfo;
        const std::string old = m.ProjCaption;
        m.ProjCaption = newCaption;
        // Database, chart and current-trial windows, in that order.
        auto rename = [&](DynList<QPointer<QWidget>>& windows, DynList<std::string>& captions) {
            for (int32_t i = 0; i <= windows.UBound(); ++i) {
                QWidget* w = windows[i].data();
                if (!w) continue;
                QWidget* frame = w->parentWidget() ? w->parentWidget() : w;  // the MDI frame shows the title
                const std::string title = NewMdiCaption(w->windowTitle().toStdString(), old);
                w->setWindowTitle(QString::fromStdString(title));
                if (frame != w && frame->inherits("QMdiSubWindow"))
                    frame->setWindowTitle(QString::fromStdString(title));
            }
            for (int32_t i = 0; i <= captions.UBound(); ++i)
                if (!captions[i].empty()) captions[i] = NewMdiCaption(captions[i], old);
        };
        rename(Shl.DbaseWinList, m.DbaseWinCaption);
        rename(Shl.ChartWinList, m.ChartWinCaption);
        rename(Shl.CurrTrialWinList, m.CurrTrialWinCaption);
    });
}

std::string CreateValidFilename(const std::string& name) {
    std::string result;
    Guard("CreateValidFilename", [&] {
        result = name.substr(0, 255);
        for (char& c : result)
            if (c == '>' || c == '<' || c == ':' || c == '"' || c == '/' || c == '\\' || c == '|') c = '_';
    });
    return result;
}

}  // namespace quendrix
