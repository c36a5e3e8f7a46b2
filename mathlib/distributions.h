// Chi-square, F and Student t distribution functions and their inverses.
#pragma once

// Each routine reports failure through the math error status (mathlib/math_error.h) and then
// returns NaN. NaN arguments fail; no argument makes a routine run without end.

// P(χ² <= x) for df degrees of freedom; 0 for x < 0; fails at x = 0 and where the series
// leaves the double range (x far beyond df).
double chi(double x, double df);
// The x with chi(x, df) = p; fails unless 0 < p < 1.
double ichi(double p, double df);
// P(F <= x) for df1 and df2 degrees of freedom; 0 for x <= 0.
double fdis(double x, double df1, double df2);
// The x with fdis(x, df1, df2) = p; fails unless 0 < p < 1.
double ifdis(double p, double df1, double df2);
// P(T <= x) for Student's t with df degrees of freedom.
double tdis(double x, double df);
// The x with tdis(x, df) = p; fails unless 0 < p < 1.
double itdis(double p, double df);

// Largest number of terms that one series of chi or fdis may sum before it fails.
inline constexpr int SeriesTermLimit = 1000000;
// Largest number of Newton steps of ichi before it fails.
inline constexpr int ChiNewtonLimit = 100;
