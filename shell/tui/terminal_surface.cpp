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
// Texts keep the letter spacing they have on a terminal this wide, whatever its width.
constexpr int TextCols = 80;

// Braille dot bits by (column, row) inside a cell.
constexpr unsigned char BrailleBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};

struct CellLook {
  unsigned char dots = 0;
  int colour = -1;
  uint32_t order = 0;
  unsigned char text = 0;  // a character of a text, or 0
  bool covered = false;    // under the box of a text character
};

// The picture fills the terminal: 2 x 4 braille dots a cell, so a larger terminal gives a
// finer picture. The raster follows the terminal's size when a picture is begun.
class TerminalSurface : public PixelCanvas, public GraphKeys {
 public:
  void setVideoMode(int mode) override;
  void clearView() override;
  int readKey() override;
  void discardTypedKeys() override { flushinp(); }

 protected:
  // Lines are drawn on the braille dots themselves, so each dot steps through a dash pattern.
  Resolution rasterFor(Resolution) const override { return {std::max(COLS, 1) * 2, std::max(LINES, 1) * 4}; }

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

// A picture begun after a change of the terminal's size is drawn on dots of the new size.
void TerminalSurface::clearView() {
  Resolution now = rasterFor(queryResolution());
  if (graphics() && (now.width != raster().width || now.height != raster().height)) remakeRaster();
  PixelCanvas::clearView();
}

// Writes one character in PC colours fg on bg.
void TerminalSurface::putCell(int row, int col, wchar_t ch, int fg, int bg) {
  CursesLook look = screenLookFor((fg & 15) + 16 * (bg & 15));
  wchar_t text[2] = {ch, L'\0'};
  cchar_t cc;
  setcchar(&cc, text, look.attrs, look.pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);
}

// Turns the pixels and texts into cells of the terminal as it is now and sends the picture;
// a raster made at another size is stretched to fit.
void TerminalSurface::present() {
  Resolution r = PixelCanvas::queryResolution();
  Resolution dots = raster();
  if (r.width <= 0 || r.height <= 0 || LINES <= 0 || COLS <= 0) return;
  const int Cols = COLS, Rows = LINES, DotCols = Cols * 2, DotRows = Rows * 4;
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
  // rest of its 8 x 8 box (two cells in 320-pixel modes) is left blank. The boxes are laid out
  // as on an 80-column terminal and moved to where the text begins on this one, so a wider
  // terminal does not spread the letters apart.
  for (const CanvasText& t : texts()) {
    int row = static_cast<int>(static_cast<long>(t.y) * Rows / r.height);
    if (t.y < 0 || row >= Rows) continue;
    long start = std::max(0, t.x);
    long shift = start * Cols / r.width - start * TextCols / r.width;
    for (size_t k = 0; k < t.text.size(); ++k) {
      long left = t.x + 8L * static_cast<long>(k);
      if (left + 8 <= 0 || left >= r.width) continue;
      long first = std::max(0L, left) * TextCols / r.width + shift;
      long last = std::min<long>(left + 7, r.width - 1) * TextCols / r.width + shift;
      if (first >= Cols || last < 0) continue;
      first = std::max(first, 0L), last = std::min<long>(last, Cols - 1);
      for (long col = first; col <= last; ++col) {
        CellLook& c = cells_[static_cast<size_t>(row) * Cols + col];
        c.covered = true;
        c.dots = 0;
        c.text = col == first && left >= 0 ? static_cast<unsigned char>(t.text[k]) : ' ';
        c.colour = t.colour;
      }
    }
  }
  int bg = background();
  werase(stdscr);
  for (int row = 0; row < Rows; ++row) {
    for (int col = 0; col < Cols; ++col) {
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
      putCell(row, col, ch, c.colour >= 0 ? c.colour : bg, bg);
    }
  }
  wmove(stdscr, Rows - 1, 0);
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
        // Whatever the new size, the whole picture is sent again, stretched to fill it.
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
