// Standard normal random numbers for the tutorials' simulated measurements.
#pragma once

namespace quendrix {

// One normal deviate (mean 0, standard deviation 1) by the polar method: one
// pair per two calls, the second member kept in EngServices for the next call.
// Reseeds the program's uniform generator from the clock before every draw.
double GASDEV();

}  // namespace quendrix
