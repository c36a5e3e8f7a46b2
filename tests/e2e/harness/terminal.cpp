// Runs a child on a pseudo-terminal and keeps a libvterm screen of what it wrote.
#include "tests/e2e/harness/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Drives a terminal program from a test and answers questions about what its screen shows. The
// child's output reaches the emulator's grid only when pump runs, so the waiting methods loop over
// it, while cell, text, hasText and cursor look at the grid as it last stood. Keys and pastes go
// the other way, through the emulator's output callback into writeToChild, and so follow the modes
// the child has set. The end of output (outputEnded_) and the end of the process (exitStatus_) are
// recorded separately, because either can be noticed first.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

int elapsedMs(Clock::time_point since) {
  return static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The child's environment: ours, with the terminal type and locale replaced, and `extra`
// ("NAME=value", an empty value removing NAME) over the rest.
std::vector<std::string> childEnvironment(const std::string& term, const std::vector<std::string>& extra) {
  // The '=' belongs to the name, so TERM= does not match TERMINFO=. Without an '=', npos + 1 wraps
  // to 0 and the name is empty.
  auto nameOf = [](std::string_view v) { return v.substr(0, v.find('=') + 1); };
  auto replaced = [&](std::string_view v) {
    for (const std::string& x : extra)
      if (nameOf(x) == nameOf(v)) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string_view v(*e);
    // Inherited LINES and COLUMNS could make a curses program ignore the size given to the
    // pseudo-terminal.
    if (v.starts_with("TERM=") || v.starts_with("LANG=") || v.starts_with("LC_") ||
        v.starts_with("COLUMNS=") || v.starts_with("LINES=") || v.starts_with("TERMINFO=") || replaced(v))
      continue;
    env.emplace_back(v);
  }
  env.push_back("TERM=" + term);
  env.push_back("LANG=C.UTF-8");
  env.push_back("LC_ALL=C.UTF-8");
  for (size_t i = 0; i < extra.size(); ++i) {
    bool later = false;  // of two settings of one name the last counts
    for (size_t j = i + 1; j < extra.size(); ++j) later = later || nameOf(extra[j]) == nameOf(extra[i]);
    // "NAME=" is no longer than its name and is left out here; replaced() has already held back
    // the inherited value, so the variable ends up unset.
    if (!later && extra[i].size() > nameOf(extra[i]).size()) env.push_back(extra[i]);
  }
  return env;
}

// The colour a person sees for one libvterm colour value.
int colourIndex(const VTermColor& c) {
  // The default colours give -1 and direct RGB values -2, so neither can equal a palette index.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -2;
}

VTermKey vtermKey(Key key) {
  switch (key) {
    case Key::Enter: return VTERM_KEY_ENTER;
    case Key::Esc: return VTERM_KEY_ESCAPE;
    case Key::Backspace: return VTERM_KEY_BACKSPACE;
    case Key::Tab: return VTERM_KEY_TAB;
    case Key::Up: return VTERM_KEY_UP;
    case Key::Down: return VTERM_KEY_DOWN;
    case Key::Left: return VTERM_KEY_LEFT;
    case Key::Right: return VTERM_KEY_RIGHT;
    case Key::Home: return VTERM_KEY_HOME;
    case Key::End: return VTERM_KEY_END;
    case Key::PgUp: return VTERM_KEY_PAGEUP;
    case Key::PgDn: return VTERM_KEY_PAGEDOWN;
    case Key::Del: return VTERM_KEY_DEL;
    default:
      // F4 is 3 after F1 and gives function key 4. This needs consecutive enumerators from F1 on,
      // and a new key without its own case would land here too.
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(static_cast<int>(key) - static_cast<int>(Key::F1) + 1));
  }
}

}  // namespace

// The lead byte sets the length and following bytes are not checked. For C3 BC: 0xC3 & 0x1F is 3,
// and 3 << 6 | 0x3C gives 0xFC, the letter ü.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text yields its bytes one by one as code points, so the
    // loop below never reads past the end.
    if (extra && i + extra >= text.size()) extra = 0;
    char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Picks the shortest form by range: 0x2550 takes three bytes, E2 95 90.
