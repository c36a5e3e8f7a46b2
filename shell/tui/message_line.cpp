// The message line, the sink that every reportMessage call ends in, and its fit to the line's width.
#include "shell/tui/message_line.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "shell/tui/keys.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_geometry.h"
#include "shell/tui/screen_layers.h"

namespace {
constexpr std::string_view KeyPrompt = " <Press any key>";
// A shortened value keeps at least twelve cells, five characters before its ellipsis and six
// after it: enough to tell a file name by its beginning and its end. Names of variables and
// functions (ten characters at most) are thus always shown whole.
constexpr int ShortestValue = 12;

// The message now waiting for its key, kept so that a new terminal size can fit it again.
struct WaitingMessage {
  bool shown = false;
  int number = 0;
  int formulaNumber = 0;
  std::string text;
  MessageValues values;
};
WaitingMessage waiting;

// Part of resetProcessState: no message waits.
void resetWaitingMessage() { waiting = WaitingMessage{}; }
const ProcessStateReset waitingMessageReset(resetWaitingMessage);

// `value` in `cells` cells: its beginning and its end with an ellipsis between them, the end
// given the larger half (the file's own name, at the end of a path, is what tells it).
std::string shortenedValue(std::string_view value, int cells) {
  if (static_cast<int>(value.size()) <= cells) return std::string(value);
  int kept = cells - 1;
  int tail = (kept + 1) / 2;
  int head = kept - tail;
  std::string out(value.substr(0, static_cast<size_t>(head)));
  out += FittedEllipsis;
  out += value.substr(value.size() - static_cast<size_t>(tail));
  return out;
}

// The text with its values shortened in their middle so that it is `excess` cells shorter, or
// as much shorter as values of at least ShortestValue cells allow. The longest values are
// shortened first and to one common length, so that two long values end up equally short.
std::string shortenValues(std::string_view text, const MessageValues& values, int excess) {
  const int size = static_cast<int>(text.size());
  std::array<ValueSpan, 2> spans{};
  size_t count = std::min(static_cast<size_t>(std::max(values.count, 0)), spans.size());
  for (size_t i = 0; i < count; ++i) {
    int begin = std::clamp(values.spans[i].begin, 0, size);
    spans[i] = {begin, std::clamp(values.spans[i].end, begin, size)};
  }
  std::sort(spans.begin(), spans.begin() + count, [](ValueSpan a, ValueSpan b) { return a.begin < b.begin; });
  auto length = [](ValueSpan v) { return v.end - v.begin; };
  // The longest common length that saves enough; ShortestValue when none does.
  int longest = 0;
  for (size_t i = 0; i < count; ++i) longest = std::max(longest, length(spans[i]));
  int cells = ShortestValue;
  for (int t = longest - 1; t > ShortestValue; --t) {
    int saved = 0;
    for (size_t i = 0; i < count; ++i) saved += std::max(0, length(spans[i]) - t);
    if (saved >= excess) {
      cells = t;
      break;
    }
  }
  std::string out;
  int at = 0;
  for (size_t i = 0; i < count; ++i) {
    ValueSpan v = spans[i];
    if (v.begin < at) continue;  // spans of one format never overlap; keep such a text as it is
    out += text.substr(static_cast<size_t>(at), static_cast<size_t>(v.begin - at));
    out += shortenedValue(text.substr(static_cast<size_t>(v.begin), static_cast<size_t>(length(v))), cells);
    at = v.end;
  }
  out += text.substr(static_cast<size_t>(at));
  return out;
}

// Writes a fitted line at the start of the message window, its ellipses as their own cells;
// returns the column after it.
int putFittedLine(std::string_view line, int attr) {
  Screen& s = screen();
  int col = 0;
  while (!line.empty()) {
    size_t mark = line.find(FittedEllipsis);
    col = s.putText(layout.messageWin, 0, col, line.substr(0, mark), attr);
    if (mark == std::string_view::npos) break;
    col = s.putEllipsis(layout.messageWin, 0, col, attr);
    line.remove_prefix(mark + 1);
  }
  return col;
}

// Draws the waiting message in the message line's width now; returns the cursor's column.
int drawWaitingMessage() {
  Screen& s = screen();
  std::string line =
      fitMessageLine(waiting.number, waiting.formulaNumber, waiting.text, waiting.values, geometry.messageCols);
  int attr = messageAttribute();
  s.erase(layout.messageWin, attr);
  int end = putFittedLine(line, attr);
  s.refresh(layout.messageWin);
  int last = geometry.messageCols - 1;
  return end < last ? end : last;
}
}  // namespace

std::string fitMessageLine(int number, int formulaNumber, std::string_view text, const MessageValues& values,
                           int width) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "[%03d:%02d] ", number, formulaNumber);
  int room = std::max(1, width - static_cast<int>(std::strlen(prefix) + KeyPrompt.size()));
  std::string shown(text);
  int excess = static_cast<int>(shown.size()) - room;
  if (excess > 0) shown = shortenValues(text, values, excess);
  if (static_cast<int>(shown.size()) > room) {
    shown.resize(static_cast<size_t>(room - 1));
    shown += FittedEllipsis;
  }
  return prefix + shown + std::string(KeyPrompt);
}

int showMessageLine(int number, int formulaNumber, const char* text) {
  // A message shown while another waits (a sink's own notice) puts the outer one back after it.
  WaitingMessage outer = waiting;
  waiting = WaitingMessage{true, number, formulaNumber, text, shownMessageValues()};
  int cursorCol = drawWaitingMessage();
  screen().setCursor(geometry.messageRow, 1 + cursorCol);
  int key = 0;
  {
    MessageLayer onTop(cursorCol);
    key = getAnswerKey();
  }
  waiting = outer;
  return key;
}

int redrawMessageLine() {
  if (!waiting.shown) return 0;
  return drawWaitingMessage();
}
