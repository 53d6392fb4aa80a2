// Platform services that tests must be able to answer without a real dialog:
// message boxes, file dialogs, the beep and the printer check.  Each service
// has a hook; when a hook is set it answers instead of the real dialog.
// What the platform asks of the program itself (the decimal separator, the
// help file) comes through hooks that the shell installs at start-up.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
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

class TextSurface;
class PrintJob;
struct PrinterPage;

// What the print dialogs answer: accept or cancel, the printer, copies and
// (for PDF output) the file.  An empty printer name keeps the current one.
struct PrintDialogRequest {
    bool Setup = false;  // the print-setup dialog
};
struct PrintDialogAnswer {
    bool Accepted = false;
    std::string PrinterName;
    int32_t Copies = 1;
    std::string OutputFile;  // non-empty: print into this PDF file
};

struct PlatformServices {
    std::function<int32_t(const MessageBoxRequest&)> MessageBoxHook;
    // Returns the chosen path, or empty text for Cancel.
    std::function<std::string(const FileDialogRequest&)> FileDialogHook;
    std::function<void()> BeepHook;
    // Answers "is a printer driver installed"; unset: always true (PDF output is always there).
    std::function<bool()> PrinterInstalledHook;
    // Print and print-setup dialogs.
    std::function<PrintDialogAnswer(const PrintDialogRequest&)> PrintDialogHook;
    // The printer's page and font, surfaces measuring like the printer or the
    // hidden form, and print jobs: tests give fixed metrics and a recording printer.
    std::function<PrinterPage()> PrinterPageHook;
    std::function<std::unique_ptr<TextSurface>(bool formFont)> TextSurfaceHook;
    std::function<std::unique_ptr<PrintJob>()> PrintJobHook;
    QWidget* DialogParent = nullptr;  // owner of message boxes and file dialogs
    // The system's decimal separator as the program uses it; unset: ".".
    std::function<char()> DecimalCharHook;
    // The path of the program's help file; unset: none.
    std::function<std::string()> HelpFilePathHook;
};

extern PlatformServices Plat;

// Shows a message box (or asks the hook) and returns the pressed button.
int32_t ShowMessageBox(const MessageBoxRequest& request);
// Shows an open or save dialog (or asks the hook); empty text for Cancel.
std::string ShowFileDialog(const FileDialogRequest& request);
// The platform's default beep.
void PlatformBeep();
// The system's decimal separator ("." when the program gave none).
char PlatformDecimalChar();
// The program's help file (empty text when the program gave none).
std::string PlatformHelpFilePath();

}  // namespace quendrix
