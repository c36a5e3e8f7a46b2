// Windows and pads kept as grids of cells in memory, composed into one screen grid (25 x 80 unless resized).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shell/tui/screen.h"

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 7;
  bool ellipsis = false;  // the cell shows "…" instead of `ch`
  bool operator==(const Cell&) const = default;
};

// Every drawing operation of Screen, in memory. The composed grid is what the user sees;
// a terminal backend only has to present it and read keys.
class GridScreen : public Screen {
 public:
  // The reference screen, and the smallest terminal the layout is made for.
  static constexpr int ScreenRows = 25;
  static constexpr int ScreenCols = 80;
  static constexpr int MinRows = 24;
  static constexpr int MinCols = 80;

  GridScreen();
  Win createWindow(int rows, int cols, int top, int left) override;
  Win createPad(int rows, int cols) override;
  void deleteWindow(Win w) override;
  void placeWindow(Win w, int rows, int cols, int top, int left) override;
  void erase(Win w, int attr) override;
  int putText(Win w, int row, int col, std::string_view text, int attr) override;
  int putEllipsis(Win w, int row, int col, int attr) override;
  void drawFrame(Win w, Frame style, int attr) override;
  void refresh(Win w) override;
  void showPad(Win pad, int padRow, int padCol, int top, int left, int bottom, int right) override;
  void insertLine(Win w, int row) override;
  void deleteLine(Win w, int row) override;
  void setCursor(int row, int col) override;
  // The composed grid is all there is to bring up to date.
  void update() override {}
  int rows() const override { return rows_; }
  int cols() const override { return cols_; }
  // Gives the screen grid a new size, blank; windows and pads keep their contents.
  void resizeGrid(int rows, int cols);

  // What the screen shows.
  const Cell& at(int row, int col) const { return grid_[static_cast<size_t>(row) * cols_ + col]; }
  // The characters of screen row `row` from `col` on, `width` cells (PC codes; the rest of the
  // row by default). An ellipsis cell reads as "…" in UTF-8, three bytes for its one cell.
  std::string text(int row, int col = 0, int width = -1) const;
  // The characters of row `row` of window or pad `w`.
  std::string windowText(Win w, int row) const;
  // Whether handle `w` names a live window or pad.
  bool exists(Win w) const;
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }

 protected:
  struct Surface {
    bool live = false;
    bool pad = false;
    int rows = 0, cols = 0, top = 0, left = 0;
    unsigned char fill = 7;
    std::vector<Cell> cells;
  };
  Surface* find(Win w);
  const Surface* find(Win w) const;
  // Copies surface rows/columns onto the screen grid, cut at the screen's edges.
  void compose(const Surface& s, int srcRow, int srcCol, int top, int left, int rows, int cols);

  std::vector<Cell> grid_;
  int rows_ = ScreenRows, cols_ = ScreenCols;
  int cursorRow_ = 0, cursorCol_ = 0;

 private:
  Win add(int rows, int cols, int top, int left, bool pad);
  std::vector<Surface> surfaces_;
};
