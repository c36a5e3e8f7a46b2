// The formula passes: a new constant line at once, then every dependent line after each turn.
#pragma once
#include <cstdint>

// Evaluates formula `slot` in workTokens with its number shown beside any message; 1 when it
// came to a value, which is then in lastResult.
int16_t evaluateFormula(int slot);

// Evaluates the formula just stored in slot lastFormula when it refers to no variable.
void evaluateNewFormula();
// Works out again the constant lines whose result no longer holds, then recomputes every
// dependent variable in passes, then the bare expressions with variables.
void recalculate();
// True when a line's result was made with a function or an option that has changed since: a
// turn that would not recalculate (a function definition) must then recalculate all the same.
bool resultsOutOfDate();
