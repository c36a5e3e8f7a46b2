// PC colours on terminals of 16, 8 and no colours, and the PC characters as Unicode.
#include <gtest/gtest.h>

#include "shell/tui/colours.h"
#include "shell/tui/pc_charset.h"

namespace {
TEST(Colours, PcOrderMapsOntoTheTerminalOrder) {
  // PC: black blue green cyan red magenta brown lightgrey, then the bright forms.
  const int expected16[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(terminalColour(pc, 16), expected16[pc]) << pc;
    EXPECT_EQ(terminalColour(pc, 256), expected16[pc]) << pc;
    EXPECT_EQ(terminalColour(pc, 8), expected16[pc] & 7) << pc;
  }
}

TEST(Colours, EightColourTerminalsShowBrightForegroundsBold) {
  TermStyle formula = styleForAttribute(11 + 16 * 1, 8);  // light cyan on blue
  EXPECT_TRUE(formula.useColour);
  EXPECT_EQ(formula.fg, TermCyan);
  EXPECT_EQ(formula.bg, TermBlue);
  EXPECT_TRUE(formula.bold);
  TermStyle input = styleForAttribute(0 + 16 * 7, 8);  // black on light grey
  EXPECT_EQ(input.fg, TermBlack);
  EXPECT_EQ(input.bg, TermWhite);
  EXPECT_FALSE(input.bold);
  TermStyle brightBack = styleForAttribute(1 + 16 * 14, 8);  // blue on yellow: brown background
  EXPECT_EQ(brightBack.bg, TermYellow);
  EXPECT_FALSE(brightBack.bold);
  TermStyle sixteen = styleForAttribute(11 + 16 * 1, 16);
  EXPECT_EQ(sixteen.fg, TermCyan + 8);
  EXPECT_FALSE(sixteen.bold);
  // Only the low byte counts, as on the PC.
  TermStyle wide = styleForAttribute(256 + 4 + 16 * 2, 16);
  EXPECT_EQ(wide.fg, TermRed);
  EXPECT_EQ(wide.bg, TermGreen);
}

TEST(Colours, WithoutColoursLightBackgroundsAreReversed) {
  EXPECT_TRUE(styleForAttribute(0 + 16 * 7, 0).reverse);   // input line
  EXPECT_TRUE(styleForAttribute(1 + 16 * 7, 0).reverse);   // function pane
  TermStyle formula = styleForAttribute(11 + 16 * 1, 0);
  EXPECT_FALSE(formula.useColour);
  EXPECT_FALSE(formula.reverse);
  EXPECT_TRUE(formula.bold);
}

TEST(PcCharset, LineAndBlockCharactersHaveTheirUnicodeForms) {
  EXPECT_EQ(pcToUnicode(pc::VLine), U'\u2502');
  EXPECT_EQ(pcToUnicode(pc::HLine), U'\u2500');
  EXPECT_EQ(pcToUnicode(pc::TopLeft), U'\u250C');
  EXPECT_EQ(pcToUnicode(pc::DVLine), U'\u2551');
  EXPECT_EQ(pcToUnicode(pc::DHLine), U'\u2550');
  EXPECT_EQ(pcToUnicode(pc::DTopLeft), U'\u2554');
  EXPECT_EQ(pcToUnicode(pc::DBottomRight), U'\u255D');
  EXPECT_EQ(pcToUnicode(pc::FullBlock), U'\u2588');
  EXPECT_EQ(pcToUnicode(pc::LowerHalf), U'\u2584');
  EXPECT_EQ(pcToUnicode(pc::UpperHalf), U'\u2580');
  EXPECT_EQ(pcToUnicode(pc::Triangle), U'\u25BA');
  EXPECT_EQ(pcToUnicode('a'), U'a');
  EXPECT_EQ(unicodeToPc(U'\u00E9'), 0x82);
  EXPECT_EQ(unicodeToPc(U'x'), 'x');
  EXPECT_EQ(unicodeToPc(U'\u4E00'), -1);
}
}  // namespace
