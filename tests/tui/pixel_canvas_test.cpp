// The pixel canvas under the graph surfaces: world mapping, dash patterns, clipping and texts.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/recording_surface.h"

namespace {
struct Canvas : ::testing::Test {
  RecordingSurface c;
  void SetUp() override {
    c.setVideoMode(ModeHigh);
    c.setColours(7, 1);
    c.clearView();
    c.setWorldWindow(639, 199, 0, 0);  // world units are pixels, y counted from the bottom row
  }
  // The pixels of world row y (screen row 199 - y).
  std::string row(int y, int from, int count) const {
    int py = 199 - y;
    std::string out;
    for (int px = from; px < from + count; ++px) out += c.pixel(px, py) >= 0 ? '#' : '.';
    return out;
  }
};

TEST_F(Canvas, DashPatternsRepeatFromTheHighBitAndRunOnAcrossLineTo) {
  c.drawLine(0, 10, 31, 10, 12, 0xFF00);
  EXPECT_EQ(row(10, 0, 32), "########........########........");
  EXPECT_EQ(c.pixel(0, 189), 12);
  c.drawLine(0, 20, 15, 20, 12, 0xC0C0);
  EXPECT_EQ(row(20, 0, 16), "##......##......");
  // A polyline of one-pixel steps keeps its dashes.
  c.plotPoint(0, 30, 5);
  for (int x = 1; x < 32; ++x) c.lineTo(x, 30, 5, 0xF0F0);
  EXPECT_EQ(row(30, 0, 32), "####....####....####....####....");
  c.drawLine(0, 40, 9, 40, 3);
  EXPECT_EQ(row(40, 0, 11), "##########.");
}

TEST_F(Canvas, WorldWindowFillsTheScreenWithYUpward) {
  c.setWorldWindow(4, 2, 2, 1);  // -2 ... 2 by -1 ... 1
  EXPECT_DOUBLE_EQ(c.pixelX(-2), 0);
  EXPECT_DOUBLE_EQ(c.pixelX(2), 639);
  EXPECT_DOUBLE_EQ(c.pixelY(1), 0);
  EXPECT_DOUBLE_EQ(c.pixelY(-1), 199);
  c.plotPoint(2, -1, 9);
  EXPECT_EQ(c.pixel(639, 199), 9);
  c.drawText(-2, 1, 14, "(a)");
  ASSERT_EQ(c.texts().size(), 1u);
  EXPECT_EQ(c.texts()[0].x, 0);
  EXPECT_EQ(c.texts()[0].y, 0);
  EXPECT_EQ(c.texts()[0].text, "(a)");
  c.clearView();
  EXPECT_TRUE(c.texts().empty());
  EXPECT_EQ(c.pixel(639, 199), -1);
  EXPECT_EQ(c.background(), 1);
}

TEST_F(Canvas, FarOffAndDegenerateCoordinatesAreCutWithoutHarm) {
  // A line from the screen to a point far beyond it draws its visible part.
  c.drawLine(0, 100, 1e300, 100, 4);
  EXPECT_EQ(row(100, 0, 4), "####");
  EXPECT_EQ(row(100, 636, 4), "####");
  c.drawLine(-1e308, 50, 1e308, 50, 6);
  c.drawLine(NAN, 0, 5, 5, 6);
  c.drawLine(INFINITY, 0, 5, 5, 6);
  c.drawText(1e300, 0, 3, "far");
  EXPECT_TRUE(c.texts().empty());
  // No world width or height: shown as one unit instead of dividing by zero.
  c.setWorldWindow(0, 0, 0, 0);
  EXPECT_TRUE(std::isfinite(c.pixelX(0.5)));
  EXPECT_TRUE(std::isfinite(c.pixelY(0.5)));
  // The text mode has no pixels at all.
  c.setVideoMode(0);
  EXPECT_EQ(c.queryResolution().width, 0);
  c.drawLine(0, 0, 10, 10, 1);
  EXPECT_EQ(c.pixel(0, 0), -1);
}
}  // namespace

namespace {
// A canvas that draws its lines on a grid of 160 x 100 dots, as the terminal's braille cells
// show a 640 x 200 mode.
struct DotCanvas : RecordingSurface {
  Resolution rasterFor(Resolution) const override { return {160, 100}; }
};

TEST(DotRaster, DashPatternsStepOncePerDotSoFourCurvesAndTheAxesStayApart) {
  DotCanvas c;
  c.setVideoMode(ModeHigh);
  c.setColours(15, 0);
  c.clearView();
  c.setWorldWindow(639, 199, 0, 0);  // world units are the mode's pixels
  EXPECT_EQ(c.queryResolution().width, 640) << "the plot still samples every mode column";
  auto dots = [&](int dotRow) {
    std::string out;
    for (int px = 0; px < 32; ++px) out += c.pixel(px, dotRow) >= 0 ? '#' : '.';
    return out;
  };
  // Curves: one lineTo per mode column, a quarter of a dot each.
  const int patterns[4] = {0xFFFF, 0xFF00, 0xF0F0, 0xCCCC};
  const char* expected[4] = {"################################", "#########........########.......",
                             "#####....####....####....####...", "###..##..##..##..##..##..##..##."};
  for (int j = 0; j < 4; ++j) {
    double y = 190 - 20 * j;
    c.plotPoint(0, y, 15);
    for (int x = 1; x < 640; ++x) c.lineTo(x, y, 15, patterns[j]);
    EXPECT_EQ(dots(static_cast<int>(std::lround(c.pixelY(y)))), expected[j]) << "function " << j + 1;
  }
  // The axes' 0xEEEE: three dots on, one off.
  c.drawLine(0, 50, 639, 50, 15, 0xEEEE);
  EXPECT_EQ(dots(static_cast<int>(std::lround(c.pixelY(50)))), "###.###.###.###.###.###.###.###.");
  c.drawLine(100, 0, 100, 199, 15, 0xEEEE);
  std::string column;
  for (int py = 0; py < 12; ++py) column += c.pixel(static_cast<int>(std::lround(c.pixelX(100))), 99 - py) >= 0 ? '#' : '.';
  EXPECT_EQ(column, "###.###.###.");
}
}  // namespace
