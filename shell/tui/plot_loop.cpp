// The interactive plot: one pass per key, each sampling the functions afresh and drawing the picture.
#include "shell/tui/plot_loop.h"

#include <cmath>
#include <cstdio>

#include "eval/work_budget.h"
#include "graph/graph_settings.h"
#include "graph/plot.h"
#include "shell/tui/graph_screen.h"
#include "shell/tui/key_codes.h"
#include "store/state.h"

namespace {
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
void informationScreen(const Plot& p, GraphSurface& s) {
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
void informationTail(const Plot& p, GraphSurface& s) {
  s.drawText(10, 150, p.foreground, "Next screen:");
  s.drawText(10, 130, p.foreground, "-  Press Z or z to zoom out or in.");
  s.drawText(10, 110, p.foreground, "-  Press <enter> to exit.");
  if (p.errorFlag) {
    s.drawText(10, 90, p.foreground, "Calculation errors occurred in graph--");
    // A sample that failed is left out of the curve, which breaks there.
    s.drawText(10, 70, p.foreground, "-   shown as gaps.");
  }
  s.drawText(10, 30, p.foreground, "Press any key...");
}

// Keys that leave the picture: Enter, and Esc and q for those who reach for them.
bool leavesPicture(int key) { return key == KeyEnter || key == KeyEsc || key == 'q'; }

// One pass: information screen, sampling, picture; returns the key that ended it. The key p
// writes the picture as files and shows it again. Every pass is a fresh request with a work
// budget of its own; a pass whose sampling was stopped (the budget spent, or Esc) ends the
// graph, and the text screen shows why.
int pass(Plot& p, GraphScreen screen, int lastKey) {
  GraphSurface& s = *screen.surface;
  informationScreen(p, s);
  zoom(lastKey);
  beginTurnWork();
  samplePlot(p);
  if (turnWorkStop() != WorkStop::None) return KeyEnter;
  informationTail(p, s);
  // Keys pressed while the samples were computed must not answer a screen not yet seen.
  screen.keys->discardTypedKeys();
  screen.keys->readKey();
  chooseYRange(p);
  drawPicture(p, s);
  for (;;) {
    int key = screen.keys->readKey();
    if (key != 'p') return key;
    writePlotFiles(p);
  }
}
}  // namespace

void plotGraph(int autoYKey, int squareKey, int colourKey, int gridKey, int n) {
  Plot p = preparePlot(autoYKey, squareKey, colourKey, gridKey, n);
  GraphScreen screen = graphScreen();
  GraphSurface& s = *screen.surface;
  if (settings.graphon == 0) {
    s.setVideoMode(ModeLow);
    if (s.queryResolution().width == 320) s.setVideoMode(ModeHigh);
  } else {
    s.setVideoMode(settings.graphon);
  }
  // A mode without graphics (or one too small to sample) draws nothing; the text screen returns.
  if (setPlotSize(p, s.queryResolution())) {
    int key = 0;
    while (!leavesPicture(key)) key = pass(p, screen, key);
  }
  // A stopped pass ends the turn here: its message follows, and no recalculation runs.
  if (turnWorkStop() != WorkStop::None) shellState.inputState = KeepText;
  // A graphics mode number in graphoff would keep the terminal in graphics: the text mode
  // always comes back.
  s.setVideoMode(modeResolution(settings.graphoff).width > 0 ? 0 : settings.graphoff);
}