std::string encodeUtf8(char32_t ch) {
  std::string s;
  if (ch < 0x80) {
    s += static_cast<char>(ch);
  } else if (ch < 0x800) {
    s += static_cast<char>(0xC0 | (ch >> 6));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    s += static_cast<char>(0xE0 | (ch >> 12));
    s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (ch >> 18));
    s += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return s;
}

Terminal::Terminal(const Launch& launch) { start(launch); }

Terminal::Terminal(int cols, int rows, std::vector<std::string> argv, std::string workdir) {
  Launch launch;
  launch.cols = cols;
  launch.rows = rows;
  launch.argv = std::move(argv);
  launch.workdir = std::move(workdir);
  start(launch);
}

// Creates the emulator, then forks the child on a new pseudo-terminal of the given size.
void Terminal::start(const Launch& launch) {
  cols_ = launch.cols;
  rows_ = launch.rows;
  vt_ = vterm_new(rows_, cols_);
  vterm_set_utf8(vt_, 1);
  // The emulator keeps `this`, so the object must stay at its address until vterm_free.
  vterm_output_set_callback(vt_, &Terminal::writeToChild, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  // Everything the child needs is prepared before the fork.
  std::vector<std::string> env = childEnvironment(launch.term, launch.environment);
  // These arrays point into the strings of env and args, which must stay unchanged until execve.
  std::vector<char*> envp, argv;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = launch.argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows_);
  ws.ws_col = static_cast<unsigned short>(cols_);
  // Passing the size here lets the child see it from its first query, with no resize signal.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    // In the child, 126 means that the setup failed and 127 that the program could not be
    // executed. _exit keeps the test's own exit handlers and copied stdio buffers from running
    // here.
    if (!launch.workdir.empty() && chdir(launch.workdir.c_str()) != 0) _exit(126);
    if (!launch.controllingTerminal) {
      // Giving up the controlling terminal hangs up the session's foreground group: this process.
      signal(SIGHUP, SIG_IGN);
      if (ioctl(STDIN_FILENO, TIOCNOTTY) != 0) _exit(126);
      signal(SIGHUP, SIG_DFL);
    }
    if (!launch.blockedSignals.empty()) {
      sigset_t blocked;
      sigemptyset(&blocked);
      for (int sig : launch.blockedSignals) sigaddset(&blocked, sig);
      // The signal mask survives execve, so the program starts with these signals blocked.
      sigprocmask(SIG_BLOCK, &blocked, nullptr);
    }
    if (!launch.outputFile.empty()) {
      int fd = open(launch.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      // Only standard output moves to the file; input and errors stay on the terminal.
      if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(126);
      close(fd);
    }
    if (launch.stackLimit > 0) {
      struct rlimit limit {};
      getrlimit(RLIMIT_STACK, &limit);
      // Only the soft limit changes; a value above the hard limit makes setrlimit fail.
      limit.rlim_cur = static_cast<rlim_t>(launch.stackLimit);
      if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(126);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid_ < 0) {
    // With no child, pump now returns false at once and waits end without running out their time.
    outputEnded_ = true;
    return;
  }
  // pump reads until EAGAIN; on a blocking descriptor its last read would hang.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Terminal::~Terminal() {
  if (pid_ > 0 && !exitStatus_) {
    // The child leads its own session, so its group id is its process id.
    kill(-pid_, SIGKILL);
    // Reaches a child that has not yet set up its own session, when the group kill finds nothing.
    kill(pid_, SIGKILL);
    reap(true);
  }
  if (master_ >= 0) close(master_);
  if (vt_) vterm_free(vt_);
}

// The emulator's answers (keys, replies to queries) go to the child as its input.
void Terminal::writeToChild(const char* bytes, size_t length, void* user) {
  auto* self = static_cast<Terminal*>(user);
  if (self->captured_) {
    self->captured_->append(bytes, length);
    return;
  }
  if (self->master_ < 0) return;
  size_t done = 0;
  auto begin = Clock::now();
  // When the child's input is full, its output is drained so that it can get on to reading. After
  // 2000 ms or another error the remaining bytes are dropped without notice to the caller.
  while (done < length && elapsedMs(begin) < 2000) {
    ssize_t n = write(self->master_, bytes + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      self->pump(5);  // the child may be blocked writing to us
    } else {
      break;
    }
  }
}

void Terminal::send(std::string_view bytes) { writeToChild(bytes.data(), bytes.size(), this); }

// The emulator puts marks around the text only while the child has bracketed paste on; otherwise
// the text goes out plain.
void Terminal::paste(std::string_view text) {
  pump(0);  // the mode as the program last set it
  vterm_keyboard_start_paste(vt_);
  send(text);
  vterm_keyboard_end_paste(vt_);
  pump(0);
}

// Learns the mode by catching the paste marks instead of sending them: none means off. The pump
// comes before the capture, as a reply to a query would otherwise count as a mark.
bool Terminal::bracketedPasteOn() {
  pump(0);
  std::string marks;
  captured_ = &marks;
  vterm_keyboard_start_paste(vt_);
  vterm_keyboard_end_paste(vt_);
  captured_ = nullptr;
  return !marks.empty();
}

// Pumping after each press lets a mode change that has already arrived affect how the next key is
// encoded.
void Terminal::sendKey(Key key, int times) {
  for (int i = 0; i < times; ++i) {
    vterm_keyboard_key(vt_, vtermKey(key), VTERM_MOD_NONE);
    pump(0);
  }
}

// Waits up to timeoutMs for output, then takes all that is there. False means that no more can
// come; a timeout with nothing read is still true.
bool Terminal::pump(int timeoutMs) {
  if (outputEnded_) return false;
  struct pollfd p {};
  p.fd = master_;
  p.events = POLLIN;
  if (poll(&p, 1, timeoutMs) <= 0) return true;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) {
      if (const char* trace = std::getenv("E2E_TRACE_FILE")) {
        // A copy of the raw output for debugging the harness.
        if (FILE* f = std::fopen(trace, "ab")) {
          std::fwrite(buffer, 1, static_cast<size_t>(n), f);
          std::fclose(f);
        }
      }
      // Queries in this output are answered from inside the call, through writeToChild.
      vterm_input_write(vt_, buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    outputEnded_ = true;  // EIO: the child side is closed
    return false;
  }
}

// Stores the status once; later calls do nothing, since the process id may then belong to another
// process. Death by signal 15 is kept as 143.
void Terminal::reap(bool block) {
  if (pid_ <= 0 || exitStatus_) return;
  int status = 0;
  pid_t r = waitpid(pid_, &status, block ? 0 : WNOHANG);
  if (r == pid_) {
    if (WIFEXITED(status)) exitStatus_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) exitStatus_ = 128 + WTERMSIG(status);
  }
}

