// The response variables page: echo rules between preset lists, text boxes
// and sliders, relabelled shape items, count and navigation.
#include "DefProjDialogFixture.h"

using namespace quendrix;
using test::DefProjDialogTest;

namespace {

// Adds nothing to the shared fixture; each test opens the dialog on page 3 and drives it with the
// fixture's Open, Type, Paste, Codes and scripted dialogs.
class DefProjResponses : public DefProjDialogTest {};

// A new project has a single response, so Back, Next and GoTo all start disabled. Its influence of
// 1 shows as "High" with the slider at 100, and its shape of 1 shows as "Proportional" with the
// slider at 50. The target box is hidden because the objective is maximization.
TEST_F(DefProjResponses, NewProjectShowsDefaultsAndDisabledNavigation) {
    auto& d = Open(3);
    EXPECT_EQ(d.windowTitle(), "Definition of Response Variables");
    EXPECT_EQ(d.HelpContextID, 63);
    EXPECT_EQ(d.txtRVarNumDefInfluence->text(), "1");
    EXPECT_EQ(d.cboRVarInfluence->currentText(), "High");
    EXPECT_EQ(d.hsbRVarNumDefInfluence->value(), 100);
    EXPECT_EQ(d.cboRVarObjective->currentText(), "Maximization");
    EXPECT_EQ(d.cboRVarMFunction->currentText(), "Proportional");
    EXPECT_EQ(d.hsbRVarNumDefMfunction->value(), 50);
    EXPECT_TRUE(d.txtRVarTargetValue->isHidden());
    EXPECT_FALSE(d.cmdDefRVarBack->isEnabled());
    EXPECT_FALSE(d.cmdDefRVarNext->isEnabled());
    EXPECT_FALSE(d.cmdDefRVarGoTo->isEnabled());
}

// The three influence controls echo one another, and any change made in one is stored in the
// working copy at once.
TEST_F(DefProjResponses, InfluenceEchoes) {
    auto& d = Open(3);
    struct Step {
        std::function<void()> act;
        const char* text;
        int slider;
        const char* item;
        int items;
        double stored;
    };
    // The steps run in order, so each starts from the state the previous one left. "1.5" is cut
    // back to "1", giving slider 100 and "High". A value that matches no preset, such as 0.5, adds
    // a fourth item, "User Defined", which goes away when a preset value is reached again. The
    // typed text "0.330" is kept as it stands but counts as the Low preset 0.33. An empty box
    // keeps the stored value, so the last two steps still expect 0.33.
    const Step steps[] = {
        {[&] { Type(d.txtRVarNumDefInfluence, "1.5"); }, "1", 100, "High", 3, 1.0},
        {[&] { Type(d.txtRVarNumDefInfluence, "0.5"); }, "0.5", 50, "User Defined", 4, 0.5},
        {[&] { d.cboRVarInfluence->setCurrentIndex(0); }, "0.33", 33, "Low", 3, 0.33},
        {[&] { d.hsbRVarNumDefInfluence->setValue(67); }, "0.67", 67, "Medium", 3, 0.67},
        {[&] { d.hsbRVarNumDefInfluence->setValue(45); }, "0.45", 45, "User Defined", 4, 0.45},
        {[&] { Type(d.txtRVarNumDefInfluence, "0.330"); }, "0.330", 33, "Low", 3, 0.33},
        {[&] { Type(d.txtRVarNumDefInfluence, ""); }, "", 33, "Low", 3, 0.33},  // empty stores nothing
        // A minus sign cannot be typed here: the paste is refused whole.
        {[&] { Paste(d.txtRVarNumDefInfluence, "-2"); }, "", 33, "Low", 3, 0.33},
    };
    // After each step, every control and the stored value are checked, not only the control that
    // was acted on.
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(d.txtRVarNumDefInfluence->text(), s.text);
        EXPECT_EQ(d.hsbRVarNumDefInfluence->value(), s.slider) << s.text;
        EXPECT_EQ(d.cboRVarInfluence->currentText(), s.item) << s.text;
        EXPECT_EQ(d.cboRVarInfluence->count(), s.items) << s.text;
        EXPECT_EQ(Eng.DefProjRVarList[0].Influence, s.stored) << s.text;
    }
}

