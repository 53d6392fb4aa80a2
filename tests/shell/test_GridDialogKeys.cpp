// The keys of every dialog that takes typed values in a grid, as the user
// types them into the real dialog: Tab and Shift+Tab between the editable
// cells, Esc in an open cell editor, Return on a focused button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "ChildWindowFixture.h"
#include "OptimizeTestSupport.h"
#include "QxFlexGrid.h"
#include "QxTabStrip.h"
#include "QxTextBox.h"
#include "frmAddCVar.h"
#include "frmChangeCurrSimplex.h"
#include "frmDiaDefProj.h"
#include "frmDiaFirstVert.h"
#include "frmDiaVertDisp.h"
#include "frmEditDatabase.h"
#include "frmMain.h"
#include "modMenuControl.h"
#include "modOptimize.h"

namespace quendrix::test {
namespace {

struct Cell {
    int32_t r, c;
};

// One grid dialog, shown, with the pieces the tests drive.
struct Shown {
    std::unique_ptr<QxModalDialog> dlg;
    QxFlexGrid* grid = nullptr;
    QxTextBox* editor = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
    QWidget* afterGrid = nullptr;  // the control Tab reaches from the grid's last editable cell
};

// The worked example after its first move: rows 0 to 2 evaluated, trial 4 in
// row 3 proposed without responses.
void AfterFirstMove(int32_t responses) {
    WorkedExampleProject(responses);
    Eng.RVarUnreasonable.assign(static_cast<size_t>(responses), 0);
    FirstMove();
}

template <class D>
Shown Show(std::unique_ptr<D> d, QxFlexGrid* grid, QxTextBox* editor, QPushButton* cancel, QPushButton* help,
           QWidget* afterGrid) {
    d->show();
    return Shown{std::move(d), grid, editor, cancel, help, afterGrid};
}

Shown EnterResponse(QWidget* main) {
    AfterFirstMove(2);
    auto d = std::make_unique<frmDiaVertDisp>(main);
    auto* p = d.get();
    return Show(std::move(d), p->msgVertDispRVar, p->txtVertDispRVar, p->cmdVertDispCancel, p->cmdVertDispHelp,
                p->msgVertDispCVar);
}

Shown TrialsInFirstSimplex(QWidget* main) {
    DefineProject(2, 1, 0, 2);
    std::vector<TrialRec> v = {MakeVertex({10, 10}, 0, 0), MakeVertex({12, 10}, 0, 1), MakeVertex({11, 12}, 0, 2)};
    for (TrialRec& t : v) t.Evaluated = 0;
    Eng.CurrSimList.assign(v.begin(), v.end());
    Eng.CurrTrialInfo.LastTrackNo = 2;
    InitializeFirstSimplex();
    auto d = std::make_unique<frmDiaFirstVert>(main);
    d->SelectTab(1);
    auto* p = d.get();
    return Show(std::move(d), p->msgFirstVertRVar, p->txtFirstVertRVar, p->cmdFirstVertCancel, p->cmdFirstVertHelp,
                p->cmdFirstVertOK);
}

Shown ProjectControlVariables(QWidget* main) {
    auto d = std::make_unique<frmDiaDefProj>(main);
    d->SelectDefProjTab(1);
    auto* p = d.get();
    return Show(std::move(d), p->msgDefCont, p->txtDefProjFlexEdit, p->cmdDefProjCancel, p->cmdDefProjHelp,
                p->tabDefProj);
}

// Only the new variable's column is editable: Tab goes down it.
Shown AddControlVariable(QWidget* main) {
    AfterFirstMove(1);
    Eng.ProjStatus.FirstReflectionDone = 1;
    EnterMembership(0.7);
    NextStep();
    Eng.ProjStatus.CVarChangeActive = -1;
    Eng.CVarChangeInfo.RemoveMode = 0;
    Eng.CVarChangeInfo.NewNoOfCVar = Eng.NoOfCVar + 1;
    Eng.CVarChangeInfo.AddMode = 0;
    Eng.CVarChangeInfo.Cancelled = 0;
    { frmChangeCurrSimplex load(nullptr); }  // its load picks the default trials
    auto d = std::make_unique<frmAddCVar>(main);
    auto* p = d.get();
    return Show(std::move(d), p->msgAddCVar, p->txtAddCVar, p->cmdAddCVarCancel, p->cmdAddCVarHelp,
                p->cmdAddCVarChangeCurrSim);
}

// The memberships, T Ret and Type are read-only, and so is the proposed trial's row.
Shown EditDatabase(QWidget* main) {
    AfterFirstMove(1);
    auto d = std::make_unique<frmEditDatabase>(main);
    auto* p = d.get();
    return Show(std::move(d), p->msgEditDbase, p->txtEditDbase, p->cmdEditDbaseCancel, p->cmdEditDbaseHelp,
                p->chkEditDbaseRestart);
}

struct GridDialog {
    const char* name;
    Shown (*open)(QWidget* main);  // the project set up and the dialog shown
    Cell a, b;                     // two editable cells, b the next after a (read-only cells between)
    Cell last;                     // the last editable cell
    const char* typed;             // what the last cell is given, and what it then shows
    const char* shows;
    bool escCancels;  // the dialog's own Esc closes it
};

// clang-format off
const GridDialog kDialogs[] = {
    {"Enter Response",          &EnterResponse,           {2, 1}, {2, 2}, {2, 2}, "-7", "-7", true},
    {"Trials in First Simplex", &TrialsInFirstSimplex,    {2, 1}, {3, 1}, {4, 1}, "-7", "-7", true},
    {"project, control vars",   &ProjectControlVariables, {1, 3}, {1, 4}, {2, 6}, "y",  "Y",  false},
    {"Add Control Variable",    &AddControlVariable,      {2, 3}, {3, 3}, {6, 3}, "-7", "-7", false},
    {"Edit Database",           &EditDatabase,            {2, 3}, {3, 1}, {4, 3}, "-7", "-7", false},
};
// clang-format on

class GridDialogKeys : public MainWindowFixture<CommandRecordingHost> {
protected:
    // The dialog of `g` on a fresh project, active, the focus on its grid at cell `at`.
    Shown Open(const GridDialog& g, Cell at) {
        SetVariableStartValues();
        SetProjectDefaultValues();
        Shown s = g.open(win);
        QApplication::setActiveWindow(s.dlg.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(s.dlg.get()));
        s.grid->SetCurrentCell(at.r, at.c);
        s.grid->setFocus();
        return s;
    }
    // Keys typed as the user types them: each to the widget that has the focus.
    static void Keys(const QString& text) {
        for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
    }
    static Cell Current(const Shown& s) { return {s.grid->Row(), s.grid->Col()}; }
    static QString Text(const Shown& s, Cell c) { return s.grid->TextMatrix(c.r, c.c); }

