// A graphics surface kept as a grid of coloured pixels in memory; terminal and test surfaces build on it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "graph/surface.h"

// A text placed on the canvas: the mode pixel of its top-left corner, its colour and characters.
struct CanvasText {
  int x = 0;
  int y = 0;
  int colour = 0;
  std::string text;
};

class PixelCanvas : public GraphSurface {
 public:
  void setVideoMode(int mode) override;
  Resolution queryResolution() override { return resolution_; }
  void setWorldWindow(double width, double height, double xOffset, double yOffset) override;
  void setColours(int foreground, int background) override;
  void selectFont() override {}
  void clearView() override;
  void drawText(double x, double y, int colour, const char* text) override;
  void plotPoint(double x, double y, int colour) override;
  void lineTo(double x, double y, int colour, int dash = SolidLine) override;
  void drawLine(double x1, double y1, double x2, double y2, int colour, int dash = SolidLine) override;

  int mode() const { return mode_; }
  bool graphics() const { return resolution_.width > 0; }
  // The grid the lines are drawn on: the mode's pixels, or the finer or coarser grid of the
  // surface that shows them. Dash patterns step once per cell of this grid.
  Resolution raster() const { return raster_; }
  // The colour drawn at raster cell (px, py) (row 0 at the top), or -1 where only background shows.
  int pixel(int px, int py) const;
  // The order in which pixel (px, py) was last drawn (higher is later; 0 for never).
  uint32_t drawOrder(int px, int py) const;
  // The colour clearView last filled with.
  int background() const { return clearColour_; }
  const std::vector<CanvasText>& texts() const { return texts_; }
  // World coordinates to raster coordinates (not rounded); y grows downward.
  double pixelX(double x) const;
  double pixelY(double y) const;

 protected:
  // The raster for a mode of `mode` pixels; by default the mode's own pixels.
  virtual Resolution rasterFor(Resolution mode) const { return mode; }
  // Makes the raster afresh for the mode (rasterFor may give another size now), empty.
  void remakeRaster();

 private:
  // Draws the raster line between two raster positions with pattern `dash`, `phase` cells
  // along it; returns the phase for a line that continues from the end point.
  double rasterLine(double x1, double y1, double x2, double y2, int colour, int dash, double phase);
  void setPixel(int px, int py, int colour);
  // World coordinates to pixels of a grid `w` x `h` (the raster, or the mode's pixels for texts).
  double gridX(double x, int w) const;
  double gridY(double y, int h) const;

  int mode_ = 0;
  Resolution resolution_;
  Resolution raster_;
  // The last cell a polyline went through, so a cell is judged by its pattern bit only once.
  int lastCellX_ = -1, lastCellY_ = -1;
  double worldWidth_ = 1, worldHeight_ = 1, xOffset_ = 0, yOffset_ = 0;
  int foreground_ = 15, background_ = 0, clearColour_ = 0;
  double currentX_ = 0, currentY_ = 0;
  double phase_ = 0;
  uint32_t nextOrder_ = 1;
  std::vector<int8_t> colours_;
  std::vector<uint32_t> order_;
  std::vector<CanvasText> texts_;
};
