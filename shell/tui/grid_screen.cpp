// The in-memory windows, pads and screen grid shared by the terminal and the headless backends.
#include "shell/tui/grid_screen.h"

#include <algorithm>
#include <cstddef>

#include "shell/tui/pc_charset.h"

// Keeps each window or pad as its own block of cells and copies it onto a shared screen grid on
// request. Handles are indexes into one list, and drawing calls on a handle that is not live do
// nothing. Text, frames and line moves change only a surface's cells; they reach the grid when
// refresh or showPad runs compose, so the later copy wins where surfaces overlap.
GridScreen::GridScreen() : grid_(static_cast<size_t>(ScreenRows) * ScreenCols) {}

void GridScreen::resizeGrid(int rows, int cols) {
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, 1);
  grid_.assign(static_cast<size_t>(rows_) * cols_, Cell{});
  // Clamps the old cursor to the new size: row 24 becomes 19 on a 20-row grid.
  setCursor(cursorRow_, cursorCol_);
}

Win GridScreen::add(int rows, int cols, int top, int left, bool pad) {
  Surface s;
  s.live = true;
  s.pad = pad;
  s.rows = std::max(rows, 1);
  s.cols = std::max(cols, 1);
  s.top = top;
  s.left = left;
  s.cells.assign(static_cast<size_t>(s.rows) * s.cols, Cell{});
  // Reuses the first dead slot, so a handle kept after deleteWindow may later name a different
  // surface. Growing the list can move the surfaces, so a pointer from find must not be held
  // across this call.
  for (size_t i = 0; i < surfaces_.size(); ++i) {
    if (!surfaces_[i].live) {
      surfaces_[i] = std::move(s);
      return static_cast<Win>(i);
    }
  }
  surfaces_.push_back(std::move(s));
  return static_cast<Win>(surfaces_.size() - 1);
}

Win GridScreen::createWindow(int rows, int cols, int top, int left) { return add(rows, cols, top, left, false); }

Win GridScreen::createPad(int rows, int cols) { return add(rows, cols, 0, 0, true); }

GridScreen::Surface* GridScreen::find(Win w) {
  if (w < 0 || static_cast<size_t>(w) >= surfaces_.size() || !surfaces_[w].live) return nullptr;
  return &surfaces_[w];
}

const GridScreen::Surface* GridScreen::find(Win w) const { return const_cast<GridScreen*>(this)->find(w); }

bool GridScreen::exists(Win w) const { return find(w) != nullptr; }

// The slot stays in the list, so the other handles keep their indexes. The grid still shows the
// window until something else is composed over it.
void GridScreen::deleteWindow(Win w) {
  if (Surface* s = find(w)) {
    s->live = false;
    s->cells.clear();
  }
}

void GridScreen::placeWindow(Win w, int rows, int cols, int top, int left) {
  Surface* s = find(w);
  if (!s) return;
  // A size of zero or less keeps the present one, so a window can be moved without being resized.
  if (rows <= 0) rows = s->rows;
  if (cols <= 0) cols = s->cols;
  if (rows != s->rows || cols != s->cols) {
    // What still fits stays where it was; new cells are blanks in the window's fill.
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols, Cell{' ', s->fill});
    for (int r = 0; r < std::min(rows, s->rows); ++r)
      for (int c = 0; c < std::min(cols, s->cols); ++c)
        cells[static_cast<size_t>(r) * cols + c] = s->cells[static_cast<size_t>(r) * s->cols + c];
    s->cells = std::move(cells);
    s->rows = rows;
    s->cols = cols;
  }
  s->top = top;
  s->left = left;
}

void GridScreen::erase(Win w, int attr) {
  Surface* s = find(w);
  if (!s) return;
  // The fill is remembered for the blanks that placeWindow, insertLine and deleteLine add later.
  s->fill = static_cast<unsigned char>(attr);
  std::fill(s->cells.begin(), s->cells.end(), Cell{' ', s->fill});
}

// Text is cut at the right edge, not wrapped, and the column after the last cell written is
// returned so that calls can be chained. With 80 columns, "abc" at column 78 writes two cells and
// returns 80.
int GridScreen::putText(Win w, int row, int col, std::string_view text, int attr) {
  Surface* s = find(w);
  if (!s || row < 0 || row >= s->rows || col < 0) return col;
  for (unsigned char c : text) {
    if (col >= s->cols) break;
    s->cells[static_cast<size_t>(row) * s->cols + col] = Cell{c, static_cast<unsigned char>(attr)};
    ++col;
  }
  return col;
}

int GridScreen::putEllipsis(Win w, int row, int col, int attr) {
  Surface* s = find(w);
  if (!s || row < 0 || row >= s->rows || col < 0 || col >= s->cols) return col;
  s->cells[static_cast<size_t>(row) * s->cols + col] = Cell{' ', static_cast<unsigned char>(attr), true};
  return col + 1;
}

