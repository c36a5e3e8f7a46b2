// The formula passes: a new constant line at once, then every dependent line after each turn.
#pragma once

// Evaluates the formula just stored in slot lastFormula when it refers to no variable.
void evaluateNewFormula();
// Recomputes every dependent variable in passes, then the bare expressions with variables.
void recalculate();
