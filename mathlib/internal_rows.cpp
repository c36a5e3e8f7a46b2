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

// Below this the sum in the inverse hyperbolic sine cancels away more than half of its digits
// (the error grows as x squared), and at about -1e8 all of them.
constexpr double AsinhCancels = -16384.0;

// The inverse hyperbolic sine by its logarithm formula, which the results of earlier versions
// follow to the last bit; where that formula is plainly wrong for a finite answer (x squared
// overflows, or the sum cancels for a large negative x) the accurate value is given instead.
double inverseSinh(double x) {
  double square = x * x;
  if (std::isfinite(x) && (std::isinf(square) || x < AsinhCancels)) return std::asinh(x);
  return std::log(std::sqrt(square + 1) + x);
}

// The inverse hyperbolic cosine the same way: only where x squared overflows is it not the formula.
double inverseCosh(double x) {
  double square = x * x;
  if (std::isfinite(x) && std::isinf(square) && x > 0) return std::acosh(x);
  return std::log(std::sqrt(square - 1) + x);
}

// Angle conversions whose product would overflow although the converted angle does not.
double toDegrees(double x) {
  double product = 180 * x;
  if (std::isinf(product) && std::isfinite(x)) return x / PiForAngles * 180;
  return product / PiForAngles;
}
double toRadians(double x) {
  double product = PiForAngles * x;
  if (std::isinf(product) && std::isfinite(x)) return x / 180 * PiForAngles;
  return product / 180;
}
}  // namespace

double computeInternalFunction(int number, const double* a) {
  double x = a[0];
  switch (number) {
    case InternalLog: return std::log10(x);
    case InternalLn: return std::log(x);
    case InternalExp: return std::exp(x);
    case InternalPmt: return loanPayment(a[0], a[1], a[2]);
    case InternalPv: return presentValue(a[0], a[1], a[2]);
    case InternalFv: return futureValue(a[0], a[1], a[2]);
    case InternalSin: return std::sin(x);
    case InternalAsin: return std::asin(x);
    case InternalCos: return std::cos(x);
    case InternalAcos: return std::acos(x);
    case InternalTan: return std::tan(x);
    case InternalAtan: return std::atan(x);
    case InternalRad: return toRadians(x);
    case InternalDeg: return toDegrees(x);
    case InternalSinh: return std::sinh(x);
    case InternalAsinh: return inverseSinh(x);
    case InternalCosh: return std::cosh(x);
    case InternalAcosh: return inverseCosh(x);
    case InternalTanh: return std::tanh(x);
    case InternalAtanh: return std::log((1 + x) / (1 - x)) / 2;
    case InternalSqrt: return std::sqrt(x);
    case InternalFact: return factorial(x);
    case InternalPerm: return permutations(a[0], a[1]);
    case InternalComb: return combinations(a[0], a[1]);
    case InternalErf: return errorFunction(x);
    case InternalGamma: return std::exp(logGamma(x));
    case InternalNorm:
      if (a[2] == 0) {
        setMathError();
        return 0.0;
      }
      return normalCdf((a[0] - a[1]) / a[2]);
    case InternalInorm: return normalQuantile(a[0]) * a[2] + a[1];
    case InternalChi: return chi(a[0], a[1]);
    case InternalIchi: return ichi(a[0], a[1]);
    case InternalFdis: return fdis(a[0], a[1], a[2]);
    case InternalIfdis: return ifdis(a[0], a[1], a[2]);
    case InternalTdis: return tdis(a[0], a[1]);
    case InternalItdis: return itdis(a[0], a[1]);
    case InternalAbs: return std::fabs(x);
    case InternalInt: {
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
