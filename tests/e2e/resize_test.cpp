// Resizing the terminal at any moment: while typing, under the pop-up boxes, the dialog and a demonstration.
#include <string>

#include "tests/e2e/sized_session.h"

namespace e2e {
namespace {

class ResizeTest : public SizedScreenTest {
 protected:
  void makeWorksheet(const Workdir& where) {
    std::vector<std::string> lines = {"f(x)=x^2+1", "g(x,y)=x*y", "a=3", "b=f(a)*2", "2+3", "c=g(a,b)"};
    for (int i = 1; i <= 25; ++i) lines.push_back("q" + std::to_string(i) + "=a*" + std::to_string(i));
    lines.push_back("save qvn.dat");
    runBatchIn(where, lines);
    where.write("qvn.set", setupFileBytes(SetupValues()));
  }

  // Reads the child's output for `ms` milliseconds.
  void pumpFor(int ms) { term->waitUntil([] { return false; }, ms); }

  // Every cell of the two screens alike but the memory display (its figure moves).
  static void expectSameScreens(const Terminal& got, const Terminal& fresh) {
    ASSERT_EQ(got.rows(), fresh.rows());
    ASSERT_EQ(got.cols(), fresh.cols());
    int differing = 0;
    for (int r = 0; r < got.rows(); ++r) {
      for (int c = 0; c < got.cols(); ++c) {
        if (r == got.rows() - 1 && c >= 1 && c <= 26) continue;
        Cell a = got.cell(r, c), b = fresh.cell(r, c);
        if (a.ch != b.ch || a.fg != b.fg || a.bg != b.bg) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "after the resizes:\n" << got.dump() << "drawn fresh:\n" << fresh.dump();
    EXPECT_EQ(got.cursor().row, fresh.cursor().row);
    EXPECT_EQ(got.cursor().col, fresh.cursor().col);
  }
};

TEST_F(ResizeTest, StormWhileTypingEndsInTheScreenAFreshStartDraws) {
  makeWorksheet(dir);
  Terminal& t = startAt(80, 25, {});
  const std::string typed = "1+2*a-3/4+b";
  // 50 sizes between 70 x 20 and 200 x 60 within about 2 seconds, the line typed among them.
  unsigned seed = 12345;
  size_t next = 0;
  for (int i = 0; i < 50; ++i) {
    seed = seed * 1103515245u + 12345u;
    int cols = 70 + static_cast<int>((seed >> 8) % 131);
    int rows = 20 + static_cast<int>((seed >> 20) % 41);
    if (i == 49) cols = 137, rows = 41;
    t.resize(cols, rows);
    if (i % 4 == 1 && next < typed.size()) t.send(typed.substr(next++, 1));
    pumpFor(40);
  }
  if (next < typed.size()) t.send(typed.substr(next));
  t.settle(300);
  ASSERT_FALSE(t.waitForExit(100).has_value()) << t.dump();
  Layout final{41, 137};
  ASSERT_TRUE(t.waitForText(final.inputRow(), 5, typed)) << "every key typed arrived\n" << t.dump();

  Workdir other;
  makeWorksheet(other);
  Launch l;
  l.argv = {qvnBinary()};
  l.workdir = other.path();
  l.cols = final.cols;
  l.rows = final.rows;
  Terminal fresh(l);
  ASSERT_TRUE(fresh.waitForText(final.popupTop() + 23, final.popupLeft() + 33, "(Press any key)")) << fresh.dump();
  fresh.sendKey(Key::Enter);
  ASSERT_TRUE(fresh.waitForText(final.inputRow(), 1, "??: ")) << fresh.dump();
  fresh.send(typed);
  ASSERT_TRUE(fresh.waitForText(final.inputRow(), 5, typed)) << fresh.dump();
  fresh.settle(200);
  t.settle(200);
  expectSameScreens(t, fresh);
  endWithNosaveAt(final);
}

// Each box keeps its 80 x 25 place, centred; the main screen around it follows the size.
TEST_F(ResizeTest, PopUpsDialogAndDemonstrationBoxStayCentredOverTheNewLayout) {
  makeWorksheet(dir);
  dir.write("quorvanx.hlp", "One page of help\nand its second line\n");
  // A demonstration that shows one explanation box and ends.
  dir.write("box.scr", std::string("\xC8") + "Resized under a box\n" + "\xCA");
  Terminal& t = startAt(80, 25, {});
  Layout big{40, 120};
  auto mainScreenAround = [&](const Layout& l) {
    return t.cell(0, 0).ch == U'╔' && t.cell(l.messageRow(), 0).ch == U'╚' &&
           t.cell(l.messageRow(), l.cols - 1).ch == U'╝';
  };

  // F2: the internal-functions list.
  t.sendKey(Key::F2);
  ASSERT_TRUE(t.waitForText(0, 15 + 21, "Internal Functions")) << t.dump();
  t.resize(big.cols, big.rows);
  EXPECT_TRUE(t.waitForText(big.popupTop(), big.popupLeft() + 15 + 21, "Internal Functions")) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] { return mainScreenAround(big); })) << t.dump();
  EXPECT_EQ(t.cursor().row, big.popupTop() + 22);
  t.send(" ");
  ASSERT_TRUE(waitForMainScreen(big)) << t.dump();
  EXPECT_FALSE(t.hasText(big.popupTop(), big.popupLeft() + 36, "Internal Functions")) << "nothing stale\n" << t.dump();

