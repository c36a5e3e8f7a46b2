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
    case InternalRad: return (PiForAngles * x) / 180;
    case InternalDeg: return (180 * x) / PiForAngles;
    case InternalSinh: return std::sinh(x);
    case InternalAsinh: return std::log(std::sqrt(x * x + 1) + x);
    case InternalCosh: return std::cosh(x);
    case InternalAcosh: return std::log(std::sqrt(x * x - 1) + x);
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
