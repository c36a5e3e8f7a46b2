// The plotting stage on the recording surface: modes, Y ranges, zoom, ticks, grid, curves and labels.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "eval/body_replay.h"

#include "graph_fixture.h"
#include "shell/tui/key_codes.h"

namespace {
class GraphPlotTest : public GraphTest {
 protected:
  // The x positions of solid vertical ticks, and of vertical grid lines.
  std::vector<double> verticalLines(int dash) const {
    std::vector<double> out;
    for (const SurfaceCall& c : surface.callsOf(SurfaceOp::DrawLine))
      if (c.args[0] == c.args[2] && c.dash == dash && c.args[0] == c.args[0]) out.push_back(c.args[0]);
    return out;
  }
  std::vector<double> horizontalLines(int dash) const {
    std::vector<double> out;
    for (const SurfaceCall& c : surface.callsOf(SurfaceOp::DrawLine))
      if (c.args[1] == c.args[3] && c.dash == dash) out.push_back(c.args[1]);
    return out;
  }
  bool drew(const std::string& text) const {
    for (const std::string& t : surface.textsDrawn())
      if (t == text) return true;
    return false;
  }
};

TEST_F(GraphPlotTest, ModeFallsBackFromLowToHighResolutionAndReturnsToTheTextMode) {
  enter({"f(x)=x", "g(x)=-x"});
  setFunctions(1, 2);
  setRanges(-1, 1);
  plotGraph('y', 'n', 'y', 'n', 2);
  auto modes = surface.callsOf(SurfaceOp::SetVideoMode);
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].args[0], 4);
  EXPECT_EQ(modes[1].args[0], 3329);
  EXPECT_EQ(modes[2].args[0], settings.graphoff);
  EXPECT_TRUE(drew("Resolution: 640 X 200"));
  EXPECT_TRUE(drew("Calculating 1280 points..."));
  EXPECT_EQ(surface.callsOf(SurfaceOp::LineTo).size(), 2u * 639);

  // graphon chooses the mode itself; on a 320-pixel screen two functions are 640 points.
  surface.calls.clear();
  settings.graphon = 4;
  plotGraph('y', 'n', 'y', 'n', 2);
  modes = surface.callsOf(SurfaceOp::SetVideoMode);
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].args[0], 4);
  EXPECT_TRUE(drew("Resolution: 320 X 200"));
  EXPECT_TRUE(drew("Calculating 640 points..."));
  auto texts = surface.textsDrawn();
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(texts[2], "Next screen:");
  EXPECT_EQ(texts[3], "-  Press Z or z to zoom out or in.");
  EXPECT_EQ(texts[4], "-  Press <enter> to exit.");
  EXPECT_EQ(texts[5], "Press any key...");

  // A number that is no graphics mode draws nothing and gives the text mode back.
  surface.calls.clear();
  settings.graphon = 77;
  plotGraph('y', 'n', 'y', 'n', 2);
  EXPECT_TRUE(surface.textsDrawn().empty());
  EXPECT_EQ(surface.callsOf(SurfaceOp::SetVideoMode).back().args[0], settings.graphoff);
}

TEST_F(GraphPlotTest, YRangeOfThePictureFollowsTheAnswers) {
  enter({"f(x)=x", "g(x)=-x*x-1", "s(x)=x*x", "c(x)=3"});
  struct Case {
    int function;
    double x0, x1, y0, y1;
    int autoKey, squareKey;
    double lo, hi;
  };
  const Case cases[] = {
      {1, 1, 10, 0, 0, 'y', 'n', 1, 10},    // increasing: its own ends
      {2, -1, 1, 0, 0, 'y', 'n', -2, -1},   // negative: not stretched to 0
      {3, -4, 4, 0, 0, 'y', 'y', 5, 11},    // square: 6 wide about (0 + 16) / 2
      {1, -1, 1, -3, 7, 'n', 'y', -3, 7},   // manual: as given
      {4, -1, 1, 0, 0, 'y', 'n', 2.5, 3.5}, // constant: widened to one unit
      {1, -1, 1, 5, -5, 'n', 0, -5, 5},     // manual ends the wrong way round: drawn upright
  };
  for (const Case& c : cases) {
    surface.calls.clear();
    setFunctions(c.function);
    setRanges(c.x0, c.x1, c.y0, c.y1);
    plotGraph(c.autoKey, c.squareKey, 'y', 'n', 1);
    auto windows = pictureWindows();
    ASSERT_EQ(windows.size(), 1u) << c.function;
    // Sampled once per pixel column, so a peak between two columns is missed by a little.
    const std::vector<double> expected = {c.x1 - c.x0, c.hi - c.lo, -c.x0, -c.lo};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(windows[0][k], expected[k], 1e-4) << c.function << " " << k;
    EXPECT_EQ(graphSettings.yMin, c.y0) << "the settings keep what was typed";
  }
}

