// Types random keys into the terminal program on a headless screen: editing, panes,
// scrolling, information screens and commands must never crash or draw out of bounds.
#include <cstddef>
#include <cstdint>

#include "shell/common/commands.h"
#include "shell/tui/demo_player.h"
#include "shell/tui/headless_screen.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/line_editor.h"
#include "shell/tui/main_loop.h"
#include "shell/tui/panes.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
// A played script's pauses pass at once, so a typed demo command cannot slow the run down.
double fakeTime = 0;
double fakeNow() { return fakeTime; }
void fakeSleep(double seconds) { fakeTime += seconds; }

// Bytes below 32 stand for the keys a user presses besides characters.
constexpr int SpecialKeys[] = {KeyEnter, KeyEsc,   KeyF1,   KeyF2,   KeyF3,   KeyF4,    KeyF5,     KeyF10,
                               KeyUp,    KeyDown,  KeyPgUp, KeyPgDn, KeyLeft, KeyRight, KeyHome,   KeyEnd,
                               KeyDel,   KeyBackspace, KeyTab, KeyIns, KeyF6, KeyCentre, KeyF11, KeyEnter};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A fresh screen for every input, so windows of earlier inputs do not pile up.
  HeadlessScreen headless;
  HeadlessScreen* term = &headless;
  resetProcessState();
  setScreen(term);
  setDemoClock(DemoClock{fakeNow, fakeSleep});
  term->keys.clear();
  for (size_t i = 0; i < size && i < 600; ++i) {
    uint8_t b = data[i];
    term->keys.push_back(b < 32 ? SpecialKeys[b % (sizeof SpecialKeys / sizeof SpecialKeys[0])] : b);
  }
  setUpScreen();
  installTerminalHooks();
  shellState.memoryBaseline = 1 << 30;
  drawScreenFrame();
  char buffer[MaxLineLen + 1] = "";
  for (int turn = 0; turn < 300 && !term->keys.empty() && !programEnding; ++turn) runTurn(buffer);
  resetProcessState();
  return 0;
}
