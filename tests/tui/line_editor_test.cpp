// The line editor: editing keys, the 200-character limit and the sliding view of row 23.
#include <string>

#include "shell/tui/key_codes.h"
#include "tui_fixture.h"

namespace {
// Drives editInputLine() with queued keys and checks its return code, the text left in buffer and
// what row 23 shows. edit() appends its keys to the queue, so text pushed before the call is typed
// first. The same buffer serves each call within a test, which lets a later edit go on with the
// text of an earlier one.
class EditorTest : public TuiTest {
 protected:
  int edit(std::initializer_list<int> keys, bool atEnd = false) {
    for (int k : keys) term->keys.push_back(k);
    return editInputLine(buffer, atEnd);
  }
  std::string shownInput() const { return row(23, 5, 74); }
};

TEST(InputView, OffsetFollowsTheCursorAndStopsAt126) {
  struct Case {
    int cursor, offset;
  } cases[] = {{0, 0}, {74, 0}, {75, 40}, {113, 40}, {114, 80}, {115, 80}, {153, 80}, {154, 120}, {193, 120}, {194, 126}, {200, 126}};
  // The view is 74 columns wide and moves in steps of 40: offset 40 holds up to cursor 113 and
  // gives way at 40 + 74 = 114. The last step is shorter and stops at 200 - 74 = 126.
  for (const Case& c : cases) EXPECT_EQ(inputViewOffset(c.cursor), c.offset) << c.cursor;
}

TEST_F(EditorTest, EnterOnAnEmptyLineReturnsItsCodeAndTextReturnsZero) {
  EXPECT_EQ(edit({KeyEnter}), KeyEnter);
  EXPECT_STREQ(buffer, "");
  term->pushText("1+2");
  EXPECT_EQ(edit({KeyEnter}), 0);
  EXPECT_STREQ(buffer, "1+2");
}

TEST_F(EditorTest, EditingKeysInsertAndDeleteAtTheCursor) {
  term->pushText("abcd");
  // The last Backspace removes the b, because two Lefts from the end of bXc put the cursor just
  // after it.
  EXPECT_EQ(edit({KeyLeft, KeyLeft, 'X', KeyHome, KeyDel, KeyEnd, KeyBackspace, KeyLeft, KeyLeft, KeyBackspace, KeyEnter}), 0);
  // abcd -> abXcd -> bXcd -> bXc -> Xc
  EXPECT_STREQ(buffer, "Xc");
  EXPECT_EQ(shownInput(), "Xc" + std::string(72, ' '));
  EXPECT_EQ(attr(23, 5), inputAttribute());
}

TEST_F(EditorTest, KeysAtTheEndsOfTheLineDoNothing) {
  term->pushText("ab");
  // Right and Del meet the end of the line; after Home, Left and Backspace meet its start.
  EXPECT_EQ(edit({KeyRight, KeyDel, KeyHome, KeyLeft, KeyBackspace, KeyEnter}), 0);
  EXPECT_STREQ(buffer, "ab");
}

TEST_F(EditorTest, ControlAndExtendedKeysEndTheEditAndKeepTheText) {
  term->pushText("x=1");
  EXPECT_EQ(edit({KeyUp}), KeyUp);
  EXPECT_STREQ(buffer, "x=1");
  EXPECT_EQ(edit({KeyTab}), KeyTab);
  EXPECT_EQ(edit({KeyF1}), KeyF1);
  // A kept line reopens with the cursor where it was; the flag puts it at the end.
  EXPECT_EQ(edit({KeyHome, KeyF3}), KeyF3);
  EXPECT_EQ(edit({'y', KeyEnter}), 0);
  EXPECT_STREQ(buffer, "yx=1");
  EXPECT_EQ(edit({KeyHome, KeyF3}), KeyF3);
  EXPECT_EQ(edit({'z', KeyEnter}, true), 0);
  EXPECT_STREQ(buffer, "yx=1z");
}

TEST_F(EditorTest, LineHoldsTwoHundredCharactersAndTheViewFollows) {
  std::string typed;
  for (int i = 0; i < 205; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  term->pushText(typed.c_str());
  EXPECT_EQ(edit({KeyEnter}), 0);
  EXPECT_EQ(std::string(buffer), typed.substr(0, 200));
  // Cursor at 200: the view starts at column 126 and ends with the last character.
  EXPECT_EQ(shownInput(), typed.substr(126, 74));
  // This is column 79, one past the last text column, 78.
  EXPECT_EQ(term->cursorCol(), 5 + 200 - 126);

  struct Case {
    int cursor, firstShown;
  } cases[] = {{75, 40}, {115, 80}, {154, 120}, {30, 0}};
  for (const Case& c : cases) {
    // A reopened line keeps its old cursor, so Home makes the count of Rights start at 0.
    term->keys.push_back(KeyHome);
    for (int i = 0; i < c.cursor; ++i) term->keys.push_back(KeyRight);
    EXPECT_EQ(edit({KeyF4}), KeyF4);
    EXPECT_EQ(inputCursor(), c.cursor);
    EXPECT_EQ(shownInput(), typed.substr(static_cast<size_t>(c.firstShown), 74)) << c.cursor;
    EXPECT_EQ(term->cursorCol(), 5 + c.cursor - c.firstShown);
  }
}
}  // namespace
