// The one screen the shell draws on.
#include "shell/tui/screen.h"

#include "store/state.h"

namespace {
Screen* current = nullptr;

// Part of resetProcessState: no screen installed.
void resetScreen() { current = nullptr; }
const ProcessStateReset screenReset(resetScreen);
}  // namespace

Screen& screen() { return *current; }

void setScreen(Screen* s) { current = s; }