TEST_F(GraphPlotTest, ZoomDoublesAndHalvesBothRangesAboutTheirCentres) {
  enter({"f(x)=x"});
  setFunctions(1);
  setRanges(-1, 1, -1, 1);
  std::vector<std::vector<double>> seen;
  surface.onKey = [&] { seen.push_back({graphSettings.xMin, graphSettings.xMax, graphSettings.yMin, graphSettings.yMax}); };
  // Information key, then the picture's key: zoom out, zoom in, redraw, Enter.
  for (int k : std::initializer_list<int>{' ', 'Z', ' ', 'z', ' ', 'x', ' ', KeyEnter}) surface.keys.push_back(k);
  plotGraph('n', 0, 'y', 'n', 1);
  auto windows = pictureWindows();
  ASSERT_EQ(windows.size(), 4u);
  EXPECT_EQ(windows[0], (std::vector<double>{2, 2, 1, 1}));
  EXPECT_EQ(windows[1], (std::vector<double>{4, 4, 2, 2}));
  EXPECT_EQ(windows[2], (std::vector<double>{2, 2, 1, 1}));
  EXPECT_EQ(windows[3], (std::vector<double>{2, 2, 1, 1})) << "another key redraws unchanged";
  EXPECT_EQ(seen[2], (std::vector<double>{-2, 2, -2, 2}));
  EXPECT_EQ(graphSettings.xMin, -1);
  EXPECT_EQ(graphSettings.yMax, 1);
  EXPECT_EQ(surface.callsOf(SurfaceOp::PlotPoint).size(), 4u) << "every pass samples anew";

  // With an automatic Y range the stored Y range changes all the same.
  surface.calls.clear();
  setRanges(0, 8, 0, 4);
  for (int k : std::initializer_list<int>{' ', 'Z', ' ', KeyEnter}) surface.keys.push_back(k);
  plotGraph('y', 'n', 'y', 'n', 1);
  EXPECT_EQ(graphSettings.xMin, -4);
  EXPECT_EQ(graphSettings.xMax, 12);
  EXPECT_EQ(graphSettings.yMin, -2);
  EXPECT_EQ(graphSettings.yMax, 6);
  EXPECT_EQ(pictureWindows()[1], (std::vector<double>{16, 16, 4, 4})) << "x over -4 ... 12";
}

TEST_F(GraphPlotTest, TickSpacingFollowsTheWidthOfTheRange) {
  enter({"f(x)=x"});
  setFunctions(1);
  struct Case {
    double width, step;
  };
  for (const Case& c : {Case{7, 1}, Case{0.3, 0.05}, Case{20, 2}, Case{2.4, 0.25}, Case{45, 5}}) {
    surface.calls.clear();
    setRanges(0, c.width, 0, 1);
    plotGraph('n', 0, 'y', 'n', 1);
    auto ticks = verticalLines(SolidLine);
    ASSERT_GE(ticks.size(), 3u) << c.width;
    EXPECT_EQ(ticks[0], 0) << c.width;
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], c.step, c.step * 1e-9) << c.width;
    EXPECT_LE(ticks.back(), c.width);
    EXPECT_GT(ticks.back() + c.step, c.width * (1 + 1e-12)) << c.width;
    EXPECT_EQ(tickStep(c.width), c.step);
  }
  EXPECT_EQ(tickStep(0), 0);
  EXPECT_EQ(tickStep(-3), 0);
}

