// What each built-in function row computes.
#pragma once

// Computes internal function `number` (1..38) of `args` in written order; a failure is left
// in the math error status. `if` (39) is decided by the evaluator and never arrives here.
double computeInternalFunction(int number, const double* args);
