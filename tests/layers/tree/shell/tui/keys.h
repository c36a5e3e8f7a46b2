// fixture: one front end that uses the other
#include "shell/common/commands.h"
#include "shell/batch/sink.h"
