// A page to draw a report picture on, in points from its top-left corner: what the image library does for us.
#pragma once

// A colour as red, green and blue from 0 to 1.
struct PageColour {
  double r = 0, g = 0, b = 0;
};

// The sizes of the page's one font (a sans-serif face) at one size, in points.
struct PageFontSize {
  double ascent = 0, descent = 0;
};

class PageCanvas {
 public:
  virtual ~PageCanvas() = default;
  virtual void fillRect(double x, double y, double width, double height, PageColour colour) = 0;
  // How the paths that follow are stroked: colour, line width, and dash lengths (on, off,
  // on, ...; `count` 0 for a solid line).
  virtual void setStroke(PageColour colour, double width, const double* dashes, int count) = 0;
  virtual void moveTo(double x, double y) = 0;
  virtual void lineTo(double x, double y) = 0;
  // Strokes the path built since the last stroke, which then starts afresh.
  virtual void stroke() = 0;
  // Until resetClip, only what falls inside the rectangle shows.
  virtual void clipTo(double x, double y, double width, double height) = 0;
  virtual void resetClip() = 0;
  virtual PageFontSize fontSize(double size) = 0;
  // The width of `text` at `size` points.
  virtual double textWidth(const char* text, double size) = 0;
  // Writes `text` with its baseline starting at (x, y).
  virtual void text(double x, double y, double size, PageColour colour, const char* text) = 0;
};
