// Numeric derivative and integral of a one-parameter custom function, named by its number.
#pragma once

// Five-point central difference of function `functionNumber` (slot + 1) at x; 0.0 after a message.
double numericDerivative(int functionNumber, double x);
// Composite Simpson integral of function `functionNumber` between a and b; 0.0 after a message.
double numericIntegral(int functionNumber, double a, double b);
