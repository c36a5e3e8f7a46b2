// Chi-square, F and t distributions and their inverses: figures, symmetry, failures, no endless runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "mathlib/distributions.h"
#include "mathlib/math_error.h"
#include "figures.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

const Figure figures[] = {
    {"chi(3.84, 1)", [] { return chi(3.84, 1); }, 0.949956, 5e-7, "upward series, small shape"},
    {"chi(40, 60)", [] { return chi(40, 60); }, 0.0218182, 5e-8, "upward series with a >= 25"},
    {"chi(50, 50)", [] { return chi(50, 50); }, 0.5266015, 5e-8, "downward series"},
    {"chi(100, 60)", [] { return chi(100, 60); }, 0.9990832, 5e-8, "downward series"},
    {"ichi(0.95, 1)", [] { return ichi(0.95, 1); }, 3.841458, 5e-7, "Newton from Wilson-Hilferty"},
    {"ichi(0.95, 10)", [] { return ichi(0.95, 10); }, 18.30704, 5e-6, "Newton from Wilson-Hilferty"},
    {"fdis(3, 5, 10)", [] { return fdis(3, 5, 10); }, 0.9344424, 5e-8, "beta series on 1 - z"},
    {"fdis(1, 1, 1)", [] { return fdis(1, 1, 1); }, 0.5, 1e-7, "z = 1/2, series stops at 1e-7"},
    {"fdis(499, 2, 1000)", [] { return fdis(499, 2, 1000); }, 1.0, 1e-8,
     "slow series: the chi(998, 2) shortcut, may lie slightly above 1"},
    {"ifdis(0.95, 5, 10)", [] { return ifdis(0.95, 5, 10); }, 3.325834, 5e-7, "Newton on fdis"},
    {"tdis(0, 10)", [] { return tdis(0, 10); }, 0.5, 0.0, "fdis of 0 is 0: exactly one half"},
    {"tdis(2.228, 10)", [] { return tdis(2.228, 10); }, 0.974994, 5e-7, "through fdis(x*x, 1, df)"},
    {"itdis(0.975, 10)", [] { return itdis(0.975, 10); }, 2.228140, 5e-7, "through ifdis(0.95, 1, 10)"},
    {"itdis(0.5, 7)", [] { return itdis(0.5, 7); }, 0.0, 0.0, "q = 0 is answered at once"},
    {"chi(-1, 3)", [] { return chi(-1, 3); }, 0.0, 0.0, "below the support, no error"},
    {"fdis(-1, 2, 3)", [] { return fdis(-1, 2, 3); }, 0.0, 0.0, "below the support, no error"},
    {"fdis(0, 2, 3)", [] { return fdis(0, 2, 3); }, 0.0, 0.0, "x <= 0 answers before any logarithm"},
    {"chi(1, 2000)", [] { return chi(1, 2000); }, 0.0, 1e-300,
     "e^V underflows, but the probability is truly 0 to double range: no error"},
    {"chi(1400, 2)", [] { return chi(1400, 2); }, 1.0, 1e-7,
     "large upward sum still inside the double range"},
};

TEST(Distributions, FiguresOfTheSeriesAndIterations) {
  expectFigures(figures);
  // The shortcut is taken exactly, not approximated.
  EXPECT_EQ(fdis(499, 2, 1000), chi(998, 2));
}

TEST(Distributions, TIsSymmetricAndInversesRoundTrip) {
  const double dfs[] = {1, 2.5, 10, 60};
  for (double df : dfs) {
    for (double x = 0.25; x <= 6.0; x += 0.25) {
      // 0.5 - F/2 and 1 - (F/2 + 0.5) round differently by at most one unit in the last place.
      EXPECT_NEAR(tdis(-x, df), 1.0 - tdis(x, df), 1.2e-16) << x << " " << df;
    }
    for (double p = 0.05; p < 0.99; p += 0.1) {
      clearMathError();
      EXPECT_NEAR(chi(ichi(p, df), df), p, 2e-7) << p << " " << df;
      EXPECT_NEAR(fdis(ifdis(p, df, 7), df, 7), p, 2e-7) << p << " " << df;
      EXPECT_NEAR(tdis(itdis(p, df), df), p, 2e-7) << p << " " << df;
      // |2p - 1| is the same for p and 1 - p up to the rounding of 1 - p.
      EXPECT_NEAR(itdis(1.0 - p, df), -itdis(p, df), 1e-9) << p << " " << df;
      EXPECT_FALSE(mathErrorPending()) << p << " " << df;
    }
  }
}

struct Failing {
  const char* what;
  double (*compute)();
};

