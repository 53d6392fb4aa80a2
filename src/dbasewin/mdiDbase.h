// The database window: every trial of the trial database in one read-only
// grid, one row per trial, kept current cell by cell by its writers as the
// change notices come.
#pragma once
#include <QColor>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdint>
#include <string>

#include "ProjectChange.h"
#include "QxMdiChild.h"

namespace quendrix {

class QxFlexGrid;

class mdiDbase : public QMdiSubWindow, public QxMdiChild {
    Q_OBJECT
    Q_INTERFACES(quendrix::QxMdiChild)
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

    // A change notice: the cells it concerns written again.
    void ProjectChanged(const ProjectChange& change);

    // The cell writers.
    void FirstSimRVarToDbaseWin();
    void FirstSimMembToDbaseWin();
    void UpdateWinDbaseLen();
    void CurrTrialTrialNoToDbaseWin();
    void CurrTrialCVarToDbaseWin();
    void CurrTrialRVarToDbaseWin();
    void CurrTrialMembToDbaseWin();
    void CurrTrialTRetToDbaseWin();
    void CurrTrialTypeToDbaseWin();
    void SwitchDbaseWinTrialsInUse(int32_t outTrackNo, int32_t inTrackNo);
    void ChangeDbaseWinTrialsInUse(int32_t trackNo, int32_t state);
    // The "T Ret" cell of one trial.
    void DbaseWinTimesRet(int32_t trackNo);
    // The back colour of one response cell, which becomes the current cell.
    void DbaseWinCellColor(int32_t trackNo, int32_t rvarIndex, const QColor& colour);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool unloaded_ = false;
    bool active_ = false;  // activated and not deactivated since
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
// loaded instead of writing every number again.  The shares of one change
// notice (`notice`, its number) count as one: each window loads in its own
// handler of the notice.
class DbaseLoadShare {
public:
    DbaseLoadShare();
    explicit DbaseLoadShare(uint64_t notice);
    ~DbaseLoadShare();
    DbaseLoadShare(const DbaseLoadShare&) = delete;
    DbaseLoadShare& operator=(const DbaseLoadShare&) = delete;
};

// Text of an aggregated membership: the number when above 0, "0" down to
// above -1, "--" at -1 and below.
std::string MembershipText(double m);

}  // namespace quendrix