    ScriptedDialogs dialogs;
};

#define EXPECT_CELL(s, cell)                        \
    do {                                            \
        EXPECT_EQ(Current(s).r, (cell).r) << "row"; \
        EXPECT_EQ(Current(s).c, (cell).c) << "col"; \
    } while (0)

// 0.15, Tab, 0.03: each value in its own cell, the read-only cells between
// skipped; Shift+Tab goes back, writing the cell it leaves.
TEST_F(GridDialogKeys, TabAndShiftTabMoveBetweenTheEditableCells) {
    for (const GridDialog& g : kDialogs) {
        SCOPED_TRACE(g.name);
        Shown s = Open(g, g.a);
        Keys("0.15");
        Key(Qt::Key_Tab);
        EXPECT_FALSE(s.editor->Visible());
        EXPECT_CELL(s, g.b);
        EXPECT_EQ(QApplication::focusWidget(), s.grid);
        Keys("0.03");
        EXPECT_EQ(Text(s, g.a), "0.15");
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_CELL(s, g.a);
        EXPECT_EQ(Text(s, g.a), "0.15");
        EXPECT_EQ(Text(s, g.b), "0.03");
        // On the grid without an open editor the keys move the same way.
        Key(Qt::Key_Tab);
        EXPECT_CELL(s, g.b);
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_CELL(s, g.a);
        EXPECT_FALSE(s.dlg->IsUnloaded());
        s.dlg->Unload();
    }
}

// From the last editable cell Tab ends the edit and goes on to the next control.
TEST_F(GridDialogKeys, TabFromTheLastEditableCellGoesToTheNextControl) {
    for (const GridDialog& g : kDialogs) {
        SCOPED_TRACE(g.name);
        for (bool editing : {true, false}) {
            Shown s = Open(g, g.last);
            if (editing) Keys(QString::fromLatin1(g.typed));
            Key(Qt::Key_Tab);
            EXPECT_FALSE(s.editor->Visible());
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_EQ(QApplication::focusWidget(), s.afterGrid)
                << QApplication::focusWidget()->metaObject()->className() << " "
                << QApplication::focusWidget()->objectName().toStdString();
            EXPECT_CELL(s, g.last);
            if (editing) {
                EXPECT_EQ(Text(s, g.last), QString::fromLatin1(g.shows));
            }
            s.dlg->Unload();
        }
    }
}

// Esc in an open cell editor ends that edit only: the cell shows its old
// text and the dialog stays; the next Esc is the dialog's own Esc.
TEST_F(GridDialogKeys, EscEndsTheCellEditThenActsAsTheDialogsEsc) {
    for (const GridDialog& g : kDialogs) {
        SCOPED_TRACE(g.name);
        Shown s = Open(g, g.a);
        const QString old = Text(s, g.a);
        Keys("0.15");
        ASSERT_TRUE(s.editor->Visible());
        Key(Qt::Key_Escape);
        EXPECT_FALSE(s.editor->Visible());
        EXPECT_EQ(Text(s, g.a), old);
        EXPECT_EQ(QApplication::focusWidget(), s.grid);
        EXPECT_FALSE(s.dlg->IsUnloaded());
        Key(Qt::Key_Escape);
        EXPECT_EQ(s.dlg->IsUnloaded(), g.escCancels);
        EXPECT_FALSE(s.editor->Visible()) << "Esc opens no editor";
        EXPECT_EQ(Text(s, g.a), old);
        if (!s.dlg->IsUnloaded()) s.dlg->Unload();
    }
}

// Return presses the button that has the focus, as Space does; no button is
// a default button, and Return in the grid still opens and commits the editor.
TEST_F(GridDialogKeys, ReturnPressesTheFocusedButtonOnly) {
    for (const GridDialog& g : kDialogs) {
        SCOPED_TRACE(g.name);
        Shown s = Open(g, g.a);
        for (QPushButton* b : s.dlg->findChildren<QPushButton*>()) {
            EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
            EXPECT_FALSE(b->autoDefault()) << b->text().toStdString();
        }
        int helps = 0;
        QObject::connect(s.help, &QPushButton::clicked, [&] { ++helps; });
        Key(Qt::Key_Return);  // the editor opens with the cell's text
        ASSERT_TRUE(s.editor->Visible());
        s.editor->setText(QStringLiteral("-4"));
        Key(Qt::Key_Return);  // written; the dialog stays
        EXPECT_FALSE(s.editor->Visible());
        EXPECT_EQ(Text(s, g.a), "-4");
        EXPECT_EQ(helps, 0);
        EXPECT_FALSE(s.dlg->IsUnloaded());

        s.help->setFocus();
        Key(Qt::Key_Return);
        EXPECT_EQ(helps, 1);
        Key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(helps, 2);
        EXPECT_EQ(dialogs.Boxes.size(), 2u) << "the help topic was asked for";
        dialogs.Boxes.clear();
        EXPECT_FALSE(s.dlg->IsUnloaded());
        s.cancel->setFocus();
        Key(Qt::Key_Return);
        EXPECT_TRUE(s.dlg->IsUnloaded());
        if (!s.dlg->IsUnloaded()) s.dlg->Unload();
    }
}

}  // namespace
}  // namespace quendrix::test
