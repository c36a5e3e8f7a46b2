// One whole main-loop turn on a full worksheet: every pane rebuilt and shown, then recalculated.
// Drawn on the headless screen (the program's own work) and through curses on a pseudo-terminal
// of the benchmark's own (the same plus what curses does to bring the terminal up to date), at
// 80 x 25 and on a large 200 x 60 terminal (arguments: rows, columns).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/common/turn.h"
#include "shell/tui/headless_screen.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/main_loop.h"
#include "shell/tui/panes.h"
#include "shell/tui/screen_curses.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& p : parts) out += p;
  return out;
}

int silent(int, int, const char*) { return 'y'; }

// 200 functions; 100 known variables and 100 dependent ones (200 variables); 100 assignments
// and 100 bare expressions over them (200 formulas).
void fillWorksheet() {
  clearAll();
  for (int i = 1; i <= 200; ++i) runBatchTurn(joined({"g", std::to_string(i), "(x)=x*", std::to_string(i), "+1"}).c_str());
  for (int i = 1; i <= 100; ++i) runBatchTurn(joined({"c", std::to_string(i), "=", std::to_string(i)}).c_str());
  for (int i = 1; i <= 100; ++i) {
    std::string n = std::to_string(i);
    runBatchTurn(joined({"d", n, "=g", n, "(c", n, ")*2+c", n}).c_str());
  }
  for (int i = 1; i <= 100; ++i) {
    std::string n = std::to_string(i);
    runBatchTurn(joined({"d", n, "+c", n, "/3"}).c_str());
  }
}

// Draws the full worksheet's screen on `on`, as the program shows it before the first key.
bool startOn(Screen* on, benchmark::State& state) {
  resetProcessState();
  setScreen(on);
  setMessageSink(silent);
  fillWorksheet();
  if (lastFormula != 199 || functionCount != 200 || variableCount != 200) {
    state.SkipWithError("the worksheet did not fill as planned");
    return false;
  }
  if (on->rows() != state.range(0) || on->cols() != state.range(1)) {
    state.SkipWithError("the screen does not have the size asked for");
    return false;
  }
  setUpScreen();
  installTerminalHooks();
  setMessageSink(silent);
  shellState.memoryBaseline = 1 << 30;
  drawScreenFrame();
  return true;
}

void BM_WholeTurn(benchmark::State& state) {
  HeadlessScreen term;
  term.resizeGrid(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!startOn(&term, state)) {
    setScreen(nullptr);
    return;
  }
  char buffer[MaxLineLen + 1] = "";
  for (auto _ : state) {
    // Enter on an empty line: the turn redraws and recalculates everything.
    shellState.functionsDirty = 1;
    shellState.variablesDirty = 1;
    term.keys.push_back(KeyEnter);
    runTurn(buffer);
  }
  setScreen(nullptr);
}
BENCHMARK(BM_WholeTurn)->Args({25, 80})->Args({60, 200})->Unit(benchmark::kMicrosecond);

// Reads and drops whatever the program wrote to the terminal.
void drain(int master) {
  char sink[65536];
  while (read(master, sink, sizeof sink) > 0) {
  }
}

void BM_WholeTurnThroughCurses(benchmark::State& state) {
  int master = -1, slave = -1;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(state.range(0));
  size.ws_col = static_cast<unsigned short>(state.range(1));
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  setenv("TERM", "xterm-256color", 0);
  std::FILE* io = fdopen(slave, "r+");
  const char* error = "";
  Screen* curses = startCursesScreenOn(io, io, &error);
  if (!curses) {
    state.SkipWithError(error);
    return;
  }
  if (!startOn(curses, state)) {
    endCursesScreen();
    setScreen(nullptr);
    std::fclose(io);
    close(master);
    return;
  }
  char buffer[MaxLineLen + 1] = "";
  for (auto _ : state) {
    shellState.functionsDirty = 1;
    shellState.variablesDirty = 1;
    if (write(master, "\r", 1) != 1) break;  // Enter on an empty line
    runTurn(buffer);
    drain(master);
  }
  endCursesScreen();
  drain(master);
  setScreen(nullptr);
  std::fclose(io);
  close(master);
}
BENCHMARK(BM_WholeTurnThroughCurses)->Args({25, 80})->Args({60, 200})->Unit(benchmark::kMicrosecond);
}  // namespace
