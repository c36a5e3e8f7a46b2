// The stop key during long work: a clock check on every call, the keyboard only now and then.
#include "shell/tui/stop_key.h"

#include <chrono>

#include "shell/tui/screen.h"
#include "store/state.h"

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point lastLook{};
bool looked = false;
}  // namespace

namespace {
// Part of resetProcessState: the first check of a new sheet looks at the keyboard.
const ProcessStateReset stopKeyReset(resetStopKeyClock);
}  // namespace

bool stopKeyPressed() {
  Clock::time_point now = Clock::now();
  if (looked && now - lastLook < std::chrono::milliseconds(StopKeyCheckMs)) return false;
  looked = true;
  lastLook = now;
  return screen().takeStopKey();
}

void resetStopKeyClock() { looked = false; }
