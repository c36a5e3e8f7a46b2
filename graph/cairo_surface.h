// A graphics surface that draws through cairo: the picture files (PNG, SVG, PDF) are made on it.
#pragma once
#include <cairo.h>

#include "graph/surface.h"

// Draws on a cairo surface of `width` x `height` device units the screen of a video mode of
// `mode` pixels, stretched to fill it (so a 640 x 200 mode keeps the shape it had on its
// screen). Lines are one mode column wide and dash patterns step once per 1/640 of the width.
// Consecutive lineTo calls of one colour and pattern, and the plotPoint calls between them,
// make one path, stroked when anything else is drawn; so each curve is one path in a vector file.
class CairoSurface : public GraphSurface {
 public:
  CairoSurface(cairo_surface_t* target, double width, double height, Resolution mode);
  ~CairoSurface() override;
  CairoSurface(const CairoSurface&) = delete;
  CairoSurface& operator=(const CairoSurface&) = delete;

  void setVideoMode(int) override {}
  Resolution queryResolution() override { return mode_; }
  void setWorldWindow(double width, double height, double xOffset, double yOffset) override;
  void setColours(int foreground, int background) override;
  void selectFont() override {}
  void clearView() override;
  void drawText(double x, double y, int colour, const char* text) override;
  void plotPoint(double x, double y, int colour) override;
  void lineTo(double x, double y, int colour, int dash = SolidLine) override;
  void drawLine(double x1, double y1, double x2, double y2, int colour, int dash = SolidLine) override;
  // A framed box at the top right listing `count` functions with a piece of each curve.
  void drawLegend(const LegendEntry* entries, int count) override;
  // Strokes what is still pending; the target then holds the whole picture.
  void flush();
  // Whether cairo met no error (such as running out of memory) while drawing.
  bool ok() const;

 private:
  double deviceX(double x) const;
  double deviceY(double y) const;
  // Starts the pending path for a colour and pattern, stroking the one before if they differ.
  void usePath(int colour, int dash);
  // Adds the device segment (x1, y1)-(x2, y2) to the pending path, cut to the page.
  void addSegment(double x1, double y1, double x2, double y2);
  void setColour(int colour);
  // One character cell of the mode's 8 x 8 font, top-left corner at device (x, y).
  void drawCharacters(double x, double y, const char* text);

  cairo_t* cr_;
  double width_, height_;
  Resolution mode_;
  double unit_;  // device units per 1/640 of the width
  double worldWidth_ = 1, worldHeight_ = 1, xOffset_ = 0, yOffset_ = 0;
  int foreground_ = 15, background_ = 0;
  double currentX_ = 0, currentY_ = 0;  // world position that lineTo continues from
  bool pathOpen_ = false;
  int pathColour_ = -1, pathDash_ = SolidLine;
  bool pathHasPoint_ = false;
  double pathX_ = 0, pathY_ = 0;  // device end of the pending path
};
