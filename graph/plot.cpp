// The picture of a plot: sampling, the Y range, axes, ticks or grid, curves, labels and legend.
#include "graph/plot.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "graph/graph_settings.h"
#include "graph/picture_files.h"
#include "graph/report_picture.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
constexpr int DashAxis = 0xEEEE;
constexpr int DashGrid = 0xC0C0;
constexpr int CurveDashes[4] = {0xFFFF, 0xFF00, 0xF0F0, 0xCCCC};
// More ticks than any spacing rule gives; a guard against ranges whose doubles cannot step.
constexpr int MaxTicks = 1000;
// Halvings toward a pole when a piece of curve is carried on to the edge of the picture, and
// the evaluations a function may spend on that in one pass; past them a piece ends where it is.
constexpr int PoleSteps = 30;
constexpr int PoleBudget = 2 * MaxPlotColumns;
// Halvings toward a failed sample when a piece is carried on to the edge of where the
// function can be worked out (a circle's ends, sqrt(x) at 0).
constexpr int EdgeSteps = 16;

double X[MaxPlotColumns];
double Y[4][MaxPlotColumns];
// How each sample joins the curve: not at all (its evaluation failed, or its value cannot be
// drawn), as the start of a new piece (after a gap), as the start of a new piece after a pole
// between it and the last drawable sample, or by a line from the sample before.
enum class Join : uint8_t { Gap, Start, AfterPole, Line };
Join joins[4][MaxPlotColumns];
// At a sample that starts a piece after a pole: the point where the piece before leaves the
// picture, and the point where this piece comes into it. At a sample that starts a piece
// after a gap, the point nearest the gap where the function can still be worked out; at the
// first failed sample of a gap, the same for the piece before it. x is NaN where there is none.
struct PoleEnds {
  double outX, outY, inX, inY;
};
PoleEnds poleEnds[4][MaxPlotColumns];

// Part of resetProcessState: no samples kept from an earlier plot.
void resetSamples() {
  for (double& x : X) x = 0;
  for (auto& row : Y)
    for (double& y : row) y = 0;
  for (auto& row : joins)
    for (Join& j : row) j = Join::Gap;
  for (auto& row : poleEnds)
    for (PoleEnds& e : row) e = PoleEnds{NAN, NAN, NAN, NAN};
}
const ProcessStateReset samplesReset(resetSamples);

// The message line is not on screen while the graphics screen is: what the evaluator would
// report there is dropped, and the sample counts as failed all the same.
int dropMessage(int, int, const char*) { return '\r'; }

// Evaluates function `slot` at x into y; false when the evaluation fails.
bool sample(int slot, double x, double& y) {
  double values[MaxParams] = {x};
  return evaluateFunctionBody(slot, values, y);  // called under the pass's silent guard
}

