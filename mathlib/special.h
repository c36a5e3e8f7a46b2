// Error function, standard normal distribution and its inverse, and log-gamma.
#pragma once

// erf(x) by a rational approximation with an absolute error of about 1.5e-7; never fails.
double errorFunction(double x);
// Standard normal distribution function; never fails.
double normalCdf(double z);
// Inverse standard normal distribution function; fails (math error status) unless 0 < p < 1.
double normalQuantile(double p);
// ln Γ(x); fails at 0, at negative whole numbers, wherever Γ(x) < 0, and for NaN or +∞.
double logGamma(double x);

// e^v for a v < 0 whose underflow to a subnormal or to 0 is an ordinary tiny value and must not
// count as a failure; any other v behaves like exp.
double expQuietUnderflow(double v);
