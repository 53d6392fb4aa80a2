/*
 * Keeps the hook table in a function-local static, so it exists before its first use, and runs
 * InitializeFirstSimplex only when one is installed.
 */
#include "OptimizeHooks.h"

namespace quendrix {

namespace {
OptimizeHooks& Hooks() {
    static OptimizeHooks hooks;
    return hooks;
}
}  // namespace

void SetOptimizeHooks(const OptimizeHooks& hooks) { Hooks() = hooks; }

void CallInitializeFirstSimplex() {
    if (Hooks().InitializeFirstSimplex) Hooks().InitializeFirstSimplex();
}

}  // namespace quendrix
