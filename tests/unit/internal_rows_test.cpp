// The elementary built-in function rows, entered as a user would and read back.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "eval/evaluator.h"
#include "mathlib/internal_rows.h"
#include "mathlib/math_error.h"
#include "store/internal_functions.h"
#include "test_support.h"

namespace {

class InternalRowsTest : public EngineTest {
 protected:
  // Evaluates a bare expression line; false when it did not reduce to one number.
  static bool value(const char* line, double& v) {
    clearAll();
    runBatchTurn(line);
    v = lastResult;
    return lastFormula == 0 && lastTokenCount == 1 && workTokens[0].kind == 'n';
  }
};

TEST_F(InternalRowsTest, RowsComputeTheDocumentedValues) {
  const struct {
    const char* line;
    double expected;
    double tolerance;
  } cases[] = {
      {"pmt(1000, 0.01, 12)", 88.8487886783416, 1e-12},
      {"pmt(1000, 0, 10)", 100, 0},
      {"pv(100, 0.01, 12)", 1125.5077473484644, 1e-11},
      {"fv(100, 0.01, 12)", 1268.2503013196979, 1e-11},
      {"pv(100, 0, 12)", 1200, 0},
      {"fv(100, 0, 12)", 1200, 0},
      {"rad(180)", 3.141592653589793, 0},
      {"deg(1)", 57.29577951308232, 1e-14},
      {"fact(5.9)", 120, 0},
      {"fact(-4)", 24, 0},
      {"fact(0)", 1, 0},
      {"fact(1)", 1, 0},
      {"perm(5, 2)", 20, 0},
      {"comb(5, 2)", 10, 0},
      {"comb(5.7, 2.2)", 10, 0},
      {"perm(3, 5)", 0, 0},
      {"comb(3, 5)", 0, 0},
      {"perm(7, 0)", 1, 0},
      {"comb(7, 0)", 1, 0},
      {"int(2.7)", 2, 0},
      {"int(-2.7)", -2, 0},
      {"sqrt(0)", 0, 0},
      {"acosh(1)", 0, 0},
      {"asinh(1)", 0.8813735870195429, 1e-15},
      {"atanh(0.5)", 0.5493061443340549, 1e-15},
      {"abs(-3)", 3, 0},
      {"log(1000)", 3, 0},
      {"exp(0)", 1, 0},
      {"gamma(5)", 24, 1e-9},
      {"norm(1.96, 0, 1)", 0.9750021048517795, 1e-6},
  };
  for (const auto& c : cases) {
    double v;
    ASSERT_TRUE(value(c.line, v)) << c.line;
    EXPECT_NEAR(v, c.expected, c.tolerance) << c.line;
    // A count of selections is never a negative zero, which would print as -0.00.
    if (c.expected == 0) {
      EXPECT_FALSE(std::signbit(v)) << c.line;
    }
  }
  // gamma and inorm of +∞ or NaN are NaN and no error: it compares unequal to everything, and
  // only a formula whose own value is NaN fails.
  for (const char* line : {"gamma(1e308*10) == 0", "gamma(1e308*10-1e308*10) == 0", "inorm(1e308*10-1e308*10, 0, 1) == 0"}) {
    double v = -1;
    ASSERT_TRUE(value(line, v)) << line;
    EXPECT_EQ(v, 0) << line;
  }
  double big;
  ASSERT_TRUE(value("fact(171)", big));
  EXPECT_TRUE(std::isinf(big)) << "plain arithmetic overflows without an error";
}

TEST_F(InternalRowsTest, DomainErrorsGiveErrorResults) {
  for (const char* line : {"log(0)", "ln(-1)", "sqrt(-1)", "asin(2)", "acos(-1.5)", "acosh(0.5)", "atanh(-1)",
                           "atanh(2)", "pmt(1000, 0, 0)", "norm(1, 0, 0)", "exp(1000)",
                           "int(40000)", "fact(-40000)", "gamma(0)", "inorm(0, 0, 1)", "inorm(1, 0, 1)"}) {
    double v;
    EXPECT_FALSE(value(line, v)) << line;
    EXPECT_NE(std::string(FormulaTable[0].resultText.get()).find("!Error!"), std::string::npos) << line;
  }
  EXPECT_TRUE(shownMessages.empty());
}

// Where the logarithm and product formulas break down (a square or product overflows, a sum
// cancels) while the answer is an ordinary number, that number is given.
TEST_F(InternalRowsTest, FormulasThatBreakDownGiveTheTrueValue) {
  const struct {
    const char* line;
    double expected;
  } cases[] = {
      {"asinh(-1e8)", -19.1138279245123108}, {"asinh(-1e200)", -461.210165779369082},
      {"asinh(-20000)", -10.5966347337210734}, {"asinh(1e155)", 357.593836594637026},
      {"asinh(-1e155)", -357.593836594637026}, {"acosh(1e155)", 357.593836594637026},
      {"acosh(1e308)", 709.889355822726016},   {"deg(1e306)", 5.72957795130823209e307},
      {"rad(1e308)", 1.74532925199432958e306}, {"rad(-1.7e308)", -2.96705972839036028e306},
  };
  for (const auto& c : cases) {
    double v;
    ASSERT_TRUE(value(c.line, v)) << c.line;
    EXPECT_NEAR(v, c.expected, std::fabs(c.expected) * 4e-16) << c.line;
  }
  EXPECT_TRUE(shownMessages.empty());
}

// Everywhere else the results are those of the formulas themselves, to the last bit, so that
// worksheets made before give the same figures.
TEST_F(InternalRowsTest, OrdinaryArgumentsKeepTheFormulaBitForBit) {
  const double pi = 3.14159265358979323846;
  for (double x : {-16000.0, -300.5, -1.0, -1e-9, 0.25, 3.0, 1e10, 1e150}) {
    char line[64];
    double v;
    std::snprintf(line, sizeof line, "asinh(%.17g)", x);
    ASSERT_TRUE(value(line, v)) << line;
    EXPECT_EQ(v, std::log(std::sqrt(x * x + 1) + x)) << line;
    std::snprintf(line, sizeof line, "deg(%.17g)", x);
    ASSERT_TRUE(value(line, v)) << line;
    EXPECT_EQ(v, (180 * x) / pi) << line;
    std::snprintf(line, sizeof line, "rad(%.17g)", x);
    ASSERT_TRUE(value(line, v)) << line;
    EXPECT_EQ(v, (pi * x) / 180) << line;
    if (x < 1) continue;
    std::snprintf(line, sizeof line, "acosh(%.17g)", x);
    ASSERT_TRUE(value(line, v)) << line;
    EXPECT_EQ(v, std::log(std::sqrt(x * x - 1) + x)) << line;
  }
}

TEST_F(InternalRowsTest, TableRowsKeepTheirNumbersAndHints) {
  EXPECT_EQ(findInternalFunction("log"), 1);
  EXPECT_EQ(findInternalFunction("if"), 39);
  EXPECT_EQ(findInternalFunction("intg"), 38);
  EXPECT_EQ(findInternalFunction("Log"), 0);
  EXPECT_EQ(findInternalFunction("lo"), 0);
  // The blanks inside the hints line up the domain notes on the list screen.
  const size_t hintLengths[InternalFunctionCount] = {25, 27, 3,  19, 19, 19, 25, 25, 25, 25, 25, 3,  25,
                                                     26, 3,  3,  3,  24, 3,  24, 24, 25, 24, 25, 25, 3,
                                                     15, 24, 25, 25, 24, 24, 24, 24, 3,  3,  7,  15, 17};
  for (int i = 0; i < InternalFunctionCount; ++i)
    EXPECT_EQ(std::strlen(InternalFunctionTable[i].hint), hintLengths[i]) << InternalFunctionTable[i].name;
  EXPECT_EQ(internalArgCount(4), 3);
  EXPECT_EQ(internalArgCount(37), 2);
}

}  // namespace