// Whether two values have opposite signs.
bool oppositeSigns(double a, double b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

// Whether a pole lies between two samples of opposite sign. Halfway between them the function
// fails, or it is further from 0 than the sample on the same side: it grows toward the place
// where its sign changes. A curve that crosses 0, however steeply, comes closer to 0 there,
// and the vertical of a step stays as high. A line across a pole would be a stroke the
// function never draws.
bool poleBetween(int slot, double x0, double y0, double x1, double y1) {
  if (!oppositeSigns(y0, y1)) return false;
  double mid;
  if (!sample(slot, (x0 + x1) / 2, mid) || !std::isfinite(mid)) return true;
  if (mid == 0) return false;
  double sameSide = (mid > 0) == (y0 > 0) ? y0 : y1;
  return std::fabs(mid) > std::fabs(sameSide);
}

// Halves the distance from the drawable sample at x toward `toward`, at most `steps` times or
// until the `budget` of evaluations runs out: a point where the function gives a finite value
// that `keeps` accepts becomes the last one found, and the search ends once `done` holds for it.
// The last point found on the side of x, or NaN.
template <typename Keeps, typename Done>
void bisectToward(int slot, double x, double toward, int steps, int& budget, Keeps keeps, Done done,
                  double& outX, double& outY) {
  outX = outY = NAN;
  double near = x, far = toward;
  for (int k = 0; k < steps && budget > 0; ++k) {
    double mid = (near + far) / 2;
    if (mid == near || mid == far) return;
    double v;
    --budget;
    if (sample(slot, mid, v) && std::isfinite(v) && keeps(v)) {
      near = mid, outX = mid, outY = v;
      if (done(v)) return;
    } else {
      far = mid;
    }
  }
}

// Follows the function from the drawable sample (x, y) toward `toward` across which its sign
// changes, until it leaves the picture between lo and hi.
void towardPole(int slot, double x, double y, double toward, double lo, double hi, int& budget, double& outX,
                double& outY) {
  bisectToward(
      slot, x, toward, PoleSteps, budget, [y](double v) { return (v > 0) == (y > 0) && v != 0; },
      [y, lo, hi](double v) { return y > 0 ? v >= hi : v <= lo; }, outX, outY);
}

// Follows the function from the drawable sample at x toward the failed one at `toward`, to the
// last point where it can still be drawn.
void towardEdge(int slot, double x, double toward, int& budget, double& outX, double& outY) {
  bisectToward(
      slot, x, toward, EdgeSteps, budget, [](double) { return true; }, [](double) { return false; }, outX, outY);
}

// Carries every piece that ends at a pole on to the edge of the picture, and every piece
// beside a gap on to where the function stops, from both sides.
void reachPoles(const Plot& p) {
  SilentEvaluation silent(dropMessage);
  for (int j = 0; j < p.n; ++j) {
    int budget = PoleBudget, slot = p.slots[j];
    int left = -1;  // the last drawable sample
    for (int i = 0; i < p.width; ++i) {
      if (joins[j][i] == Join::Gap) continue;
      PoleEnds& e = poleEnds[j][i];
      if (joins[j][i] == Join::AfterPole && left >= 0) {
        towardPole(slot, X[left], Y[j][left], X[i], p.lo, p.hi, budget, e.outX, e.outY);
        towardPole(slot, X[i], Y[j][i], X[left], p.lo, p.hi, budget, e.inX, e.inY);
      } else if (joins[j][i] == Join::Start && i > 0) {
        if (left >= 0) {
          PoleEnds& gap = poleEnds[j][left + 1];
          towardEdge(slot, X[left], X[left + 1], budget, gap.outX, gap.outY);
        }
        towardEdge(slot, X[i], X[i - 1], budget, e.inX, e.inY);
      }
      left = i;
    }
    if (left >= 0 && left + 1 < p.width) {
      PoleEnds& gap = poleEnds[j][left + 1];
      towardEdge(slot, X[left], X[left + 1], budget, gap.outX, gap.outY);
    }
  }
}
}  // namespace

// A failed sample sets the error flag and leaves a gap; it takes no part in the automatic Y
// range, since nothing is drawn for it.
void samplePlot(Plot& p) {
  double dx = (graphSettings.xMax - graphSettings.xMin) / (p.width - 1);
  p.minimum = DBL_MAX;
  p.maximum = -DBL_MAX;
  SilentEvaluation silent(dropMessage);  // an early stop would also keep the command's text
  for (int i = 0; i < p.width && turnWorkStop() == WorkStop::None; ++i) {
    X[i] = i * dx + graphSettings.xMin;
    for (int j = 0; j < p.n; ++j) {
      double y = 0;
      bool ok = sample(p.slots[j], X[i], y);
      if (!ok) p.errorFlag = true;
      Y[j][i] = y;
      poleEnds[j][i] = PoleEnds{NAN, NAN, NAN, NAN};
      if (!ok || !std::isfinite(y)) {
        joins[j][i] = Join::Gap;
        continue;
      }
      if (i > 0 && joins[j][i - 1] != Join::Gap)
        joins[j][i] = poleBetween(p.slots[j], X[i - 1], Y[j][i - 1], X[i], y) ? Join::AfterPole : Join::Line;
      // One failed sample between two of opposite sign, as where 1/(x - a) meets a on a
      // sample, is a pole too.
      else if (i > 1 && joins[j][i - 2] != Join::Gap && oppositeSigns(Y[j][i - 2], y))
        joins[j][i] = Join::AfterPole;
      else
        joins[j][i] = Join::Start;
      if (y < p.minimum) p.minimum = y;
      if (y > p.maximum) p.maximum = y;
    }
  }
}