// The typed shape is clamped to the range 0.1 to 10, and the text is corrected to match. The
// slider positions below are the ones the test expects for each value; position 50 stands for 1.
TEST_F(DefProjResponses, ShapeTextToSlider) {
    auto& d = Open(3);
    struct Case {
        const char* typed;
        const char* text;
        int slider;  // -1: not moved
        double stored;
    };
    // The cases run in order. "0" is stored as 0.0 but does not move the slider, which is marked
    // by -1.
    const Case cases[] = {
        {"0.05", "0.1", 1, 0.1},     {"12", "10", 100, 10.0},   {"0.642", "0.642", 30, 0.642},
        {"2.5", "2.5", 58, 2.5},     {"3", "3", 61, 3.0},       {"0.3", "0.3", 12, 0.3},
        {"0", "0", -1, 0.0},
    };
    // The slider position is recorded before typing, so a case marked -1 can check that the slider
    // has not moved.
    for (const auto& c : cases) {
        const int before = d.hsbRVarNumDefMfunction->value();
        Type(d.txtRVarNumDefMFunction, c.typed);
        EXPECT_EQ(d.txtRVarNumDefMFunction->text(), c.text) << c.typed;
        EXPECT_EQ(d.hsbRVarNumDefMfunction->value(), c.slider < 0 ? before : c.slider) << c.typed;
        EXPECT_EQ(Eng.DefProjRVarList[0].MFunction, c.stored) << c.typed;
    }
    // The last value stored is 0, which matches no preset, so the list shows "User Defined".
    EXPECT_EQ(d.cboRVarMFunction->currentText(), "User Defined");
}

// Moving the shape slider writes a text rounded to three decimals. For example, position 12 gives
// "0.302", while typing "0.3" also puts the slider at 12. Only position 50 gives "1" and selects
// "Proportional".
TEST_F(DefProjResponses, ShapeSliderToText) {
    auto& d = Open(3);
    struct Case {
        int pos;
        const char* text;
        const char* item;
    };
    const Case cases[] = {{1, "0.1", "User Defined"},    {49, "0.981", "User Defined"}, {51, "1.187", "User Defined"},
                          {100, "10", "User Defined"},   {12, "0.302", "User Defined"}, {61, "2.986", "User Defined"},
                          {50, "1", "Proportional"}};
    for (const auto& c : cases) {
        d.hsbRVarNumDefMfunction->setValue(c.pos);
        EXPECT_EQ(d.txtRVarNumDefMFunction->text(), c.text) << c.pos;
        EXPECT_EQ(d.hsbRVarNumDefMfunction->value(), c.pos);  // every position maps back to itself
        EXPECT_EQ(d.cboRVarMFunction->currentText(), c.item) << c.pos;
    }
}

// The slider first goes to 61 so that a shape near 1 moves it to 50, and that move is what writes
// "1". A paste arrives as one text and is overwritten by that write.
TEST_F(DefProjResponses, ShapeOneReachedFromAnotherPositionIsWrittenBack) {
    auto& d = Open(3);
    d.hsbRVarNumDefMfunction->setValue(61);
    Paste(d.txtRVarNumDefMFunction, "1.05");  // moves the slider to 50, which writes "1"
    EXPECT_EQ(d.txtRVarNumDefMFunction->text(), "1");
    EXPECT_EQ(Eng.DefProjRVarList[0].MFunction, 1.0);
    EXPECT_EQ(d.cboRVarMFunction->currentText(), "Proportional");

    // When typing, the keystroke "1" already brings the slider from 61 to 50. Adding ".05" then
    // leaves it at 50, so nothing is written over "1.05".
    d.hsbRVarNumDefMfunction->setValue(61);
    Type(d.txtRVarNumDefMFunction, "1.05");  // typed: the slider stands at 50 from the "1" on
    EXPECT_EQ(d.txtRVarNumDefMFunction->text(), "1.05");
    EXPECT_EQ(Eng.DefProjRVarList[0].MFunction, 1.05);
    EXPECT_EQ(d.cboRVarMFunction->currentText(), "User Defined");
}

