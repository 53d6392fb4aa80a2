/*
 * Measures how nearly a simplex has collapsed. Vertices go into a VertexMatrix whose cells are
 * numbers or numeric text. CalcSimDeterminant can scale each column to 0 .. 1, subtracts the last
 * row from the others, decomposes the top square part with LUDCMP, and multiplies the pivots by
 * the row-swap sign. CheckSimDegeneration compares the absolute value with fixed limits, and in
 * mode 1 also with DetRef, which CreateDetRef takes from the current simplex.
 */
#include "modDeterminant.h"

#include <cmath>

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"

namespace quendrix {

double MatrixCell::Num() const {
    // Text is parsed again on every read, so a cell stays text until an assignment replaces it.
    if (value_.index() == 0) return std::get<double>(value_);
    double x = 0.0;
    if (!TextToNum(std::get<std::string>(value_), x)) RaiseError(ErrTypeMismatch);
    return x;
}

VertexMatrix::VertexMatrix(int32_t rows, int32_t cols) {
    if (rows < 0 || cols < 0) RaiseError(ErrSubscript);
    rows_ = rows;
    cols_ = cols;
    // Cells are stored row by row, and each one starts as the number 0.
    cells_.assign(static_cast<size_t>(rows) * static_cast<size_t>(cols), MatrixCell(0.0));
}

VertexMatrix::VertexMatrix(std::initializer_list<std::initializer_list<MatrixCell>> rows) {
    rows_ = static_cast<int32_t>(rows.size());
    cols_ = rows_ > 0 ? static_cast<int32_t>(rows.begin()->size()) : 0;
    for (const auto& row : rows) {
        // Every row must have as many cells as the first one.
        if (static_cast<int32_t>(row.size()) != cols_) RaiseError(ErrSubscript);
        cells_.insert(cells_.end(), row.begin(), row.end());
    }
}

MatrixCell& VertexMatrix::operator()(int32_t r, int32_t c) {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) RaiseError(ErrSubscript);
    // Row-major: in a 3-column matrix, cell (2, 1) sits at index 7.
    return cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
}
const MatrixCell& VertexMatrix::operator()(int32_t r, int32_t c) const {
    if (r < 0 || r >= rows_ || c < 0 || c >= cols_) RaiseError(ErrSubscript);
    return cells_[static_cast<size_t>(r) * static_cast<size_t>(cols_) + static_cast<size_t>(c)];
}

int32_t CheckSimDegeneration(VertexMatrix& M, int32_t mode, bool* failed) {
    int32_t result = DegenSound;
    const bool ok = Guard("CheckSimDegeneration", [&] {
        const int32_t n = M.Cols();
        if (n >= 2) {
            // Scaling and edge forming rewrite M in place, so the caller's matrix is changed
            // afterwards.
            const double D = std::fabs(CalcSimDeterminant(M, 1));
            if (D == 0.0) {
                result = Degenerated;
            } else if (D < DegenLimit) {
                result = Degenerated;
            } else if (mode == 0) {
                result = D < DegenCloseLimit ? DegenClose : DegenSound;
            } else if (mode == 1) {
                // With DetRef 0.4 and D 0.035, D is below both 0.04 and 0.05, so the result is
                // close; with DetRef 0.3, D is not below 0.03, so the result is sound.
                const double shrunk = DetRefShrinkFactor * Eng.DetRef;
                result = (D < shrunk && D < DegenCloseLimit) ? DegenClose : DegenSound;
            } else {
                result = DegenSound;
            }
        } else if (n == 1) {
            // One variable: the simplex is a segment; only coinciding ends count.
            const double a = M.Num(0, 0);
            // With no columns, neither branch runs and the result stays sound.
            const double b = M.Num(1, 0);
            result = std::fabs(a - b) < OneVarCoincide ? Degenerated : DegenSound;
        }
    });
    if (!ok) {
        // When a guarded step fails, the simplex is reported sound.
        result = DegenSound;
        if (failed) *failed = true;
    }
    return result;
}

void CreateDetRef() {
    Guard("CreateDetRef", [&] {
        const int32_t k = Eng.SimplexDim;
        VertexMatrix M(k + 1, k);
        bool filled = Guard("CreateDetRef", [&] {
            for (int32_t i = 0; i <= k; ++i) {
                const TrialRec& v = Eng.CurrSimList[i];
                int32_t col = 0;
                for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s) {
                    if (Eng.ProjStatus.CVarInUse[s] != 1 || Eng.CVarInfoList[s].MixFill != 0) continue;
                    // More moving variables than k columns raises a subscript error and fails the
                    // inner Guard; fewer leave the last columns at 0.
                    M(i, col) = v.CVarVal[s];
                    ++col;
                }
            }
        });
        // A matrix that could not be filled leaves the reference as it was.
        if (!filled) return;
        Eng.DetRef = std::fabs(CalcSimDeterminant(M, 1));
    });
}

