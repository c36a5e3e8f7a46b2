// The terminal program's check, during long work, for the key that stops it.
#pragma once

// True when Esc or Ctrl-C has been typed; looks at the keyboard at most every
// StopKeyCheckMs milliseconds, so that calling it often costs only a clock read.
bool stopKeyPressed();
// Forgets when the keyboard was last looked at, so that the next call looks at once.
void resetStopKeyClock();

inline constexpr int StopKeyCheckMs = 20;
