// The terminal program: start-up, the main loop and the end of the run.
#pragma once

// One turn of the main loop over the input buffer (room for 200 characters and a NUL).
void runTurn(char* buffer);
// Installs the message line and the command hooks of the terminal program.
void installTerminalHooks();
// The whole program; returns the exit status.
int runQvn(int argc, char** argv);
