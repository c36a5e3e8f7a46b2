// Process-wide option and shell records shared by the engine and both front ends.
#pragma once
#include <array>
#include <cstdint>

// How the last turn of the main loop ended; the numbers are fixed.
enum InputState : int16_t {
  Normal = 0,
  KeepText = 1,
  KeepTextAtEnd = 2,
  DropNewFormula = 3,
  NoRecalc = 5,
};

// Which side panes are shown beside the formula pane; Esc steps through them in this order
// and round again. The numbers are fixed.
enum PaneMode : int16_t {
  PaneNone = 0,
  PaneFunctions = 1,
  PaneVariables = 2,
  PaneBoth = 3,
};
inline constexpr int PaneModeCount = 4;

// The user's options, each named after the command word that sets it.
struct Settings {
  int16_t decimals;
  int16_t graphon;
  int16_t graphoff;
  int16_t iterations;
  double solvedif;
  int16_t intgnum;
  int16_t clrformf, clrformb;
  int16_t clrfuncf, clrfuncb;
  int16_t clrvarif, clrvarib;
  int16_t clrmessf, clrmessb;
  int16_t clrinpuf, clrinpub;
  int16_t clrboard;
};

// What the screen shows and how the last input line ended.
struct ShellState {
  int16_t paneMode;
  int16_t formulaBottom;
  int16_t functionTop;
  int16_t variableTop;
  int16_t functionsDirty;
  int16_t variablesDirty;
  int16_t inputState;
  int16_t currentFormula;
  int16_t demoRunning;
  int64_t memoryBaseline;
};

// One colour option: its command word, its field in Settings, the words that name it on the
// status display, and its place among the status display's colour lines.
struct ColourOption {
  const char* word;
  int16_t Settings::*field;
  const char* label;
  int statusLine;
};

// Every colour option, in the order the setup file keeps them. The commands, the setup file's
// writer and reader and the status display all go through this one list.
inline constexpr std::array<ColourOption, 11> ColourOptions = {{
    {"clrformf", &Settings::clrformf, "Formula foreground", 0},
    {"clrformb", &Settings::clrformb, "Formula background", 1},
    {"clrfuncf", &Settings::clrfuncf, "Function foreground", 4},
    {"clrfuncb", &Settings::clrfuncb, "Function background", 5},
    {"clrvarif", &Settings::clrvarif, "Variable foreground", 6},
    {"clrvarib", &Settings::clrvarib, "Variable background", 7},
    {"clrmessf", &Settings::clrmessf, "Message foreground", 8},
    {"clrmessb", &Settings::clrmessb, "Message background", 9},
    {"clrinpuf", &Settings::clrinpuf, "Input foreground", 2},
    {"clrinpub", &Settings::clrinpub, "Input background", 3},
    {"clrboard", &Settings::clrboard, "Boarder", 10},
}};

extern Settings settings;
extern ShellState shellState;
extern int16_t formulaAttribute;

// Whether the pane mode now shows the function pane, and the variable pane.
inline bool showsFunctionPane() { return shellState.paneMode == PaneFunctions || shellState.paneMode == PaneBoth; }
inline bool showsVariablePane() { return shellState.paneMode == PaneVariables || shellState.paneMode == PaneBoth; }

// The program's version, also written into the data and setup files.
inline constexpr double ProgramVersion = 3.00;

// Fills `s` with the built-in defaults of every option except `intgnum`.
void setDefaultSettings(Settings& s);
// Holds the options whose stray values would give wrong answers shown as right ones: intgnum
// even and within -32766..32766 (Simpson's rule needs an even count), iterations at least 1
// (so that a solve that has not converged always says so), solvedif a finite number (else the
// default); and those the commands could set out of range from either end: decimals within
// -15..15 (15 decimals, fixed or scientific), every colour within the PC colours 0..15.
// Called after every command and every setup file load.
void holdOptionsInRange(Settings& s);
// Gives every table, record and file-scope state of the engine and of the shell linked with
// it its start values again, as a new process would have them: a second sheet run in the same
// process then starts as the first did. Every file that keeps such state registers its own
// part with a ProcessStateReset. Screens, sinks and hooks are gone afterwards; a front end or
// a test installs its own again.
void resetProcessState();

// Registers `reset` as one part of resetProcessState; declared at file scope in the file whose
// records `reset` puts back, so whatever is linked into a program is also reset.
struct ProcessStateReset {
  explicit ProcessStateReset(void (*reset)());
};
// Recomputes `formulaAttribute` from the formula pane colours.
void updateFormulaAttribute();
