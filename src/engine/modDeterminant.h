// How close a simplex is to having collapsed into fewer dimensions: the
// absolute determinant of its edge vectors after every variable has been
// scaled to 0 .. 1 over the vertices, compared with fixed thresholds and,
// for changes of an established simplex, with the simplex before the change.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "DynList.h"

namespace quendrix {

// One cell of a vertex matrix: a number, or the text of a grid cell that is
// read as a number (system decimal separator) wherever arithmetic touches it.
class MatrixCell {
public:
    MatrixCell() = default;
    MatrixCell(double x) : value_(x) {}                     // NOLINT: a number is the normal cell
    MatrixCell(std::string text) : value_(std::move(text)) {}  // NOLINT
    MatrixCell(const char* text) : value_(std::string(text)) {}  // NOLINT
    bool IsText() const { return value_.index() == 1; }
    // The cell as a number; a text that is no number raises "Type mismatch".
    double Num() const;

private:
    std::variant<double, std::string> value_ = 0.0;
};

// A vertex matrix indexed (row, column) from 0: one row per vertex, one
// column per control variable taken into the measure.  Access is checked.
class VertexMatrix {
public:
    VertexMatrix() = default;
    VertexMatrix(int32_t rows, int32_t cols);
    VertexMatrix(std::initializer_list<std::initializer_list<MatrixCell>> rows);
    int32_t Rows() const { return rows_; }
    int32_t Cols() const { return cols_; }
    MatrixCell& operator()(int32_t r, int32_t c);
    const MatrixCell& operator()(int32_t r, int32_t c) const;
    double Num(int32_t r, int32_t c) const { return (*this)(r, c).Num(); }

private:
    int32_t rows_ = 0, cols_ = 0;
    std::vector<MatrixCell> cells_;
};

// A square matrix of reals for the decomposition, checked in both indices.
using RealMatrix = DynList<DynList<double>>;

inline constexpr double DegenLimit = 0.02;        // below it: degenerated
inline constexpr double DegenCloseLimit = 0.05;   // below it: close to degenerating
inline constexpr double DetRefShrinkFactor = 0.1; // below this fraction of DetRef: shrunk
inline constexpr double OneVarCoincide = 1e-13;   // one variable: vertex values closer coincide
inline constexpr double TinyPivot = 1e-20;        // replaces a zero pivot

// Result DegenResult (0 sound, 1 close, 2 degenerated).  mode 0: absolute
// test; mode 1: absolute and relative to DetRef.  M is left scaled and reduced.
// A failure is reported and gives 0; `failed` (when given) is then set true.
int32_t CheckSimDegeneration(VertexMatrix& M, int32_t mode, bool* failed = nullptr);
// DetRef := |determinant| of the current simplex over the moving variables.
void CreateDetRef();
// The signed determinant; scaleMode 1 scales then forms edges, 0 only edges.
double CalcSimDeterminant(VertexMatrix& M, int32_t scaleMode);
// Scales each of the n columns of rows 0 .. R - 1 to 0 .. 1 (none when one is constant).
void ScaleMatrix(VertexMatrix& M, int32_t R, int32_t n);
// Rows 0 .. R - 2 become their difference to row R - 1.
void CreateDetCheckMatrix(VertexMatrix& M, int32_t R, int32_t n);
// Crout LU decomposition with implicit partial pivoting of A (0 .. N square), in place.
void LUDCMP(RealMatrix& A, int32_t N, int32_t NP, DynList<int32_t>& indx, int32_t& d);
double OwnMax(const DynList<double>& list);
double OwnMin(const DynList<double>& list);

}  // namespace quendrix