// The sliders are tab stops and take the keys of a horizontal scroll bar:
// Left, Up and Page Up toward the low end, Right, Down and Page Down toward the high end.
TEST_F(DefProjResponses, SlidersMoveWithTheArrowKeys) {
    // The cases share each slider's position in order: influence starts at 100, and shape starts
    // at 50. As the expected positions show, an arrow key moves the slider by 1 and a page key by
    // 10, and the box shows the text for the new position.
    auto& d = Open(3);
    struct Case {
        QScrollBar* bar;
        QLineEdit* box;
        Qt::Key key;
        int pos;
        const char* text;
    };
    const Case cases[] = {
        {d.hsbRVarNumDefInfluence, d.txtRVarNumDefInfluence, Qt::Key_Left, 99, "0.99"},
        {d.hsbRVarNumDefInfluence, d.txtRVarNumDefInfluence, Qt::Key_Right, 100, "1"},
        {d.hsbRVarNumDefInfluence, d.txtRVarNumDefInfluence, Qt::Key_PageUp, 90, "0.9"},
        {d.hsbRVarNumDefInfluence, d.txtRVarNumDefInfluence, Qt::Key_Down, 91, "0.91"},
        {d.hsbRVarNumDefInfluence, d.txtRVarNumDefInfluence, Qt::Key_Up, 90, "0.9"},
        {d.hsbRVarNumDefInfluence, d.txtRVarNumDefInfluence, Qt::Key_PageDown, 100, "1"},
        {d.hsbRVarNumDefMfunction, d.txtRVarNumDefMFunction, Qt::Key_Right, 51, "1.187"},
        {d.hsbRVarNumDefMfunction, d.txtRVarNumDefMFunction, Qt::Key_Left, 50, "1"},
        {d.hsbRVarNumDefMfunction, d.txtRVarNumDefMFunction, Qt::Key_Left, 49, "0.981"},
    };
    for (const auto& c : cases) {
        c.bar->setFocus();
        QTest::keyClick(c.bar, c.key);
        EXPECT_EQ(c.bar->value(), c.pos) << c.text;
        EXPECT_EQ(c.box->text(), c.text);
    }
}

// Tab follows the limit boxes as they stand: low, target, high.
TEST_F(DefProjResponses, TabVisitsTheLimitsInTheirOrder) {
    // Objective index 2 is the target value, which shows the target box between the two limit
    // boxes.
    auto& d = Open(3);
    d.cboRVarObjective->setCurrentIndex(2);
    // The dialog is made the active window so that Tab moves focus inside it and focusWidget
    // reports that focus.
    QApplication::setActiveWindow(&d);
    d.txtRVarLowLimit->setFocus();
    QTest::keyClick(d.txtRVarLowLimit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.txtRVarTargetValue);
    QTest::keyClick(d.txtRVarTargetValue, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d.txtRVarHighLimit);
}

// Shape item 1 of the list gives 3. The objective only relabels items 1 and 2, so the selected
// index and the stored shape of 3 stay the same.
TEST_F(DefProjResponses, ObjectiveRelabelsShapeItemsAndKeepsTheShape) {
    auto& d = Open(3);
    d.cboRVarMFunction->setCurrentIndex(1);
    EXPECT_EQ(d.txtRVarNumDefMFunction->text(), "3");
    struct Case {
        int objective;
        const char *item1, *item2;
        bool target;
    };
    // Minimization (index 0) labels item 1 as fast near the low limit. Maximization (index 1)
    // swaps the two labels, and target value (index 2) names the target and the limits. The target
    // box keeps "50" while hidden.
    const Case cases[] = {{0, "Fast near Low Limit", "Fast near High Limit", false},
                          {2, "Fast near Target Value", "Fast near Limits", true},
                          {1, "Fast near High Limit", "Fast near Low Limit", false}};
    for (const auto& c : cases) {
        d.cboRVarObjective->setCurrentIndex(c.objective);
        EXPECT_EQ(d.cboRVarMFunction->itemText(1), c.item1);
        EXPECT_EQ(d.cboRVarMFunction->itemText(2), c.item2);
        EXPECT_EQ(d.cboRVarMFunction->currentIndex(), 1);
        EXPECT_EQ(Eng.DefProjRVarList[0].MFunction, 3.0);
        EXPECT_EQ(d.txtRVarTargetValue->isHidden(), !c.target);
        EXPECT_EQ(d.txtRVarTargetValue->text(), "50");
    }
    EXPECT_EQ(Eng.DefProjRVarList[0].Objective, ObjMaximization);
}

