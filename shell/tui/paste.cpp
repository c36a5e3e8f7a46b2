// The bracketed paste queue: pasted characters as line-editor keys, and the lines left unrun.
#include "shell/tui/paste.h"

#include <array>
#include <cstdint>

#include "shell/tui/key_codes.h"
#include "shell/tui/pc_charset.h"
#include "store/state.h"

namespace {
// Some 160 full lines; a longer paste is cut at a line end and its rest reported as not run.
constexpr int Capacity = 32768;

std::array<int16_t, Capacity> queue;
int length = 0;     // keys in the queue
int next = 0;       // the next key to hand out
bool wanted = false;
bool afterCR = false;       // the last character was CR: an LF right after it ends no new line
bool overflowed = false;    // the rest of this paste does not fit
bool overflowPartial = false;
int linesNotRun = 0;

// Part of resetProcessState: no paste under way or waiting.
void resetPaste() {
  length = next = 0;
  wanted = afterCR = overflowed = overflowPartial = false;
  linesNotRun = 0;
}
const ProcessStateReset pasteReset(resetPaste);

// Lines in queue[from, length): the line ends, and a last line without one.
int linesIn(int from) {
  int lines = 0;
  for (int i = from; i < length; ++i) lines += queue[i] == KeyEnter;
  if (length > from && queue[length - 1] != KeyEnter) ++lines;
  return lines;
}

void push(int key) {
  if (overflowed) {
    if (key == KeyEnter) {
      if (overflowPartial) ++linesNotRun;
      overflowPartial = false;
    } else {
      overflowPartial = true;
    }
    return;
  }
  if (length < Capacity) {
    queue[length++] = static_cast<int16_t>(key);
    return;
  }
  // Full: the line being added would run cut short, so it goes with the rest.
  overflowed = true;
  int cut = length;
  while (cut > next && queue[cut - 1] != KeyEnter) --cut;
  overflowPartial = cut < length || key != KeyEnter;
  length = cut;
  if (key == KeyEnter && overflowPartial) {
    ++linesNotRun;
    overflowPartial = false;
  }
}

void pushLineEnd() {
  // A run of line ends is one: an empty line would only run a recalculation.
  if (length > next && queue[length - 1] == KeyEnter && !overflowed) return;
  push(KeyEnter);
}
}  // namespace

void setPasteWanted(bool w) { wanted = w; }
bool pasteWanted() { return wanted; }

void beginPaste() {
  afterCR = false;
  overflowed = false;
  overflowPartial = false;
}

void addPastedCharacter(char32_t ch) {
  bool lf = ch == U'\n';
  if (lf && afterCR) {
    afterCR = false;
    return;
  }
  afterCR = ch == U'\r';
  if (afterCR || lf) {
    pushLineEnd();
    return;
  }
  if (ch == U'\t') {
    push(' ');
    return;
  }
  if (ch < 32 || (ch >= 127 && ch < 160)) {
    push(pc::Unknown);
    return;
  }
  push(typedToPc(ch));
}

void endPaste() {
  if (overflowed && overflowPartial) ++linesNotRun;
  overflowed = overflowPartial = false;
}

bool pasteWaiting() { return next < length; }

int nextPastedKey() {
  if (next >= length) return KeyNone;
  int key = queue[next++];
  if (next == length) length = next = 0;
  return key;
}

void stopPaste() {
  linesNotRun += linesIn(next);
  length = next = 0;
}

int takeLinesNotRun() {
  int n = linesNotRun;
  linesNotRun = 0;
  return n;
}
