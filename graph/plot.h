// The picture of the graph command: the samples of the plotted functions, the Y range, the drawing.
#pragma once

#include "graph/surface.h"

// Sample arrays are sized for this many pixel columns; wider modes are sampled this often.
inline constexpr int MaxPlotColumns = 640;

// One plot: the dialog's answers, the functions they name, and what a pass of sampling found.
struct Plot {
  int width = 0, height = 0;  // the mode's pixels; one sample per column
  int n = 0;                  // how many functions are plotted
  int slots[4] = {};          // their FunctionTable slots, in list order
  int foreground = 15, background = 0;
  bool colour = true, manualY = false, square = false;
  bool gridX = false, gridY = false;  // grid lines at the X ticks (vertical), at the Y ticks
  bool errorFlag = false;             // some sample of this command failed
  double minimum = 0, maximum = 0;    // of the drawable samples of the last pass
  double lo = 0, hi = 0;              // the Y ends of the picture
};

// The answers of the dialog and the first `n` functions they name: autoY 'n' = manual Y
// range, square 'y' = equal scales (automatic range only), colour 'n' = monochrome, grid 'h',
// 'v' or 'b' = grid lines across, along or both.
Plot preparePlot(int autoYKey, int squareKey, int colourKey, int gridKey, int n);

// The mode a plot is drawn in: graphon, or when that is 0 the low resolution mode unless it
// is only 320 pixels wide (given its resolution), then the high one.
int plotMode(Resolution lowResolution);

// Keeps the size of the plot; false when it is too small to sample or names no function.
bool setPlotSize(Plot& p, Resolution r);

// Samples every plotted function at every pixel column of the X range of graphSettings,
// keeping the least and greatest drawable value; stops early when the turn's work stops.
void samplePlot(Plot& p);

// The Y ends of the picture from the answers and the samples; then every piece of a curve
// that ends at a pole is followed on until it leaves the picture, from both sides.
void chooseYRange(Plot& p);

// The picture of the samples as the screen shows it: world window, background, axes with
// ticks or grid, curves and corner labels.
void drawPicture(const Plot& p, GraphSurface& s);

// Curve j of the last pass in world coordinates: one polyline through its samples, the last
// point at the exact end of the range; a gap or a pole starts a new piece, and the pieces
// beside a pole run on out of the picture. Drawn in its screen colour or dash pattern.
void drawCurve(const Plot& p, int j, GraphSurface& s);

// Writes the report picture of the last pass (see drawReportPicture) as qvn.png, qvn.svg and
// qvn.pdf; reportPictureFiles tells the outcome.
void writePlotFiles(const Plot& p);

// The spacing of ticks or grid lines over a range `width` wide: 0.2, 0.25, 0.5 or 1 times
// the power of ten at or below the width; 0 when the width is not a positive finite number.
double tickStep(double width);

// The picture without a screen: samples once at the width of the plot's mode and writes
// qvn.png, qvn.svg and qvn.pdf in the working folder; reportPictureFiles tells the outcome.
void plotGraphToFiles(int autoYKey, int squareKey, int colourKey, int gridKey, int n);
