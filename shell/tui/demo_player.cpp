// The demonstration player: keys, explanation boxes and pauses read from a script in place of the keyboard.
#include "shell/tui/demo_player.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string_view>

#include "shell/tui/data_folder.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/keys.h"
#include "shell/tui/line_editor.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_geometry.h"
#include "shell/tui/screen_layers.h"
#include "store/messages.h"
#include "store/state.h"

namespace {
constexpr int TextLineMarker = 200;
constexpr int PauseMarker = 201;
constexpr int EndMarker = 202;
constexpr int ExtendedKeyPrefix = 0;
constexpr int TextLineBytes = 54;  // a text line with its line end
constexpr double KeyInterval = 0.12;
constexpr double PauseSeconds = 1.0;
constexpr int BoxTextRows = 5;
// The longest stretch of a pause before the terminal is looked at again (an ending signal
// must not wait for the pause to be over).
constexpr double PauseStepSeconds = 0.1;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using ScriptFile = std::unique_ptr<std::FILE, FileCloser>;

struct DemoPlayer {
  ScriptFile script;
  // When the last key was played; 0 at start, so the first key of a run goes at once.
  double lastKeyTime = 0;
  // The box keeps the message colours it was given when the demonstration started.
  int boxAttr = 7;
  bool endsQuietly = false;
};
DemoPlayer player;

// Sleeps in real time; a signal cutting it short only means the wait looks at the clock again.
void sleepSeconds(double seconds) {
  if (seconds <= 0) return;
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  nanosleep(&ts, nullptr);
}

DemoClock pacing = {timeOfDaySeconds, sleepSeconds};

// The next script byte, EOF at its end. A carriage return and line feed are read as one
// line feed, as a text-mode read would, so scripts written with either line end play alike.
int readByte() {
  if (!player.script) return EOF;
  std::FILE* f = player.script.get();
  int c = std::getc(f);
  if (c == '\r') {
    int next = std::getc(f);
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, f);
  }
  return c;
}

// Waits until the clock reaches `target`. The time of day starts again from 0 at midnight;
// a clock that went back behind the last key ends the wait rather than waiting for a day.
void waitUntil(double target) {
  for (;;) {
    double now = pacing.now();
    if (now >= target || now < player.lastKeyTime) return;
    double left = target - now;
    pacing.sleep(left < PauseStepSeconds ? left : PauseStepSeconds);
    screen().update();
  }
}

// Waits `seconds` from the last key played and makes now the last-key time. The terminal
// is brought up to date first, so that what the keys did is seen while the script waits.
void paceFromLastKey(double seconds) {
  screen().update();
  waitUntil(player.lastKeyTime + seconds);
  player.lastKeyTime = pacing.now();
}

// Frames the box, shows it and waits for a key from the keyboard, never from the script.
// Keys pressed while the script played are dropped first, so that none of them turns a page
// that was never seen.
int showBoxAndWait() {
  Screen& s = screen();
  Win box = layout.demoBox;
  s.drawFrame(box, Frame::Double, player.boxAttr);
  s.putText(box, 0, 19, "Demonstration", player.boxAttr);
  s.putText(box, 6, 19, "Press any key", player.boxAttr);
  s.refresh(box);
  PopupLayer onTop(box, DemoBox);
  setLayerCursor(6, 19 + 13);
  s.discardTypedKeys();
  return s.readKey(-1);
}

// Takes the box off the screen: the panes it lay over and the input line are shown again,
// with the input cursor where the line editor left it.
void closeBox() {
  Screen& s = screen();
  s.erase(layout.demoBox, player.boxAttr);
  refreshPanesAsShown();
  int offset = lastInputViewOffset();
  showInputLine(offset);
  s.setCursor(geometry.inputRow, 5 + inputCursor() - offset);
}

// Reads one text line of the script (at most 54 bytes with its line end) and writes it
// without the line end at `row` of the box.
void showTextLine(int row) {
  char text[TextLineBytes];
  int length = 0;
  for (int read = 0; read < TextLineBytes; ++read) {
    int c = readByte();
    if (c == EOF || c == '\n' || c == '\r') break;
    text[length++] = static_cast<char>(c);
  }
  screen().putText(layout.demoBox, row, 2, std::string_view(text, static_cast<size_t>(length)), player.boxAttr);
}

