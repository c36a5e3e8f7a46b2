// Rescue files: the worksheet and options saved when a signal ends the run.
#pragma once

#include <string>

// The files a rescue writes, in the working folder beside qvn.dat.
inline constexpr const char* RescueDataFile = "qvn.dat.rescue";
inline constexpr const char* RescueSetupFile = "qvn.set.rescue";

// Ends the run for ending signal `sig`: the terminal is restored, the worksheet and options
// go to the rescue files when the worksheet changed since it was last saved or loaded (in the
// working folder, else in the state folder), and the process exits with status 128 + sig.
// Called where keys are awaited, never in a handler.
[[noreturn]] void rescueAndExit(int sig);
// The user's private folder for rescues the working folder cannot take, with its slash:
// $XDG_STATE_HOME/qvn/, else ~/.local/state/qvn/; empty when neither is known.
std::string rescueStateFolder();
// At start: for each rescue file newer than qvn.dat, in the working folder and in the state
// folder, says so and how to load it.
void announceRescueFile();
