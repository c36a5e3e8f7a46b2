// The option and shell records with their start values.
#include "store/state.h"

#include <cmath>

Settings settings;
ShellState shellState;
int16_t formulaAttribute;

void setDefaultSettings(Settings& s) {
  s.decimals = 15;
  s.graphon = 0;
  s.graphoff = 0;
  s.iterations = 50;
  s.solvedif = 1e-07;
  s.clrformf = 11;
  s.clrformb = 1;
  s.clrfuncf = 1;
  s.clrfuncb = 7;
  s.clrvarif = 4;
  s.clrvarib = 7;
  s.clrmessf = 1;
  s.clrmessb = 3;
  s.clrinpuf = 0;
  s.clrinpub = 7;
  s.clrboard = 15;
}

void updateFormulaAttribute() {
  formulaAttribute = static_cast<int16_t>(settings.clrformf + 16 * settings.clrformb);
}

void holdOptionsInRange(Settings& s) {
  if (s.intgnum > 32766) s.intgnum = 32766;
  if (s.intgnum < -32766) s.intgnum = -32766;
  s.intgnum = static_cast<int16_t>((s.intgnum / 2) * 2);
  if (s.iterations < 1) s.iterations = 1;
  if (!std::isfinite(s.solvedif)) s.solvedif = 1e-07;
}

void resetProcessState() {
  setDefaultSettings(settings);
  settings.intgnum = 50;
  shellState = ShellState{};
  shellState.paneMode = 3;
  shellState.functionTop = 1;
  shellState.variableTop = 1;
  shellState.functionsDirty = 1;
  shellState.variablesDirty = 1;
  shellState.inputState = Normal;
  updateFormulaAttribute();
}

namespace {
// Gives the records their start values before main runs, so every user sees defaults.
struct StartValues {
  StartValues() { resetProcessState(); }
} startValues;
}  // namespace
