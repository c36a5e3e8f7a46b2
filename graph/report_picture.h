// The picture of a plot as a report shows it: paper colours, numbered axes, a margin and a legend.
#pragma once

#include "graph/page_canvas.h"
#include "graph/plot.h"

// Draws the last pass of `p` on a PageWidth x PageHeight page: white paper, the curves in
// dark colours (or black with dash patterns when the answer was monochrome) inside a framed
// plot area with some room around the samples, ticks at round steps (1, 2 or 5 times a
// power of ten) numbered below and to the left, the grid lines that were asked for, and the
// legend above the plot area. Every text has one size whatever the graphics mode.
void drawReportPicture(const Plot& p, PageCanvas& page);

// The size in points of every text of the report picture.
inline constexpr double ReportTextSize = 11;