// Ends given the wrong way round are drawn the right way up, equal ends are widened to one
// unit around the value (more for values too large for that to show), and ends that are not
// finite (as when every sample failed) give -1 ... 1.
void chooseYRange(Plot& p) {
  const GraphSettings& g = graphSettings;
  if (p.manualY) {
    p.lo = g.yMin, p.hi = g.yMax;
  } else if (p.square) {
    double h = std::fabs(g.xMax - g.xMin) * 0.75;
    p.lo = (p.maximum + p.minimum - h) / 2;
    p.hi = p.lo + h;
  } else {
    p.lo = p.minimum, p.hi = p.maximum;
  }
  if (p.hi < p.lo) {
    double t = p.lo;
    p.lo = p.hi, p.hi = t;
  }
  if (p.lo == p.hi) {
    double half = std::fmax(0.5, std::fabs(p.lo) * 1e-9);
    p.lo -= half, p.hi += half;
  }
  if (!std::isfinite(p.lo) || !std::isfinite(p.hi) || !std::isfinite(p.hi - p.lo)) p.lo = -1, p.hi = 1;
  reachPoles(p);
}

namespace {
// Both axes, then the ticks or grid lines of each direction; the loops are capped so that a
// range too fine for its doubles to step through cannot hang the picture.
void axesAndTicks(const Plot& p, GraphSurface& s) {
  const double xMin = graphSettings.xMin, xMax = graphSettings.xMax;
  s.drawLine(xMin, 0, xMax, 0, p.foreground, DashAxis);
  s.drawLine(0, p.lo, 0, p.hi, p.foreground, DashAxis);
  double step = tickStep(xMax - xMin);
  double half = 0.01 * (p.hi - p.lo);
  if (step > 0) {
    int count = 0;
    for (double x = std::floor(xMin / step) * step; x <= xMax && count < MaxTicks; x += step, ++count) {
      if (p.gridX)
        s.drawLine(x, p.lo, x, p.hi, p.foreground, DashGrid);
      else
        s.drawLine(x, -half, x, half, p.foreground);
    }
  }
  step = tickStep(p.hi - p.lo);
  half = 0.01 * (xMax - xMin);
  if (step > 0) {
    int count = 0;
    for (double y = std::floor(p.lo / step) * step; y <= p.hi && count < MaxTicks; y += step, ++count) {
      if (p.gridY)
        s.drawLine(xMin, y, xMax, y, p.foreground, DashGrid);
      else
        s.drawLine(-half, y, half, y, p.foreground);
    }
  }
}

// How curve j is drawn: colour 15 - j, or 15 with the plot number's dash pattern.
int curveColour(const Plot& p, int j) { return p.colour ? 15 - j : 15; }
int curveDash(const Plot& p, int j) { return p.colour ? SolidLine : CurveDashes[j]; }

// The top-left and bottom-right corner values, placed by pixels of the 8 x 8 font.
void cornerLabels(const Plot& p, GraphSurface& s) {
  const double xMin = graphSettings.xMin, xMax = graphSettings.xMax;
  char text[50];
  std::snprintf(text, sizeof text, "(%.5lg,%.5lg)", xMin, p.hi);
  s.drawText(xMin, p.hi - 4 * (p.hi - p.lo) / p.height, settings.clrboard, text);
  int length = std::snprintf(text, sizeof text, "(%.5lg,%.5lg)", xMax, p.lo);
  s.drawText(xMax - 8.0 * length * (xMax - xMin) / p.width, p.lo + 8 * (p.hi - p.lo) / p.height, settings.clrboard,
             text);
}

// The report picture on a file's page.
void drawPictureFile(PageCanvas& page, const void* context) {
  drawReportPicture(*static_cast<const Plot*>(context), page);
}
}  // namespace

