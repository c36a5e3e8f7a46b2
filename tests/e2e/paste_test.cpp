// Pastes of several lines: run line by line, stopped at the first line that ends with a
// message, and never taken as the answer to a message or a question.
#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class PasteTest : public QvnScreenTest {
 protected:
  void expectInput(const std::string& text) {
    EXPECT_TRUE(term->waitUntil([&] { return term->hasText(23, 5, padded(text, 74)); }))
        << "want [" << text << "]\n" << term->dump();
  }
  // Waits for message `prefix` and checks that it still waits after a while: nothing answered it.
  void expectWaitingMessage(const std::string& prefix) {
    ASSERT_TRUE(waitForMessage(prefix)) << term->dump();
    term->settle(300);
    EXPECT_TRUE(term->hasText(24, 1, prefix)) << "the message was answered\n" << term->dump();
  }
  // Whether the variable pane lists `name`.
  bool listsVariable(const std::string& name) const {
    std::string entry = std::string(10 - name.size(), ' ') + name + ":";
    for (int r = 1; r <= 21; ++r)
      if (term->text(r, 46, 33).find(entry) != std::string::npos) return true;
    return false;
  }
};

TEST_F(PasteTest, LinesRunOneByOneAndALastLineWithoutItsEndStaysToBeEdited) {
  Terminal& t = startEmpty();
  EXPECT_TRUE(t.bracketedPasteOn());
  t.paste("a = 2*3\r\nb = a+1\n\n\nc = b*2\rd = c");
  EXPECT_TRUE(waitShows(22, 1, " 3► c = b*2 --> c=14.0000000000000")) << t.dump();
  EXPECT_TRUE(shows(20, 1, " 1| a = 2*3 --> a=6.00000000000000")) << t.dump();
  EXPECT_TRUE(shows(21, 1, " 2► b = a+1 --> b=7.00000000000000")) << t.dump();
  expectInput("d = c");
  // Typed keys go on after the pasted ones.
  t.send("+1");
  t.sendKey(Key::Enter);
  EXPECT_TRUE(waitShows(22, 1, " 4► d = c+1 --> d=15.0000000000000")) << t.dump();
  endWithNosave();
}

// The second line ends with a message: the third is neither its key nor run after it, and the
// user is told so; the refused line stays on the input line for correction.
TEST_F(PasteTest, ALineWithAMessageStopsThePasteAndSaysHowManyLinesDidNotRun) {
  Terminal& t = startEmpty();
  t.paste("p = 2*3\rq = sin()\rr = p+1\rs = 4\r");
  expectWaitingMessage("[100:");
  t.sendKey(Key::Enter);
  expectWaitingMessage("[590:02] Paste stopped: 2 line(s) not run.");
  t.send(" ");
  expectInput("q = sin()");
  EXPECT_TRUE(shows(22, 1, " 1| p = 2*3 --> p=6.00000000000000")) << t.dump();
  EXPECT_TRUE(listsVariable("p")) << t.dump();
  EXPECT_FALSE(listsVariable("r")) << t.dump();
  EXPECT_FALSE(listsVariable("s")) << t.dump();
  endWithNosave();
}

// The question of a redefinition waits for the user's own answer, and the paste stops there.
TEST_F(PasteTest, APastedCharacterNeverAnswersAQuestion) {
  Terminal& t = startEmpty();
  t.paste("f(x) = x\rf(x) = 2*x\ry = f(3)\r");
  expectWaitingMessage("[190:");
  t.send("y");
  expectWaitingMessage("[590:");
  EXPECT_TRUE(t.hasText(24, 10, "Paste stopped: 1 line(s) not run.")) << t.dump();
  t.send(" ");
  EXPECT_TRUE(waitShows(2, 5, "f(x) = 2*x")) << t.dump();
  expectInput("");
  enterAndExpectBottom("y = f(3)", " 1| y = f(3) --> y=6.00000000000000");
  endWithNosave();
}

// A paste while a message waits for its key answers nothing and runs nothing.
TEST_F(PasteTest, APasteWhileAMessageWaitsIsRefused) {
  Terminal& t = startEmpty();
  enter("q = sin()");
  expectWaitingMessage("[100:");
  t.paste("x = 1\r");
  expectWaitingMessage("[100:");
  t.send(" ");
  expectInput("q = sin()");
  t.sendKey(Key::Home);
  t.sendKey(Key::Del, 9);
  enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
  EXPECT_FALSE(listsVariable("x")) << t.dump();
  endWithNosave();
}

// On the notice of a too small terminal, q leaves; a pasted q does not.
TEST_F(PasteTest, APasteOnTheSizeNoticeIsNoAnswer) {
  Terminal& t = startEmpty();
  t.resize(60, 20);
  ASSERT_TRUE(t.waitForRowContaining(2, "Ctrl-C or q saves")) << t.dump();
  t.paste("q");
  t.settle(500);
  EXPECT_TRUE(t.running()) << t.dump();
  t.resize(80, 25);
  enterAndExpectBottom("2+3", " 1| 2+3 --> 5.00000000000000");
  EXPECT_FALSE(dir.exists("qvn.dat")) << "no quit was run";
  endWithNosave();
}

// A terminal that does not know the mode hands a paste over as typed keys, as it always did.
TEST_F(PasteTest, ATerminalWithoutBracketedPasteTypesThePaste) {
  dir.write("qvn.set", setupFileBytes(SetupValues()));
  Terminal& t = launch({"0"}, 80, 25, "vt100");
  passTitleScreen();
  EXPECT_FALSE(t.bracketedPasteOn());
  t.paste("a = 2*3\rb = a+1\r");
  EXPECT_TRUE(waitShows(22, 1, " 2► b = a+1 --> b=7.00000000000000")) << t.dump();
  endWithNosave();
  EXPECT_FALSE(t.bracketedPasteOn());
}

TEST_F(PasteTest, TheModeIsOffAgainWhenTheProgramEnds) {
  Terminal& t = startEmpty();
  ASSERT_TRUE(t.bracketedPasteOn());
  endWithNosave();
  t.settle(100);
  EXPECT_FALSE(t.bracketedPasteOn());
}

}  // namespace
}  // namespace e2e