// While typing, the count box clamps to the range 1 to 15 and leaves the cursor after the
// corrected digit. Return commits the count, and each response added takes the defaults checked in
// the loop.
TEST_F(DefProjResponses, CountClampsWhileTypingAndGrowsWithDefaults) {
    auto& d = Open(3);
    Type(d.txtNumOfRVar, "0");
    EXPECT_EQ(d.txtNumOfRVar->text(), "1");
    EXPECT_EQ(d.txtNumOfRVar->cursorPosition(), 1);
    Type(d.txtNumOfRVar, "16");
    EXPECT_EQ(d.txtNumOfRVar->text(), "15");
    const int beeps = dialogs.Beeps;
    Type(d.txtNumOfRVar, "x");  // refused with a beep
    EXPECT_EQ(d.txtNumOfRVar->text(), "15");
    EXPECT_EQ(dialogs.Beeps, beeps + 1);
    Type(d.txtNumOfRVar, "3");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    EXPECT_TRUE(Codes().empty());
    ASSERT_EQ(Eng.DefProjNoOfRVar, 3);
    EXPECT_TRUE(d.cmdDefRVarNext->isEnabled());
    for (int i = 1; i < 3; ++i) {
        const RVarRec& r = Eng.DefProjRVarList[i];
        EXPECT_EQ(r.Name, "");
        EXPECT_EQ(r.Objective, ObjMaximization);
        EXPECT_EQ(r.Influence, 1.0);
        EXPECT_EQ(r.MFunction, 1.0);
        EXPECT_EQ(r.LowLimit, 0.0);
        EXPECT_EQ(r.HighLimit, 100.0);
        EXPECT_EQ(r.TargetValue, 50.0);
    }
}

// The dialog is at response 4 of 5, with a name typed, when the count is lowered to 3.
TEST_F(DefProjResponses, ShrinkingAsksAndDropsOrRestores) {
    auto& d = Open(3);
    Type(d.txtNumOfRVar, "5");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) QTest::mouseClick(d.cmdDefRVarNext, Qt::LeftButton);
    Type(d.txtRVarName, "fourth");
    ASSERT_EQ(d.DefRVarNum, 4);

    // Cancel on the question puts the text back to "5" and keeps both the count and the current
    // response.
    dialogs.Answers = {AnswerCancel};
    Type(d.txtNumOfRVar, "3");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    EXPECT_EQ(Codes(), std::vector<int32_t>{0});
    EXPECT_EQ(d.txtNumOfRVar->text(), "5");
    EXPECT_EQ(Eng.DefProjNoOfRVar, 5);
    EXPECT_EQ(d.DefRVarNum, 4);

    // OK drops responses 4 and 5 and moves the current response to 3, the new last one.
    dialogs.Answers = {AnswerOK};
    Type(d.txtNumOfRVar, "3");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    EXPECT_EQ(Eng.DefProjNoOfRVar, 3);
    EXPECT_EQ(Eng.DefProjRVarList.Count(), 3);
    EXPECT_EQ(d.DefRVarNum, 3);
    EXPECT_EQ(d.txtRVarNum->text(), "3");

    // Growing the count again adds a fresh record, not the dropped "fourth".
    Type(d.txtNumOfRVar, "4");  // grows again with fresh defaults
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    EXPECT_EQ(Eng.DefProjRVarList[3].Name, "");
}

