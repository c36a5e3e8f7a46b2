// fixture: graph code still on the terminal key codes
#include "eval/evaluator.h"
#include "shell/tui/keys.h"