void GridScreen::drawFrame(Win w, Frame style, int attr) {
  Surface* s = find(w);
  if (!s) return;
  unsigned char h = pc::HLine, v = pc::VLine, tl = pc::TopLeft, tr = pc::TopRight, bl = pc::BottomLeft,
                br = pc::BottomRight;
  if (style == Frame::Double) {
    h = pc::DHLine, v = pc::DVLine, tl = pc::DTopLeft, tr = pc::DTopRight, bl = pc::DBottomLeft,
    br = pc::DBottomRight;
  } else if (style == Frame::Block) {
    h = v = tl = tr = bl = br = pc::FullBlock;
  }
  auto put = [&](int r, int c, unsigned char ch) {
    s->cells[static_cast<size_t>(r) * s->cols + c] = Cell{ch, static_cast<unsigned char>(attr)};
  };
  int last = s->rows - 1, right = s->cols - 1;
  for (int c = 0; c <= right; ++c) {
    put(0, c, h);
    put(last, c, h);
  }
  for (int r = 0; r <= last; ++r) {
    put(r, 0, v);
    put(r, right, v);
  }
  // The corners come last because both loops above also write those cells.
  put(0, 0, tl);
  put(0, right, tr);
  put(last, 0, bl);
  put(last, right, br);
}

void GridScreen::compose(const Surface& s, int srcRow, int srcCol, int top, int left, int rows, int cols) {
  for (int r = 0; r < rows; ++r) {
    int sr = srcRow + r, y = top + r;
    // Cells off either side are skipped one by one, so clipping keeps the alignment: with left =
    // -2, source column 2 lands in screen column 0.
    if (sr < 0 || sr >= s.rows || y < 0 || y >= rows_) continue;
    for (int c = 0; c < cols; ++c) {
      int sc = srcCol + c, x = left + c;
      if (sc < 0 || sc >= s.cols || x < 0 || x >= cols_) continue;
      grid_[static_cast<size_t>(y) * cols_ + x] = s.cells[static_cast<size_t>(sr) * s.cols + sc];
    }
  }
}

void GridScreen::refresh(Win w) {
  const Surface* s = find(w);
  if (s && !s->pad) compose(*s, 0, 0, s->top, s->left, s->rows, s->cols);
}

void GridScreen::showPad(Win pad, int padRow, int padCol, int top, int left, int bottom, int right) {
  const Surface* s = find(pad);
  // Bottom and right are inclusive: top 2 and bottom 4 show three rows.
  if (s && bottom >= top && right >= left) compose(*s, padRow, padCol, top, left, bottom - top + 1, right - left + 1);
}

void GridScreen::insertLine(Win w, int row) {
  Surface* s = find(w);
  if (!s || row < 0 || row >= s->rows) return;
  auto at = s->cells.begin() + static_cast<std::ptrdiff_t>(row) * s->cols;
  // Dropping the last row keeps the cell count at rows * cols, which the index arithmetic needs.
  // In a 5-row window, inserting at row 1 moves rows 1 to 3 down and loses row 4.
  s->cells.erase(s->cells.end() - s->cols, s->cells.end());
  s->cells.insert(at, static_cast<size_t>(s->cols), Cell{' ', s->fill});
}

void GridScreen::deleteLine(Win w, int row) {
  Surface* s = find(w);
  if (!s || row < 0 || row >= s->rows) return;
  auto at = s->cells.begin() + static_cast<std::ptrdiff_t>(row) * s->cols;
  s->cells.erase(at, at + s->cols);
  s->cells.insert(s->cells.end(), static_cast<size_t>(s->cols), Cell{' ', s->fill});
}

void GridScreen::setCursor(int row, int col) {
  // Both sizes are at least 1, so the upper bound never falls below 0.
  cursorRow_ = std::clamp(row, 0, rows_ - 1);
  cursorCol_ = std::clamp(col, 0, cols_ - 1);
}

namespace {
// Appends what cell `cell` reads as in the texts of the grid.
void appendCell(std::string& out, const Cell& cell) {
  if (cell.ellipsis) out += "\u2026";
  else out.push_back(static_cast<char>(cell.ch));
}
}  // namespace

std::string GridScreen::text(int row, int col, int width) const {
  std::string out;
  if (width < 0) width = cols_ - col;
  for (int c = col; c < col + width && c < cols_; ++c) appendCell(out, at(row, c));
  return out;
}

// Reads the surface itself, so it also shows text not yet refreshed onto the grid.
std::string GridScreen::windowText(Win w, int row) const {
  std::string out;
  const Surface* s = find(w);
  if (!s || row < 0 || row >= s->rows) return out;
  for (int c = 0; c < s->cols; ++c) appendCell(out, s->cells[static_cast<size_t>(row) * s->cols + c]);
  return out;
}
