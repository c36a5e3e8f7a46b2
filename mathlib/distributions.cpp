// Chi-square, F and Student t distribution functions and their inverses.
#include "mathlib/distributions.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "mathlib/loop_steps.h"
#include "mathlib/math_error.h"
#include "mathlib/special.h"

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Marks the computation as failed and gives the value that stands for no result.
double failed() {
  setMathError();
  return NotANumber;
}

// Ends a routine: a result that is NaN without a status set still counts as a failure.
double finish(double result) {
  if (std::isnan(result) && !mathErrorPending()) setMathError();
  return result;
}

// base^3 by pow; for |base| < 1 the cube can only underflow towards 0, which is no failure.
double cubeQuietUnderflow(double base) {
  if (!(std::fabs(base) < 1.0)) return std::pow(base, 3.0);
  int saved = errno;
  double c = std::pow(base, 3.0);
  errno = saved;
  return c;
}

}  // namespace

double chi(double x, double df) {
  if (std::isnan(x) || std::isnan(df)) return failed();
  if (x < 0.0) return 0.0;
  countLibrarySteps(LibraryCallSteps);
  double a = df / 2.0;
  double y = x / 2.0;
  double v = a * std::log(y) - logGamma(a + 1.0) - y;
  if (mathErrorPending()) return NotANumber;
  double sign = 1.0, term = 1.0, sum = 0.0;
  int terms = 0;
  // P(a, y) = P(a + 1, y) + y^a e^-y / Γ(a + 1): move the shape until the terms are negligible
  // and leave the rest to the normal approximation at the final shape.
  if (a > y || a < 25.0) {
    for (;;) {
      countLibrarySteps(1);
      sum = sum + term;
      a = a + 1.0;
      if (1e7 * term <= sum) break;
      // Once a passes y the terms shrink, by at least their count against the sum; for a
      // shape beyond about 1e11 near the centre that takes more terms than we allow.
      if (++terms == SeriesTermLimit) return failed();
      term = term * y / a;
    }
  } else {
    double d = a / y;
    double b = 1.0 / y;
    sign = -1.0;
    do {
      countLibrarySteps(1);
      term = term * d;
      d = d - b;
      a = a - 1.0;
      sum = sum + term;
      if (++terms == SeriesTermLimit) return failed();
    } while (1e7 * term > sum);
  }
  // With x far beyond df the upward terms pass the double range before they become small.
  // Only the upward branch with a < 25 grows, and the sum S times e^V is at most 1, so there
  // e^V < 1e-308; the upper tail is about e^V a0 / y, far below what a double can tell from
  // 1: the probability is 1. An infinite x, or a shape of 0 or below (whose terms change sign),
  // has no such bound and stays a failure.
  if (!std::isfinite(sum)) return std::isfinite(x) && df > 0.0 ? 1.0 : failed();
  double f = std::pow(y / a, 1.0 / 3.0) - 1.0;
  f = 3.0 * (1.0 / (9.0 * a) + f);
  double z = std::sqrt(a) * f;
  // e^V (V < 0 in any ordinary case) may underflow where the series part is negligible: with a
  // finite sum the absolute error of that underflow is below sum * 2^-1074 < 1e-15, so it is no
  // failure.
  return finish(normalCdf(z) + sign * sum * expQuietUnderflow(v));
}

double ichi(double p, double df) {
  if (std::isnan(df)) return failed();
  double g = 4.5 * df;
  double h = 1.0 - 1.0 / g;
  // Fails unless 0 < p < 1: then there is no quantile to iterate towards.
  double z = normalQuantile(p);
  if (mathErrorPending()) return NotANumber;
  // Wilson-Hilferty start; a tiny cube only underflows towards 0, which the restart below handles.
  double base = z / std::sqrt(g) + h;
  double x = cubeQuietUnderflow(base) * df;
  double lg = logGamma(df / 2.0);
  if (mathErrorPending()) return NotANumber;
  if (x <= 0.0) x = 2.0 * expQuietUnderflow((std::log(p) + logGamma(df / 2.0 + 1.0)) * 2.0 / df);
  if (mathErrorPending()) return NotANumber;
  // Newton's method: the step is (p - chi) over the chi-square density at x. A NaN ends the
  // loop at once, since the comparison with it is false.
  double delta;
  int steps = 0;
  do {
    if (++steps > ChiNewtonLimit) return failed();
    countLibrarySteps(LibraryCallSteps);
    double f = chi(x, df);
    if (mathErrorPending()) return NotANumber;
    double u = 2.0 * (p - f);
    double y = x / 2.0;
    // An underflow here means a density beyond the double range: the step is 0 and x stays.
    double e = y + lg - (df / 2.0 - 1.0) * std::log(y);
    delta = u * expQuietUnderflow(e);
    x = delta + x;
    if (mathErrorPending()) return NotANumber;
  } while (1e6 * std::fabs(delta) > x);
  return finish(x);
}