// The predicate is tried before the clock, so even a zero timeout gets one look at the present
// grid.
bool Terminal::waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  auto begin = Clock::now();
  for (;;) {
    if (predicate()) return true;
    int left = timeoutMs - elapsedMs(begin);
    if (left <= 0) return false;
    // Slices of 20 ms recheck conditions that bring no output, such as a file appearing.
    if (!pump(std::min(left, 20))) {
      // No more output can come; one last look.
      return predicate();
    }
  }
}

bool Terminal::waitForText(int r, int c, std::string_view text, int timeoutMs) {
  return waitUntil([&] { return hasText(r, c, text); }, timeoutMs);
}

bool Terminal::waitForRowContaining(int r, std::string_view text, int timeoutMs) {
  return waitUntil([&] { return row(r).find(text) != std::string::npos; }, timeoutMs);
}

// Returns once no output has come for quietMs, or when timeoutMs is used up; the caller is not
// told which.
void Terminal::settle(int quietMs, int timeoutMs) {
  auto begin = Clock::now();
  while (elapsedMs(begin) < timeoutMs && !outputEnded_) {
    struct pollfd p {};
    p.fd = master_;
    p.events = POLLIN;
    if (poll(&p, 1, quietMs) <= 0) return;
    pump(0);
  }
}

