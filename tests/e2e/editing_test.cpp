// The input line editor, pane cycling with Esc, scrolling and the copy commands, as the user sees them.
#include <algorithm>
#include <functional>

#include "tests/e2e/qvn_session.h"

namespace e2e {
namespace {

class EditingTest : public QvnScreenTest {
 protected:
  // Waits until the input line shows `text` from column 5 and the cursor is at `cursor`.
  void expectInput(const std::string& text, int cursor) {
    EXPECT_TRUE(term->waitUntil([&] {
      return term->hasText(23, 5, padded(text, 74)) && term->cursor().row == 23 &&
             term->cursor().col == 5 + cursor;
    })) << "want [" << text << "] cursor " << cursor << "\n" << term->dump();
  }
};

TEST_F(EditingTest, KeysMoveInsertAndDeleteOnTheInputLine) {
  Terminal& t = startEmpty();
  t.send("abc");
  expectInput("abc", 3);
  t.sendKey(Key::Left, 2);
  t.send("X");
  expectInput("aXbc", 2);
  t.sendKey(Key::Home);
  t.send("Y");
  expectInput("YaXbc", 1);
  t.sendKey(Key::End);
  t.send("Z");
  expectInput("YaXbcZ", 6);
  t.sendKey(Key::Left);
  t.sendKey(Key::Backspace);
  expectInput("YaXbZ", 4);
  t.sendKey(Key::Del);
  expectInput("YaXb", 4);
  t.sendKey(Key::Del);  // at the end: nothing
  t.sendKey(Key::Right);
  expectInput("YaXb", 4);
  t.sendKey(Key::Home);
  t.sendKey(Key::Backspace);  // at the start: nothing
  t.sendKey(Key::Del);
  t.sendKey(Key::Left);
  expectInput("aXb", 0);
  // F4 outside horizontal scrolling does nothing: the next turn has the line and the cursor.
  t.sendKey(Key::F4);
  t.send("Q");
  expectInput("QaXb", 1);
  endWithNosave();
}

// The visible part of the line follows the cursor in steps of 40 columns, up to column 126.
TEST_F(EditingTest, LongLineIsShownFromTheViewOffset) {
  Terminal& t = startEmpty();
  std::string line;
  for (int i = 0; i < 21; ++i) line += std::string(1, static_cast<char>('a' + i)) + "123456789";
  t.send(line.substr(0, 74));
  expectInput(line.substr(0, 74), 74);
  t.send(line.substr(74, 1));  // cursor 75
  expectInput(line.substr(40, 35), 35);
  t.send(line.substr(75, 40));  // cursor 115
  expectInput(line.substr(80, 35), 35);
  t.send(line.substr(115, 39));  // cursor 154
  expectInput(line.substr(120, 34), 34);
  t.send(line.substr(154));  // 210 characters typed; only 200 fit
  ASSERT_TRUE(t.waitForText(23, 5, line.substr(126, 74))) << t.dump();
  t.sendKey(Key::Home);
  expectInput(line.substr(0, 74), 0);
  t.sendKey(Key::End);
  ASSERT_TRUE(t.waitForText(23, 5, line.substr(126, 74))) << t.dump();
  t.sendKey(Key::Backspace);
  ASSERT_TRUE(t.waitForText(23, 5, line.substr(126, 73) + " ")) << t.dump();
  t.send("!");
  ASSERT_TRUE(t.waitForText(23, 5, line.substr(126, 73) + "!")) << t.dump();
  endWithNosave();
}

// Esc steps through no side pane, the function pane, the variable pane and both.
TEST_F(EditingTest, EscCyclesThePaneModes) {
  Terminal& t = startEmpty();
  enter("f(x)=x*2");
  enterAndExpectBottom("a=2*3", " 1| a=2*3 --> a=6.00000000000000");
  ASSERT_TRUE(t.waitForText(2, 2, " 1:f(x)=x*2")) << t.dump();
  auto functions = [&] { return t.hasText(1, 35, "Functions") && t.hasText(2, 2, " 1:f(x)=x*2"); };
  auto variables = [&] { return t.hasText(0, 57, "Variables") && t.hasText(1, 46, "         a:6"); };
  struct Step {
    bool functions, variables;
  };
  const Step steps[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Step& s : steps) {
    t.sendKey(Key::Esc);
    EXPECT_TRUE(t.waitUntil([&] { return functions() == s.functions && variables() == s.variables; }))
        << "functions " << s.functions << " variables " << s.variables << "\n" << t.dump();
    t.settle(200);
    EXPECT_EQ(functions(), s.functions) << t.dump();
    EXPECT_EQ(variables(), s.variables) << t.dump();
    if (!s.variables) {
      EXPECT_EQ(t.cell(0, 60).ch, U'═') << "the frame shows where the variable pane was\n" << t.dump();
    }
    if (!s.functions) {
      EXPECT_EQ(t.cell(2, 0).ch, U'║') << t.dump();
      EXPECT_EQ(t.text(2, 1, 40), std::string(40, ' ')) << t.dump();
    }
    EXPECT_TRUE(shows(22, 1, " 1| a=2*3 --> a=6.00000000000000")) << t.dump();
  }
  endWithNosave();
}

TEST_F(EditingTest, ArrowsAndPagesScrollTheFormulaPane) {
  Terminal& t = startEmpty();
  t.sendKey(Key::Esc);  // formula pane alone
  for (int i = 1; i <= 25; ++i) t.send(std::to_string(i) + "+0\r");
  ASSERT_TRUE(t.waitForText(22, 1, "25| 25+0 --> 25.0000000000000")) << t.dump();
  EXPECT_TRUE(t.waitForText(1, 1, " 4| 4+0 --> 4.00000000000000")) << t.dump();
  auto bottomIs = [&](int n) {
    std::string num = n < 10 ? " " + std::to_string(n) : std::to_string(n);
    // The topmost formula shown: the one 21 rows up, or formula 1 lower down the pane.
    int k = std::max(1, n - 21);
    std::string top = (k < 10 ? " " : "") + std::to_string(k) + "| ";
    return t.waitUntil([&] {
      return t.hasText(22, 1, num + "| " + std::to_string(n) + "+0") && t.hasText(22 - n + k, 1, top) &&
             (k > 1 || t.hasText(21 - n + k, 1, std::string(78, ' ')));
    });
  };
  t.sendKey(Key::Up);
  EXPECT_TRUE(bottomIs(24)) << t.dump();
  t.sendKey(Key::PgUp);
  EXPECT_TRUE(bottomIs(14)) << t.dump();
  t.sendKey(Key::PgUp);  // the bottom formula is at least the eleventh
  EXPECT_TRUE(t.waitForText(22, 1, "11| 11+0")) << t.dump();
  EXPECT_TRUE(t.waitForText(12, 1, " 1| 1+0")) << t.dump();
  t.settle();
  EXPECT_EQ(t.text(11, 1, 78), std::string(78, ' ')) << t.dump();
  t.sendKey(Key::Up);
  t.settle(200);
  EXPECT_TRUE(t.waitForText(22, 1, "11| 11+0")) << t.dump();
  t.sendKey(Key::Down);
  EXPECT_TRUE(t.waitForText(22, 1, "12| 12+0")) << t.dump();
  t.sendKey(Key::PgDn, 3);
  EXPECT_TRUE(bottomIs(25)) << t.dump();
  // Text typed before a scrolling key is still there afterwards.
  t.send("xyz");
  t.sendKey(Key::Up);
  EXPECT_TRUE(bottomIs(24)) << t.dump();
  t.send("!");
  EXPECT_TRUE(t.waitForText(23, 5, padded("xyz!", 74))) << t.dump();
  endWithNosave();
}

// No key but those that run the line takes the typed text away: it stays with the cursor
// where it was, whatever the key did to the screen.
TEST_F(EditingTest, KeysThatDoNotRunTheLineKeepTheTextAndTheCursor) {
  Terminal& t = startEmpty();
  t.send("12+3");
  t.sendKey(Key::Left, 2);
  expectInput("12+3", 2);
  struct Press {
    const char* name;
    std::function<void()> keys;
  };
  const Press presses[] = {
      {"Up", [&] { t.sendKey(Key::Up); }},
      {"Down", [&] { t.sendKey(Key::Down); }},
      {"PgUp", [&] { t.sendKey(Key::PgUp); }},
      {"PgDn", [&] { t.sendKey(Key::PgDn); }},
      {"F4", [&] { t.sendKey(Key::F4); }},
      {"F6", [&] { t.sendKey(Key::F6); }},
      {"F7", [&] { t.sendKey(Key::F7); }},
      {"F8", [&] { t.sendKey(Key::F8); }},
      {"F9", [&] { t.sendKey(Key::F9); }},
      {"Insert", [&] { t.send("\x1b[2~"); }},
      {"F11", [&] { t.send("\x1b[23~"); }},
      {"F12", [&] { t.send("\x1b[24~"); }},
      {"Shift-Tab", [&] { t.send("\x1b[Z"); }},
      {"Esc four times", [&] { t.sendKey(Key::Esc, 4); }},
      {"F5 then Esc", [&] {
         t.sendKey(Key::F5);
         EXPECT_TRUE(waitForMessage("[010:")) << t.dump();
         t.sendKey(Key::Esc);
       }},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    p.keys();
    // The character lands at the kept cursor only if the next edit reopened the line there.
    t.send("y");
    expectInput("12y+3", 3);
    t.sendKey(Key::Backspace);
    expectInput("12+3", 2);
  }
  enterAndExpectBottom("", " 1| 12+3 --> 15.0000000000000");
  endWithNosave();
}

// Text from web pages and documents carries look-alikes of the operators and of the blank:
// they are read as those. Any other character the set lacks shows as a black square and the
// line is refused, whatever it begins with; characters the set has are kept as typed.
TEST_F(EditingTest, TypedCharactersAreNeverDroppedSilently) {
  Terminal& t = startEmpty();
  enterAndExpectBottom("z = 2\u00D73", " 1| z = 2*3 --> z=6.00000000000000");
  enterAndExpectBottom("12\u00F74", " 2| 12/4 --> 3.00000000000000");
  enterAndExpectBottom("5\u22122", " 3| 5-2 --> 3.00000000000000");
  enterAndExpectBottom("1\u00A0+\u20092\u202F", " 4| 1 + 2  --> 3.00000000000000");
  struct Refused {
    const char* typed;
    const char* shown;
  };
  const Refused refused[] = {
      {"7\u20132", "7\u25A02"},             // en dash
      {"a = 3\u2014", "a = 3\u25A0"},       // em dash
      {"fix 4\u20AC", "fix 4\u25A0"},       // a command line too
      {"r = 2\u03C0", "r = 2\u03C0"},       // pi is in the set: kept, refused by the parser
      {"x\u00B2 + 1\u00B7", "x\u00B2 + 1\u00B7"},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.typed);
    t.send(r.typed);
    expectInput(r.shown, static_cast<int>(decodeUtf8(r.shown).size()));
    t.sendKey(Key::Enter);
    EXPECT_TRUE(waitForMessage("[160:")) << t.dump();
    EXPECT_TRUE(shows(24, 10, "Input error: unknown symbol(s).")) << t.dump();
    t.send(" ");  // answers the message; the text stays for correction
    expectInput(r.shown, static_cast<int>(decodeUtf8(r.shown).size()));
    t.sendKey(Key::Home);
    t.sendKey(Key::Del, 20);
    expectInput("", 0);
  }
  // Nothing refused was stored or run: the bottom line is the same, in the same format.
  EXPECT_TRUE(shows(22, 1, " 4| 1 + 2  --> 3.00000000000000")) << t.dump();
  endWithNosave();
}

TEST_F(EditingTest, UpAndDownScrollTheVariablePaneInItsMode) {
  Terminal& t = startEmpty();
  for (int i = 0; i < 24; ++i) t.send("v" + std::to_string(i + 10) + "=" + std::to_string(i) + "\r");
  // Zero is written with all its decimals; "(more)" stands in the bottom border.
  ASSERT_TRUE(t.waitForText(22, 59, "(more)")) << t.dump();
  t.settle();
  EXPECT_TRUE(t.hasText(21, 46, "       v30:20.0000000000000")) << t.dump();
  EXPECT_TRUE(t.hasText(1, 46, "       v10:0.000000000000000")) << t.dump();
  t.sendKey(Key::Esc, 3);  // variable pane alone
  t.sendKey(Key::Down, 2);
  EXPECT_TRUE(t.waitForText(1, 46, "       v12:2.00000000000000")) << t.dump();
  t.sendKey(Key::Down, 5);  // at most variableCount - 20
  EXPECT_TRUE(t.waitForText(1, 46, "       v13:3.00000000000000")) << t.dump();
  EXPECT_TRUE(t.waitForText(21, 46, "       v33:23.0000000000000")) << t.dump();
  t.sendKey(Key::PgUp);
  EXPECT_TRUE(t.waitForText(1, 46, "       v10:0.000000000000000")) << t.dump();
  endWithNosave();
}

TEST_F(EditingTest, F5AndF4ScrollTheFormulaPaneSideways) {
  Terminal& t = startEmpty();
  std::string text;
  for (int n = 100; n <= 136; ++n) text += (text.empty() ? "" : "+") + std::to_string(n);
  ASSERT_EQ(text.size(), 147u);
  enter(text);
  std::string padRow = padded(" 1| " + text, 205);
  ASSERT_TRUE(t.waitForText(22, 1, padded(" --> 4366.00000000000", 78))) << t.dump();
  ASSERT_TRUE(t.waitForText(21, 1, padRow.substr(0, 78))) << t.dump();

  const std::string message = padded("Press <Esc> to quit horizontal scrolling. <Press any key>", 69);
  for (int offset : {39, 78, 117, 127, 127}) {
    t.sendKey(Key::F5);
    EXPECT_TRUE(t.waitUntil([&] {
      return t.hasText(21, 1, padRow.substr(offset, 78)) && t.hasText(24, 1, "[010:") &&
             t.hasText(24, 10, message);
    })) << "offset " << offset << "\n" << t.dump();
  }
  for (int offset : {117, 78, 39, 0}) {
    t.sendKey(Key::F4);
    EXPECT_TRUE(t.waitForText(21, 1, padRow.substr(offset, 78))) << "offset " << offset << "\n" << t.dump();
  }
  t.sendKey(Key::F5);
  EXPECT_TRUE(t.waitForText(21, 1, padRow.substr(39, 78))) << t.dump();
  t.sendKey(Key::Esc);
  EXPECT_TRUE(t.waitForText(21, 1, padRow.substr(0, 78))) << t.dump();
  EXPECT_TRUE(t.waitForText(24, 27, "F1-5: Help")) << t.dump();
  enterAndExpectBottom("2+3", " 2| 2+3 --> 5.00000000000000");
  endWithNosave();
}

TEST_F(EditingTest, CopyAndFcopyPutTheTextOnTheInputLine) {
  Terminal& t = startEmpty();
  enterAndExpectBottom("a=2*3", " 1| a=2*3 --> a=6.00000000000000");
  enter("g(x,y)=x*y+1");
  ASSERT_TRUE(t.waitForText(2, 2, " 1:g(x,y)=x*y+1")) << t.dump();
  enter("copy 1");
  expectInput("a=2*3", 5);
  t.sendKey(Key::Home);
  t.sendKey(Key::Del);
  t.send("b");
  t.sendKey(Key::End);
  t.send("+1");
  expectInput("b=2*3+1", 7);
  t.sendKey(Key::Enter);
  EXPECT_TRUE(waitShows(22, 1, " 2| b=2*3+1 --> b=7.00000000000000")) << t.dump();
  enter("fcopy 1");
  expectInput("g(x,y)=x*y+1", 12);
  t.sendKey(Key::Home);
  t.sendKey(Key::Del, 12);
  expectInput("", 0);
  enter("copy 9");
  expectInput("", 0);
  enter("fcopy 5");
  expectInput("", 0);
  endWithNosave();
}

}  // namespace
}  // namespace e2e
