// Number formats and the text of evaluated formulas.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
      {5e-324, 15, "0.000000000000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.x, c.decimals), c.text) << c.x << " " << c.decimals;
  EXPECT_EQ(formatted(250, -4, true), "2.5000E+02            ");
  EXPECT_EQ(formatted(1, 2, true).size(), 22u);
}

// The number texts as printf writes them, with the same choice of form and precision: the
// reference the fast printer must match byte for byte.
void printfNumber(char* text, size_t capacity, double number, bool padded) {
  size_t len = std::strlen(text);
  if (len + 1 >= capacity) return;
  char* out = text + len;
  size_t room = capacity - len;
  if (!std::isfinite(number)) {  // written alike in both notations, a not-a-number unsigned
    std::snprintf(out, room, padded ? "%-22s" : "%s", std::isnan(number) ? "NAN" : number < 0 ? "-INF" : "INF");
    return;
  }
  int d = settings.decimals;
  if (d < 0) {
    std::snprintf(out, room, padded ? "%-22.*E" : "%.*E", -d, number);
    return;
  }
  int precision = d;
  if (number != 0) {
    int limit = 14 - static_cast<int>(std::log10(std::fabs(number)));
    if (limit < 0) {
      std::snprintf(out, room, padded ? "%-22.14E" : "%.14E", number);
      return;
    }
    if (d >= limit) precision = limit;
  }
  std::snprintf(out, room, padded ? "%-22.*f" : "%.*f", precision, number);
}

// Doubles where printing goes wrong most easily, and many at random.
std::vector<double> numbersToPrint() {
  std::vector<double> xs;
  const double specials[] = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::epsilon(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(), 0.1, 0.5, 1.0, 9.5, 99.5, 0.95};
  for (double x : specials) {
    xs.push_back(x);
    xs.push_back(-x);
  }
  // Powers of ten and their neighbours: where the digit count and the form switch.
  for (int e = -324; e <= 308; ++e) {
    double p = std::pow(10.0, e);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL), 5 * p, 9.999999999999999 * p}) {
      xs.push_back(x);
      xs.push_back(-x);
    }
  }
  std::mt19937_64 random(20261220);
  // Odd multiples of 2^-k end in a 5 at the k-th decimal: exact ties one digit earlier, in
  // fixed and in scientific form, with small and large whole parts.
  for (int i = 0; i < 6000; ++i) {
    double odd = static_cast<double>(random() % (uint64_t{1} << (1 + random() % 50)) | 1);
    xs.push_back(std::ldexp(odd, -static_cast<int>(random() % 60)));
  }
  for (int i = 0; i < 2000; ++i) xs.push_back(static_cast<double>(random() % 100000000) * 10 + 5);
  // Every exponent, subnormals, infinities and not-a-numbers of both signs alike.
  for (int i = 0; i < 20000; ++i) xs.push_back(std::bit_cast<double>(random()));
  // Ordinary magnitudes, where the decimals setting decides the digits.
  std::uniform_real_distribution<double> digits(-17.0, 17.0);
  for (int i = 0; i < 10000; ++i) xs.push_back(std::pow(10.0, digits(random)) * (random() % 2 ? 1 : -1));
  return xs;
}

