// The graphics surface a picture is drawn on: a terminal, a test recording or an image.
#pragma once
#include <cstdint>

// Screen size of a video mode in pixels; 0 x 0 in the text mode.
struct Resolution {
  int width = 0;
  int height = 0;
};

// A dash pattern: a 16-bit mask repeated along a line, one bit per pixel (a set bit draws),
// starting from the high bit. SolidLine stands for "no pattern given".
inline constexpr int SolidLine = -1;

// Video mode numbers the surfaces know (the plotting stage falls back from 4 to 3329):
//   4, 13, 19  320 x 200        6, 14, 3329  640 x 200
//   16         640 x 350        18           640 x 480
// Every other number is a text mode: no graphics, a resolution of 0 x 0.
inline constexpr int ModeLow = 4;
inline constexpr int ModeHigh = 3329;  // 0x0D01
Resolution modeResolution(int mode);

class GraphSurface {
 public:
  virtual ~GraphSurface() = default;
  // Switches the screen to video mode `mode` (a text mode gives the text screen back).
  virtual void setVideoMode(int mode) = 0;
  virtual Resolution queryResolution() = 0;
  // From now on the world rectangle (-xOffset, -yOffset) .. (-xOffset + width, -yOffset +
  // height) fills the screen, x growing to the right and y upward.
  virtual void setWorldWindow(double width, double height, double xOffset, double yOffset) = 0;
  // PC colour numbers 0-15; the background is what clearView fills with.
  virtual void setColours(int foreground, int background) = 0;
  // The 8 x 8-pixel character font; a text's position is the top-left corner of its first character.
  virtual void selectFont() = 0;
  virtual void clearView() = 0;
  virtual void drawText(double x, double y, int colour, const char* text) = 0;
  // Sets the point and makes it the current position.
  virtual void plotPoint(double x, double y, int colour) = 0;
  // Line from the current position, which then moves to (x, y). A pattern runs on from the
  // previous lineTo, so a curve of short segments keeps its dashes.
  virtual void lineTo(double x, double y, int colour, int dash = SolidLine) = 0;
  // Line between two points; its pattern starts afresh.
  virtual void drawLine(double x1, double y1, double x2, double y2, int colour, int dash = SolidLine) = 0;
};
