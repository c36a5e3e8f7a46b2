// The one screen the shell draws on.
#include "shell/tui/screen.h"

namespace {
Screen* current = nullptr;
}

Screen& screen() { return *current; }

void setScreen(Screen* s) { current = s; }
