// Error function, normal distribution and its inverse, and log-gamma: figures, symmetry, failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "mathlib/math_error.h"
#include "mathlib/special.h"
#include "figures.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double gammaOf(double x) { return std::exp(logGamma(x)); }

const Figure figures[] = {
    {"erf(0)", [] { return errorFunction(0.0); }, 1e-9, 1e-15,
     "the five coefficients sum to 0.999999999, so erf(0) is not 0"},
    {"Phi(0)", [] { return normalCdf(0.0); }, 0.5000000005, 1e-15, "half of 1 + erf(0)"},
    {"erf(1)", [] { return errorFunction(1.0); }, 0.84270069, 5e-9,
     "the approximation's value; the true 0.84270079 is 1e-7 away"},
    {"erf(-1)", [] { return errorFunction(-1.0); }, -0.84270069, 5e-9, "odd extension"},
    {"Phi^-1(0.975)", [] { return normalQuantile(0.975); }, 1.9599628, 5e-8,
     "Newton on the approximate Phi, not the true 1.9599640"},
    {"Phi^-1(0.5)", [] { return normalQuantile(0.5); }, 0.0, 0.0, "exactly 0 by the first test"},
    {"gamma(5)", [] { return gammaOf(5.0); }, 24.0, 1e-9, "4!"},
    {"gamma(0.5)", [] { return gammaOf(0.5); }, 1.7724538509, 5e-11, "sqrt(pi)"},
    {"gamma(-1.5)", [] { return gammaOf(-1.5); }, 2.3632718, 5e-8,
     "negative argument where gamma is positive: the shift product keeps its sign"},
};

TEST(SpecialFunctions, FiguresOfTheApproximations) {
  expectFigures(figures);
}

TEST(SpecialFunctions, ErfIsExactlyOddAndPhiQuantilesAreSymmetric) {
  // From the first x below 0 on; -0.0 counts as x >= 0 and keeps erf(0) = +1e-9.
  for (double x = 0.0625; x <= 6.0; x += 0.0625) EXPECT_EQ(errorFunction(-x), -errorFunction(x)) << x;
  // 1 - 0.975 is not exactly 0.025, so the two tails differ in the last bits only.
  EXPECT_NEAR(normalQuantile(0.025), -normalQuantile(0.975), 1e-14);
  for (double p = 0.01; p < 0.5; p += 0.01) EXPECT_NEAR(normalQuantile(p), -normalQuantile(1.0 - p), 1e-12) << p;
}

TEST(SpecialFunctions, ErfAndPhiNeverReportAnError) {
  // exp(-x*x) and the powers of t underflow for large |x|; the result is still exact.
  const double arguments[] = {27.0, 40.0, -40.0, 1e300, -1e300, Inf, -Inf};
  for (double x : arguments) {
    clearMathError();
    double e = errorFunction(x);
    double p = normalCdf(x);
    EXPECT_FALSE(mathErrorPending()) << x << " errno " << errno;
    EXPECT_EQ(std::fabs(e), 1.0) << x;
    EXPECT_EQ(p, x > 0 ? 1.0 : 0.0) << x;
  }
  // A failure the caller already had is left standing, not cleared.
  errno = EDOM;
  errorFunction(40.0);
  EXPECT_EQ(errno, EDOM);
}

TEST(SpecialFunctions, DomainFailuresSetTheStatus) {
  // Each case runs after its own clear, so no failure can hide behind an earlier one.
  for (auto [what, compute] : std::initializer_list<std::pair<const char*, double (*)()>>{
           {"Phi^-1(0)", [] { return normalQuantile(0.0); }},
           {"Phi^-1(1)", [] { return normalQuantile(1.0); }},
           {"Phi^-1(-0.5)", [] { return normalQuantile(-0.5); }},
           {"Phi^-1(1.5)", [] { return normalQuantile(1.5); }},
           {"Phi^-1(inf)", [] { return normalQuantile(Inf); }},
           {"lnGamma(-0.5): gamma < 0", [] { return logGamma(-0.5); }},
           {"lnGamma(0): pole", [] { return logGamma(0.0); }},
           {"lnGamma(-2): pole", [] { return logGamma(-2.0); }},
           {"lnGamma(-2.5): gamma < 0", [] { return logGamma(-2.5); }},
       }) {
    clearMathError();
    compute();
    EXPECT_TRUE(mathErrorPending()) << what;
  }
}

// No logarithm reports a NaN argument, nor the ∞ - ∞ of log-gamma at +∞: the result is a NaN
// with no failure.
TEST(SpecialFunctions, NaNAndPlusInfinityGiveNaNWithoutAFailure) {
  for (auto [what, compute] : std::initializer_list<std::pair<const char*, double (*)()>>{
           {"Phi^-1(NaN)", [] { return normalQuantile(NaN); }},
           {"lnGamma(NaN)", [] { return logGamma(NaN); }},
           {"lnGamma(inf)", [] { return logGamma(Inf); }},
       }) {
    clearMathError();
    EXPECT_TRUE(std::isnan(compute())) << what;
    EXPECT_FALSE(mathErrorPending()) << what;
  }
}

TEST(SpecialFunctions, LogGammaOfHugeNegativeArgumentsEnds) {
  // Below about -170 the shift product overflows; from -2^53 on x + 1 == x and a plain
  // shift loop would never end. Poles and negative gamma fail; positive gamma gives -inf.
  struct Case {
    double x;
    bool fails;
  };
  const Case cases[] = {{-1e300, true},  {-Inf, true},    {-9007199254740994.0, true},
                        {-200.0, true},  {-200.5, true},  {-201.5, false},
                        {-1e6 - 0.5, true},   {-1e6 + 0.5, false}};
  for (const Case& c : cases) {
    clearMathError();
    double value = logGamma(c.x);
    EXPECT_EQ(mathErrorPending(), c.fails) << c.x;
    if (!c.fails) {
      EXPECT_EQ(value, -Inf) << c.x;
    }
  }
}

}  // namespace
