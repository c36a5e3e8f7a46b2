// The picture through cairo: world window to device units, PC colours, dash patterns, the 8 x 8 text grid.
#include "graph/cairo_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "graph/line_clip.h"
#include "graph/pc_palette.h"

namespace {
// How far beyond the page a cut line may still end, in device units per line width.
constexpr double PageMargin = 4;

// Bit `i` of a pattern, counted from its high bit and repeating every 16.
bool patternBit(int dash, int i) { return (dash >> (15 - (i & 15))) & 1; }

// The on and off runs of a 16-bit pattern in `unit` lengths, for cairo_set_dash: the runs start
// at an on bit that follows an off bit, and `offset` puts the pattern's own first bit at the
// start of the line. Returns how many runs; 0 for a solid line.
int dashRuns(int dash, double unit, double (&runs)[16], double& offset) {
  offset = 0;
  if (dash == SolidLine || (dash & 0xFFFF) == 0xFFFF || (dash & 0xFFFF) == 0) return 0;
  int start = 0;
  while (!(patternBit(dash, start) && !patternBit(dash, start + 15))) ++start;
  int count = 0;
  for (int i = 0; i < 16;) {
    bool on = patternBit(dash, start + i);
    int length = 0;
    while (i < 16 && patternBit(dash, start + i) == on) ++length, ++i;
    runs[count++] = length * unit;
  }
  offset = ((16 - start) % 16) * unit;
  return count;
}

// Cuts the segment to the rectangle lo..hi; false when nothing of it is inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double loX, double loY, double hiX, double hiY) {
  double t0, t1, dx = x2 - x1, dy = y2 - y1;
  if (!clipSegmentSpan(x1, y1, dx, dy, loX, loY, hiX, hiY, t0, t1)) return false;
  double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
  x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
  x1 = ax, y1 = ay;
  return true;
}
}  // namespace

