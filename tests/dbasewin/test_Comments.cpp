// Trial comments: the comment list as one sequence of inserts and deletes,
// the dialog's caption, question and keys, the pictures in every database
// window, and the ways the dialog is opened.
#include <gtest/gtest.h>

#include "modDbase.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "DbaseDialogTestSupport.h"
#include "GuiTestSupport.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "Twips.h"
#include "frmComment.h"
#include "mdiDbase.h"
#include "modCounters.h"
#include "modDbaseWin.h"
#include "modMessage.h"
#include "modProjectFile.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

class CommentTest : public ChildWindowFixture {
protected:
    // Opens the dialog on trial `trackNo` (grid row trackNo + 2, column `col`).
    frmComment& Open(int32_t trackNo, int32_t col = 1) {
        Dbw.CommentRow = trackNo + 2;
        Dbw.CommentCol = col;
        dlg = std::make_unique<frmComment>(win);
        dlg->show();
        return *dlg;
    }
    void Insert(int32_t trackNo, const QString& text) {
        frmComment& d = Open(trackNo);
        d.txtComment->setPlainText(text);
        d.cmdCommentInsert->click();
        EXPECT_TRUE(d.IsUnloaded());
    }
    void Delete(int32_t trackNo) {
        ScriptedDialogs dialogs;
        dialogs.Answers = {AnswerOK};
        frmComment& d = Open(trackNo);
        d.cmdCommentDelete->click();
        EXPECT_TRUE(d.IsUnloaded());
    }
    void TearDown() override {
        dlg.reset();
        ChildWindowFixture::TearDown();
    }
    std::unique_ptr<frmComment> dlg;
};

// One sequence of inserts, changes and deletes, with the proposed trial on
// row 5 and a pending reevaluation trial on row 4 following their rows.
TEST_F(CommentTest, TheListAsOneSequence) {
    SmallProjectWithTrials();
    for (auto& t : Eng.MainDbaseList) t.CommentIndex = -1;
    Eng.CommentList.assign(1, CommentRec{});
    Eng.NoOfComments = 0;
    Eng.EvTrial = Eng.MainDbaseList[5];
    Eng.ReEvTrial = Eng.MainDbaseList[4];
    Eng.ProjStatus.ReEvPending = -1;
    using Pairs = std::vector<std::pair<int32_t, std::string>>;
    struct Step {
        char action;  // i insert, d delete
        int32_t trackNo;
        const char* text;
        Pairs list;
        int32_t count;
        std::vector<int32_t> indexes;  // rows 0..5
        int32_t ev, reEv;
    };
    const Step steps[] = {
        {'i', 2, "a", {{2, "a"}}, 1, {-1, -1, 0, -1, -1, -1}, -1, -1},
        {'i', 5, "b", {{2, "a"}, {5, "b"}}, 2, {-1, -1, 0, -1, -1, 1}, 1, -1},
        {'i', 4, "c", {{2, "a"}, {5, "b"}, {4, "c"}}, 3, {-1, -1, 0, -1, 2, 1}, 1, 2},
        // a changed text: the list does not grow
        {'i', 5, "b2", {{2, "a"}, {5, "b2"}, {4, "c"}}, 3, {-1, -1, 0, -1, 2, 1}, 1, 2},
        // an empty Insert keeps the comment
        {'i', 2, "", {{2, "a"}, {5, "b2"}, {4, "c"}}, 3, {-1, -1, 0, -1, 2, 1}, 1, 2},
        // the middle one: the later ones move up
        {'d', 5, "", {{2, "a"}, {4, "c"}}, 2, {-1, -1, 0, -1, 1, -1}, -1, 1},
        {'d', 2, "", {{4, "c"}}, 1, {-1, -1, -1, -1, 0, -1}, -1, 0},
        // a trial without a comment: nothing changes
        {'d', 3, "", {{4, "c"}}, 1, {-1, -1, -1, -1, 0, -1}, -1, 0},
        // the only one: one blank entry
        {'d', 4, "", {{0, ""}}, 0, {-1, -1, -1, -1, -1, -1}, -1, -1},
        // the next comment receives index 0
        {'i', 3, "d", {{3, "d"}}, 1, {-1, -1, -1, 0, -1, -1}, -1, -1},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        if (s.action == 'i')
            Insert(s.trackNo, QString::fromLatin1(s.text));
        else
            Delete(s.trackNo);
        EXPECT_EQ(CommentPairs(), s.list);
        EXPECT_EQ(Eng.NoOfComments, s.count);
        EXPECT_EQ(CommentIndexes(), s.indexes);
        EXPECT_EQ(Eng.EvTrial.CommentIndex, s.ev);
        EXPECT_EQ(Eng.ReEvTrial.CommentIndex, s.reEv);
    }
    EXPECT_TRUE(host.Errors.empty());
}

