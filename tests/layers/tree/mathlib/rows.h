// fixture: a row that reaches up into the evaluator
#include "mathlib/special.h"
#include "eval/evaluator.h"
