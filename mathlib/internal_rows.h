// What each built-in function row computes.
#pragma once

// Computes internal function `number` (1..36) of `args` in written order; a failure is left
// in the math error status. der (37) and intg (38) evaluate custom functions and `if` (39)
// chooses a branch, so the evaluator decides those and they never arrive here.
double computeInternalFunction(int number, const double* args);
