// Pixel lines with dash patterns, clipped to the screen, and texts kept for whoever presents the canvas.
#include "graph/pixel_canvas.h"

#include <algorithm>
#include <cmath>

#include "graph/line_clip.h"

Resolution modeResolution(int mode) {
  switch (mode) {
    case 4:
    case 13:
    case 19: return {320, 200};
    case 6:
    case 14:
    case ModeHigh: return {640, 200};
    case 16: return {640, 350};
    case 18: return {640, 480};
    default: return {0, 0};
  }
}

void PixelCanvas::remakeRaster() {
  raster_ = resolution_.width > 0 ? rasterFor(resolution_) : resolution_;
  size_t cells = static_cast<size_t>(raster_.width) * static_cast<size_t>(raster_.height);
  colours_.assign(cells, -1);
  order_.assign(cells, 0);
  texts_.clear();
  nextOrder_ = 1;
  lastCellX_ = lastCellY_ = -1;
}

void PixelCanvas::setVideoMode(int mode) {
  mode_ = mode;
  resolution_ = modeResolution(mode);
  remakeRaster();
  PixelCanvas::setWorldWindow(resolution_.width, resolution_.height, 0, 0);
  currentX_ = currentY_ = 0;
  phase_ = 0;
  lastCellX_ = lastCellY_ = -1;
}

void PixelCanvas::setWorldWindow(double width, double height, double xOffset, double yOffset) {
  worldWidth_ = width;
  worldHeight_ = height;
  xOffset_ = xOffset;
  yOffset_ = yOffset;
}

void PixelCanvas::setColours(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 15;
}

void PixelCanvas::clearView() {
  std::fill(colours_.begin(), colours_.end(), static_cast<int8_t>(-1));
  std::fill(order_.begin(), order_.end(), 0u);
  texts_.clear();
  clearColour_ = background_;
}

double PixelCanvas::gridX(double x, int w) const {
  // A world window of no width would divide by zero; it shows as one world unit instead.
  double ww = worldWidth_ != 0 ? worldWidth_ : 1.0;
  return (x + xOffset_) * (w - 1) / ww;
}

double PixelCanvas::gridY(double y, int h) const {
  double wh = worldHeight_ != 0 ? worldHeight_ : 1.0;
  return (h - 1) - (y + yOffset_) * (h - 1) / wh;
}

double PixelCanvas::pixelX(double x) const { return gridX(x, raster_.width); }

double PixelCanvas::pixelY(double y) const { return gridY(y, raster_.height); }

int PixelCanvas::pixel(int px, int py) const {
  if (px < 0 || py < 0 || px >= raster_.width || py >= raster_.height) return -1;
  return colours_[static_cast<size_t>(py) * raster_.width + px];
}

uint32_t PixelCanvas::drawOrder(int px, int py) const {
  if (px < 0 || py < 0 || px >= raster_.width || py >= raster_.height) return 0;
  return order_[static_cast<size_t>(py) * raster_.width + px];
}

void PixelCanvas::setPixel(int px, int py, int colour) {
  if (px < 0 || py < 0 || px >= raster_.width || py >= raster_.height) return;
  size_t i = static_cast<size_t>(py) * raster_.width + px;
  colours_[i] = static_cast<int8_t>(colour & 15);
  order_[i] = nextOrder_++;
}

void PixelCanvas::drawText(double x, double y, int colour, const char* text) {
  double px = std::floor(gridX(x, resolution_.width) + 0.5), py = std::floor(gridY(y, resolution_.height) + 0.5);
  // Far-off positions cannot show any character; they are dropped before becoming ints.
  if (!(std::fabs(px) < 1e6 && std::fabs(py) < 1e6) || !graphics()) return;
  texts_.push_back({static_cast<int>(px), static_cast<int>(py), colour & 15, text});
}

void PixelCanvas::plotPoint(double x, double y, int colour) {
  currentX_ = x;
  currentY_ = y;
  phase_ = 0;
  lastCellX_ = lastCellY_ = -1;
  rasterLine(pixelX(x), pixelY(y), pixelX(x), pixelY(y), colour, SolidLine, 0);
}

void PixelCanvas::lineTo(double x, double y, int colour, int dash) {
  phase_ = rasterLine(pixelX(currentX_), pixelY(currentY_), pixelX(x), pixelY(y), colour, dash, phase_);
  currentX_ = x;
  currentY_ = y;
}

void PixelCanvas::drawLine(double x1, double y1, double x2, double y2, int colour, int dash) {
  lastCellX_ = lastCellY_ = -1;
  rasterLine(pixelX(x1), pixelY(y1), pixelX(x2), pixelY(y2), colour, dash, 0);
}

double PixelCanvas::rasterLine(double x1, double y1, double x2, double y2, int colour, int dash, double phase) {
  if (!graphics() || !std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return phase;
  double dx = x2 - x1, dy = y2 - y1;
  double length = std::max(std::fabs(dx), std::fabs(dy));  // pixel steps along the line
  if (!std::isfinite(length)) return phase;
  // Liang-Barsky clipping to the screen and a half-pixel margin, so no far-off end point
  // ever becomes an int.
  double t0, t1;
  const double lo = -0.5, hiX = raster_.width - 0.5, hiY = raster_.height - 0.5;
  // The phase runs on by the line's exact length, so that a curve of segments shorter than
  // a cell still steps through its pattern.
  double endPhase = std::fmod(phase + length, 16.0);
  if (!clipSegmentSpan(x1, y1, dx, dy, lo, lo, hiX, hiY, t0, t1)) return endPhase;
  // The pattern stays where it would have been had the clipped-off part been drawn.
  double first = std::ceil(t0 * length - 1e-9), last = std::floor(t1 * length + 1e-9);
  if (length == 0) first = last = 0;
  if (last < first) return endPhase;
  // A clipped line crosses the screen in at most a few thousand steps; counting them as ints
  // keeps a line between far-off points from looping on a step too small for its doubles.
  double span = std::min(last - first, 4.0 * (raster_.width + raster_.height));
  for (int i = 0; i <= static_cast<int>(span); ++i) {
    double k = first + i;
    double t = length > 0 ? k / length : 0;
    int px = static_cast<int>(std::floor(x1 + t * dx + 0.5)), py = static_cast<int>(std::floor(y1 + t * dy + 0.5));
    // A cell that the previous step of the polyline already judged keeps that judgement.
    if (px == lastCellX_ && py == lastCellY_) continue;
    lastCellX_ = px, lastCellY_ = py;
    int bit = static_cast<int>(std::fmod(phase + k, 16.0));
    if (dash != SolidLine && ((dash >> (15 - bit)) & 1) == 0) continue;
    setPixel(px, py, colour);
  }
  return endPhase;
}
