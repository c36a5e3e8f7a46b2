// Error function, standard normal distribution and its inverse, and log-gamma.
#include "mathlib/special.h"

#include <cerrno>
#include <cmath>
#include <limits>

#include "mathlib/loop_steps.h"
#include "mathlib/math_error.h"

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// Marks the computation as failed and gives the value that stands for no result.
double failed() {
  setMathError();
  return NotANumber;
}

}  // namespace

double expQuietUnderflow(double v) {
  if (!(v < 0.0)) return std::exp(v);
  // For a negative exponent exp can only underflow, which glibc reports as ERANGE.
  int saved = errno;
  double e = std::exp(v);
  errno = saved;
  return e;
}

double errorFunction(double x) {
  // erf cannot fail: exp(-x*x) for |x| above about 27, and t^3, t^4 for a huge |x|, underflow
  // towards 0, which glibc reports as ERANGE although the result (±1) is exact. The status the
  // caller had is therefore kept as it was.
  int saved = errno;
  double t = 1.0 / (1.0 + 0.3275911 * std::fabs(x));
  double e = t * std::exp(-x * x);
  double s = 0.254829592 - 0.284496736 * t;
  s = 1.421413741 * t * t + s;
  s = s - 1.453152027 * std::pow(t, 3.0);
  s = 1.061405429 * std::pow(t, 4.0) + s;
  double r = 1.0 - s * e;
  errno = saved;
  // r depends on |x| and x*x only, so erf(-x) is exactly -erf(x).
  return x < 0.0 ? -r : r;
}

double normalCdf(double z) { return (1.0 + errorFunction(z / 1.414213562373095)) * 0.5; }

double normalQuantile(double p) {
  // No quantile outside (0, 1): the logarithm of q below fails there. A NaN fails nowhere, as
  // ln(NaN) reports nothing: it comes out as the NaN that the arithmetic makes of it.
  if (p <= 0.0 || p >= 1.0) return failed();
  if (p == 0.5) return 0.0;
  double q = p <= 0.5 ? p : 1.0 - p;
  double t = std::pow(-2.0 * std::log(q), 0.5);
  double n = (0.010328 * t + 0.802853) * t + 2.515517;
  double d = ((0.001308 * t + 0.189269) * t + 1.432788) * t + 1.0;
  double z = n / d - t;
  // Three Newton steps on the Φ above; beyond -17 the density term would overflow and the
  // starting value is as good as the steps could make it.
  if (z > -17.0) {
    for (int step = 0; step < 3; ++step) z = (q - normalCdf(z)) * 2.506628275 * std::exp(z * z / 2.0) + z;
  }
  return p > 0.5 ? -z : z;
}

double logGamma(double x) {
  // The argument is not tested: the logarithms report what fails. A NaN passes them without a
  // status, and at +∞ the series gives ∞ - ∞, so both come out as NaN with no error; the
  // formula that holds such a value decides what it means.
  double k = 0.3989422804;
  // Shift x up to 7 or more, multiplying K by x (x+1) ... so that K keeps the sign of Γ(x).
  // From x below about -170 the product leaves the double range within some 180 factors (and for
  // |x| >= 2^53, where x + 1 == x, the loop would never end); from then on the remaining factors
  // can only flip the sign of the infinite K, or make it 0 at a pole, so they are not multiplied.
  // Every turn either ends at x >= 7 or is one of those first 180 or so factors.
  while (x < 7.0) {
    countLibrarySteps(1);
    k = k * x;
    x = x + 1.0;
    if (std::isinf(k)) {
      // Every double of magnitude 2^52 or more is a whole number, so this also covers the huge x.
      if (x <= 0.0 && x == std::floor(x)) return failed();
      // The remaining factors x, x+1, ... below 0 number ceil(-x) when x < 0.
      if (x < 0.0 && std::fmod(std::ceil(-x), 2.0) == 1.0) k = -k;
      // With |K| infinite the value is -∞ or ln K fails, whatever x + m ends as; 7 stands for it.
      x = 7.0;
      break;
    }
  }
  double l = (x - 0.5) * std::log(x) - std::log(k) - x;
  double x2 = x * x;
  double m = ((3.0 / x2 - 4.0) / x2 + 14.0) / x2 - 420.0;
  return l - m / (5040.0 * x);
}
