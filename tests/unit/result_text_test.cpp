// Number formats and the text of evaluated formulas.
#include <cmath>
#include <limits>
#include <string>

#include "store/result_text.h"
#include "test_support.h"

namespace {

class ResultTextTest : public EngineTest {};

std::string formatted(double x, int decimals, bool padded = false) {
  settings.decimals = static_cast<int16_t>(decimals);
  char text[256] = "";
  formatNumber(text, sizeof text, x, padded);
  return text;
}

TEST_F(ResultTextTest, NumbersFollowTheDecimalsSetting) {
  const struct {
    double x;
    int decimals;
    const char* text;
  } cases[] = {
      {5, 15, "5.00000000000000"},
      {12.5, 15, "12.5000000000000"},
      {0.05, 15, "0.050000000000000"},
      {0, 15, "0.000000000000000"},
      {3.14159, 2, "3.14"},
      {0, 2, "0.00"},
      {250, -4, "2.5000E+02"},
      {2e15, 15, "2.00000000000000E+15"},
      {2e15, 2, "2.00000000000000E+15"},
      {99999999999999, 15, "99999999999999.0"},
      {-12.5, 3, "-12.500"},
      {std::numeric_limits<double>::infinity(), 15, "inf"},
      {-std::numeric_limits<double>::infinity(), -3, "-INF"},
      {std::nan(""), 4, "nan"},
      {5e-324, 15, "0.000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
  EXPECT_EQ(formatted(250, -4, true), "2.5000E+02            ");
  EXPECT_EQ(formatted(1, 2, true).size(), 22u);
}

TEST_F(ResultTextTest, FormulaTextsShowNameAndWhatIsLeft) {
  enter({"y = 2*3", "2+3", "z = w*2+sin(w)", "fix 2", "q = 1==1.5"});
  settings.decimals = 15;
  EXPECT_EQ(resultOf(0), "y=6.00000000000000");
  EXPECT_EQ(resultOf(1), "5.00000000000000");
  settings.decimals = 2;
  enter({"v = a>=b"});
  EXPECT_EQ(resultOf(2), "z=w*2.00+sin(w)");
  EXPECT_EQ(resultOf(3), "q=0.00");
  EXPECT_EQ(resultOf(4), "v=a>=b");
}

TEST_F(ResultTextTest, LongResultTextsAreCutAt200Characters) {
  std::string line = "a";
  while (line.size() < 190) line += "+a";
  enter({line.c_str()});
  EXPECT_EQ(resultOf(0), line);
  enter({"a = 1"});
  std::string big = "z=";
  for (int i = 0; i < 30; ++i) big += "a*b+";  // b is unknown, so nothing reduces
  big += "a";
  enter({big.c_str()});
  std::string text = resultOf(1);
  EXPECT_EQ(text.size(), MaxResultText);
  EXPECT_EQ(text.substr(0, 20), "z=1.00000000000000*b");
}

}  // namespace
