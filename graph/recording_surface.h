// A graphics surface for tests: every call is recorded with its arguments, the pixels are kept.
#pragma once
#include <string>
#include <vector>

#include "graph/pixel_canvas.h"

enum class SurfaceOp {
  SetVideoMode,
  QueryResolution,
  SetWorldWindow,
  SetColours,
  SelectFont,
  ClearView,
  DrawText,
  PlotPoint,
  LineTo,
  DrawLine,
  ReadKey,  // a key wait, recorded by a screen with a keyboard built on this surface
};

// One call: its numeric arguments in the order of the operation (mode, colours and keys
// included), the colour and pattern of drawing calls, the text of drawText.
struct SurfaceCall {
  SurfaceOp op;
  std::vector<double> args;
  int colour = -1;
  int dash = SolidLine;
  std::string text;
};

// One record of a call.
SurfaceCall recordedCall(SurfaceOp op, std::vector<double> args, int colour = -1, int dash = SolidLine,
                         const char* text = "");

class RecordingSurface : public PixelCanvas {
 public:
  std::vector<SurfaceCall> calls;

  void setVideoMode(int mode) override;
  Resolution queryResolution() override;
  void setWorldWindow(double width, double height, double xOffset, double yOffset) override;
  void setColours(int foreground, int background) override;
  void selectFont() override;
  void clearView() override;
  void drawText(double x, double y, int colour, const char* text) override;
  void plotPoint(double x, double y, int colour) override;
  void lineTo(double x, double y, int colour, int dash = SolidLine) override;
  void drawLine(double x1, double y1, double x2, double y2, int colour, int dash = SolidLine) override;

  // The recorded calls of one kind, in order.
  std::vector<SurfaceCall> callsOf(SurfaceOp op) const;
  // The texts of every drawText call, in order.
  std::vector<std::string> textsDrawn() const;
};
