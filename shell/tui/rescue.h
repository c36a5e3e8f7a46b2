// Rescue files: the worksheet and options saved when a signal ends the run.
#pragma once

// The files a rescue writes, in the working folder beside qvn.dat.
inline constexpr const char* RescueDataFile = "qvn.dat.rescue";
inline constexpr const char* RescueSetupFile = "qvn.set.rescue";

// Ends the run for ending signal `sig`: the terminal is restored, the worksheet and options
// go to the rescue files when the worksheet changed since it was last saved or loaded, and
// the process exits with status 128 + sig. Called where keys are awaited, never in a handler.
[[noreturn]] void rescueAndExit(int sig);
// At start: when a rescue file newer than qvn.dat exists, says so and how to load it.
void announceRescueFile();