// A comment made before the responses of the proposed trial (or of a pending
// reevaluation trial) are entered is still there after they are stored.
TEST_F(CommentTest, ACommentSurvivesItsTrialsResponses) {
    SmallProjectWithTrials();
    for (auto& t : Eng.MainDbaseList) t.CommentIndex = -1;
    Eng.CommentList.assign(1, CommentRec{});
    Eng.NoOfComments = 0;
    Eng.EvTrial = Eng.MainDbaseList[5];
    Insert(5, "before the responses");
    Eng.EvTrial.Evaluated = 1;
    Eng.EvTrial.RVarVal.assign({70.0, 95.0});
    TrialInfoToDbases(TiTrialEvaluated);
    EXPECT_EQ(Eng.MainDbaseList[5].CommentIndex, 0);

    // The row of a pending reevaluation trial.
    Eng.ReEvTrial = Eng.MainDbaseList[5];
    Eng.ReEvTrial.CommentIndex = -1;
    Eng.ReEvTrial.Evaluated = 0;
    Eng.ReEvTrial.TrialNo = "6RE1";
    Eng.ReEvTrial.TrackNo = 6;
    Eng.ProjStatus.ReEvPending = -1;
    Eng.CurrTrialInfo.LastTrackNo = 6;
    TrialInfoToDbases(TiReEvTrial);
    Insert(6, "on the repeat");
    EXPECT_EQ(Eng.ReEvTrial.CommentIndex, 1);
    Eng.ReEvTrial.Evaluated = 1;
    TrialInfoToDbases(TiReEvTrialEvaluated);
    EXPECT_EQ(Eng.MainDbaseList[6].CommentIndex, 1);
    EXPECT_EQ(CommentPairs(), (std::vector<std::pair<int32_t, std::string>>{{5, "before the responses"},
                                                                            {6, "on the repeat"}}));
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(CommentTest, LoadShowsTheTrialsCommentUnderItsTrimmedLabel) {
    SmallProjectWithComments();
    Eng.CommentList[1].CommentText = "first line\r\nsecond line";
    frmComment& d = Open(4);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert Comment for Trial No: 5"));
    EXPECT_EQ(d.txtComment->toPlainText(), QStringLiteral("first line\nsecond line"));
    // The text keeps its line breaks as the project file holds them.
    d.cmdCommentInsert->click();
    EXPECT_EQ(Eng.CommentList[1].CommentText, "first line\r\nsecond line");
    // No comment, and an index outside the list: an empty box without a report.
    EXPECT_TRUE(Open(0).txtComment->toPlainText().isEmpty());
    Eng.MainDbaseList[2].CommentIndex = 7;
    EXPECT_TRUE(Open(2).txtComment->toPlainText().isEmpty());
    EXPECT_TRUE(host.Errors.empty());
}

// No limit of its own on the text: a long comment is kept whole.
TEST_F(CommentTest, ALongCommentIsKeptWhole) {
    SmallProjectWithComments();
    const QString text(40000, QLatin1Char('x'));
    Insert(0, text);
    EXPECT_EQ(Eng.CommentList[2].CommentText.size(), 40000u);
}

TEST_F(CommentTest, DeleteAsksFirst) {
    SmallProjectWithComments();
    SetMainStatusBarMessage(101, "Before.");
    ScriptedDialogs dialogs;
    dialogs.Answers = {AnswerCancel};
    frmComment& d = Open(4);
    d.cmdCommentDelete->click();
    ASSERT_EQ(dialogs.Boxes.size(), 1u);
    const MessageBoxRequest& box = dialogs.Boxes[0];
    EXPECT_EQ(box.Text, "Are you sure to delete the comment for trial no: 5 ?");
    EXPECT_EQ(box.Title, "Delete Comment");
    EXPECT_EQ(box.Icon, MsgIcon::Question);
    EXPECT_EQ(box.Buttons, MsgButtons::OKCancel);
    EXPECT_EQ(box.DefaultButton, 1);
    EXPECT_EQ(dialogs.StatusWhileShown[0], "Question message.");
    EXPECT_EQ(dialogs.Beeps, 1);
    EXPECT_EQ(GetMainStatusBarMessage(), "Before.");
    // Cancel: the dialog stays with its text, the comment stays.
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(d.txtComment->toPlainText(), QStringLiteral("on five"));
    EXPECT_EQ(Eng.NoOfComments, 2);
}

// The picture goes into the trial-number cell of every open window, at the
// right and vertically centred; every window's current cell ends on the
// dialog's row and column.
TEST_F(CommentTest, PicturesAndCurrentCellsInEveryWindow) {
    SmallProjectWithComments();
    CreateDbaseWin();
    CreateDbaseWin();
    mdiDbase& a = DbaseWinAt(0);
    mdiDbase& b = DbaseWinAt(1);
    a.msgDbase->SetCurrentCell(7, 4);
    Dbw.CommentRow = 4;
    Dbw.CommentCol = 3;
    auto d = std::make_unique<frmComment>(win);
    d->txtComment->setPlainText("new");
    d->cmdCommentInsert->click();
    for (mdiDbase* w : {&a, &b}) {
        QxFlexGrid& g = *w->msgDbase;
        EXPECT_EQ(g.Row(), 4);
        EXPECT_EQ(g.Col(), 3);
        g.SetCurrentCell(4, 0);
        EXPECT_FALSE(g.CellPicture().isNull());
        EXPECT_EQ(g.CellPictureAlignment(), QxAlignRightCenter);
    }
    ScriptedDialogs dialogs;
    d = std::make_unique<frmComment>(win);
    d->cmdCommentDelete->click();
    for (mdiDbase* w : {&a, &b}) {
        QxFlexGrid& g = *w->msgDbase;
        EXPECT_EQ(g.Row(), 4);
        EXPECT_EQ(g.Col(), 3);
        g.SetCurrentCell(4, 0);
        EXPECT_TRUE(g.CellPicture().isNull());
    }
    EXPECT_EQ(Eng.MainDbaseList[2].CommentIndex, -1);
    EXPECT_TRUE(host.Errors.empty());
}

// Enter in the box makes a new line and presses no button; Esc does nothing;
// the close box is Cancel; Return on a focused button presses that button.
TEST_F(CommentTest, KeysAndCloseBox) {
    SmallProjectWithComments();
    frmComment& d = Open(0);
    QApplication::setActiveWindow(&d);
    d.txtComment->setFocus();
    QTest::keyClicks(d.txtComment, "one");
    QTest::keyClick(d.txtComment, Qt::Key_Return);
    QTest::keyClicks(d.txtComment, "two");
    EXPECT_EQ(d.txtComment->toPlainText(), QStringLiteral("one\ntwo"));
    QTest::keyClick(&d, Qt::Key_Escape);
    QTest::keyClick(d.txtComment, Qt::Key_Escape);
    EXPECT_FALSE(d.IsUnloaded());
    EXPECT_EQ(Eng.NoOfComments, 2);
    d.close();
    EXPECT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.NoOfComments, 2);
    EXPECT_EQ(Eng.MainDbaseList[0].CommentIndex, -1);

    frmComment& e = Open(0);
    QApplication::setActiveWindow(&e);
    e.txtComment->setFocus();
    QTest::keyClicks(e.txtComment, "three");
    e.cmdCommentInsert->setFocus();
    QTest::keyClick(e.cmdCommentInsert, Qt::Key_Return);
    EXPECT_TRUE(e.IsUnloaded());
    EXPECT_EQ(Eng.NoOfComments, 3);
    EXPECT_EQ(Eng.MainDbaseList[0].CommentIndex, 2);
}

