// The solve call: finds the argument at which a custom function reaches a target value.
#pragma once

// Solves the call of function `index` (a FunctionTable slot; negative for an internal
// function) whose argument number `solvePos` (from 1) is the unknown, searching from `start`
// for the value that gives `target`. Puts the argument found in `result`; a failure leaves
// the math error status set. Returns 0 when the whole evaluation must stop.
int solveCall(int index, const double* args, int argCount, int solvePos, double target, double start,
              double& result);
