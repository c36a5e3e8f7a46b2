// The graph command on a real terminal: the dialog, the picture in dot cells, and the text screen afterwards.
#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class GraphScreenTest : public QvnScreenTest {
 protected:
  // Cells of the screen drawn as braille dots, half blocks or full blocks.
  int dotCells() const {
    int n = 0;
    for (int r = 0; r < term->rows(); ++r)
      for (int c = 0; c < term->cols(); ++c) {
        char32_t ch = term->cell(r, c).ch;
        if ((ch > 0x2800 && ch <= 0x28FF) || ch == U'▀' || ch == U'▄' || ch == U'█') ++n;
      }
    return n;
  }
};

TEST_F(GraphScreenTest, PlotsAFunctionAndGivesTheTextScreenBackWhole) {
  Terminal& t = startEmpty();
  enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
  enter("f(x)=x*x");
  ASSERT_TRUE(t.waitForText(2, 2, " 1:f(x)=x*x")) << t.dump();

  enter("graph");
  ASSERT_TRUE(t.waitForText(7, 19 + 22, "Graph Setup")) << t.dump();
  ASSERT_TRUE(t.waitForText(9, 21, "Functions (4 max): [0,0,0,0]: ")) << t.dump();
  enter("1");
  ASSERT_TRUE(t.waitForText(10, 21, "X range [0.000000,0.000000]: ")) << t.dump();
  enter("-2,2");
  ASSERT_TRUE(t.waitForText(11, 21, "Automatic Y range ([y] or n)?: ")) << t.dump();
  t.send("y");
  ASSERT_TRUE(t.waitForText(12, 21, "Square X and Y intervals? (y or [n])?: ")) << t.dump();
  t.send("n");
  ASSERT_TRUE(t.waitForText(13, 21, "Color ([y] or n)?: ")) << t.dump();
  t.send("y");
  ASSERT_TRUE(t.waitForText(14, 21, "Grid (<h>oriz, <v>ert, <b>oth or [n]one)?: ")) << t.dump();
  t.send("n");

  // The information screen, then the picture after a key.
  ASSERT_TRUE(t.waitUntil([&] {
    for (int r = 0; r < t.rows(); ++r)
      if (t.row(r).find("Resolution: 640 X 200") != std::string::npos) return true;
    return false;
  })) << t.dump();
  EXPECT_TRUE(t.waitForRowContaining(22, "Press any key...")) << t.dump();
  t.send(" ");
  ASSERT_TRUE(t.waitUntil([&] { return dotCells() > 40; })) << t.dump();
  // The corner labels stand at the top left and the bottom right.
  EXPECT_TRUE(t.waitForText(0, 0, "(-2,4)")) << t.dump();
  // x*x sampled once per column has its least value a little off 0.
  EXPECT_TRUE(t.waitForRowContaining(23, "(2,9.7962e-06) ")) << t.dump();
  EXPECT_EQ(t.cell(0, 0).fg, terminalColour(15)) << "labels in the border colour";

  // The picture fills the terminal at any size: a smaller one shows it in fewer cells (and
  // cuts a text that is longer than the room left).
  t.resize(50, 15);
  EXPECT_TRUE(t.waitForText(0, 0, "(-2,4)")) << t.dump();
  EXPECT_TRUE(t.waitForRowContaining(14, "(2,9.7962")) << t.dump();
  t.settle();
  EXPECT_TRUE(t.running());
  // At 80 x 24 nothing is cut: the label above the bottom row, the curve's least values on it.
  t.resize(80, 24);
  t.send("x");  // a new pass, drawn for this size
  EXPECT_TRUE(t.waitForRowContaining(21, "Press any key...")) << t.dump();
  t.send(" ");
  EXPECT_TRUE(t.waitForRowContaining(22, "(2,9.7962e-06) ")) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] {
    for (int c = 0; c < 80; ++c)
      if (t.cell(23, c).ch > 0x2800 && t.cell(23, c).ch <= 0x28FF) return true;
    return false;
  })) << "the minimum on the bottom row\n" << t.dump();
  // A larger terminal, after a new pass, gives a finer picture: more cells of dots.
  int cellsAt80 = dotCells();
  t.resize(160, 50);
  t.send("x");
  EXPECT_TRUE(t.waitForRowContaining(44, "Press any key...")) << t.dump();
  t.send(" ");
  // Texts keep their place in the picture: four of 200 pixel rows below the top is row 1 of 50.
  EXPECT_TRUE(t.waitForText(1, 0, "(-2,4)")) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] { return dotCells() > cellsAt80 * 3 / 2; })) << cellsAt80 << "\n" << t.dump();
  EXPECT_TRUE(t.waitForRowContaining(47, "(2,9.7962e-06) ")) << t.dump();
  t.resize(80, 25);
  t.send("x");
  EXPECT_TRUE(t.waitForRowContaining(22, "Press any key...")) << t.dump();
  t.send(" ");
  EXPECT_TRUE(t.waitUntil([&] { return dotCells() > 40 && dotCells() < cellsAt80 * 3 / 2; })) << t.dump();
  EXPECT_TRUE(t.waitForRowContaining(23, "(2,9.7962e-06) ")) << t.dump();
  EXPECT_TRUE(t.waitForText(0, 0, "(-2,4)")) << t.dump();

  // Enter leaves the picture; the text screen is back as it was.
  t.sendKey(Key::Enter);
  EXPECT_TRUE(t.waitUntil([&] {
    return t.hasText(0, 1, "Quorvane Plus") && t.hasText(23, 1, "??: ") && t.hasText(1, 35, "Functions") &&
           t.hasText(2, 2, " 1:f(x)=x*x") && shows(22, 1, " 1| 2+3 --> 5.00000000000000") &&
           t.hasText(24, 27, "F1-5: Help  Int-Fns  Status  Scr-L  Scr-R   F10: Prt");
  })) << t.dump();
  t.settle();
  EXPECT_EQ(dotCells(), 0) << t.dump();
  EXPECT_EQ(t.cell(12, 79).ch, U'║') << t.dump();
  EXPECT_EQ(t.cell(10, 40).bg, terminalColour(1)) << t.dump();
  EXPECT_TRUE(t.hasText(23, 5, std::string(74, ' '))) << t.dump();
  endWithNosave();
}

