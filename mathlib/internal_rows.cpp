// The row computation of the built-in functions: elementary rows here, the rest delegated.
#include "mathlib/internal_rows.h"

#include <cmath>

#include "mathlib/distributions.h"
#include "mathlib/financial.h"
#include "mathlib/math_error.h"
#include "mathlib/special.h"
#include "mathlib/whole_numbers.h"

namespace {
constexpr double PiForAngles = 3.14159265358979323846;
}  // namespace

double computeInternalFunction(int number, const double* a) {
  double x = a[0];
  switch (number) {
    case 1: return std::log10(x);
    case 2: return std::log(x);
    case 3: return std::exp(x);
    case 4: return loanPayment(a[0], a[1], a[2]);
    case 5: return presentValue(a[0], a[1], a[2]);
    case 6: return futureValue(a[0], a[1], a[2]);
    case 7: return std::sin(x);
    case 8: return std::asin(x);
    case 9: return std::cos(x);
    case 10: return std::acos(x);
    case 11: return std::tan(x);
    case 12: return std::atan(x);
    case 13: return (PiForAngles * x) / 180;
    case 14: return (180 * x) / PiForAngles;
    case 15: return std::sinh(x);
    case 16: return std::log(std::sqrt(x * x + 1) + x);
    case 17: return std::cosh(x);
    case 18: return std::log(std::sqrt(x * x - 1) + x);
    case 19: return std::tanh(x);
    case 20: return std::log((1 + x) / (1 - x)) / 2;
    case 21: return std::sqrt(x);
    case 22: return factorial(x);
    case 23: return permutations(a[0], a[1]);
    case 24: return combinations(a[0], a[1]);
    case 25: return errorFunction(x);
    case 26: return std::exp(logGamma(x));
    case 27:
      if (a[2] == 0) {
        setMathError();
        return 0.0;
      }
      return normalCdf((a[0] - a[1]) / a[2]);
    case 28: return normalQuantile(a[0]) * a[2] + a[1];
    case 29: return chi(a[0], a[1]);
    case 30: return ichi(a[0], a[1]);
    case 31: return fdis(a[0], a[1], a[2]);
    case 32: return ifdis(a[0], a[1], a[2]);
    case 33: return tdis(a[0], a[1]);
    case 34: return itdis(a[0], a[1]);
    case 35: return std::fabs(x);
    case 36: {
      int16_t v;
      if (!truncateToInt16(x, v)) {
        setMathError();
        return 0.0;
      }
      return v;
    }
  }
  setMathError();
  return 0.0;
}
