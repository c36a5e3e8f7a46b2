// The test surface: a log of calls on top of the pixel canvas.
#include "graph/recording_surface.h"

#include "graph/key_codes.h"

namespace {
// One record of a call.
SurfaceCall call(SurfaceOp op, std::vector<double> args, int colour = -1, int dash = SolidLine, const char* text = "") {
  return SurfaceCall{op, std::move(args), colour, dash, text};
}
}  // namespace

void RecordingSurface::setVideoMode(int mode) {
  calls.push_back(call(SurfaceOp::SetVideoMode, {static_cast<double>(mode)}));
  PixelCanvas::setVideoMode(mode);
}

Resolution RecordingSurface::queryResolution() {
  Resolution r = PixelCanvas::queryResolution();
  calls.push_back(call(SurfaceOp::QueryResolution, {static_cast<double>(r.width), static_cast<double>(r.height)}));
  return r;
}

void RecordingSurface::setWorldWindow(double width, double height, double xOffset, double yOffset) {
  calls.push_back(call(SurfaceOp::SetWorldWindow, {width, height, xOffset, yOffset}));
  PixelCanvas::setWorldWindow(width, height, xOffset, yOffset);
}

void RecordingSurface::setColours(int foreground, int background) {
  calls.push_back(call(SurfaceOp::SetColours, {static_cast<double>(foreground), static_cast<double>(background)}));
  PixelCanvas::setColours(foreground, background);
}

void RecordingSurface::selectFont() {
  calls.push_back(call(SurfaceOp::SelectFont, {}));
  PixelCanvas::selectFont();
}

void RecordingSurface::clearView() {
  calls.push_back(call(SurfaceOp::ClearView, {}));
  PixelCanvas::clearView();
}

void RecordingSurface::drawText(double x, double y, int colour, const char* text) {
  calls.push_back(call(SurfaceOp::DrawText, {x, y}, colour, SolidLine, text));
  PixelCanvas::drawText(x, y, colour, text);
}

void RecordingSurface::plotPoint(double x, double y, int colour) {
  calls.push_back(call(SurfaceOp::PlotPoint, {x, y}, colour));
  PixelCanvas::plotPoint(x, y, colour);
}

void RecordingSurface::lineTo(double x, double y, int colour, int dash) {
  calls.push_back(call(SurfaceOp::LineTo, {x, y}, colour, dash));
  PixelCanvas::lineTo(x, y, colour, dash);
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, int colour, int dash) {
  calls.push_back(call(SurfaceOp::DrawLine, {x1, y1, x2, y2}, colour, dash));
  PixelCanvas::drawLine(x1, y1, x2, y2, colour, dash);
}

int RecordingSurface::readKey() {
  if (onKey) onKey();
  int key = KeyEnter;
  if (!typedAhead.empty()) {
    key = typedAhead.front();
    typedAhead.pop_front();
  } else if (keys.empty()) {
    ++dryReads;
  } else {
    key = keys.front();
    keys.pop_front();
  }
  calls.push_back(call(SurfaceOp::ReadKey, {static_cast<double>(key)}));
  return key;
}

std::vector<SurfaceCall> RecordingSurface::callsOf(SurfaceOp op) const {
  std::vector<SurfaceCall> out;
  for (const SurfaceCall& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingSurface::textsDrawn() const {
  std::vector<std::string> out;
  for (const SurfaceCall& c : calls)
    if (c.op == SurfaceOp::DrawText) out.push_back(c.text);
  return out;
}
