// The plotting stage: one pass per key, each sampling the functions afresh and drawing the picture.
#include "graph/plot.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "eval/evaluator.h"
#include "eval/work_budget.h"
#include "graph/graph_settings.h"
#include "graph/surface.h"
#include "shell/tui/key_codes.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"

namespace {
constexpr int DashAxis = 0xEEEE;
constexpr int DashGrid = 0xC0C0;
constexpr int CurveDashes[4] = {0xFFFF, 0xFF00, 0xF0F0, 0xCCCC};
// More ticks than any spacing rule gives; a guard against ranges whose doubles cannot step.
constexpr int MaxTicks = 1000;

double X[MaxPlotColumns];
double Y[4][MaxPlotColumns];

// The message line is not on screen while the graphics screen is: what the evaluator would
// report there is dropped, and the sample counts as failed all the same.
int dropMessage(int, int, const char*) { return KeyEnter; }

struct Plot {
  GraphSurface& surface;
  int width = 0, height = 0;
  int n = 0;
  int slots[4] = {};
  int foreground = 15, background = 0;
  bool colour = true, manualY = false, square = false;
  bool gridX = false, gridY = false;  // grid lines at the X ticks (vertical), at the Y ticks
  bool errorFlag = false;
  double minimum = 0, maximum = 0;
  double lo = 0, hi = 0;
};

// Evaluates function `slot` at x; a failure gives 0 and sets the error flag.
double sample(Plot& p, int slot, double x) {
  double values[MaxParams] = {x};
  int16_t keep = shellState.inputState;  // an early stop would keep the command's text
  double y;
  bool ok = evaluateFunctionBody(slot, values, y);
  shellState.inputState = keep;
  if (ok) return y;
  p.errorFlag = true;
  return 0.0;
}

// Samples every plotted function at every pixel column and keeps the least and greatest value.
void sampleAll(Plot& p) {
  double dx = (graphSettings.xMax - graphSettings.xMin) / (p.width - 1);
  p.minimum = DBL_MAX;
  p.maximum = -DBL_MAX;
  MessageSink previous = messageSink();
  setMessageSink(dropMessage);
  for (int i = 0; i < p.width && turnWorkStop() == WorkStop::None; ++i) {
    X[i] = i * dx + graphSettings.xMin;
    for (int j = 0; j < p.n; ++j) {
      double y = sample(p, p.slots[j], X[i]);
      Y[j][i] = y;
      if (y < p.minimum) p.minimum = y;
      if (y > p.maximum) p.maximum = y;
    }
  }
  setMessageSink(previous);
}

// Doubles (key Z) or halves (key z) both ranges about their centres. A step that would
// leave the X ends equal or not finite is not taken, so every picture has an X extent.
void zoom(int key) {
  GraphSettings& g = graphSettings;
  double x0, x1, y0, y1;
  if (key == 'Z') {
    x0 = (3 * g.xMin - g.xMax) / 2, x1 = (3 * g.xMax - g.xMin) / 2;
    y0 = (3 * g.yMin - g.yMax) / 2, y1 = (3 * g.yMax - g.yMin) / 2;
  } else if (key == 'z') {
    x0 = (3 * g.xMin + g.xMax) / 4, x1 = (3 * g.xMax + g.xMin) / 4;
    y0 = (3 * g.yMin + g.yMax) / 4, y1 = (3 * g.yMax + g.yMin) / 4;
  } else {
    return;
  }
  if (!(x0 < x1) || !std::isfinite(x1 - x0) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  g.xMin = x0, g.xMax = x1, g.yMin = y0, g.yMax = y1;
}

// The first lines of the information page, shown while the samples are worked out.
void informationScreen(Plot& p) {
  GraphSurface& s = p.surface;
  s.setWorldWindow(400, 300, 0, 0);
  s.setColours(p.foreground, p.background);
  s.selectFont();
  s.clearView();
  char text[50];
  std::snprintf(text, sizeof text, "Resolution: %d X %d", p.width, p.height);
  s.drawText(10, 190, p.foreground, text);
  std::snprintf(text, sizeof text, "Calculating %d points...", p.width * p.n);
  s.drawText(10, 170, p.foreground, text);
}

// The rest of the information page, with the error lines once any sample of this command failed.
void informationTail(Plot& p) {
  GraphSurface& s = p.surface;
  s.drawText(10, 150, p.foreground, "Next screen:");
  s.drawText(10, 130, p.foreground, "-  Press Z or z to zoom out or in.");
  s.drawText(10, 110, p.foreground, "-  Press <enter> to exit.");
  if (p.errorFlag) {
    s.drawText(10, 90, p.foreground, "Calculation errors occurred in graph--");
    s.drawText(10, 70, p.foreground, "-   values set to 0.");
  }
  s.drawText(10, 30, p.foreground, "Press any key...");
}

// The Y ends of the picture. Ends given the wrong way round are drawn the right way up,
// equal ends are widened to one unit around the value (more for values too large for that
// to show), and ends that are not finite give -1 ... 1.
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
}

// Both axes, then the ticks or grid lines of each direction; the loops are capped so that a
// range too fine for its doubles to step through cannot hang the picture.
void axesAndTicks(Plot& p) {
  GraphSurface& s = p.surface;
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

// One polyline per function through its samples, the last point at the exact end of the range.
void curves(Plot& p) {
  GraphSurface& s = p.surface;
  int last = p.width - 1;
  for (int j = 0; j < p.n; ++j) {
    int colour = p.colour ? 15 - j : 15;
    int dash = p.colour ? SolidLine : CurveDashes[j];
    s.plotPoint(X[0], Y[j][0], colour);
    for (int i = 1; i <= last - 1; ++i) s.lineTo(X[i], Y[j][i], colour, dash);
    s.lineTo(graphSettings.xMax, Y[j][last], colour, dash);
  }
}

// The top-left and bottom-right corner values, placed by pixels of the 8 x 8 font.
void cornerLabels(Plot& p) {
  GraphSurface& s = p.surface;
  const double xMin = graphSettings.xMin, xMax = graphSettings.xMax;
  char text[50];
  std::snprintf(text, sizeof text, "(%.5lg,%.5lg)", xMin, p.hi);
  s.drawText(xMin, p.hi - 4 * (p.hi - p.lo) / p.height, settings.clrboard, text);
  int length = std::snprintf(text, sizeof text, "(%.5lg,%.5lg)", xMax, p.lo);
  s.drawText(xMax - 8.0 * length * (xMax - xMin) / p.width, p.lo + 8 * (p.hi - p.lo) / p.height, settings.clrboard,
             text);
}

// One pass: information screen, sampling, picture; returns the key that ended it. Every pass
// is a fresh request with a work budget of its own; a pass whose sampling was stopped (the
// budget spent, or Esc) ends the graph, and the text screen shows why.
int pass(Plot& p, int lastKey) {
  informationScreen(p);
  zoom(lastKey);
  beginTurnWork();
  sampleAll(p);
  if (turnWorkStop() != WorkStop::None) return KeyEnter;
  informationTail(p);
  p.surface.readKey();
  chooseYRange(p);
  const double xMin = graphSettings.xMin, xMax = graphSettings.xMax;
  p.surface.setWorldWindow(xMax - xMin, p.hi - p.lo, -xMin, -p.lo);
  p.surface.clearView();
  axesAndTicks(p);
  curves(p);
  cornerLabels(p);
  return p.surface.readKey();
}
}  // namespace

double tickStep(double width) {
  if (!(width > 0) || !std::isfinite(width)) return 0;
  double unit = std::pow(10.0, std::floor(std::log10(width)));
  double ratio = width / unit;
  if (ratio <= 2.0) return 0.2 * unit;
  if (ratio <= 2.5) return 0.25 * unit;
  if (ratio <= 5.0) return 0.5 * unit;
  return unit;
}

void plotGraph(int autoYKey, int squareKey, int colourKey, int gridKey, int n) {
  Plot p{graphSurface()};
  GraphSurface& s = p.surface;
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

  int mode = settings.graphon;
  if (mode == 0) {
    s.setVideoMode(ModeLow);
    if (s.queryResolution().width == 320) s.setVideoMode(ModeHigh);
  } else {
    s.setVideoMode(mode);
  }
  Resolution r = s.queryResolution();
  p.width = r.width < MaxPlotColumns ? r.width : MaxPlotColumns;
  p.height = r.height;
  // A mode without graphics (or one too small to sample) draws nothing; the text screen returns.
  if (p.width >= 2 && p.height >= 2 && p.n > 0) {
    int key = 0;
    while (key != KeyEnter) key = pass(p, key);
  }
  // A stopped pass ends the turn here: its message follows, and no recalculation runs.
  if (turnWorkStop() != WorkStop::None) shellState.inputState = KeepText;
  s.setVideoMode(settings.graphoff);
}