TEST_F(GraphPlotTest, AxesAreDashedAndAGridReplacesTheTicksOfItsDirectionOnly) {
  enter({"f(x)=x"});
  setFunctions(1);
  setRanges(-1.5, 2.5, -2, 2);  // steps 0.5 (width 4) on both axes
  plotGraph('n', 0, 'y', 'v', 1);
  auto lines = surface.callsOf(SurfaceOp::DrawLine);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].args, (std::vector<double>{-1.5, 0, 2.5, 0}));
  EXPECT_EQ(lines[0].dash, 0xEEEE);
  EXPECT_EQ(lines[1].args, (std::vector<double>{0, -2, 0, 2}));
  EXPECT_EQ(lines[1].dash, 0xEEEE);
  EXPECT_EQ(verticalLines(0xC0C0), (std::vector<double>{-1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2, 2.5}));
  EXPECT_TRUE(verticalLines(SolidLine).empty());
  auto yTicks = horizontalLines(SolidLine);
  EXPECT_EQ(yTicks, (std::vector<double>{-2, -1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2}));
  for (const SurfaceCall& c : lines) {
    if (c.dash == SolidLine) {
      EXPECT_EQ(c.args[0], -0.04) << "Y ticks reach 1 % of the X width";
    }
  }
  for (const SurfaceCall& c : lines) EXPECT_EQ(c.colour, settings.clrformf);

  surface.calls.clear();
  plotGraph('n', 0, 'y', 'b', 1);
  EXPECT_EQ(horizontalLines(0xC0C0).size(), 9u);
  EXPECT_EQ(verticalLines(0xC0C0).size(), 9u);
  EXPECT_TRUE(horizontalLines(SolidLine).empty());
  EXPECT_TRUE(verticalLines(SolidLine).empty());
}

TEST_F(GraphPlotTest, CurvesTakeColoursOrDashesByPlotNumber) {
  enter({"a(x)=x", "b(x)=2*x", "c(x)=3*x", "d(x)=4*x"});
  setFunctions(0, 3);  // function 3 alone is plot number 0
  setRanges(-1, 1, -3, 3);
  int corners[2] = {};
  surface.onKey = [&] { corners[0] = surface.pixel(0, 199), corners[1] = surface.pixel(639, 0); };
  plotGraph('n', 0, 'y', 'n', 1);
  surface.onKey = nullptr;
  auto points = surface.callsOf(SurfaceOp::PlotPoint);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].colour, 15);
  EXPECT_EQ(points[0].args, (std::vector<double>{-1, -3}));
  auto segments = surface.callsOf(SurfaceOp::LineTo);
  ASSERT_EQ(segments.size(), 639u);
  EXPECT_EQ(segments.back().args, (std::vector<double>{1, 3}));
  for (const SurfaceCall& c : segments) EXPECT_EQ(c.dash, SolidLine);
  // The picture holds the curve: bottom-left to top-right of the screen.
  EXPECT_EQ(corners[0], 15);
  EXPECT_EQ(corners[1], 15);

  surface.calls.clear();
  setFunctions(1, 2, 3, 4);
  plotGraph('n', 0, 'n', 'n', 4);
  auto colours = surface.callsOf(SurfaceOp::SetColours);
  EXPECT_EQ(colours[0].args, (std::vector<double>{15, 0}));
  points = surface.callsOf(SurfaceOp::PlotPoint);
  segments = surface.callsOf(SurfaceOp::LineTo);
  ASSERT_EQ(points.size(), 4u);
  ASSERT_EQ(segments.size(), 4u * 639);
  const int dashes[4] = {0xFFFF, 0xFF00, 0xF0F0, 0xCCCC};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(points[j].colour, 15);
    EXPECT_EQ(points[j].args[1], -(j + 1)) << "function " << j + 1 << " at x = -1";
    EXPECT_EQ(segments[639 * j].dash, dashes[j]);
    EXPECT_EQ(segments[639 * j + 638].dash, dashes[j]) << "the last segment too";
  }

  surface.calls.clear();
  plotGraph('n', 0, 'y', 'n', 4);
  points = surface.callsOf(SurfaceOp::PlotPoint);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(points[j].colour, 15 - j);
}

