// Whole-number conversions and the factorial, permutation and combination rows.
#pragma once
#include <cstdint>

// Truncates `x` toward zero into `out`; false when x is not finite or lies outside -32768..32767.
bool truncateToInt16(double x, int16_t& out);
// Factorial of the truncated magnitude of x.
double factorial(double x);
// Ordered selections of r from n (truncated magnitudes).
double permutations(double n, double r);
// Unordered selections of r from n (truncated magnitudes).
double combinations(double n, double r);
