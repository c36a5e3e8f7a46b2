// The report picture's layout: legend, plot area, ticks and their labels, grid, frame and curves.
#include "graph/report_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "graph/graph_settings.h"
#include "graph/line_clip.h"
#include "graph/picture_files.h"
#include "store/tables.h"

namespace {
constexpr PageColour Paper{1, 1, 1}, Ink{0.1, 0.1, 0.1}, GridInk{0.84, 0.84, 0.84}, AxisInk{0.55, 0.55, 0.55};
// Dark colours that stay apart on paper and for most eyes: blue, vermilion, green, purple.
constexpr PageColour CurveInk[4] = {{0.0, 0.32, 0.64}, {0.80, 0.20, 0.05}, {0.0, 0.50, 0.25}, {0.50, 0.18, 0.62}};
// The screen's monochrome dash patterns, 1.5 points to a bit: solid, long, medium, short.
constexpr double CurveDashes[4][2] = {{0, 0}, {12, 12}, {6, 6}, {3, 3}};
constexpr double CurveWidth = 1.6, FrameWidth = 0.8, GridWidth = 0.5;
constexpr double Margin = 14;      // between the page's edge and anything drawn
constexpr double TickLength = 4;   // outside the frame
constexpr double LabelGap = 3;     // between a tick and its label
constexpr double Room = 0.04;      // of each range, left free inside the frame on every side
constexpr int MaxTicks = 40;       // a step that gives more is not tried
constexpr double MinTickGap = 14;  // between neighbouring labels, in points

struct Area {
  double left, top, width, height;
};

// The ticks of one axis: at first * step, (first + 1) * step, ..., with their labels.
struct Ticks {
  double step = 0;
  long first = 0;
  int count = 0;
  char labels[MaxTicks][32] = {};
  double widest = 0;  // the widest label, in points
};

// The label of v on an axis with ticks `step` apart: as many decimals as the step needs,
// or powers of ten for values too large or too small to read that way.
void formatTick(double v, double step, double largest, char* out, size_t size) {
  int stepDigits = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  if (largest >= 1e6 || largest < 1e-4) {
    int mantissa = std::clamp(static_cast<int>(std::floor(std::log10(largest))) - stepDigits, 0, 12);
    std::snprintf(out, size, "%.*e", mantissa, v);
  } else {
    std::snprintf(out, size, "%.*f", std::clamp(-stepDigits, 0, 12), v);
  }
}

// The finest round step over lo ... hi (`length` points long) whose labels keep apart, by
// `across` (the labels' widths, on the X axis) or by their height (on the Y axis).
Ticks chooseTicks(PageCanvas& page, double lo, double hi, double length, bool across) {
  Ticks t;
  double span = hi - lo;
  if (!(span > 0) || !std::isfinite(span) || length <= 0) return t;
  PageFontSize f = page.fontSize(ReportTextSize);
  int e0 = static_cast<int>(std::floor(std::log10(span))) - 2;
  for (int e = e0; e <= e0 + 3; ++e) {
    for (double m : {1.0, 2.0, 5.0}) {
      double step = m * std::pow(10.0, e);
      double first = std::ceil(lo / step - 1e-9), last = std::floor(hi / step + 1e-9);
      // Ticks so far from 0 in steps that their numbers cannot be told apart are not drawn.
      if (!(last - first < MaxTicks) || last < first || !(std::fabs(first) < 1e15 && std::fabs(last) < 1e15)) continue;
      Ticks c;
      c.step = step, c.first = static_cast<long>(first), c.count = static_cast<int>(last - first) + 1;
      double largest = std::max(std::fabs(first * step), std::fabs(last * step));
      if (largest == 0) largest = step;
      for (int k = 0; k < c.count; ++k) {
        double v = (c.first + k) * step;
        if (std::fabs(v) < step * 1e-9) v = 0;
        formatTick(v, step, largest, c.labels[k], sizeof c.labels[k]);
        c.widest = std::max(c.widest, page.textWidth(c.labels[k], ReportTextSize));
      }
      double gap = step / span * length;
      double needed = across ? c.widest + MinTickGap : f.ascent + f.descent + MinTickGap;
      if (gap >= needed || (e == e0 + 3 && m == 5)) return c;
    }
  }
  return t;
}

// The legend entry of curve j: its number and name as the function pane shows them.
void legendText(const Plot& p, int j, char* out, size_t size) {
  const CustomFunction& f = FunctionTable[p.slots[j]];
  std::snprintf(out, size, "%d: %s(%s)", p.slots[j] + 1, f.name.data(), f.params[0].data());
}

// How curve j is stroked on paper.
void curveStroke(const Plot& p, int j, PageCanvas& page) {
  if (p.colour || j == 0)
    page.setStroke(p.colour ? CurveInk[j] : Ink, CurveWidth, nullptr, 0);
  else
    page.setStroke(Ink, CurveWidth, CurveDashes[j], 2);
}

// The legend in rows above the plot area, centred; returns its height.
double legendHeight(const Plot& p, PageCanvas& page, double width, bool draw, double top) {
  constexpr double Sample = 36, SampleGap = 5, EntryGap = 18;
  PageFontSize f = page.fontSize(ReportTextSize);
  double rowHeight = (f.ascent + f.descent) * 1.3;
  double widths[4];
  char texts[4][64];
  for (int j = 0; j < p.n; ++j) {
    legendText(p, j, texts[j], sizeof texts[j]);
    widths[j] = Sample + SampleGap + page.textWidth(texts[j], ReportTextSize);
  }
  int rows = 0;
  for (int j = 0; j < p.n;) {
    // As many entries as fit on this row, at least one.
    int end = j + 1;
    double used = widths[j];
    while (end < p.n && used + EntryGap + widths[end] <= width) used += EntryGap + widths[end++];
    if (draw) {
      double x = (PageWidth - used) / 2, baseline = top + rows * rowHeight + f.ascent;
      for (int k = j; k < end; ++k) {
        double mid = baseline - f.ascent * 0.35;
        curveStroke(p, k, page);
        page.moveTo(x, mid);
        page.lineTo(x + Sample, mid);
        page.stroke();
        page.text(x + Sample + SampleGap, baseline, ReportTextSize, Ink, texts[k]);
        x += widths[k] + EntryGap;
      }
    }
    ++rows;
    j = end;
  }
  return rows * rowHeight;
}

// Curves from world coordinates onto the plot area, each piece cut at the area's edge so
// that far-off points never reach the image library.
class AreaSurface : public GraphSurface {
 public:
  AreaSurface(PageCanvas& page, Area a, double x0, double x1, double y0, double y1)
      : page_(page), a_(a), x0_(x0), y0_(y0), sx_(a.width / (x1 - x0)), sy_(a.height / (y1 - y0)) {}
  void setVideoMode(int) override {}
  Resolution queryResolution() override { return {}; }
  void setWorldWindow(double, double, double, double) override {}
  void setColours(int, int) override {}
  void selectFont() override {}
  void clearView() override {}
  void drawText(double, double, int, const char*) override {}
  void drawLine(double, double, double, double, int, int) override {}
  void plotPoint(double x, double y, int) override { cx_ = x, cy_ = y, open_ = false; }
  void lineTo(double x, double y, int, int) override {
    double x1 = px(cx_), y1 = py(cy_), x2 = px(x), y2 = py(y);
    cx_ = x, cy_ = y;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    double t0, t1, dx = x2 - x1, dy = y2 - y1;
    const double m = CurveWidth;
    if (!clipSegmentSpan(x1, y1, dx, dy, a_.left - m, a_.top - m, a_.left + a_.width + m, a_.top + a_.height + m, t0,
                         t1))
      return;
    // Uncut ends stay exact, so that the next segment continues the same piece.
    double ax = t0 > 0 ? x1 + t0 * dx : x1, ay = t0 > 0 ? y1 + t0 * dy : y1;
    double bx = t1 < 1 ? x1 + t1 * dx : x2, by = t1 < 1 ? y1 + t1 * dy : y2;
    if (!(open_ && ax == lastX_ && ay == lastY_)) page_.moveTo(ax, ay);
    page_.lineTo(bx, by);
    open_ = true, lastX_ = bx, lastY_ = by;
  }

