// What the shell's window lists ask of the child windows that live on the
// floors above: the database window's cell writers, the current-trial
// window's report, and the re-creation of the windows after a project file
// is opened.  The windows implement the interfaces; the frame installs the
// creators at start-up (tests install them themselves).  The shell never
// includes a window's own header.
#pragma once
#include <QtPlugin>
#include <cstdint>

namespace quendrix {

// A database window as the engine's writers reach it (ShellHost).
class QxDbaseWinView {
public:
    virtual ~QxDbaseWinView() = default;
    virtual void FirstSimRVarToDbaseWin() = 0;
    virtual void FirstSimMembToDbaseWin() = 0;
    virtual void UpdateWinDbaseLen() = 0;
    virtual void CurrTrialTrialNoToDbaseWin() = 0;
    virtual void CurrTrialCVarToDbaseWin() = 0;
    virtual void CurrTrialRVarToDbaseWin() = 0;
    virtual void CurrTrialMembToDbaseWin() = 0;
    virtual void CurrTrialTRetToDbaseWin() = 0;
    virtual void CurrTrialTypeToDbaseWin() = 0;
    virtual void SwitchDbaseWinTrialsInUse(int32_t outTrackNo, int32_t inTrackNo) = 0;
    virtual void ChangeDbaseWinTrialsInUse(int32_t trackNo, int32_t state) = 0;
    // The "T Ret" cell of one trial.
    virtual void DbaseWinTimesRet(int32_t trackNo) = 0;
    // The back colour of one response cell, which becomes the current cell.
    virtual void DbaseWinCellColor(int32_t trackNo, int32_t rvarIndex, uint32_t rgb) = 0;
};

// A current-trial window: its report written again.
class QxCurrTrialView {
public:
    virtual ~QxCurrTrialView() = default;
    virtual void UpdateCurrTrialData() = 0;
};

// The re-creation of the saved windows after a project file was read.
struct ChildWindowCreators {
    void (*CreateDbaseWinForFileLoad)() = nullptr;
    void (*CreateCurrTrialWinForFileLoad)() = nullptr;
    // The chart windows from their chart files, and the chart files written.
    void (*LoadChartsFromFile)() = nullptr;
    void (*SaveChartsToFile)() = nullptr;
};

}  // namespace quendrix

Q_DECLARE_INTERFACE(quendrix::QxDbaseWinView, "Quendrix.QxDbaseWinView/1")
Q_DECLARE_INTERFACE(quendrix::QxCurrTrialView, "Quendrix.QxCurrTrialView/1")
