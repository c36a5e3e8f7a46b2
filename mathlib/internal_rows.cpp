// The built-in function rows: number, name, hint, argument count and computation, one row each.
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

// The row computations that are more than one library call on the one argument.
double inverseTanh(double x) { return std::log((1 + x) / (1 - x)) / 2; }
double squareRoot(double x) { return std::sqrt(x); }  // an instruction, not a call
double absolute(double x) { return std::fabs(x); }
double gammaOf(double x) { return std::exp(logGamma(x)); }
double wholePart(double x) {
  int16_t v;
  if (!truncateToInt16(x, v)) {
    setMathError();
    return 0.0;
  }
  return v;
}
double normalDistribution(const double* a) {
  if (a[2] == 0) {
    setMathError();
    return 0.0;
  }
  return normalCdf((a[0] - a[1]) / a[2]);
}

// A row's computation on its one argument.
template <double (*F)(double)>
double onFirstArgument(const double* a) {
  return F(a[0]);
}

// A row of one argument, computed by `F` of it.
template <double (*F)(double)>
constexpr InternalFunction oneArgument(InternalNumber number, const char* name, const char* hint) {
  return InternalFunction{number, name, hint, "1", onFirstArgument<F>, F};
}

// A row the evaluator decides itself.
constexpr InternalFunction decided(InternalNumber number, const char* name, const char* hint, const char* count) {
  return InternalFunction{number, name, hint, count, nullptr, nullptr};
}
}  // namespace

constexpr InternalFunction InternalFunctionTable[InternalFunctionCount] = {
    oneArgument<::log10>(InternalLog, "log", "(x)          x>0  base 10"),
    oneArgument<::log>(InternalLn, "ln", "(x)             x>0  base e"),
    oneArgument<::exp>(InternalExp, "exp", "(x)"),
    {InternalPmt, "pmt", "(amt,int,# of pmts)", "3", [](const double* a) { return loanPayment(a[0], a[1], a[2]); },
     nullptr},
    {InternalPv, "pv", "(pmt,int,# of pmts)", "3", [](const double* a) { return presentValue(a[0], a[1], a[2]); },
     nullptr},
    {InternalFv, "fv", "(pmt,int,# of pmts)", "3", [](const double* a) { return futureValue(a[0], a[1], a[2]); },
     nullptr},
    oneArgument<::sin>(InternalSin, "sin", "(x)          x in radians"),
    oneArgument<::asin>(InternalAsin, "asin", "(x)                |x|<=1"),
    oneArgument<::cos>(InternalCos, "cos", "(x)          x in radians"),
    oneArgument<::acos>(InternalAcos, "acos", "(x)                |x|<=1"),
    oneArgument<::tan>(InternalTan, "tan", "(x)          x in radians"),
    oneArgument<::atan>(InternalAtan, "atan", "(x)"),
    oneArgument<toRadians>(InternalRad, "rad", "(x)          x in degrees"),
    oneArgument<toDegrees>(InternalDeg, "deg", "(x)           x in radians"),
    oneArgument<::sinh>(InternalSinh, "sinh", "(x)"),
    oneArgument<inverseSinh>(InternalAsinh, "asinh", "(x)"),
    oneArgument<::cosh>(InternalCosh, "cosh", "(x)"),
    oneArgument<inverseCosh>(InternalAcosh, "acosh", "(x)                  x>1"),
    oneArgument<::tanh>(InternalTanh, "tanh", "(x)"),
    oneArgument<inverseTanh>(InternalAtanh, "atanh", "(x)                |x|<1"),
    oneArgument<squareRoot>(InternalSqrt, "sqrt", "(x)                  x>0"),
    oneArgument<factorial>(InternalFact, "fact", "(x)                  x>=0"),
    {InternalPerm, "perm", "(n,r)              n,r>0", "2", [](const double* a) { return permutations(a[0], a[1]); },
     nullptr},
    {InternalComb, "comb", "(n,r)               n,r>0", "2", [](const double* a) { return combinations(a[0], a[1]); },
     nullptr},
    oneArgument<errorFunction>(InternalErf, "erf", "(x),                 x>=0"),
    oneArgument<gammaOf>(InternalGamma, "gamma", "(x)"),
    {InternalNorm, "norm", "(x,mean,st dev)", "3", normalDistribution, nullptr},
    {InternalInorm, "inorm", "(p,mn,sd)        0<=p<=1", "3",
     [](const double* a) { return normalQuantile(a[0]) * a[2] + a[1]; }, nullptr},
    {InternalChi, "chi", "(x,df),            x,df>0", "2", [](const double* a) { return chi(a[0], a[1]); }, nullptr},
    {InternalIchi, "ichi", "(p,df)            0<=p<=1", "2", [](const double* a) { return ichi(a[0], a[1]); },
     nullptr},
    {InternalFdis, "fdis", "(x,df1,df2)       x,df>0", "3", [](const double* a) { return fdis(a[0], a[1], a[2]); },
     nullptr},
    {InternalIfdis, "ifdis", "(p,df1,df2)      0<=p<=1", "3",
     [](const double* a) { return ifdis(a[0], a[1], a[2]); }, nullptr},
    {InternalTdis, "tdis", "(x,df),           x,df>0", "2", [](const double* a) { return tdis(a[0], a[1]); },
     nullptr},
    {InternalItdis, "itdis", "(p,df),          0<=p<=1", "2", [](const double* a) { return itdis(a[0], a[1]); },
     nullptr},
    oneArgument<absolute>(InternalAbs, "abs", "(x)"),
    oneArgument<wholePart>(InternalInt, "int", "(x)"),
    decided(InternalDer, "der", "(fn#,x)", "2"),
    decided(InternalIntg, "intg", "(fn#,begx,endx)", "3"),
    decided(InternalIf, "if", "(cond,true,false)", "3"),
};

// A row out of place would make every number after it name the wrong function; a row of one
// argument without its plain function would leave its replays to the slower general step.
static_assert([] {
  for (int i = 0; i < InternalFunctionCount; ++i) {
    const InternalFunction& row = InternalFunctionTable[i];
    if (row.number != i + 1) return false;
    bool computed = row.number < InternalDer;
    if ((row.compute != nullptr) != computed) return false;
    if ((row.unary != nullptr) != (computed && row.count[0] == '1')) return false;
  }
  return true;
}(), "InternalFunctionTable rows must stand in the order of their InternalNumber, each with its computation");

double computeInternalFunction(int number, const double* args) {
  if (number >= 1 && number <= InternalFunctionCount) {
    if (auto compute = InternalFunctionTable[number - 1].compute) return compute(args);
  }
  setMathError();
  return 0.0;
}
