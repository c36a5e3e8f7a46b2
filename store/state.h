// Process-wide option and shell records shared by the engine and both front ends.
#pragma once
#include <cstdint>

// How the last turn of the main loop ended; the numbers are fixed.
enum InputState : int16_t {
  Normal = 0,
  KeepText = 1,
  KeepTextAtEnd = 2,
  DropNewFormula = 3,
  NoRecalc = 5,
};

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

extern Settings settings;
extern ShellState shellState;
extern int16_t formulaAttribute;

// The program's version, also written into the data and setup files.
inline constexpr double ProgramVersion = 3.00;

// Fills `s` with the built-in defaults of every option except `intgnum`.
void setDefaultSettings(Settings& s);
// Holds the options whose stray values would give wrong answers shown as right ones: intgnum
// even and within -32766..32766 (Simpson's rule needs an even count), iterations at least 1
// (so that a solve that has not converged always says so), solvedif a finite number (else the
// default). Called after every command and every setup file load.
void holdOptionsInRange(Settings& s);
// Resets every option, `intgnum` included, and the shell record to their start values.
void resetProcessState();
// Recomputes `formulaAttribute` from the formula pane colours.
void updateFormulaAttribute();
