// The database window: every trial of the trial database in one read-only
// grid, one row per trial, kept current cell by cell by the engine's writers.
#pragma once
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdint>
#include <string>

#include "ChildWindowViews.h"
#include "QxMdiChild.h"

namespace quendrix {

class QxFlexGrid;

class mdiDbase : public QMdiSubWindow, public QxMdiChild, public QxDbaseWinView {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxMdiChild quendrix::QxDbaseWinView)
public:
    explicit mdiDbase(QWidget* parent = nullptr);

    QxFlexGrid* msgDbase = nullptr;
    // Image 1 of the window's image list: the comment mark (10 x 10 pixels).
    QPixmap ilsDbaseImage1;
    int32_t mlngDbaseWinIndex = 0;

    // Events.
    void DbaseForm_Load();
    void Form_Activate() override;
    void Form_Deactivate() override;
    void DbaseForm_KeyDown(int16_t KeyCode, int16_t Shift);
    void DbaseForm_Unload();
    void msgDbase_MouseUp(int16_t Button);
    void msgDbase_DblClick();

    // Window methods.
    void DoDbaseWinInfo();
    void UpdateDbaseWinInfo();
    void SetDbaseWinColIndex();
    void LoadDbaseWinAllHeaders();
    void LoadDbaseWinDbaseInfo();
    void SetDbaseWinCellForeColor();

    // The engine's cell writers on this window.
    void FirstSimRVarToDbaseWin() override;
    void FirstSimMembToDbaseWin() override;
    void UpdateWinDbaseLen() override;
    void CurrTrialTrialNoToDbaseWin() override;
    void CurrTrialCVarToDbaseWin() override;
    void CurrTrialRVarToDbaseWin() override;
    void CurrTrialMembToDbaseWin() override;
    void CurrTrialTRetToDbaseWin() override;
    void CurrTrialTypeToDbaseWin() override;
    void SwitchDbaseWinTrialsInUse(int32_t outTrackNo, int32_t inTrackNo) override;
    void ChangeDbaseWinTrialsInUse(int32_t trackNo, int32_t state) override;
    void DbaseWinTimesRet(int32_t trackNo) override;
    void DbaseWinCellColor(int32_t trackNo, int32_t rvarIndex, uint32_t rgb) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool unloaded_ = false;
};

// The header procedures, on the window's grid.
void LoadDbaseWinFixedHeaders(mdiDbase& win);
void LoadDbaseWinCVArHeaders(mdiDbase& win);
void LoadDbaseWinRVarHeaders(mdiDbase& win);

// The columns of a grid laid out like the database window's.
struct DbaseGridCols {
    int32_t InSimplex = 0;
    int32_t TrialNo = 0;
    int32_t FirstCVar = 1;
    int32_t FirstRVar = 0;
    int32_t UsedMemb = 0;
    int32_t CurrMemb = 0;
    int32_t TRet = 0;
    int32_t Type = 0;
};
// The columns of the database windows as SetDbaseWinColIndex last set them.
DbaseGridCols DbaseWinCols();
// Trial t of the trial database into row t + 2 of `grid`, as the database
// window's full load writes it (label, mark, settings, responses and
// memberships of an evaluated trial, "T Ret", "Type"); no comment picture.
// Shared by the database windows and the Edit Database dialog.
// With `src`, the texts are taken from that grid (loaded just before from the same trials).
void WriteDbaseTrialRow(QxFlexGrid& grid, const DbaseGridCols& cols, int32_t t, const QxFlexGrid* src = nullptr);
// While one lives, database windows loaded one after another (nothing
// changes the trials in between) take the cell texts of the first window
// loaded instead of writing every number again.
class DbaseLoadShare {
public:
    DbaseLoadShare();
    ~DbaseLoadShare();
    DbaseLoadShare(const DbaseLoadShare&) = delete;
    DbaseLoadShare& operator=(const DbaseLoadShare&) = delete;
};

// Text of an aggregated membership: the number when above 0, "0" down to
// above -1, "--" at -1 and below.
std::string MembershipText(double m);

}  // namespace quendrix
