// A screen without a terminal: the composed grid is read back and keys come from a queue.
#pragma once
#include <deque>
#include <functional>

#include "shell/tui/grid_screen.h"

class HeadlessScreen : public GridScreen {
 public:
  // Keys that readKey hands out, oldest first: each one is pressed while the program waits.
  std::deque<int> keys;
  // Keys typed before the program waits for them; readKey takes them before `keys`, and
  // discardTypedKeys throws them away.
  std::deque<int> typedAhead;
  // Reads after the queue ran dry; they answer Esc so that no wait can hang a test.
  int dryReads = 0;
  int beeps = 0;
  // Called each time a key is read, to look at the screen while the program waits.
  std::function<void()> onRead;

  // Whether takeStopKey looks into the queue; off, so that tests of other things keep their
  // Esc keys for the waits they are meant for.
  bool watchStopKeys = false;
  // How often long work asked for a stop key.
  int stopKeyChecks = 0;

  int readKey(int timeoutMs) override;
  bool takeStopKey() override;
  void beep() override { ++beeps; }
  void discardTypedKeys() override { typedAhead.clear(); }
  void pushText(const char* text);
};
