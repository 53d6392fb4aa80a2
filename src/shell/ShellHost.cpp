#include "ShellHost.h"

#include <QDate>
#include <algorithm>

#include "EngineState.h"
#include "QxError.h"
#include "ShellState.h"
#include "modErrHandler.h"
#include "modMenuControl.h"
#include "modMessage.h"

namespace quendrix {

ShellHost::ShellHost() { RefreshLocale(); }

void ShellHost::RefreshLocale() {
    locale_ = QLocale::system();
    locale_.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString dp = locale_.decimalPoint();
    decimalChar_ = (dp.size() == 1 && dp[0].unicode() < 0x80) ? static_cast<char>(dp[0].unicode()) : '?';
}

int32_t ShellHost::QuendrixMessage(int32_t code, const std::string& extra) {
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

std::string ShellHost::SystemFormatNumber(double x) { return locale_.toString(x, 'g', 15).toStdString(); }
bool ShellHost::SystemParseNumber(const std::string& text, double& out) {
    bool ok = false;
    const double v = locale_.toDouble(QString::fromStdString(text), &ok);
    if (ok) out = v;
    return ok;
}
char ShellHost::SystemDecimalChar() { return decimalChar_; }
std::string ShellHost::TodayShortDate() {
    return locale_.toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

void ShellHost::ResetWindowLists() {
    Shl.DbaseWinList.ReDim(0);
    Shl.ChartWinList.ReDim(0);
    Shl.CurrTrialWinList.ReDim(0);
}
int32_t ShellHost::DbaseWinSlotCount() { return Shl.DbaseWinList.Count(); }
bool ShellHost::DbaseWinExists(int32_t slot) {
    return slot >= 0 && slot < Shl.DbaseWinList.Count() && !Shl.DbaseWinList[slot].isNull();
}


// --- the database windows' cell writers: each window writes its own cells ---

namespace {
// The database window in `slot`; null for a slot without a window.
QxDbaseWinView* DbaseView(int32_t slot) {
    if (slot < 0 || slot >= Shl.DbaseWinList.Count()) return nullptr;
    return qobject_cast<QxDbaseWinView*>(Shl.DbaseWinList[slot].data());
}
template <class F>
void OnDbaseWin(int32_t slot, F f) {
    if (QxDbaseWinView* v = DbaseView(slot)) f(*v);
}
}  // namespace

void ShellHost::FirstSimRVarToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.FirstSimRVarToDbaseWin(); }); }
void ShellHost::FirstSimMembToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.FirstSimMembToDbaseWin(); }); }
void ShellHost::UpdateWinDbaseLen(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.UpdateWinDbaseLen(); }); }
void ShellHost::CurrTrialTrialNoToDbaseWin(int32_t slot) {
    OnDbaseWin(slot, [](auto& v) { v.CurrTrialTrialNoToDbaseWin(); });
}
void ShellHost::CurrTrialCVarToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.CurrTrialCVarToDbaseWin(); }); }
void ShellHost::CurrTrialRVarToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.CurrTrialRVarToDbaseWin(); }); }
void ShellHost::CurrTrialMembToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.CurrTrialMembToDbaseWin(); }); }
void ShellHost::CurrTrialTRetToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.CurrTrialTRetToDbaseWin(); }); }
void ShellHost::CurrTrialTypeToDbaseWin(int32_t slot) { OnDbaseWin(slot, [](auto& v) { v.CurrTrialTypeToDbaseWin(); }); }
void ShellHost::SwitchDbaseWinTrialsInUse(int32_t slot, int32_t outRow, int32_t inRow) {
    OnDbaseWin(slot, [&](auto& v) { v.SwitchDbaseWinTrialsInUse(outRow, inRow); });
}
void ShellHost::ChangeDbaseWinTrialsInUse(int32_t slot, int32_t row, int32_t state) {
    OnDbaseWin(slot, [&](auto& v) { v.ChangeDbaseWinTrialsInUse(row, state); });
}
void ShellHost::UpdateDbaseWinTimesRet(int32_t row) {
    Guard("UpdateDbaseWinTimesRet", [&] {
        for (int32_t slot = 0; slot < Shl.DbaseWinList.Count(); ++slot)
            OnDbaseWin(slot, [&](auto& v) { v.DbaseWinTimesRet(row); });
    });
}
void ShellHost::SetDbaseWinCellColor(int32_t trialRow, int32_t rvarIndex, uint32_t rgb) {
    Guard("SetDbaseWinCellColor", [&] {
        for (int32_t slot = 0; slot < Shl.DbaseWinList.Count(); ++slot)
            OnDbaseWin(slot, [&](auto& v) { v.DbaseWinCellColor(trialRow, rvarIndex, rgb); });
    });
}

// Every open current-trial window writes its report again (slots 0 to NoOfCurrTrialWin - 1).
void ShellHost::UpdateCurrTrialWinData() {
    Guard("UpdateCurrTrialWinData", [] {
        const int32_t n = std::min(Eng.MdiWinInfo.NoOfCurrTrialWin, Shl.CurrTrialWinList.Count());
        for (int32_t i = 0; i < n; ++i)
            if (auto* v = qobject_cast<QxCurrTrialView*>(Shl.CurrTrialWinList[i].data())) v->UpdateCurrTrialData();
    });
}

}  // namespace quendrix
