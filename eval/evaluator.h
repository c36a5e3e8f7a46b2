// Reduces a token list to one number by rewriting it in place, one step at a time.
#pragma once
#include <cstdint>

#include "store/tables.h"

// Value of the last evaluation that reduced to one number.
extern double lastResult;
// Tokens left in the caller's array when the last evaluation ran to its end.
extern int16_t lastTokenCount;

// Custom-function calls may nest this deep before the evaluation is stopped.
inline constexpr int MaxCallDepth = 100;
// Body evaluations one top-level evaluation may make before it is stopped.
inline constexpr int32_t MaxBodyEvaluations = 1000000;

// Evaluates `count` tokens (at most MaxTokens) in place; 1 when one number is left, else 0.
int16_t evaluateExpression(Token* tokens, int count);
// Copies the body of custom function `slot` into `buffer`, parameter references made numbers.
void bindFunctionBody(int slot, const double* values, Token* buffer);
// Evaluates the body of custom function `slot` with its parameters set to `values`, in a
// buffer of its own; true, with the value in `out`, when the body reduced to one number.
bool evaluateFunctionBody(int slot, const double* values, double& out);
// Precedence 0..8 of the token at `position`; 0 outside the array and for non-operators.
int operatorPrecedence(const Token* tokens, int position, int count);
// Books the body evaluations a replay made in one go: `bodies` of them, nested `levels` deep
// from the current one, and the `work` units the rewriting loop charges for them (the body
// of a top-level evaluation charges one less: the loop charges no unit for its own level).
// False, with nothing booked, when the rewriting loop would have met its nesting, body or
// work limit on the way, so that it can meet it itself.
bool admitReplayedBodies(int levels, int32_t bodies, uint64_t work);
// Books `points` replays of one body at once, as many calls of admitReplayedBodies would,
// when no limit and no poll of the turn's budget can fall among them; false, with nothing
// booked, otherwise, so that they are booked one at a time. `libraryUnits` is the work of the
// library calls of all the points together, charged on top.
bool admitReplayedRun(int levels, int32_t bodies, uint32_t work, int points, uint64_t libraryUnits);
// True once a runaway nesting or work limit stopped the current top-level evaluation.
bool evaluationAborted();
// True when the last top-level evaluation ended in an early stop with a message.
bool evaluationStoppedEarly();