  // F1: the help window, made smaller again under it.
  t.sendKey(Key::F1);
  ASSERT_TRUE(t.waitForText(big.popupTop(), big.popupLeft() + 3 + 22, "Quorvane Plus Help Screen")) << t.dump();
  t.resize(80, 24);
  Layout small{24, 80};
  EXPECT_TRUE(t.waitForText(0, 3 + 22, "Quorvane Plus Help Screen")) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] { return mainScreenAround(small); })) << t.dump();
  EXPECT_TRUE(t.hasText(1, 3 + 2, "One page of help")) << t.dump();
  t.send(" ");
  ASSERT_TRUE(t.waitUntil([&] { return !t.hasText(0, 25, "Quorvane Plus Help Screen"); })) << t.dump();
  ASSERT_TRUE(waitForMainScreen(small)) << t.dump();

  // F3: the status lines on the message line, which moves to the new bottom row.
  t.sendKey(Key::F3);
  ASSERT_TRUE(t.waitForText(small.messageRow(), 1, "[500:")) << t.dump();
  t.resize(big.cols, big.rows);
  EXPECT_TRUE(t.waitForText(big.messageRow(), 1, "[500:")) << t.dump();
  EXPECT_TRUE(t.hasText(big.messageRow(), 10, "STATUS: Quorvane Plus options")) << t.dump();
  for (int i = 0; i < 18 && t.hasText(big.messageRow(), 1, "[500:"); ++i) {
    t.send(" ");
    t.settle(60);
  }
  ASSERT_TRUE(waitForMainScreen(big)) << t.dump();

  // The graph dialog: resized while it waits for the function list, refused, then left with Esc.
  enter("graph");
  ASSERT_TRUE(t.waitForText(big.popupTop() + 7, big.popupLeft() + 19 + 22, "Graph Setup")) << t.dump();
  t.resize(100, 30);
  Layout mid{30, 100};
  EXPECT_TRUE(t.waitForText(mid.popupTop() + 7, mid.popupLeft() + 19 + 22, "Graph Setup")) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] { return mainScreenAround(mid); })) << t.dump();
  EXPECT_EQ(t.cursor().row, mid.popupTop() + 7 + 2) << t.dump();
  t.send("7");
  EXPECT_TRUE(t.waitForText(mid.popupTop() + 9, mid.popupLeft() + 19 + 2 + 30, "7")) << t.dump();
  t.sendKey(Key::Enter);
  ASSERT_TRUE(t.waitForText(mid.messageRow(), 1, "[012:")) << t.dump();
  t.send(" ");
  // Asked again with the list as it was before the refused answer.
  ASSERT_TRUE(t.waitForText(mid.popupTop() + 9, mid.popupLeft() + 19 + 2, "Functions (4 max): [0,0,0,0]: "))
      << t.dump();
  t.sendKey(Key::Esc);
  ASSERT_TRUE(waitForMainScreen(mid)) << t.dump();
  ASSERT_TRUE(t.waitForText(mid.inputRow(), 5, std::string(mid.cols - 6, ' '))) << t.dump();

  // A demonstration's explanation box.
  enter("demo box.scr");
  // The script shows its box at once and ends after it.
  ASSERT_TRUE(t.waitForText(mid.popupTop() + 8, mid.popupLeft() + 21, "Resized under a box")) << t.dump();
  t.resize(big.cols, big.rows);
  EXPECT_TRUE(t.waitForText(big.popupTop() + 8, big.popupLeft() + 21, "Resized under a box")) << t.dump();
  EXPECT_TRUE(t.hasText(big.popupTop() + 7, big.popupLeft() + 19 + 19, "Demonstration")) << t.dump();
  EXPECT_TRUE(t.waitUntil([&] { return mainScreenAround(big); })) << t.dump();
  t.send(" ");
  ASSERT_TRUE(waitForMainScreen(big)) << t.dump();
  // The answered box is taken off the screen.
  EXPECT_TRUE(t.waitUntil([&] { return !t.hasText(big.popupTop() + 8, big.popupLeft() + 21, "Resized"); }))
      << t.dump();
  endWithNosaveAt(big);
}

}  // namespace
}  // namespace e2e
