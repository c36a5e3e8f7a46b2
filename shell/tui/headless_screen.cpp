// Keys from a queue for screens drawn without a terminal.
#include "shell/tui/headless_screen.h"

#include "shell/tui/key_codes.h"

// Answers key waits from two queues, typed-ahead keys first; when both are empty, a timed wait
// gets KeyNone and an untimed one gets Esc.
int HeadlessScreen::readKey(int timeoutMs) {
  if (onRead) onRead();
  if (!typedAhead.empty()) {
    int k = typedAhead.front();
    typedAhead.pop_front();
    return k;
  }
  if (keys.empty()) {
    if (timeoutMs >= 0) return KeyNone;
    ++dryReads;
    return KeyEsc;
  }
  int k = keys.front();
  keys.pop_front();
  return k;
}

void HeadlessScreen::pushText(const char* text) {
  // Without the cast, bytes above 127 could turn negative and read as extended keys.
  for (; *text; ++text) keys.push_back(static_cast<unsigned char>(*text));
}

bool HeadlessScreen::takeStopKey() {
  ++stopKeyChecks;
  if (!watchStopKeys) return false;
  // Removes only the first match, leaving earlier keys queued.
  for (auto it = keys.begin(); it != keys.end(); ++it) {
    if (*it == KeyEsc || *it == 3) {
      keys.erase(it);
      return true;
    }
  }
  return false;
}