// A pasted text that is not a number leaves the count at "1" and shows no message.
TEST_F(DefProjResponses, PastedCountAndEmptyGoToAreIgnoredQuietly) {
    auto& d = Open(3);
    Paste(d.txtNumOfRVar, "abc");
    EXPECT_EQ(d.txtNumOfRVar->text(), "1");
    Type(d.txtNumOfRVar, "2");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    // GoTo is enabled by hand with an empty number box, so the click must do nothing and show no
    // message.
    Type(d.txtRVarNum, "");
    d.cmdDefRVarGoTo->setEnabled(true);
    QTest::mouseClick(d.cmdDefRVarGoTo, Qt::LeftButton);
    EXPECT_EQ(d.DefRVarNum, 1);
    EXPECT_TRUE(dialogs.Boxes.empty());

    // A number above the count is corrected to the count, 2. After going there, GoTo is disabled
    // because the box names the current response; as that response is the last, Next is disabled
    // as well.
    Type(d.txtRVarNum, "9");  // corrected to the count, GoTo enabled
    EXPECT_EQ(d.txtRVarNum->text(), "2");
    EXPECT_TRUE(d.cmdDefRVarGoTo->isEnabled());
    QTest::mouseClick(d.cmdDefRVarGoTo, Qt::LeftButton);
    EXPECT_EQ(d.DefRVarNum, 2);
    EXPECT_FALSE(d.cmdDefRVarGoTo->isEnabled());
    EXPECT_TRUE(d.cmdDefRVarBack->isEnabled());
    EXPECT_FALSE(d.cmdDefRVarNext->isEnabled());
}

// Influence 0.67 shows as "Medium", and 0.5 matches no preset. A shape of 3 under maximization
// shows as "Fast near High Limit". Moving between the responses and back must leave the working
// copy as it was.
TEST_F(DefProjResponses, ShowingAResponseChangesNoneOfItsFields) {
    Eng.NoOfRVar = 2;
    Eng.RVarInfoList.ReDim(1);
    Eng.RVarInfoList[0] = {"y1", "kg", 0, 0.67, ObjMaximization, 3, 0, 100, 50};
    Eng.RVarInfoList[1] = {"y2", "m", 0, 0.5, ObjMinimization, 2.5, -5, 5, 1};
    auto& d = Open(3);
    const auto before = Eng.DefProjRVarList;
    QTest::mouseClick(d.cmdDefRVarNext, Qt::LeftButton);
    EXPECT_EQ(d.txtRVarNumDefMFunction->text(), "2.5");
    EXPECT_EQ(d.cboRVarMFunction->currentText(), "User Defined");
    EXPECT_EQ(d.cboRVarInfluence->currentText(), "User Defined");
    QTest::mouseClick(d.cmdDefRVarBack, Qt::LeftButton);
    EXPECT_EQ(d.cboRVarMFunction->currentText(), "Fast near High Limit");
    EXPECT_EQ(d.cboRVarInfluence->currentText(), "Medium");
    EXPECT_EQ(Eng.DefProjRVarList, before);
}

// A shape near 1 puts the slider at 50; when a response is shown (at opening
// or by Back and Next) that move must not write "1" over the shape shown.
TEST_F(DefProjResponses, ShowingAShapeNearOneKeepsIt) {
    // The shapes 1.05 and 0.995 both put the slider at 50, and 3 does not. Each shape must show
    // exactly as stored across opening, Next and Back.
    Eng.NoOfRVar = 3;
    Eng.RVarInfoList.ReDim(2);
    Eng.RVarInfoList[0] = {"y1", "kg", 0, 1, ObjMaximization, 1.05, 0, 100, 50};
    Eng.RVarInfoList[1] = {"y2", "m", 0, 1, ObjMaximization, 3, 0, 100, 50};
    Eng.RVarInfoList[2] = {"y3", "s", 0, 1, ObjMaximization, 0.995, 0, 100, 50};
    auto& d = Open(3);
    const struct {
        QPushButton* button;  // nullptr: as the dialog opens
        const char* text;
    } steps[] = {{nullptr, "1.05"}, {d.cmdDefRVarNext, "3"}, {d.cmdDefRVarNext, "0.995"}, {d.cmdDefRVarBack, "3"},
                 {d.cmdDefRVarBack, "1.05"}};
    for (const auto& s : steps) {
        if (s.button) QTest::mouseClick(s.button, Qt::LeftButton);
        EXPECT_EQ(d.txtRVarNumDefMFunction->text(), s.text);
        EXPECT_EQ(d.cboRVarMFunction->currentText(), std::string(s.text) == "3" ? "Fast near High Limit" : "User Defined");
    }
    EXPECT_EQ(d.hsbRVarNumDefMfunction->value(), 50);
    EXPECT_EQ(Eng.DefProjRVarList[0].MFunction, 1.05);
    EXPECT_EQ(Eng.DefProjRVarList[2].MFunction, 0.995);
}

