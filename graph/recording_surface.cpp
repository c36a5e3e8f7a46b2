// The test surface: a log of calls on top of the pixel canvas.
#include "graph/recording_surface.h"

// One record of a call.
SurfaceCall recordedCall(SurfaceOp op, std::vector<double> args, int colour, int dash, const char* text) {
  // The text is copied into the record's own string, so the caller's buffer may change afterwards;
  // a null pointer must not be passed.
  return SurfaceCall{op, std::move(args), colour, dash, text};
}

void RecordingSurface::setVideoMode(int mode) {
  // The cast is required, because a braced list of doubles refuses an int variable as a narrowing
  // conversion.
  calls.push_back(recordedCall(SurfaceOp::SetVideoMode, {static_cast<double>(mode)}));
  // The qualified name reaches the pixel drawing; an unqualified call would come back to this
  // override and recurse without end.
  PixelCanvas::setVideoMode(mode);
}

Resolution RecordingSurface::queryResolution() {
  // The base is asked first here, since the record holds its answer: 640 by 480 is logged as {640,
  // 480}.
  Resolution r = PixelCanvas::queryResolution();
  calls.push_back(recordedCall(SurfaceOp::QueryResolution, {static_cast<double>(r.width), static_cast<double>(r.height)}));
  return r;
}

void RecordingSurface::setWorldWindow(double width, double height, double xOffset, double yOffset) {
  calls.push_back(recordedCall(SurfaceOp::SetWorldWindow, {width, height, xOffset, yOffset}));
  PixelCanvas::setWorldWindow(width, height, xOffset, yOffset);
}

void RecordingSurface::setColours(int foreground, int background) {
  // Both colours go into the arguments, so the record's own colour field stays -1.
  calls.push_back(recordedCall(SurfaceOp::SetColours, {static_cast<double>(foreground), static_cast<double>(background)}));
  PixelCanvas::setColours(foreground, background);
}

void RecordingSurface::selectFont() {
  calls.push_back(recordedCall(SurfaceOp::SelectFont, {}));
  PixelCanvas::selectFont();
}

void RecordingSurface::clearView() {
  calls.push_back(recordedCall(SurfaceOp::ClearView, {}));
  PixelCanvas::clearView();
}

void RecordingSurface::drawText(double x, double y, int colour, const char* text) {
  // SolidLine only fills the dash position so that the text can follow it.
  calls.push_back(recordedCall(SurfaceOp::DrawText, {x, y}, colour, SolidLine, text));
  PixelCanvas::drawText(x, y, colour, text);
}

void RecordingSurface::plotPoint(double x, double y, int colour) {
  calls.push_back(recordedCall(SurfaceOp::PlotPoint, {x, y}, colour));
  PixelCanvas::plotPoint(x, y, colour);
}

void RecordingSurface::lineTo(double x, double y, int colour, int dash) {
  // Only the end point is logged, whereas drawLine logs both ends.
  calls.push_back(recordedCall(SurfaceOp::LineTo, {x, y}, colour, dash));
  PixelCanvas::lineTo(x, y, colour, dash);
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, int colour, int dash) {
  calls.push_back(recordedCall(SurfaceOp::DrawLine, {x1, y1, x2, y2}, colour, dash));
  PixelCanvas::drawLine(x1, y1, x2, y2, colour, dash);
}

// Returns copies, which stay valid when later calls make the log grow.
std::vector<SurfaceCall> RecordingSurface::callsOf(SurfaceOp op) const {
  std::vector<SurfaceCall> out;
  for (const SurfaceCall& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

// An empty text still gets its entry, so indexes match those of callsOf(SurfaceOp::DrawText).
std::vector<std::string> RecordingSurface::textsDrawn() const {
  std::vector<std::string> out;
  for (const SurfaceCall& c : calls)
    if (c.op == SurfaceOp::DrawText) out.push_back(c.text);
  return out;
}