void drawCurve(const Plot& p, int j, GraphSurface& s) {
  int last = p.width - 1;
  int colour = curveColour(p, j), dash = curveDash(p, j);
  for (int i = 0; i <= last; ++i) {
    double x = i == last ? graphSettings.xMax : X[i];
    const PoleEnds& e = poleEnds[j][i];
    switch (joins[j][i]) {
      case Join::Gap:
        // The piece before runs on to where the function stops.
        if (!std::isnan(e.outX)) s.lineTo(e.outX, e.outY, colour, dash);
        break;
      case Join::Start:
        if (std::isnan(e.inX)) {
          s.plotPoint(x, Y[j][i], colour);
        } else {
          s.plotPoint(e.inX, e.inY, colour);
          s.lineTo(x, Y[j][i], colour, dash);
        }
        break;
      case Join::Line: s.lineTo(x, Y[j][i], colour, dash); break;
      case Join::AfterPole: {
        // The piece before runs on out of the picture, and this one comes in from its edge.
        if (!std::isnan(e.outX)) s.lineTo(e.outX, e.outY, colour, dash);
        if (std::isnan(e.inX)) {
          s.plotPoint(x, Y[j][i], colour);
        } else {
          s.plotPoint(e.inX, e.inY, colour);
          s.lineTo(x, Y[j][i], colour, dash);
        }
        break;
      }
    }
  }
}

void drawPicture(const Plot& p, GraphSurface& s) {
  const double xMin = graphSettings.xMin, xMax = graphSettings.xMax;
  s.setWorldWindow(xMax - xMin, p.hi - p.lo, -xMin, -p.lo);
  s.setColours(p.foreground, p.background);
  s.clearView();
  axesAndTicks(p, s);
  for (int j = 0; j < p.n; ++j) drawCurve(p, j, s);
  cornerLabels(p, s);
}

void writePlotFiles(const Plot& p) { writePictureFiles(drawPictureFile, &p); }

double tickStep(double width) {
  if (!(width > 0) || !std::isfinite(width)) return 0;
  double unit = std::pow(10.0, std::floor(std::log10(width)));
  double ratio = width / unit;
  if (ratio <= 2.0) return 0.2 * unit;
  if (ratio <= 2.5) return 0.25 * unit;
  if (ratio <= 5.0) return 0.5 * unit;
  return unit;
}

Plot preparePlot(int autoYKey, int squareKey, int colourKey, int gridKey, int n) {
  Plot p;
  for (int k = 0; k < 4 && p.n < n; ++k) {
    int number = graphSettings.functions[k];
    if (number >= 1 && number <= MaxFunctions && FunctionTable[number - 1].name[0] != '\0')
      p.slots[p.n++] = number - 1;
  }
  p.manualY = autoYKey == 'n';
  p.square = !p.manualY && squareKey == 'y';
  p.colour = colourKey != 'n';
  p.gridX = gridKey == 'v' || gridKey == 'b';
  p.gridY = gridKey == 'h' || gridKey == 'b';
  p.foreground = p.colour ? settings.clrformf & 15 : 15;
  p.background = p.colour ? settings.clrformb & 15 : 0;
  return p;
}

int plotMode(Resolution lowResolution) {
  if (settings.graphon != 0) return settings.graphon;
  return lowResolution.width == 320 ? ModeHigh : ModeLow;
}

bool setPlotSize(Plot& p, Resolution r) {
  p.width = r.width < MaxPlotColumns ? r.width : MaxPlotColumns;
  p.height = r.height;
  return p.width >= 2 && p.height >= 2 && p.n > 0;
}

void plotGraphToFiles(int autoYKey, int squareKey, int colourKey, int gridKey, int n) {
  Plot p = preparePlot(autoYKey, squareKey, colourKey, gridKey, n);
  Resolution r = modeResolution(plotMode(modeResolution(ModeLow)));
  // A mode number without graphics still gives files: the picture of the high resolution mode.
  if (r.width <= 0) r = modeResolution(ModeHigh);
  if (!setPlotSize(p, r)) return;
  samplePlot(p);
  // Sampling stopped by the work budget leaves no picture: the turn reports why.
  if (turnWorkStop() != WorkStop::None) {
    shellState.inputState = KeepText;
    return;
  }
  chooseYRange(p);
  writePlotFiles(p);
}
