// Evaluates the special functions and distributions on arguments read from standard input,
// for tools/measure_accuracy.py: one line "routine a1 [a2 [a3]]" in, one value (or "error") out.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "mathlib/distributions.h"
#include "mathlib/math_error.h"
#include "mathlib/special.h"

namespace {

// The routine named `name` at `a`; false for a name it does not know.
bool evaluate(const char* name, const double* a, double& value) {
  struct Routine {
    const char* name;
    double (*compute)(const double*);
  };
  static const Routine routines[] = {
      {"erf", [](const double* a) { return errorFunction(a[0]); }},
      {"normalCdf", [](const double* a) { return normalCdf(a[0]); }},
      {"normalQuantile", [](const double* a) { return normalQuantile(a[0]); }},
      {"logGamma", [](const double* a) { return logGamma(a[0]); }},
      {"gamma", [](const double* a) { return std::exp(logGamma(a[0])); }},
      {"chi", [](const double* a) { return chi(a[0], a[1]); }},
      {"ichi", [](const double* a) { return ichi(a[0], a[1]); }},
      {"fdis", [](const double* a) { return fdis(a[0], a[1], a[2]); }},
      {"ifdis", [](const double* a) { return ifdis(a[0], a[1], a[2]); }},
      {"tdis", [](const double* a) { return tdis(a[0], a[1]); }},
      {"itdis", [](const double* a) { return itdis(a[0], a[1]); }},
  };
  for (const Routine& r : routines) {
    if (std::strcmp(r.name, name) != 0) continue;
    value = r.compute(a);
    return true;
  }
  return false;
}

}  // namespace

// Reads until the end of the input; a value is written with 17 significant digits, so that it
// reads back as the very double the routine gave.
int main() {
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    char name[32];
    double a[3] = {0, 0, 0};
    int got = std::sscanf(line, "%31s %lf %lf %lf", name, &a[0], &a[1], &a[2]);
    double value = 0;
    if (got < 2) {
      std::puts("bad line");
      continue;
    }
    clearMathError();
    if (!evaluate(name, a, value)) {
      std::puts("unknown routine");
    } else if (mathErrorPending()) {
      std::puts("error");
    } else {
      std::printf("%.17g\n", value);
    }
  }
  return 0;
}
