// Platform services that tests must be able to answer without a real dialog:
// message boxes, file dialogs, the beep and the printer check.  Each service
// has a hook; when a hook is set it answers instead of the real dialog.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace quendrix {

// The program's title, as its main window and message boxes show it.
inline constexpr const char* ProgramTitle = "Quendrix 98";

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };

// Answers are the platform's standard numbers: 1 OK, 2 Cancel, 6 Yes, 7 No.
enum MsgAnswer : int32_t { AnswerOK = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

struct MessageBoxRequest {
    std::string Text;   // as stored (line breaks are CR LF)
    std::string Title;
    MsgIcon Icon = MsgIcon::None;
    MsgButtons Buttons = MsgButtons::OK;
    int32_t DefaultButton = 1;  // 1 = first button, 2 = second, 3 = third
};

struct FileDialogRequest {
    bool Save = false;           // false: open
    std::string Title;
    std::string Filter;          // Qt filter text, e.g. "Quendrix Project (*.qdp)"
    std::string InitialDir;
    std::string InitialName;
    std::string DefaultSuffix;
};

struct PlatformServices {
    std::function<int32_t(const MessageBoxRequest&)> MessageBoxHook;
    // Returns the chosen path, or empty text for Cancel.
    std::function<std::string(const FileDialogRequest&)> FileDialogHook;
    std::function<void()> BeepHook;
    // Answers "is a printer driver installed"; unset: always true (PDF output is always there).
    std::function<bool()> PrinterInstalledHook;
    QWidget* DialogParent = nullptr;  // owner of message boxes and file dialogs
};

extern PlatformServices Plat;

// Shows a message box (or asks the hook) and returns the pressed button.
int32_t ShowMessageBox(const MessageBoxRequest& request);
// Shows an open or save dialog (or asks the hook); empty text for Cancel.
std::string ShowFileDialog(const FileDialogRequest& request);
// The platform's default beep.
void PlatformBeep();

}  // namespace quendrix
