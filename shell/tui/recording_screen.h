// A graphics screen for tests: the recording surface with key waits that hand out queued keys.
#pragma once
#include <deque>
#include <functional>

#include "graph/recording_surface.h"
#include "shell/tui/graph_screen.h"

class RecordingScreen : public RecordingSurface, public GraphKeys {
 public:
  // Keys the key waits hand out, oldest first; once empty they answer Enter.
  std::deque<int> keys;
  // Keys typed before a wait began: a key wait takes them before `keys`, and
  // discardTypedKeys throws them away.
  std::deque<int> typedAhead;
  int dryReads = 0;
  // Called at each key wait before the key is taken, to look at the picture as it stands.
  std::function<void()> onKey;

  // Takes the next key and records the wait as a ReadKey call.
  int readKey() override;
  void discardTypedKeys() override { typedAhead.clear(); }
};