 private:
  double px(double x) const { return a_.left + (x - x0_) * sx_; }
  double py(double y) const { return a_.top + a_.height - (y - y0_) * sy_; }

  PageCanvas& page_;
  Area a_;
  double x0_, y0_, sx_, sy_;
  double cx_ = 0, cy_ = 0;
  bool open_ = false;
  double lastX_ = 0, lastY_ = 0;
};
}  // namespace

void drawReportPicture(const Plot& p, PageCanvas& page) {
  page.fillRect(0, 0, PageWidth, PageHeight, Paper);
  PageFontSize f = page.fontSize(ReportTextSize);
  const double textHeight = f.ascent + f.descent;

  // The ranges inside the frame: the samples' ranges with some room on every side.
  const double xMin = graphSettings.xMin, xMax = graphSettings.xMax;
  double wx = xMax - xMin, wy = p.hi - p.lo;
  double x0 = xMin - Room * wx, x1 = xMax + Room * wx, y0 = p.lo - Room * wy, y1 = p.hi + Room * wy;
  if (!(x1 > x0) || !std::isfinite(x1 - x0)) x0 = xMin, x1 = xMax;
  if (!(y1 > y0) || !std::isfinite(y1 - y0)) y0 = p.lo, y1 = p.hi;

  // The plot area: below the legend, above the X labels, right of the Y labels, and far
  // enough from the right edge for the last X label to stand centred on its tick.
  double legend = legendHeight(p, page, PageWidth - 2 * Margin, false, 0);
  Area a;
  a.top = Margin + legend + (legend > 0 ? textHeight * 0.6 : 0);
  a.height = PageHeight - Margin - textHeight - LabelGap - TickLength - a.top;
  Ticks yt = chooseTicks(page, y0, y1, a.height, false);
  a.left = Margin + yt.widest + LabelGap + TickLength;
  double right = PageWidth - Margin;
  Ticks xt = chooseTicks(page, x0, x1, right - a.left, true);
  right = PageWidth - Margin - xt.widest / 2;
  a.width = right - a.left;
  // Equal scales: one unit as long on both axes, the range of the roomier direction widened
  // about its centre.
  if (p.square && a.width > 0 && a.height > 0) {
    double perX = a.width / (x1 - x0), perY = a.height / (y1 - y0);
    if (perX > perY) {
      double half = a.width / perY / 2, mid = (x0 + x1) / 2;
      x0 = mid - half, x1 = mid + half;
    } else {
      double half = a.height / perX / 2, mid = (y0 + y1) / 2;
      y0 = mid - half, y1 = mid + half;
      yt = chooseTicks(page, y0, y1, a.height, false);
    }
  }
  xt = chooseTicks(page, x0, x1, a.width, true);
  double sx = a.width / (x1 - x0), sy = a.height / (y1 - y0);
  auto pageX = [&](double x) { return a.left + (x - x0) * sx; };
  auto pageY = [&](double y) { return a.top + a.height - (y - y0) * sy; };

  // Grid lines, then the axes where 0 is inside, under the curves.
  page.setStroke(GridInk, GridWidth, nullptr, 0);
  for (int k = 0; p.gridX && k < xt.count; ++k) {
    double x = pageX((xt.first + k) * xt.step);
    page.moveTo(x, a.top), page.lineTo(x, a.top + a.height);
  }
  for (int k = 0; p.gridY && k < yt.count; ++k) {
    double y = pageY((yt.first + k) * yt.step);
    page.moveTo(a.left, y), page.lineTo(a.left + a.width, y);
  }
  page.stroke();
  page.setStroke(AxisInk, FrameWidth, nullptr, 0);
  if (x0 < 0 && 0 < x1) page.moveTo(pageX(0), a.top), page.lineTo(pageX(0), a.top + a.height);
  if (y0 < 0 && 0 < y1) page.moveTo(a.left, pageY(0)), page.lineTo(a.left + a.width, pageY(0));
  page.stroke();

  // The curves, one path each, cut at the frame.
  page.clipTo(a.left, a.top, a.width, a.height);
  for (int j = 0; j < p.n; ++j) {
    curveStroke(p, j, page);
    AreaSurface s(page, a, x0, x1, y0, y1);
    drawCurve(p, j, s);
    page.stroke();
  }
  page.resetClip();

  // The frame, its ticks and their numbers.
  page.setStroke(Ink, FrameWidth, nullptr, 0);
  page.moveTo(a.left, a.top);
  page.lineTo(a.left + a.width, a.top);
  page.lineTo(a.left + a.width, a.top + a.height);
  page.lineTo(a.left, a.top + a.height);
  page.lineTo(a.left, a.top);
  for (int k = 0; k < xt.count; ++k) {
    double x = pageX((xt.first + k) * xt.step);
    page.moveTo(x, a.top + a.height), page.lineTo(x, a.top + a.height + TickLength);
  }
  for (int k = 0; k < yt.count; ++k) {
    double y = pageY((yt.first + k) * yt.step);
    page.moveTo(a.left - TickLength, y), page.lineTo(a.left, y);
  }
  page.stroke();
  for (int k = 0; k < xt.count; ++k) {
    double x = pageX((xt.first + k) * xt.step) - page.textWidth(xt.labels[k], ReportTextSize) / 2;
    page.text(x, a.top + a.height + TickLength + LabelGap + f.ascent, ReportTextSize, Ink, xt.labels[k]);
  }
  for (int k = 0; k < yt.count; ++k) {
    double x = a.left - TickLength - LabelGap - page.textWidth(yt.labels[k], ReportTextSize);
    double baseline = pageY((yt.first + k) * yt.step) + (f.ascent - f.descent) / 2;
    page.text(x, baseline, ReportTextSize, Ink, yt.labels[k]);
  }
  legendHeight(p, page, PageWidth - 2 * Margin, true, Margin);
}
