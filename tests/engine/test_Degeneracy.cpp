/*
 * Tests how the engine measures the size of a simplex and how it classifies it. CalcSimDeterminant
 * scales each column of a VertexMatrix to span 0 to 1 and takes the determinant of the edges to
 * the last vertex. CheckSimDegeneration turns that measure into DegenSound, DegenClose or
 * Degenerated; mode 1 also compares it with Eng.DetRef, which CreateDetRef sets from the current
 * simplex. Eng is global and outlives each test, so every test sets DetRef before it relies on it.
 * Each test builds a RecordingHost so that error reports land in host.Errors and text cells are
 * read with the host's decimal character.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EngineState.h"
#include "RecordingHost.h"
#include "modDeterminant.h"

using namespace quendrix;

namespace {

// Vertices (1, 1), (0, d), (0, 0): every column already spans 0 .. 1, so the
// scaled edges are (1, 1) and (0, d) and the measure is exactly d.
VertexMatrix ExactDet(double d) { return VertexMatrix{{1.0, 1.0}, {0.0, d}, {0.0, 0.0}}; }

// One row of the table: a vertex matrix, its expected absolute measure and the class expected with
// mode 0 while DetRef is 0.
struct DegenCase {
    const char* name;
    VertexMatrix M;
    double wantD;  // absolute determinant, checked to 1e-12 relative (< 0: only "far below 0.02")
    int32_t mode0;
};

TEST(Degeneracy, CasesOfTwoVariables) {
    test::RecordingHost host;
    // With DetRef at 0, mode 1 has no reference to compare against.
    Eng.DetRef = 0.0;
    const std::vector<DegenCase> cases = {
        {"unit triangle", VertexMatrix{{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}}, 1.0, DegenSound},
        {"scaled", VertexMatrix{{5.0, 10.0}, {6.0, 12.0}, {5.5, 14.0}}, 0.75, DegenSound},
        {"close", VertexMatrix{{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.2}}, 1.0 / 22.0, DegenClose},
        {"flat", VertexMatrix{{0.0, 0.0}, {1.0, 1.0}, {2.0, 2.05}}, 0.5 / 41.0, Degenerated},
        {"last equals another", VertexMatrix{{0.0, 0.0}, {1.0, 2.0}, {0.0, 0.0}}, 0.0, Degenerated},
        {"two equal not last", VertexMatrix{{1.0, 2.0}, {1.0, 2.0}, {0.0, 0.0}}, -1.0, Degenerated},
        {"constant variable", VertexMatrix{{0.0, 0.0}, {0.0, 1.0}, {0.0, 2.0}}, 2e-20, Degenerated},
    };
    for (const auto& c : cases) {
        VertexMatrix m = c.M;
        // The "close" row worked through: the x range is 2 and the y range is 2.2, so the scaled
        // edges to (1, 1) are (-1, -1) and (-0.5, -1.2/2.2), and their determinant is 1.2/2.2 -
        // 0.5 = 1/22, about 0.045.
        const double D = std::fabs(CalcSimDeterminant(m, 1));
        if (c.wantD >= 0.0)
            EXPECT_NEAR(D, c.wantD, 1e-12 * std::max(c.wantD, 1e-20)) << c.name;
        else
            EXPECT_LT(D, 1e-10) << c.name;
        for (int32_t mode : {0, 1}) {
            VertexMatrix m2 = c.M;
            // Mode 1 gives Close only when the measure is below both 0.05 and a tenth of DetRef,
            // so with DetRef 0 a Close case becomes Sound; the Degenerated cases under 0.02 stay
            // Degenerated in both modes.
            const int32_t want = (mode == 1 && c.mode0 == DegenClose) ? DegenSound : c.mode0;  // DetRef 0
            EXPECT_EQ(CheckSimDegeneration(m2, mode), want) << c.name << " mode " << mode;
        }
    }
    EXPECT_TRUE(host.Errors.empty());
}

TEST(Degeneracy, ThreeVariables) {
    test::RecordingHost host;
    VertexMatrix m{{2.0, 1.0, 0.0}, {4.0, 3.0, 1.0}, {1.0, 5.0, 2.0}, {3.0, 2.0, 4.0}};
    EXPECT_NEAR(CalcSimDeterminant(m, 1), -35.0 / 48.0, 1e-14);
    VertexMatrix sound{{2.0, 1.0, 0.0}, {4.0, 3.0, 1.0}, {1.0, 5.0, 2.0}, {3.0, 2.0, 4.0}};
    EXPECT_EQ(CheckSimDegeneration(sound, 0), DegenSound);
    // Edges (1, 1, 1), (0, 1, 1), (0, 0, 0.03) to the origin: measure 0.03.
    VertexMatrix close{{1.0, 1.0, 1.0}, {0.0, 1.0, 1.0}, {0.0, 0.0, 0.03}, {0.0, 0.0, 0.0}};
    EXPECT_EQ(CheckSimDegeneration(close, 0), DegenClose);
    EXPECT_TRUE(host.Errors.empty());
}

TEST(Degeneracy, BoundariesAreStrict) {
    test::RecordingHost host;
    struct B { double D; double detRef; int32_t mode; int32_t want; };
    // Mode 0: under 0.02 is Degenerated, 0.02 up to but not including 0.05 is Close. Mode 1 with
    // reference 0.3: 0.025 is under both 0.05 and 0.03, so it is Close, while 0.04 is Sound. Mode
    // 7 gives Sound at 0.03, where mode 0 would give Close.
    const B cases[] = {
        {0.02, 0.0, 0, DegenClose},  {0.05, 0.0, 0, DegenSound},  {0.0199, 0.0, 0, Degenerated},
        {0.025, 0.3, 1, DegenClose}, {0.04, 0.3, 1, DegenSound},  {0.015, 0.3, 1, Degenerated},
        {0.045, 1.0, 1, DegenClose}, {0.05, 1.0, 1, DegenSound},  {0.06, 10.0, 1, DegenSound},
        {0.03, 0.3, 7, DegenSound},
    };
    for (const auto& c : cases) {
        Eng.DetRef = c.detRef;
        VertexMatrix m = ExactDet(c.D);
        EXPECT_EQ(CheckSimDegeneration(m, c.mode), c.want) << c.D << " ref " << c.detRef << " mode " << c.mode;
    }
    // Exactly a tenth of the reference passes the relative test.
    Eng.DetRef = 0.4;
    const double tenth = 0.1 * Eng.DetRef;
    VertexMatrix m = ExactDet(tenth);
    EXPECT_EQ(CheckSimDegeneration(m, 1), DegenSound);
    // nextafter gives the largest double below the tenth, the closest value that must fail the
    // relative test.
    VertexMatrix below = ExactDet(std::nextafter(tenth, 0.0));
    EXPECT_EQ(CheckSimDegeneration(below, 1), DegenClose);
    EXPECT_TRUE(host.Errors.empty());
}

TEST(Degeneracy, OneVariableOnlyCoincidingEndsCount) {
    test::RecordingHost host;
    Eng.DetRef = 100.0;
    struct O { double a, b; int32_t want; };
    // Ends 1e-14 apart count as coinciding but 1e-12 apart do not, whatever the mode or the large
    // DetRef.
    const O cases[] = {{2.0, 2.0 + 1e-14, Degenerated}, {2.0, 2.5, DegenSound}, {2.0, 2.0 + 1e-12, DegenSound}};
    for (const auto& c : cases)
        for (int32_t mode : {0, 1}) {
            VertexMatrix m{{c.a}, {c.b}};
            EXPECT_EQ(CheckSimDegeneration(m, mode), c.want) << c.b << " mode " << mode;
        }
    EXPECT_TRUE(host.Errors.empty());
}

TEST(Degeneracy, TextCellsAreReadWithTheSystemSeparator) {
    test::RecordingHost host;
    // With ',' as the separator, "5,5" reads as 5.5, so this is the "scaled" matrix again, measure
    // 0.75.
    host.DecimalChar = ',';
    Eng.DetRef = 0.0;
    VertexMatrix m{{"5", "10"}, {"6", "12"}, {"5,5", "14"}};
    EXPECT_NEAR(std::fabs(CalcSimDeterminant(m, 1)), 0.75, 1e-15);
    EXPECT_TRUE(host.Errors.empty());

    // A cell that holds no number is reported; the measure is then 0: degenerated.
    VertexMatrix bad{{"5", "10"}, {"6", "x"}, {"5,5", "14"}};
    EXPECT_EQ(CheckSimDegeneration(bad, 0), Degenerated);
    ASSERT_FALSE(host.Errors.empty());
    // ScaleMatrix reports the failed read first, then CalcSimDeterminant reports it again, both as
    // error 13.
    EXPECT_EQ(host.Errors.front(), "ScaleMatrix|13|Type mismatch");
    EXPECT_EQ(host.Errors.back(), "CalcSimDeterminant|13|Type mismatch");

    // In the one-variable branch the failure gives 0.
    host.Clear();
    VertexMatrix one{{"1"}, {"abc"}};
    // Unlike the two-variable branch, the failed read here leaves the class Sound, with a single
    // report.
    EXPECT_EQ(CheckSimDegeneration(one, 0), DegenSound);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0], "CheckSimDegeneration|13|Type mismatch");
}

TEST(Degeneracy, LUDCMPPivotsAndStopsAtAZeroRow) {
    test::RecordingHost host;
    RealMatrix A{{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}, {7.0, 8.0, 10.0}};
    DynList<int32_t> indx(3);
    int32_t d = 0;
    // Upper bounds 2 and 2 cover the whole 3-by-3 matrix. The determinant by cofactors is 1·2 -
    // 2·(-2) + 3·(-3) = -3, which d times the diagonal of the decomposition must reproduce.
    LUDCMP(A, 2, 2, indx, d);
    // Rows of equal scale: the largest first element (row 2) is the first pivot.
    EXPECT_EQ(indx[0], 2);
    const double det = d * A[0][0] * A[1][1] * A[2][2];
    EXPECT_NEAR(det, -3.0, 1e-12);

    RealMatrix Z{{1.0, 2.0}, {0.0, 0.0}};
    const RealMatrix before = Z;
    DynList<int32_t> indx2(2, 77);
    d = -1;
    // A zero row stops the decomposition at once: the matrix and the pivot list stay as they were,
    // and d is set to 1.
    LUDCMP(Z, 1, 1, indx2, d);
    EXPECT_EQ(Z, before);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(indx2[0], 77);
    EXPECT_TRUE(host.Errors.empty());
}

// The current simplex of a mixture project with a removed variable: the
// reference uses the variables in use other than the fill variable.
void SetUpMixtureSimplex() {
    SetVariableStartValues();
    Eng.ProjStatus.NoOfCVarSlots = 4;
    Eng.ProjStatus.CVarInUse = DynList<int32_t>{1, -1, 1, 1};
    Eng.CVarInfoList.ReDim(3);
    for (int s : {0, 2, 3}) Eng.CVarInfoList[s].Mixture = 1;
    Eng.CVarInfoList[3].MixFill = 1;
    Eng.ProjStatus.MixtureProject = -1;
    Eng.ProjStatus.MixFillCVarIndex = 3;
    Eng.NoOfCVar = 3;
    Eng.SimplexDim = 2;
    const double xy[3][2] = {{5, 10}, {6, 12}, {5.5, 14}};
    Eng.CurrSimList.ReDim(2);
    for (int i = 0; i < 3; ++i) {
        TrialRec& v = Eng.CurrSimList[i];
        v.CVarStatus = DynList<int32_t>{1, -1, 1, 1};
        v.CVarVal = DynList<double>{xy[i][0], 999.0, xy[i][1], 100.0 - xy[i][0] - xy[i][1]};
    }
}

TEST(Degeneracy, ModeOneAgainstTheReferenceOfARealSimplex) {
    test::RecordingHost host;
    SetUpMixtureSimplex();
    Eng.DetRef = 0.0;
    // Only slots 0 and 2 enter the reference: slot 1 is not in use (its 999 is ignored) and slot 3
    // is the fill. Their values are the "scaled" matrix, so the reference is 0.75.
    CreateDetRef();
    EXPECT_NEAR(Eng.DetRef, 0.75, 1e-15);

    // With reference 0.75 the relative limit is 0.075, so 0.045 is under both limits while 0.08 is
    // under neither.
    VertexMatrix shrunk = ExactDet(0.045);  // below 0.05 and below 0.075
    EXPECT_EQ(CheckSimDegeneration(shrunk, 1), DegenClose);
    VertexMatrix kept = ExactDet(0.08);
    EXPECT_EQ(CheckSimDegeneration(kept, 1), DegenSound);

    // The reference survives a reset of the project.
    SetVariableStartValues();
    EXPECT_NEAR(Eng.DetRef, 0.75, 1e-15);
    // A simplex that cannot be read leaves the reference as it was.
    Eng.SimplexDim = 2;
    CreateDetRef();
    EXPECT_NEAR(Eng.DetRef, 0.75, 1e-15);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0], "CreateDetRef|9|Subscript out of range");
}

}  // namespace
