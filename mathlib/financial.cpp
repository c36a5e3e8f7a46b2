// The financial rows; the number of payments only enters as an exponent, so it may be any real.
#include "mathlib/financial.h"

#include <cmath>

#include "mathlib/math_error.h"

double loanPayment(double amount, double rate, double n) {
  if (rate != 0) {
    double interest = amount * rate;
    double p = std::pow(1 + rate, -n);
    return interest / (1.0 - p);
  }
  if (n != 0) return amount / n;
  setMathError();
  return 0.0;
}

double presentValue(double payment, double rate, double n) {
  if (rate == 0) return payment * n;
  double p = std::pow(1 + rate, -n);
  return ((1.0 - p) * payment) / rate;
}

double futureValue(double payment, double rate, double n) {
  if (rate == 0) return payment * n;
  double p = std::pow(1 + rate, n);
  return ((p - 1.0) * payment) / rate;
}
