// Signals while the terminal is in the program's hands: ending ones are noted, crashes restore it.
#pragma once

// Keeps the modes of terminal descriptor `fd` as they are now, before the screen library
// changes them, so that a crash can put them back without the screen library.
void rememberTerminalModes(int fd);
// Keeps the bytes that take the terminal out of the full-screen mode, for the same end.
void rememberResetText(const char* text);
// Installs the handlers. SIGHUP, SIGTERM and SIGINT only note the signal: the key wait sees
// it and ends the run in an orderly way. SIGSEGV, SIGBUS, SIGABRT and SIGFPE put the
// terminal back and are raised again, so that the process still ends by them (core dump
// included), on a stack of their own so that a stack overflow can be handled too. All of them
// are unblocked, whatever mask the program was started with.
void installSignalHandlers();
// The ending signal that came and is not handled yet, or 0.
int pendingEndSignal();