TEST_F(CommentTest, FixedDialogAtItsDesignedPlaces) {
    SmallProjectWithComments();
    frmComment& d = Open(0);
    EXPECT_EQ(d.minimumSize(), d.maximumSize());
    EXPECT_EQ(d.size(), QSize(TwipsToPixelsX(7935), TwipsToPixelsY(5025)));
    EXPECT_EQ(d.txtComment->width(), d.width());
    EXPECT_EQ(d.cmdCommentCancel->geometry(),
              QRect(TwipsToPixelsX(6720), TwipsToPixelsY(4560), TwipsToPixelsX(1095), TwipsToPixelsY(375)));
    EXPECT_EQ(d.cmdCommentInsert->text(), QStringLiteral("&Insert"));
    EXPECT_EQ(d.cmdCommentDelete->text(), QStringLiteral("&Delete"));
    EXPECT_EQ(d.cmdCommentCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_TRUE(d.txtComment->acceptDrops());
}

// The dialog opens from the active database window's current cell, through
// Edit > Insert Comment, the popup and a double click, only while the
// command is enabled.
TEST_F(CommentTest, OpenedFromTheActiveDatabaseWindow) {
    SmallProjectWithComments();
    SetMCStatus(MCProjectInitialized, 0);
    SetMCStatus(MCFirstReflectionDone, 0);
    CreateDbaseWin();
    mdiDbase& w = DbaseWinAt(0);
    Area().setActiveSubWindow(&w);
    QApplication::processEvents();
    ASSERT_TRUE(Action("mnuEditInsertComment")->isEnabled());
    w.msgDbase->SetCurrentCell(5, 2);
    QString caption;
    auto user = [&](frmComment& d) {
        caption = d.windowTitle();
        d.cmdCommentCancel->click();
    };
    EXPECT_EQ(WithDialog<frmComment>(user, [&] { Action("mnuEditInsertComment")->trigger(); }), DialogEnd::Closed);
    EXPECT_EQ(caption, QStringLiteral("Insert Comment for Trial No: 4"));
    EXPECT_EQ(Dbw.CommentRow, 5);
    EXPECT_EQ(Dbw.CommentCol, 2);
    EXPECT_EQ(WithDialog<frmComment>(user, [&] { Action("mnuPopDbaseInsertComment")->trigger(); }),
              DialogEnd::Closed);
    w.msgDbase->SetCurrentCell(3, 1);
    EXPECT_EQ(WithDialog<frmComment>(user, [&] { w.msgDbase_DblClick(); }), DialogEnd::Closed);
    EXPECT_EQ(caption, QStringLiteral("Insert Comment for Trial No: 2"));
    // A header row holds no trial.
    w.msgDbase->SetCurrentCell(1, 1);
    EXPECT_EQ(WithDialog<frmComment>(user, [&] { InsertComment(); }), DialogEnd::NotShown);
    // The command disabled: nothing.
    w.msgDbase->SetCurrentCell(3, 1);
    SetMCStatus(MCDbaseWinActivate, 0);
    EXPECT_EQ(WithDialog<frmComment>(user, [&] { w.msgDbase_DblClick(); }), DialogEnd::NotShown);
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace

namespace {

class CommentSavedText : public CommentTest {
protected:
    // The comment of trial `trackNo` after a save and an open of the project.
    std::string CommentAfterReopen(int32_t trackNo) {
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/comments.qdp").toStdString();
        Eng.ProjFileInfo.FilePath = path;
        EXPECT_TRUE(SplitQNPFileNamePath());
        EXPECT_TRUE(SaveProjectFile());
        SetVariableStartValues();
        EXPECT_TRUE(OpenProjectFileAt(path));
        const int32_t i = Eng.MainDbaseList[trackNo].CommentIndex;
        return i >= 0 && i < Eng.NoOfComments ? Eng.CommentList[i].CommentText : "(none)";
    }
    void Focus(frmComment& d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.txtComment->setFocus();
        ASSERT_TRUE(d.txtComment->hasFocus());
    }
};

// An arrow, an Omega and a CJK letter are refused with a beep where they are
// typed or pasted; what the box shows is what the reopened project holds.
TEST_F(CommentSavedText, CharactersOutsideTheCodePageAreRefusedAtEntry) {
    SmallProjectWithComments();
    ScriptedDialogs dialogs;
    frmComment& d = Open(2);
    Focus(d);
    TypeText(d.txtComment, QString::fromUtf8("Temp \xE2\x86\x92 hot, \xCE\xA9 high, \xE4\xB8\xAD \xE2\x82\xAC"));
    EXPECT_EQ(dialogs.Beeps, 3);
    QApplication::clipboard()->setText(QString::fromUtf8(" r\xE2\x86\x92s\xC3\xA9"));
    QTest::keyClick(d.txtComment, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialogs.Beeps, 4);
    const std::string shown = "Temp  hot,  high,  \xE2\x82\xAC rs\xC3\xA9";
    EXPECT_EQ(d.txtComment->toPlainText().toStdString(), shown);
    d.cmdCommentInsert->click();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(CommentAfterReopen(2), shown);
    EXPECT_TRUE(host.Errors.empty());
}

// 70,000 pasted characters: the box keeps what a text of the file can hold
// (65,535 bytes, a line break taking two), with a beep, and the project saves.
TEST_F(CommentSavedText, APasteBeyondTheFilesLengthIsCutAndTheProjectSaves) {
    SmallProjectWithComments();
    ScriptedDialogs dialogs;
    frmComment& d = Open(2);
    Focus(d);
    QString pasted;
    while (pasted.size() < 70000) pasted += QString(99, QLatin1Char('x')) + "\n";
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(d.txtComment, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialogs.Beeps, 1);
    d.cmdCommentInsert->click();
    ASSERT_TRUE(d.IsUnloaded());
    const std::string stored = Eng.CommentList[Eng.MainDbaseList[2].CommentIndex].CommentText;
    EXPECT_EQ(stored.size(), 65535u);
    EXPECT_EQ(CommentAfterReopen(2), stored);
    EXPECT_TRUE(dialogs.Boxes.empty());  // no refused save
}

}  // namespace

namespace {

// At the top of the comment count a trial's first comment is refused with a
// message that says why, the dialog stays open and nothing changes; the
// comment of a trial that has one can still be changed.
TEST_F(CommentTest, AFirstCommentAtTheTopOfTheCountIsRefused) {
    SmallProjectWithTrials();
    for (auto& t : Eng.MainDbaseList) t.CommentIndex = -1;
    Eng.CommentList.assign(1, CommentRec{0, "kept"});
    Eng.MainDbaseList[0].CommentIndex = 0;
    Eng.NoOfComments = CounterTop;  // the count of a file at the top (its other comments left out)
    {
        ScriptedDialogs dialogs;
        frmComment& d = Open(2);
        d.txtComment->setPlainText(QStringLiteral("new"));
        d.cmdCommentInsert->click();
        EXPECT_FALSE(d.IsUnloaded());
        ASSERT_EQ(dialogs.Boxes.size(), 1u);
        EXPECT_EQ(dialogs.Boxes[0].Text,
                  "The project holds 10000000 comments, the most a project can hold: no further comment can be added.");
        EXPECT_EQ(Eng.NoOfComments, CounterTop);
        EXPECT_EQ(Eng.MainDbaseList[2].CommentIndex, -1);
        EXPECT_EQ(Eng.CommentList.Count(), 1);
    }
    dlg.reset();
    Insert(0, QStringLiteral("changed"));
    EXPECT_EQ(Eng.CommentList[0].CommentText, "changed");
    EXPECT_EQ(Eng.NoOfComments, CounterTop);
}

}  // namespace
