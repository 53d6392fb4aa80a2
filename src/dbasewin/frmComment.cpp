/*
 * The Insert Comment dialog: construction builds a fixed-size box with Insert, Delete and Cancel
 * and loads the comment of the trial at CommentTrackNo(), and each button edits the program-wide
 * comment list and closes. The first Eng.NoOfComments entries of Eng.CommentList each carry their
 * trial's row, and each trial's CommentIndex points back to its entry, or is negative when it has
 * none. AddToCommentList and RemoveFromCommentList keep both directions in step.
 * ProposedTrialsFollow carries the same index into the proposed trial and a pending reevaluation
 * trial.
 */
#include "frmComment.h"

#include <QPushButton>

#include "DbaseWinEntry.h"
#include "EngineState.h"
#include "PlatformServices.h"
#include "QxCharFilter.h"
#include "QxError.h"
#include "Twips.h"
#include "modCounters.h"
#include "modDbaseWin.h"
#include "modMessage.h"

namespace quendrix {

namespace {
// Client size in twips, turned into pixels when the constructor fixes the dialog's size.
constexpr double kInnerWidth = 7935, kInnerHeight = 5025;

// The proposed trial and a pending reevaluation trial are copies of their
// rows: they follow their rows' comment index.
void ProposedTrialsFollow(int32_t trackNo, int32_t commentIndex) {
    if (Eng.EvTrial.TrackNo == trackNo) Eng.EvTrial.CommentIndex = commentIndex;
    if (Eng.ReEvTrial.TrackNo == trackNo) Eng.ReEvTrial.CommentIndex = commentIndex;
}
}  // namespace

// Grid rows 0 and 1 are headers: with CommentRow 5 the dialog works on MainDbaseList[3].
int32_t CommentTrackNo() { return Dbw.CommentRow - 2; }

frmComment::frmComment(QWidget* parent) : QxModalDialog(parent) {
    setObjectName(QStringLiteral("frmComment"));
    setWindowTitle(QStringLiteral("Insert Comment"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    EscapeCancels = false;

    // The comment is saved: the box takes only what the project file can hold.
    txtComment = new QxMultiLineTextBox(this);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    // Tab moves on to the buttons; Enter makes a new line.
    txtComment->setTabChangesFocus(true);
    cmdCommentInsert = new QPushButton(QStringLiteral("&Insert"), this);
    cmdCommentInsert->setObjectName(QStringLiteral("cmdCommentInsert"));
    cmdCommentDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdCommentDelete->setObjectName(QStringLiteral("cmdCommentDelete"));
    cmdCommentCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCommentCancel->setObjectName(QStringLiteral("cmdCommentCancel"));
    SetGeometryTwips(txtComment, {0, 0, 7815, 4455});
    SetGeometryTwips(cmdCommentInsert, {4200, 4560, 1095, 375});
    SetGeometryTwips(cmdCommentDelete, {5400, 4560, 1095, 375});
    SetGeometryTwips(cmdCommentCancel, {6720, 4560, 1095, 375});
    setTabOrder(txtComment, cmdCommentInsert);
    setTabOrder(cmdCommentInsert, cmdCommentDelete);
    setTabOrder(cmdCommentDelete, cmdCommentCancel);

    connect(cmdCommentInsert, &QPushButton::clicked, this, [this] { cmdCommentInsert_Click(); });
    connect(cmdCommentDelete, &QPushButton::clicked, this, [this] { cmdCommentDelete_Click(); });
    connect(cmdCommentCancel, &QPushButton::clicked, this, [this] { cmdCommentCancel_Click(); });
    SetCancelButton(cmdCommentCancel, [this] { cmdCommentCancel_Click(); });

    // A fixed dialog at its designed client size.
    setFixedSize(TwipsToPixelsX(kInnerWidth), TwipsToPixelsY(kInnerHeight));
    // Load runs last, once the text box exists, so the title and text can be filled from the
    // trial.
    CommentForm_Load();
    txtComment->setFocus();
}

std::string frmComment::CommentText() const { return txtComment->StoredText().toStdString(); }

void frmComment::CommentForm_Load() {
    Guard("CommentForm_Load", [&] {
        // The box takes the dialog's full width and keeps its height.
        txtComment->resize(width(), txtComment->height());
        // CommentRow must name a data row; nothing here checks the index.
        const TrialRec& trial = Eng.MainDbaseList[CommentTrackNo()];
        setWindowTitle(QStringLiteral("Insert Comment for Trial No: ") + QString::fromStdString(trial.TrialNo.Trimmed()));
        // Cleared first, so a trial without a comment shows an empty box.
        txtComment->clear();
        // An index outside the list counts as no comment.
        if (trial.CommentIndex >= 0 && trial.CommentIndex < Eng.CommentList.Count())
            txtComment->SetStoredText(QString::fromStdString(Eng.CommentList[trial.CommentIndex].CommentText));
    });
}

void frmComment::cmdCommentInsert_Click() {
    Guard("cmdCommentInsert_Click", [&] {
        // Empty text writes nothing and just closes, so an existing comment is kept rather than
        // erased.
        if (!txtComment->toPlainText().isEmpty()) {
            // A trial's first comment adds one; the dialog stays open when there is no room.
            if (Eng.MainDbaseList[CommentTrackNo()].CommentIndex < 0 &&
                RefusedWithoutRoom(Counter::Comments, Eng.NoOfComments))
                return;
            // An existing comment gets the new text in place; otherwise a new entry is appended.
            AddToCommentList(CommentTrackNo());
            InsertCommentPicture();
        }
        Unload();
    });
}

void frmComment::cmdCommentDelete_Click() {
    Guard("cmdCommentDelete_Click", [&] {
        const TrialRec& trial = Eng.MainDbaseList[CommentTrackNo()];
        // The status text is saved before message 24 and restored through message 101 once the box
        // closes, whatever the answer.
        const std::string remembered = GetMainStatusBarMessage();
        SetMainStatusBarMessage(24);
        PlatformBeep();
        MessageBoxRequest box;
        box.Text = "Are you sure to delete the comment for trial no: " + trial.TrialNo.Trimmed() + " ?";
        box.Title = "Delete Comment";
        box.Icon = MsgIcon::Question;
        box.Buttons = MsgButtons::OKCancel;
        box.DefaultButton = 1;
        const int32_t answer = ShowMessageBox(box);
        SetMainStatusBarMessage(101, remembered);
        // Cancel leaves both the comment and the dialog as they were.
        if (answer != AnswerOK) return;
        txtComment->clear();
        // The trial's CommentIndex is read here; when it is negative or past the list, the call
        // changes nothing.
        RemoveFromCommentList(trial.CommentIndex);
        RemoveCommentPicture();
        Unload();
    });
}

void frmComment::cmdCommentCancel_Click() {
    Guard("cmdCommentCancel_Click", [&] { Unload(); });
}

// With 3 comments, a new one is written at index 3, the trial's CommentIndex becomes 3 and
// NoOfComments 4.
void frmComment::AddToCommentList(int32_t trackNo) {
    Guard("AddToCommentList", [&] {
        TrialRec& trial = Eng.MainDbaseList[trackNo];
        if (trial.CommentIndex >= 0) {
            Eng.CommentList[trial.CommentIndex].CommentText = CommentText();
            return;
        }
        const int32_t n = Eng.NoOfComments;
        Eng.CommentList.ReDimPreserve(n);
        Eng.CommentList[n] = CommentRec{trackNo, CommentText()};
        trial.CommentIndex = n;
        ProposedTrialsFollow(trackNo, n);
        // The count rises only after the entry and every index pointing at it are set.
        Eng.NoOfComments = n + 1;
    });
}

void frmComment::RemoveFromCommentList(int32_t index) {
    Guard("RemoveFromCommentList", [&] {
        const int32_t c = Eng.NoOfComments;
        // Out of range, including the -1 of a trial with no comment, changes nothing.
        if (index < 0 || index >= c) return;
        // The last comment is blanked in place instead of the list being rebuilt empty; the count
        // drops to 0.
        if (c == 1) {
            const int32_t trackNo = Eng.CommentList[0].TrackNo;
            Eng.MainDbaseList[trackNo].CommentIndex = -1;
            ProposedTrialsFollow(trackNo, -1);
            Eng.CommentList[0] = CommentRec{0, std::string()};
            Eng.NoOfComments = 0;
            return;
        }
        // Removing index 1 of comments 0, 1 and 2: entry 2 moves to 1, its trial's CommentIndex
        // becomes 1, and the removed trial's becomes -1.
        DynList<CommentRec> kept(c - 1);
        int32_t k = 0;
        for (int32_t i = 0; i < c; ++i) {
            const CommentRec& e = Eng.CommentList[i];
            if (i == index) {
                Eng.MainDbaseList[e.TrackNo].CommentIndex = -1;
                ProposedTrialsFollow(e.TrackNo, -1);
                continue;
            }
            kept[k] = e;
            Eng.MainDbaseList[e.TrackNo].CommentIndex = k;
            ProposedTrialsFollow(e.TrackNo, k);
            ++k;
        }
        Eng.NoOfComments = c - 1;
        // The old list is replaced only after the loop, which reads it throughout.
        Eng.CommentList = std::move(kept);
    });
}

}  // namespace quendrix
