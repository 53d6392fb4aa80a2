/*
 * Checks the first simplex that CalculateFirstSimplex builds for each simplex type, and how
 * FirstSimToCurrSimList turns it into the current trial list. The fixture sets up a project of k
 * moving variables with the given references and steps. It can also replace the random generator
 * with a scripted queue of draws, so the randomized design can be traced draw by draw. Det
 * supplies the independence check for the two-level design tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "RecordingHost.h"
#include "SimplexTestSupport.h"
#include "modCalcStartSim.h"

using namespace quendrix;
using namespace quendrix::test;

namespace {

using Matrix = std::vector<std::vector<double>>;

// Determinant by elimination with partial pivoting.
double Det(Matrix a) {
    // The matrix is taken by value so the elimination never changes the caller's rows; the
    // determinant is the product of the pivots.
    const size_t n = a.size();
    double det = 1.0;
    for (size_t c = 0; c < n; ++c) {
        size_t p = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        // An exactly zero best pivot means the column has no nonzero entry from row c down, so the
        // matrix is singular.
        if (a[p][c] == 0.0) return 0.0;
        if (p != c) {
            std::swap(a[p], a[c]);
            // Each row swap flips the sign of the determinant.
            det = -det;
        }
        det *= a[c][c];
        for (size_t r = c + 1; r < n; ++r) {
            const double f = a[r][c] / a[c][c];
            for (size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
        }
    }
    return det;
}

class FirstSimplex : public ::testing::Test {
protected:
    RecordingHost host;

    // The scripted Feed lambda captures this, so it is cleared before the fixture is destroyed and
    // cannot be called by a later test.
    void TearDown() override { EngServices.Random.Feed = nullptr; }

    // k moving variables with the given references and steps.
    void Project(int32_t type, const std::vector<double>& ref, const std::vector<double>& step) {
        DefineProject(static_cast<int32_t>(ref.size()));
        Eng.AlgoInfo.FirstSimplexType = type;
        for (size_t j = 0; j < ref.size(); ++j) {
            Eng.CVarInfoList[static_cast<int32_t>(j)].RefValue = ref[j];
            Eng.CVarInfoList[static_cast<int32_t>(j)].StepSize = step[j];
        }
    }
    // Feeds the generator the given draws and counts them.
    void Script(std::vector<double> draws) {
        script_.assign(draws.begin(), draws.end());
        drawn_ = 0;
        // Draws are returned in script order; drawn_ counts every call, including calls past the
        // end of the script.
        EngServices.Random.Feed = [this] {
            ++drawn_;
            if (script_.empty()) {
                // Running past the script fails the test but returns 0.5 so the calculation can
                // finish and the other checks still report.
                ADD_FAILURE() << "draw " << drawn_ << " is beyond the script";
                return 0.5;
            }
            const double d = script_.front();
            script_.pop_front();
            return d;
        };
    }
    std::vector<std::vector<int32_t>> Opti() const {
        std::vector<std::vector<int32_t>> r;
        // Copies OptiArr into plain vectors so EXPECT_EQ can compare it with a nested initializer
        // list.
        for (const auto& row : StartSim.OptiArr) r.emplace_back(row.begin(), row.end());
        return r;
    }
    std::deque<double> script_;
    int drawn_ = 0;
};

TEST_F(FirstSimplex, TiltedSimplexForOneTwoThreeDimensions) {
    for (int32_t type : {FirstSimModified, FirstSimClassical}) {
        // k = 1: the two vertices are the reference minus and plus half a step, 10 - 1 and 10 + 1.
        Project(type, {10}, {2});
        CalculateFirstSimplex();
        EXPECT_EQ(StartSim.FirstSimArr[0][0], 9);
        EXPECT_EQ(StartSim.FirstSimArr[1][0], 11);

        Project(type, {10, 20}, {2, 4});
        CalculateFirstSimplex();
        // Vertex 0 is the reference minus half a step; the others add P or Q steps, e.g. 9 + 2 *
        // 0.9659259 = 10.9318517 and 18 + 4 * 0.2588190 = 19.0352762.
        const double expected[3][2] = {{9, 18}, {10.9318517, 19.0352762}, {9.5176381, 21.8637033}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j) EXPECT_NEAR(StartSim.FirstSimArr[i][j], expected[i][j], 5e-8);
    }
    // k = 3: every edge has length 1 in units of the step.
    Project(FirstSimClassical, {0, 0, 0}, {1, 2, 4});
    CalculateFirstSimplex();
    // Dividing by the third step, 4, gives the unit values; for k = 3 they equal (2 + 2) / (3 *
    // sqrt 2) and (2 - 1) / (3 * sqrt 2).
    EXPECT_NEAR(StartSim.TiltStepP / 4, 0.94281, 5e-6);
    EXPECT_NEAR(StartSim.TiltStepQ / 4, 0.23570, 5e-6);
    for (int a = 0; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b) {
            double d2 = 0;
            for (int j = 0; j < 3; ++j) {
                // Distances are measured in steps, so all six edges of the k = 3 simplex must come
                // out as 1.
                const double d = (StartSim.FirstSimArr[a][j] - StartSim.FirstSimArr[b][j]) / Eng.CVarInfoList[j].StepSize;
                d2 += d * d;
            }
            EXPECT_NEAR(d2, 1.0, 1e-12) << a << "-" << b;
        }
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(FirstSimplex, RandomizedDesignForThreeWithScriptedDraws) {
    Project(FirstSimModified, {10, 20, 30}, {2, 4, 6});
    // column keys and sign numbers interleaved, then the row keys; column 1's
    // sign number is exactly 0.5 and keeps the sign.
    Script({0.3, 0.7, 0.1, 0.5, 0.2, 0.2, 0.4, 0.9, 0.1, 0.6});
    CalculateFirstSimplex();
    EXPECT_EQ(drawn_, 10);  // 3k + 1
    // Column keys 0.3, 0.1, 0.2 sorted ascending give columns 1, 2, 0.
    EXPECT_EQ(StartSim.ColRandOrd, (DynList<int32_t>{1, 2, 0}));
    // Row keys 0.4, 0.9, 0.1, 0.6 sorted ascending give rows 2, 0, 3, 1.
    EXPECT_EQ(StartSim.RowRandOrd, (DynList<int32_t>{2, 0, 3, 1}));
    EXPECT_EQ(Opti(), (std::vector<std::vector<int32_t>>{{-1, -1, -1}, {-1, 1, 1}, {1, 1, -1}, {1, -1, 1}}));
    // reference +- half a step; the product of the signs is the same for all vertices
    EXPECT_EQ(StartSim.FirstSimArr[1][0], 9);
    EXPECT_EQ(StartSim.FirstSimArr[1][1], 22);
    EXPECT_EQ(StartSim.FirstSimArr[1][2], 33);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(FirstSimplex, RandomizedDesignForFourWithScriptedDraws) {
    // References 0 and steps 2 make each coordinate equal its sign, so FirstSimArr can be checked
    // against the sign table itself.
    Project(FirstSimModified, {0, 0, 0, 0}, {2, 2, 2, 2});
    Script({0.8, 0.1, 0.2, 0.9, 0.6, 0.5, 0.4, 0.3, 0.5, 0.3, 0.7, 0.1, 0.9});
    CalculateFirstSimplex();
    EXPECT_EQ(drawn_, 13);
    // Column keys are draws 0, 2, 4, 6: 0.8, 0.2, 0.6, 0.4, which sort to columns 1, 3, 2, 0; the
    // last five draws sort the rows.
    EXPECT_EQ(StartSim.ColRandOrd, (DynList<int32_t>{1, 3, 2, 0}));
    EXPECT_EQ(StartSim.RowRandOrd, (DynList<int32_t>{3, 1, 0, 2, 4}));
    const std::vector<std::vector<int32_t>> expected = {
        {-1, 1, 1, 1}, {1, 1, 1, -1}, {-1, -1, -1, -1}, {1, -1, 1, 1}, {1, 1, -1, 1}};
    EXPECT_EQ(Opti(), expected);
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 3; ++j) EXPECT_EQ(StartSim.FirstSimArr[i][j], expected[i][j]);
}

TEST_F(FirstSimplex, EveryTableIsARegularTwoLevelDesign) {
    for (int32_t k = 3; k <= 15; ++k) {
        SCOPED_TRACE("k = " + std::to_string(k));
        const auto t = DesignTable(k);
        ASSERT_EQ(t.Count(), k + 1);
        Matrix m;
        for (const auto& row : t) {
            ASSERT_EQ(row.Count(), k);
            // A leading column of ones makes a (k + 1) x (k + 1) matrix; a nonzero determinant
            // means the k + 1 vertices are affinely independent.
            std::vector<double> r = {1.0};
            for (int32_t v : row) {
                ASSERT_TRUE(v == 1 || v == -1);
                r.push_back(v);
            }
            m.push_back(r);
        }
        // A matrix of integers has an integer determinant, so a value above 0.5 separates a
        // nonzero result from rounding noise.
        EXPECT_GT(std::fabs(Det(m)), 0.5);
        // For k + 1 = 8, 12 or 16 the columns, including the ones column, must also have zero dot
        // products.
        if (k == 7 || k == 11 || k == 15) {  // balanced, pairwise orthogonal columns
            for (int32_t a = 0; a <= k; ++a)
                for (int32_t b = a + 1; b <= k; ++b) {
                    double dot = 0;
                    for (const auto& r : m) dot += r[static_cast<size_t>(a)] * r[static_cast<size_t>(b)];
                    EXPECT_EQ(dot, 0) << a << "," << b;
                }
        }
    }
    // Only k from 3 to 15 has a table; outside that range the result is empty.
    EXPECT_EQ(DesignTable(2).Count(), 0);
    EXPECT_EQ(DesignTable(16).Count(), 0);
}

TEST_F(FirstSimplex, GeneratorStartsFromAFixedSeed) {
    // Two fresh generators must give the same sequence, and every draw must lie in [0, 1).
    UniformRandom a, b;
    for (int i = 0; i < 20; ++i) {
        const double x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
}

TEST_F(FirstSimplex, CornerSimplexAndUnsetType) {
    Project(FirstSimCorner, {10, 20}, {2, 4});
    CalculateFirstSimplex();
    // Corner: vertex 0 is the reference minus half a step, and vertex j moves only variable j - 1
    // by one full step.
    const std::vector<std::vector<double>> corner = {{9, 18}, {11, 18}, {9, 22}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<double>(StartSim.FirstSimArr[i].begin(), StartSim.FirstSimArr[i].end()), corner[i]);

    Project(FirstSimUnset, {10, 20}, {2, 4});
    CalculateFirstSimplex();
    for (const auto& row : StartSim.FirstSimArr)
        for (double v : row) EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(FirstSimplex, CurrentSimplexListAndNumbering) {
    Project(FirstSimClassical, {1, 2, 3}, {1, 1, 1});
    // CVarInUse and NoOfCVarSlots start with four entries so the test can show both being reset to
    // the project's three variables.
    Eng.ProjStatus.CVarInUse.assign({1, -1, 1, 1});  // left from an earlier run
    Eng.ProjStatus.NoOfCVarSlots = 4;
    CalculateFirstSimplex();
    FirstSimToCurrSimList();
    ASSERT_EQ(Eng.CurrSimList.Count(), 4);
    for (int32_t i = 0; i <= 3; ++i) {
        const TrialRec& v = Eng.CurrSimList[i];
        EXPECT_EQ(v.TrialNo.Trimmed(), std::to_string(i + 1));
        EXPECT_EQ(v.TrackNo, i);
        EXPECT_EQ(v.CommentIndex, -1);
        EXPECT_EQ(v.InSimplex, 1);
        EXPECT_EQ(v.TrialType, TrialTypeF);
        EXPECT_EQ(v.CVarStatus, (DynList<int32_t>{1, 1, 1}));
        EXPECT_EQ(v.CVarVal[2], StartSim.FirstSimArr[i][2]);
    }
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrackNo, 3);
    EXPECT_EQ(Eng.CurrTrialInfo.LastTrialNo.Trimmed(), "4");
    EXPECT_EQ(Eng.ProjStatus.LastNumTrialNo, FixedText32("4").Text());
    // LastNumTrialNo holds the padded 32-character text, not just "4".
    EXPECT_EQ(Eng.ProjStatus.LastNumTrialNo.size(), 32u);
    EXPECT_EQ(Eng.ProjStatus.CVarInUse, (DynList<int32_t>{1, 1, 1}));
    EXPECT_EQ(Eng.ProjStatus.NoOfCVarSlots, 3);
    EXPECT_TRUE(host.Errors.empty());
}

TEST_F(FirstSimplex, MixtureFillFromRoundedValues) {
    // Mixture of three (k = 2): the fill is 100 minus the rounded moving values.
    DefineProject(3, 1, 3, 1);
    Eng.AlgoInfo.FirstSimplexType = FirstSimClassical;
    for (int32_t j = 0; j < 3; ++j) {
        Eng.CVarInfoList[j].RefValue = 30;
        Eng.CVarInfoList[j].StepSize = 10;
    }
    // The fill has no decimals, so any rounding of the fill would have turned 37.7 into 38.
    Eng.CVarInfoList[2].Decimals = 0;
    CalculateFirstSimplex();
    FirstSimToCurrSimList();
    ASSERT_EQ(Eng.CurrSimList.Count(), 3);
    // vertex 1: 25 + 9.6593 -> 34.7, 25 + 2.5882 -> 27.6, fill 37.7
    EXPECT_EQ(Values(Eng.CurrSimList[1]), (std::vector<double>{34.7, 27.6, 37.7}));
    RoundCurrentSimplex();  // as the initialization does: the fill stays 37.7
    EXPECT_EQ(Values(Eng.CurrSimList[1]), (std::vector<double>{34.7, 27.6, 37.7}));
    EXPECT_TRUE(host.Errors.empty());
}

}  // namespace
