// fixture: the evaluator on the layers below it
#include "store/tables.h"
#include "mathlib/rows.h"