TEST_F(GraphPlotTest, FailingSamplesLeaveGapsAndAreReportedOnEveryPass) {
  enter({"f(x)=sqrt(-1-x*x)"});
  setFunctions(1);
  setRanges(-1, 1, -1, 1);
  for (int k : std::initializer_list<int>{' ', ' ', ' ', KeyEnter}) surface.keys.push_back(k);
  int16_t before = shellState.inputState;
  int middle = -1;
  surface.onKey = [&] { middle = surface.pixel(320, 100); };
  plotGraph('n', 0, 'y', 'n', 1);
  surface.onKey = nullptr;
  EXPECT_TRUE(surface.callsOf(SurfaceOp::LineTo).empty()) << "nothing is drawn to or from a failed sample";
  EXPECT_TRUE(surface.callsOf(SurfaceOp::PlotPoint).empty());
  int errorLines = 0;
  for (const std::string& t : surface.textsDrawn()) {
    if (t == "Calculation errors occurred in graph--") ++errorLines;
    if (t == "-   shown as gaps.") ++errorLines;
  }
  EXPECT_EQ(errorLines, 4) << "two lines on each of two passes";
  EXPECT_TRUE(seenMessages.empty()) << "no message line while the graphics screen is up";
  EXPECT_EQ(shellState.inputState, before);
  // Only the axes cross the middle of the screen.
  EXPECT_EQ(middle, settings.clrformf);

  // Failing on the left half: the curve comes in from where the function begins, close to 0
  // (between the last failed sample and the first good one), and the automatic range is that
  // of the good samples only, not stretched to the failures' 0 either.
  surface.calls.clear();
  enter({"g(x)=sqrt(x)-2"});
  setFunctions(2);
  setRanges(-1, 1);
  plotGraph('y', 'n', 'y', 'n', 1);
  auto points = surface.callsOf(SurfaceOp::PlotPoint);
  ASSERT_EQ(points.size(), 1u);
  auto lines = surface.callsOf(SurfaceOp::LineTo);
  ASSERT_EQ(lines.size(), 639u - 320u + 1);
  double firstGood = lines[0].args[0];
  EXPECT_GT(firstGood, 0);
  EXPECT_LT(firstGood, 2.0 / 639);
  EXPECT_GE(points[0].args[0], 0);
  EXPECT_LT(points[0].args[0], firstGood / 1000) << "the function's edge, at 0";
  auto windows = pictureWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_NEAR(windows[0][3], 2 - std::sqrt(firstGood), 1e-12) << "lo is the least good sample";
  EXPECT_NEAR(windows[0][1], 1 - std::sqrt(firstGood), 1e-12);

  // Without failures no error lines.
  enter({"h(x)=x"});
  surface.calls.clear();
  setFunctions(3);
  plotGraph('n', 0, 'y', 'n', 1);
  EXPECT_FALSE(drew("Calculation errors occurred in graph--"));
}

// A pole breaks the curve, and each piece beside it runs on out of the picture; a crossing
// of zero, however steep, and the vertical of a step stay joined.
TEST_F(GraphPlotTest, APoleBreaksTheCurveAndItsPiecesLeaveThePicture) {
  enter({"t(x)=tan(x)", "p(x)=1/x", "q(x)=1/(x-100)", "r(x)=1/(x-100.3)", "c(x)=x^3-x/5", "s(x)=if(x<0,-1,1)",
         "k(x)=atan(1000*x)"});
  struct Case {
    int function;
    double x0, x1, y0, y1;  // the X range, and the Y range (both 0: automatic)
    size_t pieces;
  };
  const Case cases[] = {
      {1, -5, 5, -5, 5, 5},        // tan: poles at -3pi/2, -pi/2, pi/2, 3pi/2
      {1, -6.3, 6, 0, 0, 5},       // the same with an automatic Y range
      {2, -1, 1, -5, 5, 2},        // 1/x: the pole between two samples
      {3, 0, 639, -1, 1, 2},       // 1/(x - 100): the pole on a sample, which fails
      {4, 0, 639, -1, 1, 2},       // 1/(x - 100.3): between samples, near one
      {5, -1, 1, -5, 5, 1},        // a crossing of zero
      {6, -1, 1, -2, 2, 1},        // a step
      {7, -1, 1, -2, 2, 1},        // steep but continuous
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    surface.calls.clear();
    setFunctions(c.function);
    setRanges(c.x0, c.x1, c.y0, c.y1);
    bool manual = c.y0 != c.y1;
    plotGraph(manual ? 'n' : 'y', 'n', 'y', 'n', 1);
    auto windows = pictureWindows();
    ASSERT_EQ(windows.size(), 1u);
    double lo = -windows[0][3], hi = lo + windows[0][1];
    EXPECT_EQ(surface.callsOf(SurfaceOp::PlotPoint).size(), c.pieces);
    // No segment joins two points far from 0 on opposite sides of it; and where a piece
    // ends or begins beside a pole, it does so beyond the top or the bottom of the picture.
    double previous = NAN;
    bool first = true;
    for (const SurfaceCall& call : surface.calls) {
      if (call.op == SurfaceOp::PlotPoint) {
        if (!first && c.pieces > 1) {
          EXPECT_TRUE(previous >= hi || previous <= lo) << "a piece ends inside at " << previous;
          EXPECT_TRUE(call.args[1] >= hi || call.args[1] <= lo) << "a piece begins inside at x = " << call.args[0];
        }
        first = false;
        previous = call.args[1];
      }
      if (call.op != SurfaceOp::LineTo) continue;
      double y = call.args[1];
      EXPECT_FALSE(previous * y < 0 && std::fmin(std::fabs(previous), std::fabs(y)) > 1.5)
          << "a stroke across a pole at x = " << call.args[0];
      previous = y;
    }
  }
}

