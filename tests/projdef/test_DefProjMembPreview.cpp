// The membership preview on the response variables page: the curve of the
// stored response, handed to the chart in one batch, one drawing per change.
#include <QtCharts/QChart>
#include <cmath>

#include "DefProjDialogFixture.h"
#include "QxChart2D.h"
#include "modMembInfCurve.h"

using namespace quendrix;
using test::DefProjDialogTest;

namespace {

class DefProjMembPreview : public DefProjDialogTest {
protected:
    std::vector<double> Shown() const {
        std::vector<double> y;
        for (int p = 1; p <= dlg->chaMembInf->NumPoints(); ++p) y.push_back(dlg->chaMembInf->Y(p));
        return y;
    }
    static std::vector<double> Expected(const RVarRec& v) {
        const MembInfValues c = MembInfCurve(v);
        return {c.Y.begin(), c.Y.end()};
    }
    int64_t Drawings() const { return dlg->chaMembInf->UpdateCount(); }
};

TEST_F(DefProjMembPreview, OpeningDrawsTheFirstResponsesCurveOnce) {
    auto& d = Open(3);
    ASSERT_NE(d.chaMembInf, nullptr);
    EXPECT_EQ(d.chaMembInf->parentWidget(), d.fraMembInf);
    EXPECT_FALSE(d.chaMembInf->IsBatched());
    // the empty chart, its fixed settings, and one curve once the controls are filled
    // (none of the handlers that ran while loading drew it)
    EXPECT_EQ(Drawings(), 3);
    ASSERT_EQ(d.chaMembInf->NumPoints(), 201);
    EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[0]));
    EXPECT_EQ(d.chaMembInf->Y(1), 0.0);    // maximization from 0 ...
    EXPECT_EQ(d.chaMembInf->Y(201), 1.0);  // ... to 100
    EXPECT_EQ(d.chaMembInf->AxisShownMin(QxAxisY), 0.0);
    EXPECT_EQ(d.chaMembInf->AxisShownMax(QxAxisY), 1.0);
}

TEST_F(DefProjMembPreview, EachStoredKeystrokeRedrawsOnce) {
    auto& d = Open(3);
    struct Box {
        QLineEdit* box;
        const char* keys;
    };
    d.txtRVarHighLimit->selectAll();
    QTest::keyClick(d.txtRVarHighLimit, Qt::Key_Delete);  // "" stores nothing, still one drawing
    const Box boxes[] = {{d.txtRVarHighLimit, "250"}, {d.txtRVarLowLimit, "12"},
                         {d.txtRVarNumDefInfluence, "5"}, {d.txtRVarNumDefMFunction, "2"}};
    for (const Box& b : boxes) {
        b.box->setFocus();
        b.box->end(false);
        for (const char* k = b.keys; *k; ++k) {
            const int64_t before = Drawings();
            QTest::keyClick(b.box, *k);
            EXPECT_EQ(Drawings(), before + 1) << b.keys << " key " << *k;
            EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[0])) << b.keys << " key " << *k;
        }
    }
    EXPECT_EQ(Eng.DefProjRVarList[0].HighLimit, 250.0);
    EXPECT_EQ(Eng.DefProjRVarList[0].LowLimit, 12.0);
    EXPECT_EQ(Eng.DefProjRVarList[0].Influence, 1.0);   // "15" cut back to "1"
    EXPECT_EQ(Eng.DefProjRVarList[0].MFunction, 10.0);  // "12" cut back to "10"
}

TEST_F(DefProjMembPreview, ALoneMinusInALimitLeavesTheCurve) {
    auto& d = Open(3);
    Type(d.txtRVarHighLimit, "80");
    const std::vector<double> before = Shown();
    for (QLineEdit* box : {d.txtRVarLowLimit, d.txtRVarHighLimit}) {
        Type(box, "-");
        EXPECT_EQ(box->text(), "-");
        EXPECT_EQ(Shown(), before);
    }
    EXPECT_EQ(Eng.DefProjRVarList[0].LowLimit, 0.0);
    EXPECT_EQ(Eng.DefProjRVarList[0].HighLimit, 80.0);
    QTest::keyClick(d.txtRVarHighLimit, '9');  // "-9": stored, the curve follows
    EXPECT_EQ(Eng.DefProjRVarList[0].HighLimit, -9.0);
    EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[0]));
}

TEST_F(DefProjMembPreview, ObjectiveAndTargetOnALimit) {
    auto& d = Open(3);
    int64_t before = Drawings();
    d.cboRVarObjective->setCurrentIndex(2);  // target value
    EXPECT_EQ(Drawings(), before + 1);
    EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[0]));
    EXPECT_EQ(d.chaMembInf->Y(101), 1.0);  // the tent's top at 50
    // typing the target up to the high limit passes 100 = H: the point on it is 1, never 0/0
    Type(d.txtRVarTargetValue, "100");
    EXPECT_EQ(Eng.DefProjRVarList[0].TargetValue, 100.0);
    for (const double y : Shown()) EXPECT_TRUE(std::isfinite(y));
    EXPECT_EQ(d.chaMembInf->Y(201), 1.0);
    EXPECT_EQ(d.chaMembInf->Y(101), 0.5);
    Type(d.txtRVarLowLimit, "100");  // target on both limits
    for (const double y : Shown()) EXPECT_EQ(y, 1.0);
}

TEST_F(DefProjMembPreview, MovingToAnotherResponseShowsItsCurve) {
    Eng.NoOfRVar = 2;
    Eng.RVarInfoList.ReDim(1);
    Eng.RVarInfoList[0] = {"y1", "kg", 0, 0.67, ObjMaximization, 3, 0, 100, 50};
    Eng.RVarInfoList[1] = {"y2", "m", 0, 0.33, ObjMinimization, 2.5, -5, 5, 1};
    auto& d = Open(3);
    EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[0]));
    QTest::mouseClick(d.cmdDefRVarNext, Qt::LeftButton);
    EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[1]));
    EXPECT_EQ(d.chaMembInf->Y(1), 0.33);
    EXPECT_NEAR(d.chaMembInf->Y(201), 0.0, 1e-30);  // the accumulated last x lies a hair below 5
    QTest::mouseClick(d.cmdDefRVarBack, Qt::LeftButton);
    EXPECT_EQ(Shown(), Expected(Eng.DefProjRVarList[0]));
    EXPECT_EQ(d.chaMembInf->Y(201), 0.67);
}

}  // namespace
