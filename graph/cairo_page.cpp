// Page operations as cairo calls: rectangles, stroked paths with dashes, a clip, and text in one sans-serif face.
#include "graph/cairo_page.h"

namespace {
void setColour(cairo_t* cr, PageColour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }
}  // namespace

CairoPage::CairoPage(cairo_t* cr) : cr_(cr) {
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

void CairoPage::fillRect(double x, double y, double width, double height, PageColour colour) {
  cairo_new_path(cr_);
  setColour(cr_, colour);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_fill(cr_);
}

void CairoPage::setStroke(PageColour colour, double width, const double* dashes, int count) {
  // The colour is kept here rather than set in cairo, because fillRect and text change cairo's one
  // source colour before stroke() runs.
  stroke_ = colour;
  cairo_set_line_width(cr_, width);
  cairo_set_dash(cr_, dashes, count, 0);
}

void CairoPage::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }

void CairoPage::lineTo(double x, double y) { cairo_line_to(cr_, x, y); }

void CairoPage::stroke() {
  setColour(cr_, stroke_);
  cairo_stroke(cr_);
}

void CairoPage::clipTo(double x, double y, double width, double height) {
  // Cairo would clip to a pending path together with the rectangle, so that path is dropped first.
  cairo_new_path(cr_);
  cairo_save(cr_);
  cairo_rectangle(cr_, x, y, width, height);
  cairo_clip(cr_);
}

void CairoPage::resetClip() {
  cairo_new_path(cr_);
  // Undoes the cairo_save in clipTo, so the two calls must pair up; line width, dashes and font
  // size also return to their values from before clipTo, while stroke_ keeps its latest colour.
  cairo_restore(cr_);
}

PageFontSize CairoPage::fontSize(double size) {
  cairo_set_font_size(cr_, size);
  cairo_font_extents_t fe;
  cairo_font_extents(cr_, &fe);
  return {fe.ascent, fe.descent};
}

double CairoPage::textWidth(const char* text, double size) {
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t te;
  cairo_text_extents(cr_, text, &te);
  // The advance, unlike the inked width, counts leading and trailing spaces.
  return te.x_advance;
}

void CairoPage::text(double x, double y, double size, PageColour colour, const char* text) {
  cairo_new_path(cr_);
  cairo_set_font_size(cr_, size);
  setColour(cr_, colour);
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, text);
  // cairo_show_text leaves the current point after the last glyph; clearing it keeps a later
  // lineTo from joining on there.
  cairo_new_path(cr_);
}