// Each must end quickly with the math error status set.
const Failing failures[] = {
    {"chi(0, 3): ln 0", [] { return chi(0, 3); }},
    {"chi(1500, -5): overflow with a negative shape", [] { return chi(1500, -5); }},
    {"chi(inf, 2)", [] { return chi(Inf, 2); }},
    {"chi(inf, 60)", [] { return chi(Inf, 60); }},
    {"chi(NaN, 3)", [] { return chi(NaN, 3); }},
    {"chi(3, NaN)", [] { return chi(3, NaN); }},
    {"chi(3, inf)", [] { return chi(3, Inf); }},
    {"chi(1e13, 1e13): too many terms", [] { return chi(1e13, 1e13); }},
    {"ichi(0, 10)", [] { return ichi(0, 10); }},
    {"ichi(1, 10)", [] { return ichi(1, 10); }},
    {"ichi(-1, 10)", [] { return ichi(-1, 10); }},
    {"ichi(NaN, 3)", [] { return ichi(NaN, 3); }},
    {"ichi(0.5, NaN)", [] { return ichi(0.5, NaN); }},
    {"ichi(0.5, 0)", [] { return ichi(0.5, 0); }},
    {"ichi(0.5, inf)", [] { return ichi(0.5, Inf); }},
    {"ichi(0.5, 1e300)", [] { return ichi(0.5, 1e300); }},
    {"fdis(NaN, 2, 3)", [] { return fdis(NaN, 2, 3); }},
    {"fdis(2, NaN, 3)", [] { return fdis(2, NaN, 3); }},
    {"fdis(inf, 2, 3)", [] { return fdis(Inf, 2, 3); }},
    {"ifdis(0, 5, 10)", [] { return ifdis(0, 5, 10); }},
    {"ifdis(1, 5, 10)", [] { return ifdis(1, 5, 10); }},
    {"ifdis(0.5, 5, NaN)", [] { return ifdis(0.5, 5, NaN); }},
    {"ifdis(0.01, 100, 1): a step leaves x <= 0", [] { return ifdis(0.01, 100, 1); }},
    {"tdis(NaN, 3)", [] { return tdis(NaN, 3); }},
    {"itdis(0, 10)", [] { return itdis(0, 10); }},
    {"itdis(1, 10)", [] { return itdis(1, 10); }},
    {"itdis(NaN, 10)", [] { return itdis(NaN, 10); }},
    {"itdis(0.9, NaN)", [] { return itdis(0.9, NaN); }},
};

// Where x lies so far beyond df that the upward series leaves the double range, the upper
// tail is below 1e-308 and the probability is exactly 1, with no error; just inside the range
// the series itself still gives 1 within its accuracy.
TEST(Distributions, ChiFarBeyondItsDegreesOfFreedomIsOne) {
  const struct {
    double x, df;
  } cases[] = {{1420, 0.5}, {1450, 2}, {1500, 2}, {1600, 10}, {3000, 49.9}, {1e6, 3}, {1e300, 1},
               {std::numeric_limits<double>::max(), 24}};
  for (const auto& c : cases) {
    clearMathError();
    EXPECT_EQ(chi(c.x, c.df), 1.0) << c.x << " " << c.df;
    EXPECT_FALSE(mathErrorPending()) << c.x << " " << c.df;
  }
  // Beside the overflow the series sums to its ordinary accuracy on both sides of 1.
  for (double x : {1300.0, 1400.0, 1410.0}) {
    clearMathError();
    EXPECT_NEAR(chi(x, 2), 1.0, 1e-7) << x;
    EXPECT_FALSE(mathErrorPending()) << x;
  }
  // The F distribution hands its far tail to chi: it is 1 there too.
  clearMathError();
  EXPECT_NEAR(fdis(1e5, 1, 1000), 1.0, 1e-12);
  EXPECT_FALSE(mathErrorPending());
}

TEST(Distributions, FailuresEndQuicklyWithTheStatusSet) {
  auto start = std::chrono::steady_clock::now();
  for (const Failing& f : failures) {
    clearMathError();
    double value = f.compute();
    EXPECT_TRUE(mathErrorPending()) << f.what << " gave " << value;
  }
  // The slowest cases run one series to its term limit; a loop without end would never get here,
  // and one that merely lost its bound would take seconds or minutes.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 5.0);
}

TEST(Distributions, HugeDegreesOfFreedomEndWithAProbabilityOrAFailure) {
  // Shapes where a + 1 == a: the series ratio no longer changes from term to term.
  struct Case {
    double x, df;
  };
  const Case cases[] = {{5, 1e300}, {1e300, 1e300}, {2e16, 1e16}, {1e16, 2e16}, {1e10, 1e10}};
  for (const Case& c : cases) {
    clearMathError();
    double p = chi(c.x, c.df);
    if (!mathErrorPending()) {
      EXPECT_GE(p, 0.0) << c.x << " " << c.df;
      EXPECT_LE(p, 1.0 + 1e-7) << c.x << " " << c.df;
    }
    clearMathError();
    double f = fdis(c.x / c.df, c.df, c.df);
    if (!mathErrorPending()) {
      EXPECT_GE(f, 0.0) << c.x << " " << c.df;
      EXPECT_LE(f, 1.0 + 1e-7) << c.x << " " << c.df;
    }
  }
  // A shape of 5e9 near the centre still converges: about 1e5 terms.
  clearMathError();
  EXPECT_NEAR(chi(1e10, 1e10), 0.5, 1e-4);
  EXPECT_FALSE(mathErrorPending());
}

}  // namespace
