// The stop key during long work: a clock check on every call, the keyboard only now and then.
#include "shell/tui/stop_key.h"

#include <chrono>

#include "shell/tui/screen.h"

namespace {
using Clock = std::chrono::steady_clock;
Clock::time_point lastLook{};
bool looked = false;
}  // namespace

bool stopKeyPressed() {
  Clock::time_point now = Clock::now();
  if (looked && now - lastLook < std::chrono::milliseconds(StopKeyCheckMs)) return false;
  looked = true;
  lastLook = now;
  return screen().takeStopKey();
}

void resetStopKeyClock() { looked = false; }
