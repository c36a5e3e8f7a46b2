// The drawing interface the panes, the line editor and the information screens are written against.
#pragma once
#include <string_view>

// A window or pad handle; windows have a screen position, pads are shown through a view.
using Win = int;
inline constexpr Win NoWindow = -1;

// Border styles: PC single lines, PC double lines, full blocks.
enum class Frame { Single, Double, Block };

// Attributes are PC attribute bytes (foreground + 16 x background); text is in the PC
// character set, one byte per cell. Drawing is cut at the edge of the window or pad.
class Screen {
 public:
  virtual ~Screen() = default;
  // A window of `rows` x `cols` with its top-left corner at screen (top, left).
  virtual Win createWindow(int rows, int cols, int top, int left) = 0;
  // A pad of `rows` x `cols`, shown with showPad.
  virtual Win createPad(int rows, int cols) = 0;
  // Forgets a window or pad; NoWindow is ignored. What it showed stays until painted over.
  virtual void deleteWindow(Win w) = 0;
  // Gives a window a new size (0 keeps a dimension) and position; cells that still fit keep their contents.
  virtual void placeWindow(Win w, int rows, int cols, int top, int left) = 0;
  // Fills the whole window with blanks in `attr`; later inserted lines use it too.
  virtual void erase(Win w, int attr) = 0;
  // Writes `text` at (row, col) in `attr`; returns the column after the last cell written.
  virtual int putText(Win w, int row, int col, std::string_view text, int attr) = 0;
  // Writes the one cell "…" at (row, col) in `attr`, the mark of a shortened text, which the PC
  // character set has no code for; returns the column after it.
  virtual int putEllipsis(Win w, int row, int col, int attr) = 0;
  // Draws a border on the outermost rows and columns of the window.
  virtual void drawFrame(Win w, Frame style, int attr) = 0;
  // Puts the window on the screen over what is there.
  virtual void refresh(Win w) = 0;
  // Puts the pad part starting at (padRow, padCol) on screen rows top..bottom, columns left..right.
  virtual void showPad(Win pad, int padRow, int padCol, int top, int left, int bottom, int right) = 0;
  // Opens a blank line at `row`; the lines below move down and the last one is lost.
  virtual void insertLine(Win w, int row) = 0;
  // Removes line `row`; the lines below move up and a blank line comes in at the bottom.
  virtual void deleteLine(Win w, int row) = 0;
  // Where the terminal cursor stands after the screen is brought up to date.
  virtual void setCursor(int row, int col) = 0;
  // Brings the terminal up to date without reading a key (for what is shown during a timed wait).
  virtual void update() = 0;
  // Brings the terminal up to date and reads a key (program key codes); KeyNone after
  // `timeoutMs` milliseconds without a key, a negative timeout waits for ever.
  virtual int readKey(int timeoutMs) = 0;
  virtual void beep() = 0;
  // Throws away keys that were typed but not read yet, so that a wait is answered by a key
  // pressed after it began.
  virtual void discardTypedKeys() {}
  // Takes a pending Esc or Ctrl-C without waiting and says so; the other pending keys stay
  // for later reads. Long work asks this now and then to learn that the user wants it stopped.
  virtual bool takeStopKey() { return false; }
  // The size of the screen: 25 x 80, or the terminal's size when it is larger (24 rows at the least).
  virtual int rows() const = 0;
  virtual int cols() const = 0;
};

// The screen every shell part draws on; set once at start (or by a test).
Screen& screen();
void setScreen(Screen* s);
