// Characters a project file cannot hold (outside Windows-1252) are refused
// with a beep wherever a saved text of the project dialog is typed or
// pasted; everything else that came in stays, and survives a save and open.
#include <QClipboard>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "DefProjDialogFixture.h"
#include "QxCharFilter.h"
#include "modProjectFile.h"

namespace quendrix::test {
namespace {

const QString kOmega = QString(QChar(0x03A9));
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // beyond 16 bits: two code units

class StorableTextBoxes : public DefProjDialogTest {
protected:
    // Gives `w` the keyboard focus in an active dialog, as the user's typing has it.
    void Focus(QWidget* w) {
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(w->hasFocus());
    }
    // Pastes `text` with Ctrl+V through the real clipboard.
    static void PasteKeys(QWidget* box, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(StorableTextBoxes, TypedAndPastedCharactersOutsideTheCodePageAreRefusedWithABeep) {
    auto& d = Open(1);
    struct Box {
        const char* what;
        int tab;
        QLineEdit* box;
    };
    const Box boxes[] = {{"project title", 1, d.txtProjTitle}, {"project supervisor", 1, d.txtProjSuperv},
                         {"response name", 3, d.txtRVarName}, {"response unit", 3, d.txtRVarUnit}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.what);
        d.SelectDefProjTab(b.tab);
        Focus(b.box);
        b.box->selectAll();
        int beeps = dialogs.Beeps;
        TypeText(b.box, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));  // é and € are in the code page
        EXPECT_EQ(dialogs.Beeps, beeps);
        TypeText(b.box, kOmega);
        EXPECT_EQ(dialogs.Beeps, beeps + 1);
        TypeText(b.box, kEmoji);
        EXPECT_EQ(dialogs.Beeps, beeps + 2);
        EXPECT_EQ(b.box->text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
        beeps = dialogs.Beeps;
        PasteKeys(b.box, "A" + kOmega + "B" + kEmoji + "C");
        EXPECT_EQ(dialogs.Beeps, beeps + 1);
        EXPECT_EQ(b.box->text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC" "ABC"));
        EXPECT_EQ(b.box->cursorPosition(), b.box->text().size());  // the caret after what was pasted
        beeps = dialogs.Beeps;
        PasteKeys(b.box, "D");
        EXPECT_EQ(dialogs.Beeps, beeps);  // a storable paste does not beep
    }
}

TEST_F(StorableTextBoxes, ProjectNotesRefuseTypedAndPastedCharacters) {
    auto& d = Open(1);
    Focus(d.txtProjNotes);
    QTest::keyClicks(d.txtProjNotes, "ab");
    TypeText(d.txtProjNotes, kOmega);
    EXPECT_EQ(dialogs.Beeps, 1);
    QTest::keyClick(d.txtProjNotes, Qt::Key_Return);
    PasteKeys(d.txtProjNotes, "c" + kOmega + "d");
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_EQ(d.txtProjNotes->toPlainText(), "ab\ncd");
}

TEST_F(StorableTextBoxes, GridCellEditorRefusesTheCharacterAsFirstAndAsLaterKey) {
    auto& d = Open(2);
    Focus(d.msgDefCont);
    d.msgDefCont->SetCurrentCell(1, 1);
    TypeText(d.msgDefCont, kOmega);  // the key that would open the editor
    EXPECT_EQ(dialogs.Beeps, 1);
    QTest::keyClicks(d.msgDefCont, "T");
    TypeText(d.txtDefProjFlexEdit, "e" + kOmega + "mp");
    EXPECT_EQ(dialogs.Beeps, 2);
    QTest::keyClick(d.txtDefProjFlexEdit, Qt::Key_Return);
    EXPECT_EQ(Cell(1, 1), "Temp");
}

TEST_F(StorableTextBoxes, EverythingElseSurvivesSavingAndOpening) {
    auto& d = Open(1);
    Focus(d.txtProjTitle);
    TypeText(d.txtProjTitle, QString::fromUtf8("M\xC3\xBChle "));
    PasteKeys(d.txtProjTitle, QString::fromUtf8("\xE2\x80\x9CN") + kOmega + QString::fromUtf8("\xE2\x80\x9D"));
    d.SelectDefProjTab(3);
    Focus(d.txtRVarName);
    Type(d.txtRVarName, "Yield ");
    TypeText(d.txtRVarName, kOmega + QString::fromUtf8("\xC2\xB1"));
    EXPECT_EQ(dialogs.Beeps, 2);
    SetCell(1, 1, "a");
    SetCell(2, 1, "b");
    Click(d.optFirstSimplex[2]);
    ClickOK();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_TRUE(Codes().empty());
    const std::string title = "M\xC3\xBChle \xE2\x80\x9CN\xE2\x80\x9D";
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, title);
    EXPECT_EQ(Eng.RVarInfoList[0].Name, "Yield \xC2\xB1");

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/mill.qdp").toStdString();
    Eng.ProjFileInfo.FilePath = path;
    ASSERT_TRUE(SplitQNPFileNamePath());
    ASSERT_TRUE(SaveProjectFile());
    SetVariableStartValues();
    SetProjectDefaultValues();
    ASSERT_TRUE(OpenProjectFileAt(path));
    EXPECT_EQ(Eng.BasicInfo.ProjTitle, title);
    EXPECT_EQ(Eng.RVarInfoList[0].Name, "Yield \xC2\xB1");
}

// Texts longer than a project file holds are cut where they are pasted, with
// a beep: the notes to 65,535 bytes (a line break takes two), a one-line box
// and a cell of the control-variable grid to 32,767 characters.  The
// defined project then saves.
TEST_F(StorableTextBoxes, PastesBeyondTheFilesLengthAreCutAndTheProjectSaves) {
    auto& d = Open(1);
    Focus(d.txtProjNotes);
    QString notes;
    while (notes.size() < 70000) notes += QString(99, QLatin1Char('n')) + "\n";
    PasteKeys(d.txtProjNotes, notes);
    EXPECT_EQ(dialogs.Beeps, 1);
    Focus(d.txtProjTitle);
    PasteKeys(d.txtProjTitle, QString(40000, QLatin1Char('t')));
    EXPECT_EQ(dialogs.Beeps, 2);
    EXPECT_EQ(d.txtProjTitle->text().size(), 32767);
    d.SelectDefProjTab(2);
    Focus(d.msgDefCont);
    d.msgDefCont->SetCurrentCell(1, 1);
    PasteKeys(d.msgDefCont, QString(40000, QLatin1Char('v')) + kOmega);
    EXPECT_EQ(dialogs.Beeps, 3);
    EXPECT_EQ(Cell(1, 1).size(), 32767);
    SetCell(2, 1, "b");
    d.SelectDefProjTab(3);
    Type(d.txtRVarName, "y");
    Click(d.optFirstSimplex[2]);
    ClickOK();
    ASSERT_TRUE(d.IsUnloaded());
    EXPECT_EQ(Eng.BasicInfo.ProjNotes.size(), 65535u);

    QTemporaryDir dir;
    const std::string path = (dir.path() + "/long.qdp").toStdString();
    Eng.ProjFileInfo.FilePath = path;
    ASSERT_TRUE(SplitQNPFileNamePath());
    EXPECT_TRUE(SaveProjectFile());
    EXPECT_TRUE(Codes().empty());
}

TEST(StorableTextFilter, KeysAndTexts) {
    for (char16_t ok : {u'a', u'\t', u'\xE9', u'\xFF', u'\x20AC', u'\x0178', u'\x0081'})
        EXPECT_TRUE(IsStorableKey(static_cast<int16_t>(ok))) << static_cast<int>(ok);
    for (char16_t bad : {u'\x03A9', u'\x0100', u'\xD83D', u'\xDE00', u'\x2212'})
        EXPECT_FALSE(IsStorableKey(static_cast<int16_t>(bad))) << static_cast<int>(bad);
    EXPECT_EQ(StorableText("a" + kOmega + "b" + kEmoji + QString::fromUtf8("\xE2\x82\xAC")),
              QString::fromUtf8("ab\xE2\x82\xAC"));
}

}  // namespace
}  // namespace quendrix::test
