/*
 * Implements the engine's host calls for the shell. Most calls forward to the shell's free
 * functions of the same name. Number and date text follows a QLocale copy that is taken from the
 * system at construction and again on each RefreshLocale. Project changes go out through
 * Shl.Notifier.
 */
#include "ShellHost.h"

#include <QDate>

#include "EngineState.h"
#include "QxError.h"
#include "ShellState.h"
#include "modErrHandler.h"
#include "modMenuControl.h"
#include "modMessage.h"

namespace quendrix {

ShellHost::ShellHost() { RefreshLocale(); }

void ShellHost::RefreshLocale() {
    // The locale is a snapshot: later changes to the system settings take effect only after the
    // next RefreshLocale.
    locale_ = QLocale::system();
    // Formatted numbers have no thousands separators, so 1234567.5 comes out as "1234567.5".
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString dp = locale_.decimalPoint();
    // The cached separator must be one ASCII character, such as '.' or ','. A longer or non-ASCII
    // separator gives '?'.
    decimalChar_ = (dp.size() == 1 && dp[0].unicode() < 0x80) ? static_cast<char>(dp[0].unicode()) : '?';
}

int32_t ShellHost::QuendrixMessage(int32_t code, const std::string& extra) {
    // The explicit quendrix:: prefix picks the free function; an unqualified name would resolve to
    // this member and recurse.
    return quendrix::QuendrixMessage(code, extra);
}
void ShellHost::SetMainStatusBarMessage(int32_t code, const std::string& text) {
    quendrix::SetMainStatusBarMessage(code, text);
}
std::string ShellHost::GetMainStatusBarMessage() { return quendrix::GetMainStatusBarMessage(); }
void ShellHost::SetNoOfCVarStatusBarMessage(int32_t mode) { quendrix::SetNoOfCVarStatusBarMessage(mode); }
void ShellHost::SetNoOfRVarStatusBarMessage(int32_t mode) { quendrix::SetNoOfRVarStatusBarMessage(mode); }
void ShellHost::SetTrialsStatusBarMessage(int32_t mode) { quendrix::SetTrialsStatusBarMessage(mode); }
void ShellHost::UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                          const std::string& description) {
    quendrix::UnanticipatedErrorMessage(procedure, number, description);
}
void ShellHost::Beep() { PlatformBeep(); }
void ShellHost::SetMCStatus(int32_t code, int32_t value) { quendrix::SetMCStatus(code, value); }

// Uses 'g' with 15 significant digits, so 0.1 + 0.2 prints as "0.3" in a '.' locale.
std::string ShellHost::SystemFormatNumber(double x) { return locale_.toString(x, 'g', 15).toStdString(); }
bool ShellHost::SystemParseNumber(const std::string& text, double& out) {
    bool ok = false;
    const double v = locale_.toDouble(QString::fromStdString(text), &ok);
    // On failure `out` keeps its old value. In a ',' locale, "1,5" gives 1.5.
    if (ok) out = v;
    return ok;
}
char ShellHost::SystemDecimalChar() { return decimalChar_; }
std::string ShellHost::TodayShortDate() {
    return locale_.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void ShellHost::ResetWindowLists() {
    // The same ReDim(0) is applied to all three child-window lists.
    Shl.DbaseWinList.ReDim(0);
    Shl.ChartWinList.ReDim(0);
    Shl.CurrTrialWinList.ReDim(0);
}
// The notifier adds the serial number.
void ShellHost::ProjectChanged(const ProjectChange& change) { Shl.Notifier.Announce(change); }

}  // namespace quendrix