TEST_F(GraphPlotTest, CornerLabelsShowTheEndsInTheBorderColour) {
  enter({"f(x)=x"});
  setFunctions(1);
  setRanges(-2, 3);
  settings.clrboard = 9;
  plotGraph('y', 'n', 'n', 'n', 1);
  auto texts = surface.callsOf(SurfaceOp::DrawText);
  ASSERT_GE(texts.size(), 2u);
  const SurfaceCall& top = texts[texts.size() - 2];
  const SurfaceCall& bottom = texts.back();
  EXPECT_EQ(top.text, "(-2,3)");
  EXPECT_EQ(top.colour, 9);
  EXPECT_DOUBLE_EQ(top.args[0], -2);
  EXPECT_DOUBLE_EQ(top.args[1], 3 - 4.0 * 5 / 200);
  EXPECT_EQ(bottom.text, "(3,-2)");
  EXPECT_EQ(bottom.colour, 9);
  EXPECT_DOUBLE_EQ(bottom.args[0], 3 - 8.0 * 6 * 5 / 640);
  EXPECT_DOUBLE_EQ(bottom.args[1], -2 + 8.0 * 5 / 200);

  surface.calls.clear();
  setRanges(0.000123456, 98765.4321);
  plotGraph('y', 'n', 'n', 'n', 1);
  texts = surface.callsOf(SurfaceOp::DrawText);
  EXPECT_EQ(texts[texts.size() - 2].text, "(0.00012346,98765)");
  EXPECT_EQ(texts.back().text, "(98765,0.00012346)");
}
// The samples come from replayed bodies where they can, and the pictures, error lines
// included, are the rewriting loop's to the last bit of every coordinate.
TEST_F(GraphPlotTest, ReplayedSamplesDrawTheSamePicturesAsTheRewritingLoop) {
  enter({"f(x)=x*x*sin(x)-1/x", "g(x)=if(x<0, -x, sqrt(x))+f(x)/10", "h(x)=ln(x)", "k(x)=g(x)*h(x)"});
  setFunctions(1, 2, 3, 4);
  setRanges(-3, 3);
  auto picture = [this](bool replay) {
    setBodyReplay(replay);
    surface.calls.clear();
    surface.keys = {' ', 'z', ' ', KeyEnter};
    uint64_t before = bodyReplayCount();
    plotGraph('y', 'n', 'y', 'n', 4);
    setBodyReplay(true);
    setRanges(-3, 3);
    return std::make_pair(surface.calls, bodyReplayCount() - before);
  };
  auto [fast, replays] = picture(true);
  auto [reference, none] = picture(false);
  EXPECT_GT(replays, 640u * 4);
  EXPECT_EQ(none, 0u);
  ASSERT_EQ(fast.size(), reference.size());
  for (size_t i = 0; i < fast.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fast[i].op, reference[i].op);
    EXPECT_EQ(fast[i].text, reference[i].text);
    ASSERT_EQ(fast[i].args.size(), reference[i].args.size());
    for (size_t k = 0; k < fast[i].args.size(); ++k)
      EXPECT_EQ(std::memcmp(&fast[i].args[k], &reference[i].args[k], sizeof(double)), 0);
  }
  EXPECT_TRUE(drew("Calculation errors occurred in graph--"));
}

}  // namespace