// Ends the demonstration: later keys come from the keyboard.
void stopPlaying() {
  shellState.demoRunning = 0;
  player.script.reset();
}

// The key for the call that ended the demonstration: the viewer's own next key, so that the
// end adds nothing to the line being typed and keys pressed during the tour are not taken.
int keyAfterTheEnd() {
  bool quietly = player.endsQuietly;
  stopPlaying();
  if (quietly) return KeyNone;
  Screen& s = screen();
  s.discardTypedKeys();
  return s.readKey(-1);
}

// Esc or Ctrl-C typed while the script plays ends the demonstration with a message; the
// message waits for a key from the keyboard, since the script is closed by then.
bool interruptedFromKeyboard() {
  if (!screen().takeStopKey()) return false;
  stopPlaying();
  reportMessage(Msg::WorkInterrupted);
  return true;
}
}  // namespace

void setDemoClock(DemoClock clock) { pacing = clock; }

void useRealDemoClock() { pacing = DemoClock{timeOfDaySeconds, sleepSeconds}; }

int startDemonstration(const char* name, bool endsQuietly) {
  ScriptFile script(openShippedFile(name));
  if (!script) return 0;
  player.script = std::move(script);
  player.endsQuietly = endsQuietly;
  shellState.demoRunning = 1;
  // The played keys ring no bell: a tour of a few hundred keys would ring it all along, and
  // curses cannot lower its pitch.
  player.boxAttr = messageAttribute();
  screen().erase(layout.demoBox, player.boxAttr);
  return 1;
}

int nextDemoKey() {
  Screen& s = screen();
  s.erase(layout.demoBox, player.boxAttr);
  int row = 1;
  int c = readByte();
  for (;;) {
    if (c == TextLineMarker) {
      if (row > BoxTextRows) {
        row = 1;
        if (showBoxAndWait() == KeyEsc) {
          closeBox();
          return keyAfterTheEnd();
        }
        s.erase(layout.demoBox, player.boxAttr);
      }
      showTextLine(row++);
      c = readByte();
      if (c == TextLineMarker) continue;
      // Esc stops the tour at every box, not only at a full one; whatever the key, the box
      // goes before the script types on.
      int answer = showBoxAndWait();
      closeBox();
      if (answer == KeyEsc) return keyAfterTheEnd();
      continue;
    }
    if (c == PauseMarker) {
      paceFromLastKey(PauseSeconds);
      if (interruptedFromKeyboard()) return keyAfterTheEnd();
      c = readByte();
      continue;
    }
    if (c == EndMarker || c == EOF) return keyAfterTheEnd();
    paceFromLastKey(KeyInterval);
    if (interruptedFromKeyboard()) return keyAfterTheEnd();
    if (c != ExtendedKeyPrefix) return c;
    // The scan code is a raw byte: no line-end folding.
    int scan = player.script ? std::getc(player.script.get()) : EOF;
    if (scan == EOF) return keyAfterTheEnd();
    return -scan;
  }
}

void stopDemonstration() { stopPlaying(); }

void resetDemoPlayer() {
  stopPlaying();
  player.lastKeyTime = 0;
  useRealDemoClock();
}

namespace {
// Part of resetProcessState: the player as a new process has it; resetDemoPlayer
// leaves the box colour as it was.
void resetDemoPlayerWhole() {
  resetDemoPlayer();
  player.boxAttr = DemoPlayer{}.boxAttr;
}
const ProcessStateReset demoPlayerReset(resetDemoPlayerWhole);
}  // namespace

int demoScriptLine(char* out, int capacity) {
  int n = 0;
  int c = EOF;
  while (n + 1 < capacity && (c = readByte()) != EOF) {
    out[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  out[n > 0 ? n : 0] = '\0';
  return n > 0;
}

int demoScriptChar() { return readByte(); }
