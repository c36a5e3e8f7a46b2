// The option and shell records with their start values, and the reset of the whole process.
#include "store/state.h"

#include <cmath>
#include <cstdlib>

// Each status line is taken by exactly one colour option.
static_assert([] {
  std::array<int, ColourOptions.size()> taken{};
  for (const ColourOption& c : ColourOptions)
    if (c.statusLine < 0 || c.statusLine >= static_cast<int>(taken.size()) || taken[c.statusLine]++) return false;
  return true;
}());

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
  if (s.decimals > 15) s.decimals = 15;
  if (s.decimals < -15) s.decimals = -15;
  for (const ColourOption& c : ColourOptions) {
    int16_t& colour = s.*c.field;
    if (colour < 0) colour = 0;
    if (colour > 15) colour = 15;
  }
  if (s.intgnum > 32766) s.intgnum = 32766;
  if (s.intgnum < -32766) s.intgnum = -32766;
  s.intgnum = static_cast<int16_t>((s.intgnum / 2) * 2);
  if (s.iterations < 1) s.iterations = 1;
  if (!std::isfinite(s.solvedif)) s.solvedif = 1e-07;
}

namespace {
// Room for every file that registers a part; constant-initialized, so registrations made
// while other files are being initialized always find it ready.
constexpr int MaxResetParts = 64;
std::array<void (*)(), MaxResetParts> resetParts{};
int resetPartCount = 0;

// The options, `intgnum` included, and the shell record.
void resetOptionsAndShell() {
  setDefaultSettings(settings);
  settings.intgnum = 50;
  shellState = ShellState{};
  shellState.paneMode = PaneBoth;
  shellState.functionTop = 1;
  shellState.variableTop = 1;
  shellState.functionsDirty = 1;
  shellState.variablesDirty = 1;
  shellState.inputState = Normal;
  updateFormulaAttribute();
}
const ProcessStateReset optionsAndShellReset(resetOptionsAndShell);

// Gives the records their start values before main runs, so every user sees defaults.
struct StartValues {
  StartValues() { resetOptionsAndShell(); }
} startValues;
}  // namespace

ProcessStateReset::ProcessStateReset(void (*reset)()) {
  if (resetPartCount == MaxResetParts) std::abort();  // a part left out would leak between sheets
  resetParts[resetPartCount++] = reset;
}

void resetProcessState() {
  for (int i = 0; i < resetPartCount; ++i) resetParts[i]();
}
