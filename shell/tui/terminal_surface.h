// The graphics surface drawn on the terminal in character cells.
#pragma once

#include "shell/tui/graph_screen.h"

// The surface of the terminal program; it draws on the terminal that the curses screen
// started, and hands it back to that screen when the text mode is set.
void useTerminalGraphScreen();