// With minimization, a low limit of 10 above a high limit of 5 blocks Next and the click on the
// first tab. Each refusal records code 800, and the dialog stays on page 3 with its title.
TEST_F(DefProjResponses, LimitsRefuseNavigationAndLeavingThePage) {
    auto& d = Open(3);
    Type(d.txtNumOfRVar, "2");
    QTest::keyClick(d.txtNumOfRVar, Qt::Key_Return);
    d.cboRVarObjective->setCurrentIndex(0);
    Type(d.txtRVarLowLimit, "10");
    Type(d.txtRVarHighLimit, "5");
    QTest::mouseClick(d.cmdDefRVarNext, Qt::LeftButton);
    EXPECT_EQ(d.DefRVarNum, 1);
    const QRect tab1 = d.tabDefProj->tabRect(0);
    QTest::mouseClick(d.tabDefProj, Qt::LeftButton, {}, tab1.center());
    EXPECT_EQ(Codes(), (std::vector<int32_t>{800, 800}));
    EXPECT_EQ(d.SelectedDefProjTab(), 3);
    EXPECT_EQ(d.windowTitle(), "Definition of Response Variables");
    // Once the high limit is 20, the same tab click leaves the page and the title follows.
    Type(d.txtRVarHighLimit, "20");
    QTest::mouseClick(d.tabDefProj, Qt::LeftButton, {}, tab1.center());
    EXPECT_EQ(d.SelectedDefProjTab(), 1);
    EXPECT_EQ(d.windowTitle(), "Definition of Basic Project Information");
}

}  // namespace

namespace {

// The working copy takes every field the dialog edits but not Reserved;
// written back, mode 1 copies every field and any other mode the names only.
TEST_F(DefProjResponses, ResponseCopiesTakeTheirFields) {
    // The working copy's Reserved is set before the dialog opens. Opening leaves it at 7 while
    // taking the stored HighLimit of 80.
    Eng.RVarInfoList[0].Reserved = 5.0;
    Eng.RVarInfoList[0].HighLimit = 80.0;
    Eng.DefProjRVarList[0].Reserved = 7.0;
    auto& d = Open(3);
    EXPECT_EQ(Eng.DefProjRVarList[0].Reserved, 7.0);
    EXPECT_EQ(Eng.DefProjRVarList[0].HighLimit, 80.0);
    Eng.DefProjRVarList[0].Name = "Yield";
    Eng.DefProjRVarList[0].HighLimit = 90.0;
    // Mode 0 writes back the name only, so the stored HighLimit stays 80 and Reserved stays 5.
    d.DefProjRVarToMainList(0);
    EXPECT_EQ(Eng.RVarInfoList[0].Name, "Yield");
    EXPECT_EQ(Eng.RVarInfoList[0].HighLimit, 80.0);
    EXPECT_EQ(Eng.RVarInfoList[0].Reserved, 5.0);
    // Mode 1 copies the whole record, Reserved included, so the two records compare equal.
    d.DefProjRVarToMainList(1);
    EXPECT_EQ(Eng.RVarInfoList[0], Eng.DefProjRVarList[0]);
}

}  // namespace