double CalcSimDeterminant(VertexMatrix& M, int32_t scaleMode) {
    double det = 0.0;
    Guard("CalcSimDeterminant", [&] {
        const int32_t R = M.Rows();
        const int32_t n = M.Cols();
        if (scaleMode == 1) {
            ScaleMatrix(M, R, n);
            CreateDetCheckMatrix(M, R, n);
        } else if (scaleMode == 0) {
            CreateDetCheckMatrix(M, R, n);
        }
        // Only rows 0 .. n - 1 enter; with n + 1 vertex rows, these are the n edges from the last
        // vertex.
        RealMatrix A(n);
        for (int32_t r = 0; r < n; ++r) {
            A[r].ReDim(n - 1);
            for (int32_t c = 0; c < n; ++c) A[r][c] = M.Num(r, c);
        }
        DynList<int32_t> indx(n);
        int32_t s = 1;
        // Upper index n - 1; s comes back as -1 after an odd number of row swaps.
        LUDCMP(A, n - 1, n - 1, indx, s);
        double d = s;
        // The determinant is the swap sign times the product of U's diagonal, because L has a unit
        // diagonal.
        for (int32_t j = 0; j < n; ++j) d = d * A[j][j];
        det = d;
    });
    return det;
}

void ScaleMatrix(VertexMatrix& M, int32_t R, int32_t n) {
    Guard("ScaleMatrix", [&] {
        DynList<double> lo(n), range(n);
        DynList<double> col(R);
        for (int32_t c = 0; c < n; ++c) {
            for (int32_t r = 0; r < R; ++r) col[r] = M.Num(r, c);
            lo[c] = OwnMin(col);
            const double hi = OwnMax(col);
            range[c] = hi - lo[c];
            // A variable with one value at every vertex: nothing is scaled.
            if (range[c] == 0.0) return;
        }
        for (int32_t c = 0; c < n; ++c)
            for (int32_t r = 0; r < R; ++r) M(r, c) = (M.Num(r, c) - lo[c]) / range[c];
    });
}

void CreateDetCheckMatrix(VertexMatrix& M, int32_t R, int32_t n) {
    Guard("CreateDetCheckMatrix", [&] {
        // For three vertices, rows 0 and 1 become v0 - v2 and v1 - v2, while row 2 stays as it is.
        for (int32_t r = 0; r <= R - 2; ++r)
            for (int32_t c = 0; c < n; ++c) M(r, c) = M.Num(r, c) - M.Num(R - 1, c);
    });
}

void LUDCMP(RealMatrix& A, int32_t N, int32_t /*NP*/, DynList<int32_t>& indx, int32_t& d) {
    Guard("LUDCMP", [&] {
        DynList<double> vv(101);  // row scale factors: at most 101 variables
        d = 1;
        for (int32_t i = 0; i <= N; ++i) {
            double big = 0.0;
            for (int32_t j = 0; j <= N; ++j) {
                const double t = std::fabs(A[i][j]);
                if (t > big) big = t;
            }
            // A is still unchanged here, so that row's zero diagonal entry makes the determinant
            // 0.
            if (big == 0.0) return;  // singular: a zero row
            vv[i] = 1.0 / big;
        }
        int32_t imax = 0;
        for (int32_t j = 0; j <= N; ++j) {
            // These steps turn the entries above the diagonal in column j into U entries, using
            // the L and U parts already finished.
            for (int32_t i = 0; i < j; ++i) {
                double sum = 0.0;
                for (int32_t k = 0; k < i; ++k) sum = sum + A[i][k] * A[k][j];
                A[i][j] = A[i][j] - sum;
            }
            double big = 0.0;
            for (int32_t i = j; i <= N; ++i) {
                double sum = 0.0;
                for (int32_t k = 0; k < j; ++k) sum = sum + A[i][k] * A[k][j];
                A[i][j] = A[i][j] - sum;
                const double dum = vv[i] * std::fabs(A[i][j]);
                // Because the test is >=, the last row with the largest scaled value becomes the
                // pivot.
                if (dum >= big) {
                    big = dum;
                    imax = i;
                }
            }
            if (j != imax) {
                for (int32_t k = 0; k <= N; ++k) {
                    const double dum = A[imax][k];
                    A[imax][k] = A[j][k];
                    A[j][k] = dum;
                }
                d = -d;
                // The scale factor of the row moved down goes with it to row imax.
                vv[imax] = vv[j];
            }
            indx[j] = imax;
            // This keeps the division below finite, and the determinant comes out near zero rather
            // than exactly zero.
            if (A[j][j] == 0.0) A[j][j] = TinyPivot;
            if (j < N) {
                const double dum = 1.0 / A[j][j];
                for (int32_t i = j + 1; i <= N; ++i) A[i][j] = A[i][j] * dum;
            }
        }
    });
}

double OwnMax(const DynList<double>& list) {
    double m = 0.0;
    Guard("OwnMax", [&] {
        // Starting from the first element rather than from 0 gives the true maximum of an
        // all-negative list; OwnMin does the same.
        double v = list[0];
        for (int32_t i = 0; i <= list.UBound(); ++i)
            if (list[i] > v) v = list[i];
        m = v;
    });
    return m;
}

double OwnMin(const DynList<double>& list) {
    double m = 0.0;
    Guard("OwnMin", [&] {
        double v = list[0];
        for (int32_t i = 0; i <= list.UBound(); ++i)
            if (list[i] < v) v = list[i];
        m = v;
    });
    return m;
}

}  // namespace quendrix
