// Whole-number rows: they work on arguments truncated toward zero into 16-bit integers.
#include "mathlib/whole_numbers.h"

#include <cmath>

#include "mathlib/loop_steps.h"
#include "mathlib/math_error.h"

bool truncateToInt16(double x, int16_t& out) {
  if (!std::isfinite(x)) return false;
  double t = std::trunc(x);
  if (t < -32768.0 || t > 32767.0) return false;
  out = static_cast<int16_t>(t);
  return true;
}

namespace {
// The truncated magnitude of x; an argument outside the 16-bit range is an error.
bool magnitude(double x, int& out) {
  int16_t v;
  if (!truncateToInt16(x, v)) {
    setMathError();
    return false;
  }
  out = v < 0 ? -static_cast<int>(v) : v;
  return true;
}
}  // namespace

double factorial(double x) {
  int n;
  if (!magnitude(x, n)) return 0.0;
  double result = 1.0;
  countLibrarySteps(static_cast<uint64_t>(n));
  while (n > 1) result *= n--;
  return result;
}

double permutations(double nArg, double rArg) {
  int n, r;
  if (!magnitude(nArg, n) || !magnitude(rArg, r)) return 0.0;
  double result = 1.0;
  countLibrarySteps(static_cast<uint64_t>(r));
  // Past the factor 0 the product stays 0: the negative factors beyond it would only give it
  // a minus sign.
  for (int k = n; k > n - r; --k) {
    if (k == 0) return 0.0;
    result *= k;
  }
  return result;
}

double combinations(double nArg, double rArg) {
  double result = permutations(nArg, rArg);
  int r;
  if (!magnitude(rArg, r)) return 0.0;
  countLibrarySteps(static_cast<uint64_t>(r));
  for (; r > 1; --r) result /= r;
  return result;
}
