// A terminal emulator around a child process on a pseudo-terminal, read cell by cell like a screen.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Keys a user presses; sendKey encodes them as the emulated xterm would in its current mode.
enum class Key { Enter, Esc, Backspace, Tab, Up, Down, Left, Right, Home, End, PgUp, PgDn, Del,
                 F1, F2, F3, F4, F5, F6, F7, F8, F9, F10 };

// What one screen cell shows. Colours are the indexed colours as displayed (reverse video
// already applied); -1 is the terminal's default colour, -2 a direct RGB colour.
struct Cell {
  char32_t ch = U' ';
  std::string text;  // the character as UTF-8
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool underline = false;
};

struct Position {
  int row = 0;
  int col = 0;
};

// The start parameters of a terminal session.
struct Launch {
  std::vector<std::string> argv;  // argv[0] is the program path
  std::string workdir;            // the child's working directory
  int cols = 80;
  int rows = 25;
  std::string term = "xterm-256color";
  // False: the child keeps the pseudo-terminal as its input and output but not as its
  // controlling terminal, so that no SIGHUP comes when it goes away.
  bool controllingTerminal = true;
  // Signals blocked in the mask the child starts with.
  std::vector<int> blockedSignals;
  // The child's stack limit in bytes; 0 leaves it as it is.
  long stackLimit = 0;
  // When set, the child's standard output goes to this file instead of the terminal.
  std::string outputFile;
  // Variables ("NAME=value") set in the child's environment over the inherited ones; an
  // empty value removes the variable.
  std::vector<std::string> environment;
};

class Terminal {
 public:
  explicit Terminal(const Launch& launch);
  Terminal(int cols, int rows, std::vector<std::string> argv, std::string workdir);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Writes bytes as typed on the keyboard.
  void send(std::string_view bytes);
  // Presses a key `times` times.
  void sendKey(Key key, int times = 1);
  // Pastes `text` as the emulated xterm does: between the bracketed paste marks when the
  // program has switched that mode on, else as if it were typed.
  void paste(std::string_view text);
  // Whether the program has the emulator in bracketed paste mode now.
  bool bracketedPasteOn();

  // Polls the screen until `predicate` holds or the timeout passes; returns whether it held.
  bool waitUntil(const std::function<bool()>& predicate, int timeoutMs = 5000);
  // Waits until `text` stands on the screen starting at (row, col).
  bool waitForText(int row, int col, std::string_view text, int timeoutMs = 5000);
  // Waits until `text` stands anywhere on row `row`.
  bool waitForRowContaining(int row, std::string_view text, int timeoutMs = 5000);
  // Reads output until nothing new arrives for `quietMs` (at most `timeoutMs`).
  void settle(int quietMs = 150, int timeoutMs = 3000);

  // The text of row r, one character per column (blank cells as spaces).
  std::string row(int r) const;
  // The text of `length` cells of row r from column c.
  std::string text(int r, int c, int length) const;
  // Whether `text` stands at (row, col) now.
  bool hasText(int r, int c, std::string_view text) const;
  Cell cell(int r, int c) const;
  Position cursor() const;
  // The whole screen as text, one line per row, for failure messages.
  std::string dump() const;

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  void resize(int cols, int rows);

  // Waits for the child to end; returns its exit status (128 + signal when killed by one),
  // or nothing when it is still running after the timeout.
  std::optional<int> waitForExit(int timeoutMs = 5000);
  bool running() const { return pid_ > 0 && !exitStatus_; }
  // Sends signal `sig` to the child, as a window system or `kill` would.
  void sendSignal(int sig);
  // The local modes (termios c_lflag) the pseudo-terminal has now, as the child left them.
  unsigned localModes() const;
  // Closes the terminal's side of the pseudo-terminal, as a terminal window that is shut.
  void hangUp();

 private:
  void start(const Launch& launch);
  // Feeds whatever the child wrote within `timeoutMs` into the emulator; false at end of output.
  bool pump(int timeoutMs);
  void reap(bool block);
  static void writeToChild(const char* bytes, size_t length, void* user);

  int cols_ = 80;
  int rows_ = 25;
  int master_ = -1;
  pid_t pid_ = -1;
  bool outputEnded_ = false;
  std::optional<int> exitStatus_;
  std::string* captured_ = nullptr;  // set: the emulator's output is kept here, not sent
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

// Splits UTF-8 text into code points (invalid bytes are taken one by one).
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t ch);

}  // namespace e2e
