// The test screen's key waits: typed-ahead keys first, then the queued ones, then Enter.
#include "shell/tui/recording_screen.h"

#include "shell/tui/key_codes.h"

int RecordingScreen::readKey() {
  if (onKey) onKey();
  int key = KeyEnter;
  if (!typedAhead.empty()) {
    key = typedAhead.front();
    typedAhead.pop_front();
  } else if (keys.empty()) {
    ++dryReads;
  } else {
    key = keys.front();
    keys.pop_front();
  }
  calls.push_back(recordedCall(SurfaceOp::ReadKey, {static_cast<double>(key)}));
  return key;
}