TEST_F(ResultTextTest, NumberTextsMatchPrintfOverEverySetting) {
  const std::vector<double> xs = numbersToPrint();
  long compared = 0;
  for (int decimals = -15; decimals <= 15; ++decimals) {
    settings.decimals = static_cast<int16_t>(decimals);
    for (bool padded : {false, true}) {
      for (double x : xs) {
        char fast[96] = "";
        char reference[96] = "";
        formatNumber(fast, sizeof fast, x, padded);
        printfNumber(reference, sizeof reference, x, padded);
        ASSERT_STREQ(fast, reference) << std::hexfloat << x << " decimals " << decimals << " padded " << padded;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 1000000);
  // Appended after a text, into a buffer too short for the number, both cut at the same byte.
  for (int decimals : {-15, -1, 0, 2, 15}) {
    settings.decimals = static_cast<int16_t>(decimals);
    for (size_t capacity = 1; capacity <= 30; ++capacity) {
      for (bool padded : {false, true}) {
        for (double x : {-123456.789, 1e300, 6.02e23, -0.0, std::numeric_limits<double>::infinity()}) {
          char fast[32] = "y=";
          char reference[32] = "y=";
          formatNumber(fast, capacity, x, padded);
          printfNumber(reference, capacity, x, padded);
          ASSERT_EQ(std::memcmp(fast, reference, sizeof fast), 0) << x << " capacity " << capacity;
        }
      }
    }
  }
}

// Infinity and not-a-number read the same in fixed and scientific notation, padded like any
// number, and a not-a-number never shows a sign (0 times infinity gives one with the sign bit).
TEST_F(ResultTextTest, NumbersWithoutDigitsReadTheSameInEveryNotation) {
  const double inf = std::numeric_limits<double>::infinity();
  volatile double zero = 0.0;
  const struct {
    double x;
    const char* text;
  } cases[] = {
      {inf, "INF"},
      {-inf, "-INF"},
      {std::nan(""), "NAN"},
      {-std::nan(""), "NAN"},
      {zero * inf, "NAN"},
  };
  for (int decimals : {15, 2, 0, -1, -4, -15}) {
    for (const auto& c : cases) {
      EXPECT_EQ(formatted(c.x, decimals), c.text) << c.x << " " << decimals;
      EXPECT_EQ(formatted(c.x, decimals, true), (c.text + std::string(22, ' ')).substr(0, 22));
    }
  }
}

TEST_F(ResultTextTest, FormulaTextsShowNameAndWhatIsLeft) {
  enter({"y = 2*3", "2+3", "z = w*2+sin(w)"});
  EXPECT_EQ(resultOf(0), "y=6.00000000000000");
  EXPECT_EQ(resultOf(1), "5.00000000000000");
  enter({"fix 2", "q = 1==1.5", "v = a>=b"});
  EXPECT_EQ(resultOf(0), "y=6.00") << "a new number format remakes every text";
  EXPECT_EQ(resultOf(1), "5.00");
  EXPECT_EQ(resultOf(2), "z=w*2.00+sin(w)");
  EXPECT_EQ(resultOf(3), "q=0.00");
  EXPECT_EQ(resultOf(4), "v=a>=b");
}

TEST_F(ResultTextTest, LongResultTextsEndAfterTheLastWholeTokenThatFits) {
  // 200 characters fit as they are.
  std::string line = "ab";
  while (line.size() < MaxResultText) line += "+a";
  enter({line.c_str()});
  EXPECT_EQ(resultOf(0), line);
  // Beyond 200 the text ends after the last whole token that leaves room for " ...": here
  // ten pieces of 19 characters, where a cut at 200 would have left the number "1.000000".
  enter({"a = 1"});
  std::string big = "z=";
  for (int i = 0; i < 30; ++i) big += "a*b+";  // b is unknown, so nothing reduces
  big += "a";
  enter({big.c_str()});
  std::string expected = "z=";
  for (int i = 0; i < 10; ++i) expected += "1.00000000000000*b+";
  EXPECT_EQ(resultOf(1), expected + " ...");
  // The name before the "=" counts towards the 200 like the rest.
  std::string named = "longname_1 = -a";
  while (named.size() + 2 <= MaxLineLen) named += "*b";
  enter({named.c_str()});
  std::string cut = "longname_1=-1.00000000000000";
  for (int i = 0; i < 84; ++i) cut += "*b";
  EXPECT_EQ(resultOf(2), cut + " ...");
  // A number longer than a whole result text, as a setup file's decimals can ask for, never
  // shows cut: the text stops before it.
  settings.decimals = -400;
  enter({"w = b+1/3"});
  EXPECT_EQ(resultOf(lastFormula), "w=b+ ...");
}

}  // namespace
