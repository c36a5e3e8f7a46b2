// The plotting stage of the graph command: samples, axes, grid, curves, labels and zoom.
#pragma once

// Sample arrays are sized for this many pixel columns; wider modes are sampled this often.
inline constexpr int MaxPlotColumns = 640;

// Plots the first `n` non-zero functions of graphSettings on graphSurface(), pass after pass
// until Enter, Esc or q follows a picture, and switches back to the text mode. The key p on
// a picture writes it as qvn.png, qvn.svg and qvn.pdf (see reportPictureFiles). The keys are the
// dialog's answers: autoY 'n' = manual Y range, square 'y' = equal scales (automatic range
// only), colour 'n' = monochrome, grid 'h', 'v' or 'b' = grid lines across, along or both.
void plotGraph(int autoYKey, int squareKey, int colourKey, int gridKey, int n);

// The spacing of ticks or grid lines over a range `width` wide: 0.2, 0.25, 0.5 or 1 times
// the power of ten at or below the width; 0 when the width is not a positive finite number.
double tickStep(double width);

// The same picture without a screen: samples once at the width of the plot's mode and writes
// qvn.png, qvn.svg and qvn.pdf in the working folder; reportPictureFiles tells the outcome.
void plotGraphToFiles(int autoYKey, int squareKey, int colourKey, int gridKey, int n);
