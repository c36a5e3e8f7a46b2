// A table of published figures for the math routines: each computed value, its expected
// value, the tolerance the figure allows and why it is there.
#pragma once
#include <gtest/gtest.h>

#include "mathlib/math_error.h"

struct Figure {
  const char* what;
  double (*compute)();
  double expected;
  double tolerance;  // half a unit of the last digit given, or the stated bound
  const char* why;
};

// Checks every figure: no math error and the value within its tolerance.
template <size_t N>
void expectFigures(const Figure (&figures)[N]) {
  for (const Figure& f : figures) {
    clearMathError();
    double value = f.compute();
    EXPECT_FALSE(mathErrorPending()) << f.what;
    EXPECT_NEAR(value, f.expected, f.tolerance) << f.what << ": " << f.why;
  }
}
