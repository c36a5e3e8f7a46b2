// The curses backend: the only file that talks to the terminal.
#include "shell/tui/screen_curses.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#include <time.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/tui/colours.h"
#include "shell/tui/grid_screen.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/paste.h"
#include "shell/tui/pc_charset.h"
#include "shell/tui/screen_looks.h"
#include "shell/tui/terminal_signals.h"

static_assert(COLOR_BLACK == TermBlack && COLOR_RED == TermRed && COLOR_GREEN == TermGreen &&
                  COLOR_YELLOW == TermYellow && COLOR_BLUE == TermBlue && COLOR_MAGENTA == TermMagenta &&
                  COLOR_CYAN == TermCyan && COLOR_WHITE == TermWhite,
              "terminal colour numbers follow the curses order");

namespace {
constexpr int DropKey = INT_MIN;  // a terminal key the program has no code for
constexpr int KeyPollMs = 100;    // the longest a key read blocks before it looks at the signal flag
constexpr int CtrlC = 3;
// Curses codes of our own for the marks a terminal in bracketed paste mode puts around a paste.
constexpr int PasteStartCode = KEY_MAX + 1;
constexpr int PasteEndCode = KEY_MAX + 2;
// A paste whose end mark does not come within this time is taken as ended.
constexpr int PasteQuietMs = 1000;

TerminalEvents events;
int inputFd = -1;  // the terminal the keys come from

// Whether the terminal has gone away: hung up, or its descriptor no longer usable. A
// terminal that is not the process's controlling one, or a SIGHUP that is blocked, brings
// no signal, and every read then fails at once; this is the only sign left.
bool terminalGone() {
  if (inputFd < 0) return false;
  pollfd p{};
  p.fd = inputFd;
  p.events = POLLIN;
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Hands on an ending signal that came, or a terminal that went away as the hang-up it is.
void handOnEnd(int sig) {
  if (events.endSignal) events.endSignal(sig);
  std::exit(128 + sig);  // nobody to hand it to: the exit hook still restores what it can
}

// Milliseconds on a clock that never goes back.
long long monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Reads one character or key from the terminal within `timeoutMs` (negative: no limit),
// looking at the signal flag at least every KeyPollMs; an ending signal is handed on at once.
int readTerminal(wint_t* ch, int timeoutMs) {
  long long deadline = timeoutMs >= 0 ? monotonicMs() + timeoutMs : 0;
  for (;;) {
    if (int sig = pendingEndSignal()) handOnEnd(sig);
    int wait = KeyPollMs;
    if (timeoutMs >= 0) {
      long long left = deadline - monotonicMs();
      if (left <= 0) return ERR;
      if (left < wait) wait = static_cast<int>(left);
    }
    wtimeout(stdscr, wait);
    int rc = wget_wch(stdscr, ch);
    if (rc != ERR) return rc;
    if (terminalGone()) handOnEnd(SIGHUP);
  }
}

// Appends terminal capability `name` to `out` when the terminal has it.
void appendCapability(char* out, size_t capacity, const char* name) {
  const char* text = tigetstr(name);
  if (!text || text == reinterpret_cast<const char*>(-1)) return;
  size_t used = std::strlen(out);
  std::snprintf(out + used, capacity - used, "%s", text);
}

// The text of terminal capability `name`, or nullptr when the terminal lacks it.
const char* capability(const char* name) {
  const char* text = tigetstr(name);
  return text && text != reinterpret_cast<const char*>(-1) ? text : nullptr;
}

// Curses key codes to the program's codes.
int mapFunctionKey(int code) {
  for (int n = 1; n <= 10; ++n)
    if (code == KEY_F(n)) return -(58 + n);
  if (code == KEY_F(11)) return KeyF11;
  if (code == KEY_F(12)) return KeyF12;
  switch (code) {
    case KEY_UP: return KeyUp;
    case KEY_DOWN: return KeyDown;
    case KEY_LEFT: return KeyLeft;
    case KEY_RIGHT: return KeyRight;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return KeyHome;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return KeyEnd;
    case KEY_PPAGE:
    case KEY_A3: return KeyPgUp;
    case KEY_NPAGE:
    case KEY_C3: return KeyPgDn;
    case KEY_B2: return KeyCentre;
    case KEY_DC: return KeyDel;
    case KEY_IC: return KeyIns;
    case KEY_BACKSPACE: return KeyBackspace;
    case KEY_ENTER: return KeyEnter;
    case KEY_BTAB: return -15;
    default: return DropKey;
  }
}

// Typed characters to the program's codes: PC characters, Enter as 13, Delete-left as 8; no
// character is dropped (one the set lacks enters as a placeholder).
int mapCharacter(wint_t ch) {
  if (ch == '\n' || ch == '\r') return KeyEnter;
  if (ch == 127 || ch == 8) return KeyBackspace;
  if (ch == 0) return DropKey;
  if (ch < 32) return static_cast<int>(ch);
  return typedToPc(static_cast<char32_t>(ch));
}

// The line-drawing characters that have an alternate-character-set form.
bool acsFor(unsigned char c, chtype& out) {
  switch (c) {
    case pc::VLine: out = ACS_VLINE; return true;
    case pc::HLine: out = ACS_HLINE; return true;
    case pc::TopLeft: out = ACS_ULCORNER; return true;
    case pc::TopRight: out = ACS_URCORNER; return true;
    case pc::BottomLeft: out = ACS_LLCORNER; return true;
    case pc::BottomRight: out = ACS_LRCORNER; return true;
    case pc::DVLine: out = ACS_VLINE; return true;
    case pc::DHLine: out = ACS_HLINE; return true;
    case pc::DTopLeft: out = ACS_ULCORNER; return true;
    case pc::DTopRight: out = ACS_URCORNER; return true;
    case pc::DBottomLeft: out = ACS_LLCORNER; return true;
    case pc::DBottomRight: out = ACS_LRCORNER; return true;
    case pc::FullBlock:
    case pc::LeftHalf:
    case pc::RightHalf: out = ACS_BLOCK; return true;
    case pc::UpperHalf: out = ACS_S1; return true;
    case pc::LowerHalf: out = ACS_S9; return true;
    case 0xB0:
    case 0xB1:
    case 0xB2: out = ACS_CKBOARD; return true;
    case pc::Triangle: out = ACS_RARROW; return true;
    case 0x11: out = ACS_LARROW; return true;
    case 0x18: out = ACS_UARROW; return true;
    case 0x19: out = ACS_DARROW; return true;
    case 0xF8: out = ACS_DEGREE; return true;
    case 0xF1: out = ACS_PLMINUS; return true;
    case 0xF2: out = ACS_GEQUAL; return true;
    case 0xF3: out = ACS_LEQUAL; return true;
    case 0xE3: out = ACS_PI; return true;
    case 0xFE: out = ACS_BULLET; return true;
    default: return false;
  }
}

// Sequences that terminals send for Home, End and F1-F5 when their terminal description
// names others (a TERM that does not quite match the terminal, the Linux console, rxvt).
void defineAlternateKeys() {
  struct Alternate {
    const char* sequence;
    int code;
  };
  static const Alternate alternates[] = {
      {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME}, {"\033[H", KEY_HOME},  {"\033OH", KEY_HOME},
      {"\033[4~", KEY_END},  {"\033[8~", KEY_END},  {"\033[F", KEY_END},   {"\033OF", KEY_END},
      {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
      {"\033[[A", KEY_F(1)}, {"\033[[B", KEY_F(2)}, {"\033[[C", KEY_F(3)}, {"\033[[D", KEY_F(4)},
      {"\033[[E", KEY_F(5)}, {"\033OP", KEY_F(1)},  {"\033OQ", KEY_F(2)},  {"\033OR", KEY_F(3)},
      {"\033OS", KEY_F(4)},
  };
  for (const Alternate& a : alternates)
    if (key_defined(a.sequence) == 0) define_key(a.sequence, a.code);
}

class CursesScreen : public GridScreen {
 public:
  bool start(const char** error, std::FILE* out, std::FILE* in);
  void stop();
  int readKey(int timeoutMs) override;
  void update() override;
  void beep() override { ::beep(); }
  void discardTypedKeys() override { flushinp(); }
  bool takeStopKey() override;
  void forget();

 private:
  struct Look : CursesLook {
    bool ready = false;
  };
  void present();
  void putCell(int row, int col, const Cell& cell);
  const Look& lookFor(unsigned char attr);
  bool bigEnough() const { return LINES >= MinRows && COLS >= MinCols; }
  void waitForSize();
  void syncSize();
  void startBracketedPaste();
  void readPaste(bool keep);

  SCREEN* term_ = nullptr;
  Look looks_[256];
  std::vector<Cell> shown_;
  bool shownValid_ = false;
  bool relaying_ = false;
  bool pasteMarks_ = false;  // the terminal was put in bracketed paste mode
  std::FILE* out_ = nullptr;
};

// A terminal that says how (its BE, BD, PS and PE capabilities) is put in bracketed paste
// mode, so that a paste comes between marks and is told apart from typing. Any other terminal
// hands a paste over as typed keys, as it always did.
void CursesScreen::startBracketedPaste() {
  const char* on = capability("BE");
  const char* start = capability("PS");
  const char* end = capability("PE");
  pasteMarks_ = on && capability("BD") && start && end;
  if (!pasteMarks_) return;
  define_key(start, PasteStartCode);
  define_key(end, PasteEndCode);
  std::fputs(on, out_);
  std::fflush(out_);
}

// Takes the characters of a paste up to its end mark; they go to the paste queue when the line
// editor asked for keys, else the paste is refused with a beep.
void CursesScreen::readPaste(bool keep) {
  if (keep) beginPaste();
  for (;;) {
    wint_t ch;
    int rc = readTerminal(&ch, PasteQuietMs);
    if (rc == ERR || (rc == KEY_CODE_YES && ch == PasteEndCode)) break;
    if (rc == OK && keep) addPastedCharacter(static_cast<char32_t>(ch));
  }
  if (keep) endPaste();
}

// Whether the terminal description of TERM is known and can put the cursor anywhere; a
// terminal that cannot (TERM=dumb, a printing terminal) would show only the bottom row of the
// screen and nothing of what is typed. Looked up before curses starts, so that a refusal
// leaves nothing of curses behind.
const char* terminalUnfit(std::FILE* out) {
  int status = 0;
  if (setupterm(nullptr, fileno(out), &status) != OK) return "cannot use this terminal (is TERM set?)";
  const char* moveTo = tigetstr("cup");
  bool moves = moveTo && moveTo != reinterpret_cast<const char*>(-1);
  del_curterm(cur_term);
  if (!moves) return "this terminal cannot place the cursor (is TERM right?); to run lines without a screen use qvn-batch";
  return nullptr;
}

bool CursesScreen::start(const char** error, std::FILE* out, std::FILE* in) {
  out_ = out;
  if (const char* unfit = terminalUnfit(out)) {
    *error = unfit;
    return false;
  }
  term_ = newterm(nullptr, out, in);
  if (!term_) {
    *error = "cannot use this terminal (is TERM set?)";
    return false;
  }
  set_term(term_);
  // Raw: Ctrl-C, Ctrl-\, Ctrl-Z, Ctrl-S and Ctrl-Q are keys like the other control keys,
  // not signals or flow control.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  defineAlternateKeys();
  startBracketedPaste();
  startScreenLooks(has_colors() && start_color() == OK);
  for (Look& l : looks_) l = Look{};
  char reset[256] = "";
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup", "BD"}) appendCapability(reset, sizeof reset, cap);
  rememberResetText(reset);
  if (!bigEnough()) waitForSize();
  resizeGrid(LINES, COLS);
  shown_.assign(grid_.size(), Cell{});
  return true;
}

void CursesScreen::stop() {
  werase(stdscr);
  wrefresh(stdscr);
  if (pasteMarks_) {
    std::fputs(capability("BD"), out_);
    std::fflush(out_);
  }
  endwin();
  delscreen(term_);
  term_ = nullptr;
}

const CursesScreen::Look& CursesScreen::lookFor(unsigned char attr) {
  Look& look = looks_[attr];
  if (look.ready) return look;
  static_cast<CursesLook&>(look) = screenLookFor(attr);
  look.ready = true;
  return look;
}

void CursesScreen::putCell(int row, int col, const Cell& cell) {
  const Look& look = lookFor(cell.attr);
  attr_t attrs = look.attrs;
  wchar_t text[2] = {L' ', L'\0'};
  chtype acs;
  if (cell.ellipsis) {
    // Without UTF-8 the tilde, the usual mark of a name shortened in its middle.
    text[0] = screenIsUtf8() ? L'\u2026' : L'~';
  } else if (screenIsUtf8()) {
    text[0] = static_cast<wchar_t>(pcToUnicode(cell.ch));
  } else if (cell.ch >= 32 && cell.ch < 127) {
    text[0] = cell.ch;
  } else if (acsFor(cell.ch, acs)) {
    text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
    attrs |= acs & A_ATTRIBUTES;
  } else if (cell.ch != 0) {
    text[0] = L'?';
  }
  cchar_t cc;
  setcchar(&cc, text, attrs, look.pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);
}

// The timed waits (a demonstration's pacing) bring the terminal up to date here; an ending
// signal that came meanwhile is handed on as in a key wait.
void CursesScreen::update() {
  if (int sig = pendingEndSignal()) handOnEnd(sig);
  present();
}

// Follows the terminal's size: a notice while it is too small; at a new size the grid takes
// it and the program lays its screen out again.
void CursesScreen::syncSize() {
  if (!bigEnough()) waitForSize();
  if (relaying_ || (LINES == rows_ && COLS == cols_)) return;
  resizeGrid(LINES, COLS);
  shown_.assign(grid_.size(), Cell{});
  shownValid_ = false;
  clearok(curscr, TRUE);
  if (events.resized) {
    relaying_ = true;
    events.resized();
    relaying_ = false;
  }
}

void CursesScreen::present() {
  syncSize();
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      size_t i = static_cast<size_t>(r) * cols_ + c;
      if (shownValid_ && shown_[i] == grid_[i]) continue;
      putCell(r, c, grid_[i]);
      shown_[i] = grid_[i];
    }
  }
  shownValid_ = true;
  wmove(stdscr, cursorRow_, cursorCol_);
  wrefresh(stdscr);
}

// Shows a notice on a terminal smaller than the screen and waits until it is large enough.
// Ctrl-C or q there leaves the program as quit does, saves included.
void CursesScreen::waitForSize() {
  bool saveFailed = false;
  // Other keys typed meanwhile are kept for the program, in their order.
  struct Typed {
    int rc;
    wint_t ch;
  };
  Typed typed[64];
  int typedCount = 0;
  while (!bigEnough()) {
    werase(stdscr);
    char line[3][96];
    std::snprintf(line[0], sizeof line[0], "qvn needs a terminal of at least %d x %d;", MinCols, MinRows);
    std::snprintf(line[1], sizeof line[1], "this one is %d x %d. Please enlarge it.", COLS, LINES);
    std::snprintf(line[2], sizeof line[2], "%s",
                  saveFailed ? "The worksheet could not be saved; the program stays open."
                             : "Ctrl-C or q saves the worksheet and leaves.");
    for (int i = 0; i < 3 && i < LINES; ++i) mvwaddnstr(stdscr, i, 0, line[i], COLS > 1 ? COLS - 1 : 1);
    wrefresh(stdscr);
    wint_t ch;
    for (;;) {
      int rc = readTerminal(&ch, -1);
      if (rc == KEY_CODE_YES && ch == KEY_RESIZE) break;
      if (rc == KEY_CODE_YES && ch == PasteStartCode) {  // a pasted q is not the user's answer
        readPaste(false);
        ::beep();
        continue;
      }
      if (rc == OK && (ch == CtrlC || ch == 'q') && events.quitRequested) {
        saveFailed = !events.quitRequested();
        break;
      }
      if (typedCount < 64) typed[typedCount++] = Typed{rc, ch};
    }
  }
  // What is given back last is read first.
  for (int i = typedCount - 1; i >= 0; --i) {
    if (typed[i].rc == KEY_CODE_YES)
      ungetch(static_cast<int>(typed[i].ch));
    else
      unget_wch(static_cast<wchar_t>(typed[i].ch));
  }
  werase(stdscr);
  clearok(curscr, TRUE);
  shownValid_ = false;
}

int CursesScreen::readKey(int timeoutMs) {
  for (;;) {
    present();
    wint_t ch;
    int rc = readTerminal(&ch, timeoutMs);
    if (rc == ERR) {
      if (timeoutMs >= 0) return KeyNone;
      continue;
    }
    int key = DropKey;
    if (rc == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        // Whatever the new size, everything is painted again (after a wait when too small).
        clearok(curscr, TRUE);
        shownValid_ = false;
        continue;
      }
      if (ch == PasteStartCode) {
        bool keep = pasteWanted();
        readPaste(keep);
        if (keep) return KeyPasted;
        ::beep();
        continue;
      }
      key = mapFunctionKey(static_cast<int>(ch));
    } else {
      key = mapCharacter(ch);
    }
    if (key != DropKey) return key;
  }
}

