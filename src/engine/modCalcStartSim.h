// The first simplex: the regular tilted simplex, the randomized two-level
// design, the corner simplex, and its transfer into the current simplex.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "EngineState.h"

namespace quendrix {

// Working state of the first-simplex construction, rebuilt by every
// CalculateFirstSimplex.  It stands apart from Eng on purpose: it is no part
// of a project (never saved, never reset by SetVariableStartValues); only
// the result, the first simplex in CurrSimList, is.
struct StartSimState {
    DynList<DynList<double>> FirstSimArr;  // vertex 0..k by moving variable 0..k-1
    DynList<DynList<int32_t>> OptiTable;   // the design table of the current k (+1 / -1)
    DynList<DynList<int32_t>> OptiArr;     // the randomized design
    DynList<double> ColRandKey;
    DynList<double> ColFlipRand;
    DynList<int32_t> ColRandOrd;
    DynList<double> RowRandKey;
    DynList<int32_t> RowRandOrd;
    double TiltStepP = 0.0;
    double TiltStepQ = 0.0;
};
extern StartSimState StartSim;

void CalculateFirstSimplex();
void CalculateOptimal();
void CalculateTilted();
void CalculateCorner();
void ChoseOptiArray();
void LoadOptiArr();
void CreateRandomOrder();
void FillRandomArr();
// Sorts keys(0..n) ascending with an exchange sort, carrying order along.
void SortRandOrd(int32_t n, DynList<double>& keys, DynList<int32_t>& order);
void SwapRandOrdItems(int32_t& i, int32_t& j, DynList<double>& keys, DynList<int32_t>& order);
// CurrSimList := the vertices of FirstSimArr; starts the trial numbering.
void FirstSimToCurrSimList();
// In a mixture project: rounds every vertex and sets its fill value.
void CalcFirstSimMixFill();

// What rounding to the variables' decimals leaves of the first simplex in
// CurrSimList, measured over the moving variables as InitializeFirstSimplex
// will store it (DegenResult of the absolute test).  Slots names the moving
// variables to blame: those whose rounded settings are the same at every
// vertex (then the simplex is degenerated whatever the measure says); when
// there is none but the simplex is not sound, those whose step size is the
// smallest in units of their last decimal.  Nothing is changed.
struct RoundedFirstSimCheck {
    int32_t Result = DegenSound;
    std::vector<int32_t> Slots;
};
RoundedFirstSimCheck CheckRoundedFirstSimplex();
// The names of the control variables in `slots`, separated by ", ".
std::string CVarNameList(const std::vector<int32_t>& slots);
// The calculated first simplex judged after rounding: degenerated, message
// 908 names the variables and the result is 1; close to degenerating,
// message 909 asks whether to go on with it, and No gives 1; otherwise 0.
int32_t CheckCalcFirstSimDet();

// The fixed design table for k = 3 .. 15 ((k + 1) rows of k entries +1 / -1);
// empty for any other k.
DynList<DynList<int32_t>> DesignTable(int32_t k);

}  // namespace quendrix
