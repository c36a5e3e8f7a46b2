// The report picture's page drawn through cairo: the only file that draws with it.
#pragma once
#include <cairo.h>

#include "graph/page_canvas.h"

// Draws on the cairo context `cr`, whose user units are the page's points.
class CairoPage : public PageCanvas {
 public:
  explicit CairoPage(cairo_t* cr);
  void fillRect(double x, double y, double width, double height, PageColour colour) override;
  void setStroke(PageColour colour, double width, const double* dashes, int count) override;
  void moveTo(double x, double y) override;
  void lineTo(double x, double y) override;
  void stroke() override;
  void clipTo(double x, double y, double width, double height) override;
  void resetClip() override;
  PageFontSize fontSize(double size) override;
  double textWidth(const char* text, double size) override;
  void text(double x, double y, double size, PageColour colour, const char* text) override;

 private:
  cairo_t* cr_;
  PageColour stroke_;
};