CairoSurface::CairoSurface(cairo_surface_t* target, double width, double height, Resolution mode)
    : cr_(cairo_create(target)), width_(width), height_(height), mode_(mode), unit_(width / 640.0) {
  if (mode_.width <= 0 || mode_.height <= 0) mode_ = {640, 200};
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_select_font_face(cr_, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

CairoSurface::~CairoSurface() {
  flush();
  cairo_destroy(cr_);
}

double CairoSurface::deviceX(double x) const {
  double w = worldWidth_ != 0 ? worldWidth_ : 1.0;
  return (x + xOffset_) * width_ / w;
}

double CairoSurface::deviceY(double y) const {
  double h = worldHeight_ != 0 ? worldHeight_ : 1.0;
  return height_ - (y + yOffset_) * height_ / h;
}

void CairoSurface::setWorldWindow(double width, double height, double xOffset, double yOffset) {
  flush();
  worldWidth_ = width, worldHeight_ = height, xOffset_ = xOffset, yOffset_ = yOffset;
}

void CairoSurface::setColours(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void CairoSurface::setColour(int colour) {
  Rgb c = pcColour(colour);
  cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

void CairoSurface::clearView() {
  pathOpen_ = false;
  cairo_new_path(cr_);
  setColour(background_);
  cairo_paint(cr_);
}

void CairoSurface::flush() {
  if (!pathOpen_) return;
  pathOpen_ = false;
  if (!pathHasPoint_) {
    cairo_new_path(cr_);
    return;
  }
  setColour(pathColour_);
  cairo_set_line_width(cr_, unit_);
  double runs[16], offset;
  int count = dashRuns(pathDash_, unit_, runs, offset);
  cairo_set_dash(cr_, runs, count, offset);
  cairo_stroke(cr_);
}

void CairoSurface::usePath(int colour, int dash) {
  colour &= 15;
  if (pathOpen_ && colour == pathColour_ && dash == pathDash_) return;
  flush();
  cairo_new_path(cr_);
  pathOpen_ = true;
  pathColour_ = colour;
  pathDash_ = dash;
  pathHasPoint_ = false;
}

void CairoSurface::addSegment(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  double m = PageMargin * unit_;
  if (!clipSegment(x1, y1, x2, y2, -m, -m, width_ + m, height_ + m)) return;
  if (!pathHasPoint_ || x1 != pathX_ || y1 != pathY_) cairo_move_to(cr_, x1, y1);
  cairo_line_to(cr_, x2, y2);
  pathHasPoint_ = true;
  pathX_ = x2, pathY_ = y2;
}

void CairoSurface::plotPoint(double x, double y, int) {
  // A new piece of the pending curve begins here; a lone point draws nothing in a file.
  currentX_ = x, currentY_ = y;
  pathX_ = pathY_ = NAN;
}

void CairoSurface::lineTo(double x, double y, int colour, int dash) {
  usePath(colour, dash);
  addSegment(deviceX(currentX_), deviceY(currentY_), deviceX(x), deviceY(y));
  currentX_ = x, currentY_ = y;
}

void CairoSurface::drawLine(double x1, double y1, double x2, double y2, int colour, int dash) {
  flush();
  if (dash != SolidLine && (dash & 0xFFFF) == 0) return;
  usePath(colour, dash);
  addSegment(deviceX(x1), deviceY(y1), deviceX(x2), deviceY(y2));
  flush();
}

void CairoSurface::drawCharacters(double x, double y, const char* text) {
  double cellW = 8.0 * width_ / mode_.width, cellH = 8.0 * height_ / mode_.height;
  // The font is scaled so that a character fills its cell as the mode's font filled its own.
  cairo_set_font_size(cr_, 1.0);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  cairo_text_extents_t te;
  cairo_text_extents(cr_, "M", &te);
  double advance = te.x_advance > 0 ? te.x_advance : 0.6;
  double tall = fe.ascent + fe.descent > 0 ? fe.ascent + fe.descent : 1.0;
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, cellW / advance, cellH / tall);
  cairo_set_font_matrix(cr_, &m);
  double baseline = y + fe.ascent * cellH / tall;
  char one[2] = {0, 0};
  for (size_t k = 0; text[k] != '\0'; ++k) {
    unsigned char ch = static_cast<unsigned char>(text[k]);
    one[0] = ch >= 32 && ch < 127 ? static_cast<char>(ch) : '?';
    if (one[0] == ' ') continue;
    cairo_move_to(cr_, x + k * cellW, baseline);
    cairo_show_text(cr_, one);
  }
  cairo_new_path(cr_);
}

void CairoSurface::drawText(double x, double y, int colour, const char* text) {
  flush();
  double dx = deviceX(x), dy = deviceY(y);
  // Far-off positions cannot show any character.
  if (!(std::fabs(dx) < 1e6 && std::fabs(dy) < 1e6)) return;
  setColour(colour);
  drawCharacters(dx, dy, text);
}

void CairoSurface::drawLegend(const LegendEntry* entries, int count) {
  flush();
  if (count <= 0) return;
  double cellW = 8.0 * width_ / mode_.width, cellH = 8.0 * height_ / mode_.height;
  size_t longest = 0;
  char lines[4][32];
  for (int i = 0; i < count && i < 4; ++i) {
    std::snprintf(lines[i], sizeof lines[i], "%d %.10s", entries[i].number, entries[i].name);
    longest = std::max(longest, std::strlen(lines[i]));
  }
  int rows = count < 4 ? count : 4;
  double sample = 4 * cellW;  // the piece of curve before each name
  double boxW = (1 + longest + 1) * cellW + sample + cellW, boxH = (rows * 1.5 + 0.5) * cellH;
  double left = width_ - boxW - 2 * cellW, top = 3 * cellH;
  setColour(background_);
  cairo_rectangle(cr_, left, top, boxW, boxH);
  cairo_fill_preserve(cr_);
  setColour(foreground_);
  cairo_set_line_width(cr_, unit_);
  cairo_set_dash(cr_, nullptr, 0, 0);
  cairo_stroke(cr_);
  for (int i = 0; i < rows; ++i) {
    double rowTop = top + (0.5 + 1.5 * i) * cellH;
    double mid = rowTop + cellH / 2;
    usePath(entries[i].colour, entries[i].dash);
    addSegment(left + cellW, mid, left + cellW + sample, mid);
    flush();
    setColour(foreground_);
    drawCharacters(left + 2 * cellW + sample, rowTop, lines[i]);
  }
}

bool CairoSurface::ok() const { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }
