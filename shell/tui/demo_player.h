// The demonstration player: keys, explanation boxes and pauses read from a script in place of the keyboard.
#pragma once

// The clock that paces a demonstration: the time of day in seconds, and a way to let time pass.
// Tests put a fake clock here so that pauses cost no real time.
struct DemoClock {
  double (*now)();
  void (*sleep)(double seconds);
};
// Uses `clock` for the pacing from now on.
void setDemoClock(DemoClock clock);
// Goes back to the time of day and real sleeping.
void useRealDemoClock();

// Opens script `name` (from the working folder, else from the installed data folder) and
// starts playing it; returns 0 (nothing started) when it cannot be opened. A script that
// `endsQuietly` hands back no key of the viewer's at its end but KeyNone, which ends the edit
// under way with nothing typed into it (the guided tour, whose worksheet then goes).
int startDemonstration(const char* name, bool endsQuietly = false);
// Stops the script now, as its end marker would, without a key.
void stopDemonstration();
// The next key of the running script; texts and pauses on the way are shown and waited for.
// At the end marker, the end of the script or Esc at a box the demonstration stops, and the
// key returned is the next one from the keyboard.
int nextDemoKey();
// Stops any demonstration and forgets its pacing, as at program start.
void resetDemoPlayer();

// The graph set-up dialog reads its answers straight from the script while a demonstration
// runs: a whole line (its line end included, at most capacity - 1 bytes; 0 at the end of the
// script) or a single character (-1 at the end).
int demoScriptLine(char* out, int capacity);
int demoScriptChar();
