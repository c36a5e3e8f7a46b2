// The picture on the terminal: pixels shown as braille dots (2 x 4 a cell), or '*' without UTF-8.
#include "shell/tui/terminal_surface.h"

#include <curses.h>

#include <algorithm>
#include <vector>

#include "graph/pixel_canvas.h"
#include "shell/tui/key_codes.h"
#include "shell/tui/pc_charset.h"
#include "shell/tui/screen_curses.h"
#include "shell/tui/screen_looks.h"

namespace {
// The picture covers the program's 80 x 25 screen, whatever the terminal's size beyond it.
constexpr int Cols = 80, Rows = 25;
constexpr int DotCols = Cols * 2, DotRows = Rows * 4;

// Braille dot bits by (column, row) inside a cell.
constexpr unsigned char BrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

struct CellLook {
  unsigned char dots = 0;
  int colour = -1;
  uint32_t order = 0;
  unsigned char text = 0;  // a character of a text, or 0
  bool covered = false;    // under the box of a text character
};

class TerminalSurface : public PixelCanvas, public GraphKeys {
 public:
  void setVideoMode(int mode) override;
  int readKey() override;
  void discardTypedKeys() override { flushinp(); }

 protected:
  // Lines are drawn on the braille dots themselves, so each dot steps through a dash pattern.
  Resolution rasterFor(Resolution) const override { return {DotCols, DotRows}; }

 private:
  void present();
  void putCell(int row, int col, wchar_t ch, int fg, int bg);

  bool active_ = false;
  bool utf8_ = false;
  std::vector<CellLook> cells_;
};

// A graphics mode takes the terminal over; the text mode hands it back to the text screen,
// which then paints every cell again.
void TerminalSurface::setVideoMode(int mode) {
  PixelCanvas::setVideoMode(mode);
  if (graphics()) {
    utf8_ = screenIsUtf8();
    active_ = true;
    werase(stdscr);
    return;
  }
  if (active_) {
    werase(stdscr);
    wrefresh(stdscr);
    active_ = false;
    forgetShownScreen();
  }
}

// Writes one character in PC colours fg on bg.
void TerminalSurface::putCell(int row, int col, wchar_t ch, int fg, int bg) {
  CursesLook look = screenLookFor((fg & 15) + 16 * (bg & 15));
  wchar_t text[2] = {ch, L'\0'};
  cchar_t cc;
  setcchar(&cc, text, look.attrs, look.pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);
}

// Turns the pixels and texts into cells and sends the picture, centred or cut to the terminal's size.
void TerminalSurface::present() {
  Resolution r = PixelCanvas::queryResolution();
  Resolution dots = raster();
  if (r.width <= 0 || r.height <= 0) return;
  cells_.assign(static_cast<size_t>(Cols) * Rows, CellLook{});
  // Each raster cell lights the dot it falls on; a cell takes the colour drawn last in it.
  for (int py = 0; py < dots.height; ++py) {
    int dotRow = static_cast<int>(static_cast<long>(py) * DotRows / dots.height);
    for (int px = 0; px < dots.width; ++px) {
      int colour = pixel(px, py);
      if (colour < 0) continue;
      int dotCol = static_cast<int>(static_cast<long>(px) * DotCols / dots.width);
      CellLook& c = cells_[static_cast<size_t>(dotRow / 4) * Cols + dotCol / 2];
      c.dots |= BrailleBit[dotCol % 2][dotRow % 4];
      uint32_t order = drawOrder(px, py);
      if (order >= c.order) c.order = order, c.colour = colour;
    }
  }
  // Texts take whole cells: a character stands in the cell of its top-left pixel, and the
  // rest of its 8 x 8 box (two cells in 320-pixel modes) is left blank.
  for (const CanvasText& t : texts()) {
    int row = static_cast<int>(static_cast<long>(t.y) * Rows / r.height);
    if (t.y < 0 || row >= Rows) continue;
    for (size_t k = 0; k < t.text.size(); ++k) {
      long left = t.x + 8L * static_cast<long>(k);
      if (left + 8 <= 0 || left >= r.width) continue;
      int first = static_cast<int>(std::max(0L, left) * Cols / r.width);
      int last = static_cast<int>(std::min<long>(left + 7, r.width - 1) * Cols / r.width);
      for (int col = first; col <= last; ++col) {
        CellLook& c = cells_[static_cast<size_t>(row) * Cols + col];
        c.covered = true;
        c.dots = 0;
        c.text = col == first && left >= 0 ? static_cast<unsigned char>(t.text[k]) : ' ';
        c.colour = t.colour;
      }
    }
  }
  // On a larger terminal the picture stands in the middle, like the other 80 x 25 screens; on a
  // smaller one it is cut at the right and the bottom. A new size leaves nothing of the old place.
  int top = std::max(0, (LINES - Rows) / 2), left = std::max(0, (COLS - Cols) / 2);
  int rows = std::min(LINES, Rows), cols = std::min(COLS, Cols);
  int bg = background();
  werase(stdscr);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const CellLook& c = cells_[static_cast<size_t>(row) * Cols + col];
      wchar_t ch = L' ';
      if (c.covered) {
        if (utf8_)
          ch = static_cast<wchar_t>(pcToUnicode(c.text));
        else
          ch = c.text >= 32 && c.text < 127 ? c.text : L'?';
      } else if (c.dots) {
        ch = utf8_ ? static_cast<wchar_t>(0x2800 + c.dots) : L'*';
      }
      putCell(top + row, left + col, ch, c.colour >= 0 ? c.colour : bg, bg);
    }
  }
  wmove(stdscr, top + (rows > 0 ? rows - 1 : 0), left);
  wrefresh(stdscr);
}

// Shows the picture and waits for a key: Enter as 13, characters as their codes, other keys -1.
int TerminalSurface::readKey() {
  for (;;) {
    present();
    wint_t ch;
    int rc = readTerminalKey(&ch);
    if (rc == ERR) continue;
    if (rc == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        // Whatever the new size, the whole picture is sent again, cut to what fits.
        clearok(curscr, TRUE);
        continue;
      }
      if (ch == KEY_ENTER) return KeyEnter;
      return -1;  // any other extended key: only "another key" to the plot
    }
    if (ch == '\n' || ch == '\r') return KeyEnter;
    return static_cast<int>(ch);
  }
}

TerminalSurface terminal;
}  // namespace

void useTerminalGraphScreen() { setGraphScreen(&terminal, &terminal); }