Cell Terminal::cell(int r, int c) const {
  Cell out;
  if (r < 0 || c < 0 || r >= rows_ || c >= cols_) return out;
  VTermScreenCell vc;
  VTermPos pos{r, c};
  if (!vterm_screen_get_cell(screen_, pos, &vc)) return out;
  uint32_t ch = vc.chars[0];
  // 0 is an empty cell and -1 the right half of a wide character; both read as a blank, so columns
  // keep their count.
  out.ch = (ch == 0 || ch == static_cast<uint32_t>(-1)) ? U' ' : static_cast<char32_t>(ch);
  out.text = encodeUtf8(out.ch);
  out.fg = colourIndex(vc.fg);
  out.bg = colourIndex(vc.bg);
  if (vc.attrs.reverse) std::swap(out.fg, out.bg);
  out.bold = vc.attrs.bold;
  out.underline = vc.attrs.underline != 0;
  return out;
}

// `length` counts cells, but the result is UTF-8: a position found in it is a byte offset, not a
// column.
std::string Terminal::text(int r, int c, int length) const {
  std::string s;
  for (int i = 0; i < length && c + i < cols_; ++i) s += cell(r, c + i).text;
  return s;
}

std::string Terminal::row(int r) const { return text(r, 0, cols_); }

bool Terminal::hasText(int r, int c, std::string_view want) const {
  std::u32string cps = decodeUtf8(want);
  // Text that would run over the right edge is no match, even if its visible part agrees.
  if (c + static_cast<int>(cps.size()) > cols_) return false;
  for (size_t i = 0; i < cps.size(); ++i)
    if (cell(r, c + static_cast<int>(i)).ch != cps[i]) return false;
  return true;
}

Position Terminal::cursor() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return {pos.row, pos.col};
}

std::string Terminal::dump() const {
  std::string s;
  for (int r = 0; r < rows_; ++r) {
    if (r < 10) s += ' ';
    s += std::to_string(r) + "|";
    s += row(r);
    s += "|\n";
  }
  Position p = cursor();
  s += "cursor " + std::to_string(p.row) + "," + std::to_string(p.col) + "\n";
  return s;
}

// Output not yet pumped, even if written for the old size, is drawn on the new grid.
void Terminal::resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
  struct winsize ws {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &ws);  // the kernel sends SIGWINCH
}

void Terminal::sendSignal(int sig) {
  if (pid_ > 0 && !exitStatus_) kill(pid_, sig);
}

unsigned Terminal::localModes() const {
  // On a pseudo-terminal the master side reports the modes of the child's side.
  termios modes{};
  if (master_ < 0 || tcgetattr(master_, &modes) != 0) return 0;
  return static_cast<unsigned>(modes.c_lflag);
}

// Closing the master side hangs up the child's terminal. The process still has to be reaped, which
// waitForExit can do.
void Terminal::hangUp() {
  if (master_ >= 0) close(master_);
  master_ = -1;
  outputEnded_ = true;
}

// Keeps pumping while it waits, because a child blocked on a full terminal could not exit. Empty
// when time runs out or no child was started.
std::optional<int> Terminal::waitForExit(int timeoutMs) {
  auto begin = Clock::now();
  for (;;) {
    reap(false);
    if (exitStatus_ || pid_ <= 0) return exitStatus_;
    int left = timeoutMs - elapsedMs(begin);
    if (left <= 0) return std::nullopt;
    if (!pump(std::min(left, 20))) {
      // Output ended; the child is about to be reapable.
      struct timespec ts {0, 5 * 1000 * 1000};
      // pump no longer waits once output has ended, so this 5 ms sleep keeps the loop from
      // spinning.
      nanosleep(&ts, nullptr);
    }
  }
}

}  // namespace e2e