bool CursesScreen::takeStopKey() {
  // Looks through what has been typed ahead, at most a few dozen keys, and puts back all but
  // a stop key, last first, since curses hands back the keys put back in reverse order.
  struct Pending {
    int rc;
    wint_t ch;
  };
  Pending seen[32];
  int count = 0;
  bool stop = false;
  wtimeout(stdscr, 0);
  while (count < 32) {
    wint_t ch;
    int rc = wget_wch(stdscr, &ch);
    if (rc == ERR) break;
    if (rc == OK && (ch == 27 || ch == 3)) {
      stop = true;
      break;
    }
    seen[count++] = {rc, ch};
  }
  for (int i = count - 1; i >= 0; --i) {
    if (seen[i].rc == KEY_CODE_YES)
      ungetch(static_cast<int>(seen[i].ch));
    else
      unget_wch(static_cast<wchar_t>(seen[i].ch));
  }
  return stop;
}

void CursesScreen::forget() {
  shownValid_ = false;
  clearok(curscr, TRUE);
}

CursesScreen* active = nullptr;
}  // namespace

void forgetShownScreen() {
  if (active) active->forget();
}

void setTerminalEvents(const TerminalEvents& e) { events = e; }

int readTerminalKey(wint_t* ch) { return readTerminal(ch, -1); }

Screen* startCursesScreen(const char** error) { return startCursesScreenOn(stdout, stdin, error); }

Screen* startCursesScreenOn(std::FILE* out, std::FILE* in, const char** error) {
  // However the run ends, the terminal gets its modes back.
  static bool exitHook = false;
  if (!exitHook) exitHook = std::atexit(endCursesScreen) == 0;
  rememberTerminalModes(fileno(in));
  inputFd = fileno(in);
  auto* s = new CursesScreen;
  if (!s->start(error, out, in)) {
    delete s;
    return nullptr;
  }
  active = s;
  return s;
}

void endCursesScreen() {
  if (!active) return;
  active->stop();
  delete active;
  active = nullptr;
}