TEST_F(GraphScreenTest, PSavesThePictureAndAGraphicsGraphoffStillGivesTheTextScreenBack) {
  SetupValues setup;
  setup.graphoff = 4;  // a graphics mode
  Terminal& t = startEmpty(setup);
  enter("f(x)=1/x");
  ASSERT_TRUE(t.waitForText(2, 2, " 1:f(x)=1/x")) << t.dump();
  enter("graph");
  ASSERT_TRUE(t.waitForText(9, 21, "Functions (4 max): [0,0,0,0]: ")) << t.dump();
  enter("1");
  ASSERT_TRUE(t.waitForText(10, 21, "X range [0.000000,0.000000]: ")) << t.dump();
  enter("-2,2");
  ASSERT_TRUE(t.waitForText(11, 21, "Automatic Y range ([y] or n)?: ")) << t.dump();
  t.send("n");
  enter("-4,4");
  ASSERT_TRUE(t.waitForText(13, 21, "Color ([y] or n)?: ")) << t.dump();
  t.send("n");
  t.send("n");
  EXPECT_TRUE(t.waitForRowContaining(22, "Press any key...")) << t.dump();
  t.send(" ");
  ASSERT_TRUE(t.waitUntil([&] { return dotCells() > 40; })) << t.dump();
  t.send("p");
  // Esc leaves the picture; the text screen comes back whole although graphoff is 4.
  ASSERT_TRUE(t.waitUntil([&] { return dir.exists("qvn.pdf"); })) << t.dump();
  t.settle();
  t.sendKey(Key::Esc);
  EXPECT_TRUE(waitForMessage("[017:01] Graph written to qvn.png, qvn.svg and qvn.pdf.")) << t.dump();
  EXPECT_TRUE(t.hasText(0, 1, "Quorvane Plus")) << t.dump();
  EXPECT_EQ(t.cell(12, 79).ch, U'║') << t.dump();
  for (const char* name : {"qvn.png", "qvn.svg"}) EXPECT_TRUE(dir.exists(name)) << name;
  t.send(" ");
  EXPECT_TRUE(t.waitUntil([&] { return t.hasText(23, 1, "??: "); })) << t.dump();
  EXPECT_EQ(dotCells(), 0) << t.dump();
  endWithNosave();
}

}  // namespace
}  // namespace e2e