namespace {
TEST_F(GraphPlotTest, EscAndQLeaveThePictureLikeEnterAndOtherKeysRedraw) {
  enter({"f(x)=x"});
  setFunctions(1);
  setRanges(-1, 1);
  struct Case {
    std::vector<int> keys;  // information page key, picture key, ...
    size_t pictures;
  };
  const Case cases[] = {
      {{' ', KeyEsc}, 1}, {{' ', 'q'}, 1}, {{' ', KeyEnter}, 1}, {{' ', 'Q', ' ', 'x', ' ', 'q'}, 3}};
  for (const Case& c : cases) {
    surface.calls.clear();
    surface.dryReads = 0;
    for (int k : c.keys) surface.keys.push_back(k);
    plotGraph('y', 'n', 'y', 'n', 1);
    EXPECT_EQ(pictureWindows().size(), c.pictures) << c.keys[1];
    EXPECT_EQ(surface.dryReads, 0) << "left without waiting for Enter, " << c.keys[1];
  }
}

// Keys pressed while the samples are computed would answer the information page and the
// picture before either is seen; only keys pressed during a wait count.
TEST_F(GraphPlotTest, KeysTypedDuringSamplingAnswerNoWait) {
  enter({"f(x)=x"});
  setFunctions(1);
  setRanges(-1, 1);
  surface.typedAhead = {' ', KeyEnter};
  for (int k : std::initializer_list<int>{' ', 'x', ' ', KeyEnter}) surface.keys.push_back(k);
  plotGraph('y', 'n', 'y', 'n', 1);
  EXPECT_EQ(pictureWindows().size(), 2u) << "the picture was redrawn once by the key x";
  EXPECT_TRUE(surface.typedAhead.empty());
  EXPECT_TRUE(surface.keys.empty());
  EXPECT_EQ(surface.dryReads, 0);
}

TEST_F(GraphPlotTest, AGraphicsModeInGraphoffStillGivesTheTextModeBack) {
  enter({"f(x)=x"});
  setFunctions(1);
  setRanges(-1, 1);
  for (int mode : {4, 6, 13, 14, 16, 18, 19, 3329, 0, 3, 77}) {
    surface.calls.clear();
    settings.graphoff = static_cast<int16_t>(mode);
    plotGraph('y', 'n', 'y', 'n', 1);
    EXPECT_FALSE(surface.graphics()) << mode;
    int last = static_cast<int>(surface.callsOf(SurfaceOp::SetVideoMode).back().args[0]);
    EXPECT_EQ(last, modeResolution(mode).width > 0 ? 0 : mode) << "a text mode stays as asked, " << mode;
  }
}

TEST_F(GraphPlotTest, KeyPWritesThePictureFilesAndTheMessageComesOnTheTextScreen) {
  char folder[] = "/tmp/qvn-graph-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder), 0);
  enter({"f(x)=x*x"});
  int picturesAtP = 0;
  surface.onKey = [&] {
    if (!surface.keys.empty() && surface.keys.front() == 'p') picturesAtP = static_cast<int>(pictureWindows().size());
  };
  // p on the picture, then the same picture is shown again for the next key.
  for (int k : std::initializer_list<int>{' ', 'p', KeyEnter}) surface.keys.push_back(k);
  graph("1\r-2,2\ryyyn ");
  surface.onKey = nullptr;
  EXPECT_EQ(picturesAtP, 1);
  EXPECT_EQ(pictureWindows().size(), 1u) << "p redraws without a new pass";
  EXPECT_EQ(surface.callsOf(SurfaceOp::ReadKey).size(), 3u);
  ASSERT_EQ(messageNumbers(), std::vector<int>{17});
  EXPECT_EQ(row(24, 1, 9), "[017:01] ") << "on the rebuilt screen's message line";
  EXPECT_EQ(row(24, 10, 46), "Graph written to qvn.png, qvn.svg and qvn.pdf.");
  for (const char* name : {"qvn.png", "qvn.svg", "qvn.pdf"}) EXPECT_EQ(access(name, R_OK), 0) << name;
  // A graph left without p says nothing.
  seenMessages.clear();
  graph("1\r\ryyyn");
  EXPECT_TRUE(seenMessages.empty());
  for (const char* name : {"qvn.png", "qvn.svg", "qvn.pdf"}) unlink(name);
  ASSERT_EQ(chdir(previous), 0);
  rmdir(folder);
}
}  // namespace
