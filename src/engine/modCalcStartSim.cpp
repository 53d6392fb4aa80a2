/*
 * Builds the first simplex of k + 1 vertices over the k moving variables into
 * StartSim.FirstSimArr. FirstSimplexType chooses a regular tilted simplex, a two-level design
 * table with rows, columns and column signs shuffled at random, or a corner simplex. Each
 * construction centres on RefValue and scales by StepSize of each moving variable, taken in slot
 * order without the fill. FirstSimToCurrSimList then copies the vertices into Eng.CurrSimList,
 * sets the mixture fill and starts the trial numbering. CheckCalcFirstSimDet judges the simplex as
 * rounding will store it and, through the host, reports or asks when it is degenerated or close to
 * it.
 */
#include "modCalcStartSim.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "EngineHost.h"
#include "QxError.h"
#include "QxRandom.h"
#include "QxText.h"
#include "modCalcSimVert.h"
#include "modDeterminant.h"
#include "modOptimizeSteps.h"
#include "modRounding.h"

namespace quendrix {

StartSimState StartSim;

namespace {

using Table = DynList<DynList<int32_t>>;

// Full two-level design of m base factors: 2^m rows in standard order, the
// columns being the products over every non-empty set of factors, ordered by
// size and then alphabetically.
Table FullDesign(int32_t m) {
    // For m = 3 the columns are {0}, {1}, {2}, {0,1}, {0,2}, {1,2}, {0,1,2}: 2^m - 1 columns for
    // 2^m rows, that is k + 1 rows of k for k = 2^m - 1.
    std::vector<std::vector<int32_t>> sets;  // factor sets, in column order
    for (int32_t size = 1; size <= m; ++size) {
        // subsets of {0..m-1} with `size` members, in lexicographic order
        std::vector<int32_t> idx(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) idx[static_cast<size_t>(i)] = i;
        while (true) {
            sets.push_back(idx);
            // The rightmost index still below its highest value m - size + p is raised and the
            // ones after it restart just above it; when none is left, this size is done. For m = 3
            // and size 2 this yields {0,1}, {0,2}, {1,2}.
            int32_t p = size - 1;
            while (p >= 0 && idx[static_cast<size_t>(p)] == m - size + p) --p;
            if (p < 0) break;
            ++idx[static_cast<size_t>(p)];
            for (int32_t q = p + 1; q < size; ++q) idx[static_cast<size_t>(q)] = idx[static_cast<size_t>(q - 1)] + 1;
        }
    }
    Table t;
    for (int32_t r = 0; r < (1 << m); ++r) {
        DynList<int32_t> row;
        for (const auto& set : sets) {
            int32_t v = 1;
            // Factor f reads bit m - 1 - f of the row number, a set bit meaning -1, so row 0 is
            // all +1. For m = 2 the rows are (+,+,+), (+,-,-), (-,+,-), (-,-,+).
            for (int32_t f : set) v *= ((r >> (m - 1 - f)) & 1) ? -1 : 1;
            row.push_back(v);
        }
        t.push_back(row);
    }
    return t;
}

DynList<int32_t> SignRow(std::string_view signs) {
    DynList<int32_t> row;
    // Any character other than '+' counts as -1.
    for (char c : signs) row.push_back(c == '+' ? 1 : -1);
    return row;
}

// Cyclic 12-row design: row r is row 0 rotated r places to the right, row 11 all -.
Table CyclicDesign() {
    Table t;
    DynList<int32_t> row = SignRow("+-+---+++-+");
    for (int32_t r = 0; r <= 10; ++r) {
        t.push_back(row);
        DynList<int32_t> next;
        // Right rotation: the last entry moves to the front.
        next.push_back(row.back());
        next.insert(next.end(), row.begin(), row.end() - 1);
        row = next;
    }
    t.push_back(SignRow("-----------"));
    return t;
}

Table Pick(const Table& base, std::initializer_list<int32_t> rows, int32_t cols) {
    Table t;
    // The rows are taken in the order listed, each cut to its first cols entries. For k = 6 that
    // is 7 of the 8 three-factor rows, 6 columns each.
    for (int32_t r : rows) t.push_back(DynList<int32_t>(base[r].begin(), base[r].begin() + cols));
    return t;
}

Table Rows(std::initializer_list<std::string_view> rows) {
    Table t;
    for (auto r : rows) t.push_back(SignRow(r));
    return t;
}

}  // namespace

// The row and column order returned is only a starting point; LoadOptiArr shuffles both and flips
// column signs.
DynList<DynList<int32_t>> DesignTable(int32_t k) {
    switch (k) {
    case 3: return FullDesign(2);
    case 4: return Rows({"---+", "-++-", "++++", "+-+-", "++--"});
    case 5: return Rows({"-+++-", "+--+-", "+++--", "-+--+", "--+-+", "+++++"});
    case 6: return Pick(FullDesign(3), {7, 6, 5, 4, 3, 1, 2}, 6);
    case 7: return FullDesign(3);
    case 8:
        return Rows({"++++++++", "-+-++-+-", "++--++--", "+--+-++-", "-------+", "-++--++-", "--++++--",
                     "+-+-+-+-", "++++----"});
    case 9: return Pick(CyclicDesign(), {11, 9, 7, 10, 8, 6, 4, 5, 0, 3}, 9);
    case 10: return Pick(CyclicDesign(), {11, 9, 10, 8, 7, 6, 5, 3, 2, 0, 4}, 10);
    case 11: return CyclicDesign();
    case 12: return Pick(FullDesign(4), {15, 11, 7, 2, 13, 5, 10, 3, 14, 9, 6, 1, 12}, 12);
    case 13:
        return Rows({"-+---+++--++-", "+++++++------", "---+++++++---", "+++++++++++++", "+-----+-+-+-+",
                     "+++----+++---", "--+-+-+--+++-", "-+--+---+--++", "+--++--+--++-", "-+-+-----++-+",
                     "--++--++---++", "--++-+--+-++-", "--+-++-+--+-+", "+----+---+-++"});
    case 14: return Pick(FullDesign(4), {15, 3, 14, 11, 13, 12, 2, 10, 7, 5, 8, 1, 9, 6, 4}, 14);
    case 15: return FullDesign(4);
    default: return {};
    }
}

void CalculateFirstSimplex() {
    Guard("CalculateFirstSimplex", [] {
        const int32_t k = Eng.SimplexDim;
        StartSim.FirstSimArr.ReDim(k);
        for (auto& row : StartSim.FirstSimArr) row.ReDim(k - 1);
        // Any other FirstSimplexType leaves FirstSimArr as dimensioned here.
        switch (Eng.AlgoInfo.FirstSimplexType) {
        case FirstSimModified: CalculateOptimal(); break;
        case FirstSimClassical: CalculateTilted(); break;
        case FirstSimCorner: CalculateCorner(); break;
        default: break;
        }
    });
}

namespace {
// Step size and reference value of moving variable j (slots 0 .. NoOfCVar - 1 without the fill).
const CVarRec& MovingVar(int32_t j) {
    // Only non-fill slots are counted, so moving variable j matches column j of FirstSimArr and
    // the j-th value FirstSimToCurrSimList writes. A j past the last moving variable raises
    // ErrSubscript.
    int32_t c = 0;
    for (int32_t slot = 0; slot <= Eng.NoOfCVar - 1; ++slot) {
        if (Eng.CVarInfoList[slot].MixFill == 1) continue;
        if (c == j) return Eng.CVarInfoList[slot];
        ++c;
    }
    RaiseError(ErrSubscript);
}
}  // namespace

void CalculateOptimal() {
    Guard("CalculateOptimal", [] {
        const int32_t k = Eng.SimplexDim;
        // No design table exists below k = 3, so one or two moving variables get the tilted
        // simplex.
        if (k <= 2) {
            CalculateTilted();
            return;
        }
        ChoseOptiArray();
        LoadOptiArr();
        for (int32_t i = 0; i <= k; ++i)
            for (int32_t j = 0; j <= k - 1; ++j) {
                const CVarRec& v = MovingVar(j);
                // Entry +1 or -1 places the coordinate half a step above or below RefValue:
                // RefValue 50 and StepSize 10 give 55 or 45.
                StartSim.FirstSimArr[i][j] = StartSim.OptiArr[i][j] * v.StepSize * 0.5 + v.RefValue;
            }
    });
}

void CalculateTilted() {
    Guard("CalculateTilted", [] {
        const int32_t k = Eng.SimplexDim;
        // For k = 2, p ≈ 0.966 and q ≈ 0.259. With r = 50 and s = 10 the vertices are (45, 45),
        // (54.66, 47.59) and (47.59, 54.66), each pair 10 apart, so equal steps give a regular
        // simplex with edge s.
        const double p = (k + std::sqrt(k + 1.0) - 1) / (k * std::sqrt(2.0));
        const double q = (std::sqrt(k + 1.0) - 1) / (k * std::sqrt(2.0));
        for (int32_t j = 0; j <= k - 1; ++j) {
            const CVarRec& v = MovingVar(j);
            const double s = v.StepSize, r = v.RefValue;
            // Rewritten per variable; after the loop they hold the last variable's steps.
            StartSim.TiltStepP = p * s;
            StartSim.TiltStepQ = q * s;
            StartSim.FirstSimArr[0][j] = r - s * 0.5;
            for (int32_t i = 1; i <= k; ++i)
                StartSim.FirstSimArr[i][j] =
                    (r - s * 0.5) + (j == i - 1 ? StartSim.TiltStepP : StartSim.TiltStepQ);
        }
    });
}

void CalculateCorner() {
    Guard("CalculateCorner", [] {
        // Vertex 0 at the low corner of the box reference value +- half a
        // step; vertex i one whole step up from it in moving variable i - 1.
        const int32_t k = Eng.SimplexDim;
        for (int32_t j = 0; j <= k - 1; ++j) {
            const CVarRec& v = MovingVar(j);
            const double low = v.RefValue - v.StepSize * 0.5;
            StartSim.FirstSimArr[0][j] = low;
            for (int32_t i = 1; i <= k; ++i) StartSim.FirstSimArr[i][j] = j == i - 1 ? low + v.StepSize : low;
        }
    });
}

void ChoseOptiArray() {
    Guard("ChoseOptiArray", [] {
        const int32_t k = Eng.SimplexDim;
        // Outside 3 .. 15 there is no table, and OptiArr and OptiTable are left as they were.
        if (k < 3 || k > 15) return;
        StartSim.OptiArr.ReDim(k);
        for (auto& row : StartSim.OptiArr) row.ReDim(k - 1);
        StartSim.OptiTable = DesignTable(k);
    });
}

void LoadOptiArr() {
    Guard("LoadOptiArr", [] {
        const int32_t k = Eng.SimplexDim;
        CreateRandomOrder();
        for (int32_t i = 0; i <= k; ++i)
            for (int32_t j = 0; j <= k - 1; ++j) {
                // Vertex i takes design row RowRandOrd[i] and variable j design column
                // ColRandOrd[j]. The sign flips for that whole column when ColFlipRand[j] exceeds
                // 0.5.
                int32_t v = StartSim.OptiTable[StartSim.RowRandOrd[i]][StartSim.ColRandOrd[j]];
                if (StartSim.ColFlipRand[j] > 0.5) v = -v;
                StartSim.OptiArr[i][j] = v;
            }
    });
}

void CreateRandomOrder() {
    Guard("CreateRandomOrder", [] {
        const int32_t k = Eng.SimplexDim;
        // Sorting uniform random keys while carrying the identity order gives a random permutation
        // of 0 .. k - 1 for the columns and 0 .. k for the rows.
        FillRandomArr();
        SortRandOrd(k - 1, StartSim.ColRandKey, StartSim.ColRandOrd);
        SortRandOrd(k, StartSim.RowRandKey, StartSim.RowRandOrd);
    });
}

void FillRandomArr() {
    Guard("FillRandomArr", [] {
        const int32_t k = Eng.SimplexDim;
        StartSim.ColRandKey.ReDim(k - 1);
        StartSim.ColFlipRand.ReDim(k - 1);
        StartSim.ColRandOrd.ReDim(k - 1);
        StartSim.RowRandKey.ReDim(k);
        StartSim.RowRandOrd.ReDim(k);
        for (int32_t c = 0; c <= k - 1; ++c) {
            StartSim.ColRandKey[c] = Rnd();
            StartSim.ColFlipRand[c] = Rnd();
            StartSim.ColRandOrd[c] = c;
        }
        for (int32_t r = 0; r <= k; ++r) {
            StartSim.RowRandKey[r] = Rnd();
            StartSim.RowRandOrd[r] = r;
        }
    });
}

// Keys (0.7, 0.2, 0.5) with order (0, 1, 2) end as (0.2, 0.5, 0.7) with order (1, 2, 0).
void SortRandOrd(int32_t n, DynList<double>& keys, DynList<int32_t>& order) {
    Guard("SortRandOrd", [&] {
        for (int32_t i = 0; i <= n; ++i)
            for (int32_t j = i + 1; j <= n; ++j)
                if (keys[j] < keys[i]) SwapRandOrdItems(i, j, keys, order);
    });
}

// Swapping both lists together keeps each key with its index; i and j themselves are not changed.
void SwapRandOrdItems(int32_t& i, int32_t& j, DynList<double>& keys, DynList<int32_t>& order) {
    Guard("SwapRandOrdItems", [&] {
        std::swap(keys[i], keys[j]);
        std::swap(order[i], order[j]);
    });
}

void FirstSimToCurrSimList() {
    Guard("FirstSimToCurrSimList", [] {
        const int32_t k = Eng.SimplexDim;
        Eng.CurrSimList.ReDim(k);
        for (auto& v : Eng.CurrSimList) {
            v.CVarStatus.ReDim(Eng.NoOfCVar - 1);
            v.CVarVal.ReDim(Eng.NoOfCVar - 1);
            v.RVarVal.ReDim(Eng.NoOfRVar - 1);
        }
        for (int32_t i = 0; i <= k; ++i) {
            TrialRec& v = Eng.CurrSimList[i];
            v.TrackNo = i;
            v.CommentIndex = -1;
            // Track numbers start at 0 and labels at 1, so for k = 3 the rows are 0 .. 3, labelled
            // 1 .. 4.
            v.TrialNo = IntToText(i + 1);
            v.Evaluated = 0;
            v.InSimplex = 1;
            v.TimesRet = 0;
            v.TrialType = TrialTypeF;
            int32_t j = 0;
            // Every slot gets status 1, fill included, but only non-fill slots take a FirstSimArr
            // value, with j advancing in MovingVar's order. The fill value is left to
            // CalcFirstSimMixFill.
            for (int32_t slot = 0; slot <= Eng.NoOfCVar - 1; ++slot) {
                v.CVarStatus[slot] = 1;
                if (Eng.CVarInfoList[slot].MixFill == 1) continue;
                v.CVarVal[slot] = CheckNumberLimit(StartSim.FirstSimArr[i][j]);
                ++j;
            }
        }
        if (Eng.ProjStatus.MixtureProject == -1) CalcFirstSimMixFill();
        // The counters stop at the last vertex, so NumberNewTrial continues with track k + 1 and
        // the label after k + 1.
        Eng.CurrTrialInfo.LastTrackNo = k;
        Eng.CurrTrialInfo.LastTrialNo = IntToText(k + 1);
        Eng.ProjStatus.LastNumTrialNo = Eng.CurrTrialInfo.LastTrialNo.Text();
        // With every slot in use and the slot count equal to NoOfCVar, IsMovingSlot counts every
        // non-fill slot as moving, matching the columns written above.
        Eng.ProjStatus.CVarInUse.ReDim(Eng.NoOfCVar - 1);
        for (auto& u : Eng.ProjStatus.CVarInUse) u = 1;
        Eng.ProjStatus.NoOfCVarSlots = Eng.NoOfCVar;
    });
}

void CalcFirstSimMixFill() {
    Guard("CalcFirstSimMixFill", [] {
        const int32_t f = Eng.ProjStatus.MixFillCVarIndex;
        for (int32_t i = 0; i <= Eng.SimplexDim; ++i) {
            TrialRec& v = Eng.CurrSimList[i];
            // Rounding first lets the fill complete the rounded values to 100.
            RoundTrial(v);
            v.CVarVal[f] = GetTrialMixFill(v);
        }
    });
}

namespace {

// The moving variables' slots: every slot but the fill, in slot order.
std::vector<int32_t> MovingSlots() {
    // Same order as MovingVar, so matrix column c is moving variable c of FirstSimArr.
    std::vector<int32_t> slots;
    for (int32_t slot = 0; slot <= Eng.NoOfCVar - 1; ++slot)
        if (Eng.CVarInfoList[slot].MixFill == 0) slots.push_back(slot);
    return slots;
}

// The current simplex's moving settings as rounding will store them.
VertexMatrix RoundedFirstSimMatrix(const std::vector<int32_t>& slots) {
    const int32_t k = Eng.SimplexDim;
    VertexMatrix m(k + 1, static_cast<int32_t>(slots.size()));
    for (int32_t i = 0; i <= k; ++i) {
        // A copy is rounded, so CurrSimList stays unchanged.
        TrialRec vertex = Eng.CurrSimList[i];
        RoundTrial(vertex);
        for (size_t c = 0; c < slots.size(); ++c) m(i, static_cast<int32_t>(c)) = vertex.CVarVal[slots[c]];
    }
    return m;
}

bool SameAtEveryVertex(const VertexMatrix& m, int32_t col) {
    // Exact comparison with vertex 0; a matrix with one vertex counts as the same everywhere.
    for (int32_t r = 1; r < m.Rows(); ++r)
        if (m.Num(r, col) != m.Num(0, col)) return false;
    return true;
}

// The step size in units of the variable's last decimal: how finely rounding
// keeps it.
double StepInDecimalUnits(const CVarRec& v) { return std::fabs(v.StepSize) * std::pow(10.0, v.Decimals); }

std::vector<int32_t> SmallestStepsInDecimalUnits(const std::vector<int32_t>& slots) {
    // Step 0.5 at 1 decimal is 5 units and step 2 at 0 decimals is 2 units, so the second is
    // named. With no slots, smallest stays 0 and nothing is named.
    double smallest = 0.0;
    for (size_t c = 0; c < slots.size(); ++c) {
        const double units = StepInDecimalUnits(Eng.CVarInfoList[slots[c]]);
        if (c == 0 || units < smallest) smallest = units;
    }
    std::vector<int32_t> named;
    // Steps equal but for the representation error of their decimals count alike.
    for (int32_t slot : slots)
        if (StepInDecimalUnits(Eng.CVarInfoList[slot]) <= smallest * (1.0 + 1e-9)) named.push_back(slot);
    return named;
}

}  // namespace

RoundedFirstSimCheck CheckRoundedFirstSimplex() {
    RoundedFirstSimCheck check;
    Guard("CheckRoundedFirstSimplex", [&] {
        const std::vector<int32_t> slots = MovingSlots();
        VertexMatrix m = RoundedFirstSimMatrix(slots);
        // A column the same at every vertex leaves the rounded simplex flat in that variable, so
        // exactly those variables are reported as Degenerated, without CheckSimDegeneration.
        for (size_t c = 0; c < slots.size(); ++c)
            if (SameAtEveryVertex(m, static_cast<int32_t>(c))) check.Slots.push_back(slots[c]);
        if (!check.Slots.empty()) {
            check.Result = Degenerated;
            return;
        }
        // If the measure is not DegenSound, no single variable is flat, so the ones rounding
        // coarsens most, the smallest steps in decimal units, are blamed.
        check.Result = CheckSimDegeneration(m, 0);
        if (check.Result != DegenSound) check.Slots = SmallestStepsInDecimalUnits(slots);
    });
    return check;
}

std::string CVarNameList(const std::vector<int32_t>& slots) {
    std::string names;
    // Three slots give "A, B, C", with each name as NameInText renders it.
    for (int32_t slot : slots) names += (names.empty() ? "" : ", ") + NameInText(Eng.CVarInfoList[slot].Name);
    return names;
}

int32_t CheckCalcFirstSimDet() {
    int32_t result = 0;
    Guard("CheckCalcFirstSimDet", [&] {
        const RoundedFirstSimCheck check = CheckRoundedFirstSimplex();
        // Degenerated always gives 1 after message 908; DegenClose gives 1 unless message 909 is
        // answered Yes; any other result gives 0.
        if (check.Result == Degenerated) {
            Host().QuendrixMessage(908, CVarNameList(check.Slots));
            result = 1;
        } else if (check.Result == DegenClose &&
                   Host().QuendrixMessage(909, CVarNameList(check.Slots)) != MessageAnswerYes) {
            result = 1;
        }
    });
    return result;
}

}  // namespace quendrix