double fdis(double x, double df1, double df2) {
  if (std::isnan(x) || std::isnan(df1) || std::isnan(df2)) return failed();
  if (x <= 0.0) return 0.0;
  countLibrarySteps(LibraryCallSteps);
  double k = 0.0;
  double r = df2 / df1;
  double u = r / x + 1.0;  // 1/z for z = df1 x / (df1 x + df2)
  double v = x / r + 1.0;  // 1/(1 - z)
  // Sum the incomplete beta series on whichever of z and 1 - z is at most 1/2, so w >= 2.
  double w, a, b;
  if (r > x) {
    w = u;
    a = df1 / 2.0;
    b = df2 / 2.0;
  } else {
    w = v;
    a = df2 / 2.0;
    b = df1 / 2.0;
  }
  // Terms that still shrink by less than 0.9 after 500 of them: take the df2 -> ∞ limit.
  if ((501.0 + a) * (0.9 * w) < a + b + 500.0) return chi(x * df1, df1);
  double l = logGamma(a + b) - logGamma(a) - logGamma(b) - std::log(u) * df1 / 2.0 -
             std::log(v) * df2 / 2.0 - std::log(a);
  if (mathErrorPending()) return NotANumber;
  if (l < -150.0) return chi(x * df1, df1);
  double t = std::exp(l);
  double sum = t;
  // The test above makes the ratio of the terms fall below 0.9 within 500 terms, so the series
  // ends within about a thousand; a NaN ends it at once.
  int terms = 0;
  do {
    countLibrarySteps(1);
    t = (b + a + k) * (t / w) / (a + 1.0 + k);
    sum = sum + t;
    k = k + 1.0;
    if (++terms == SeriesTermLimit) return failed();
  } while (1e7 * t > sum);
  if (!std::isfinite(sum)) return failed();
  return finish(r > x ? sum : 1.0 - sum);
}

double ifdis(double p, double df1, double df2) {
  if (std::isnan(df2)) return failed();
  // Start from the df2 -> ∞ limit; fails unless 0 < p < 1.
  double x = ichi(p, df1) / df1;
  if (mathErrorPending()) return NotANumber;
  double r = df2 / df1;
  double lnB = logGamma(df1 / 2.0) + logGamma(df2 / 2.0) - logGamma((df1 + df2) / 2.0);
  if (mathErrorPending()) return NotANumber;
  // At most 20 Newton steps with a relative step; exp(E) is 1 / (x times the F density at x).
  for (int step = 0; step < 20; ++step) {
    countLibrarySteps(LibraryCallSteps);
    double f = fdis(x, df1, df2);
    double e = std::log(r / x + 1.0) * df1 / 2.0 + lnB;
    e = std::log(x / r + 1.0) * df2 / 2.0 + e;
    if (mathErrorPending()) return NotANumber;
    // The density there is too small to step on.
    if (e > 50.0) return finish(x);
    // An underflow means a density beyond the double range: the step is 0 and x is the answer.
    double delta = (p - f) * expQuietUnderflow(e);
    x = delta * x + x;
    if (std::fabs(delta) < 1e-6) return finish(x);
  }
  return finish(x);
}

double tdis(double x, double df) {
  double f = fdis(x * x, 1.0, df);
  if (mathErrorPending()) return NotANumber;
  return x >= 0.0 ? 0.5 * f + 0.5 : 0.5 - 0.5 * f;
}

double itdis(double p, double df) {
  double q = 2.0 * p - 1.0;
  if (q == 0.0) return 0.0;
  // p = 0 and p = 1 give |q| = 1, where ifdis fails.
  double f = ifdis(std::fabs(q), 1.0, df);
  if (mathErrorPending()) return NotANumber;
  return q > 0.0 ? std::sqrt(f) : -std::sqrt(f);
}
