// Checks every special function and distribution against true values within its stated accuracy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mathlib/distributions.h"
#include "mathlib/math_error.h"
#include "mathlib/special.h"

namespace {

// One row of tests/data/reference_values.csv, written by tools/make_reference_values.py.
// tests/data/random_reference_values.csv holds the worst arguments of a dense random set, and a
// sample of the others, found by tools/measure_accuracy.py.
struct ReferenceRow {
  const char* file;
  std::string routine;
  double args[3];
  double reference;
  int line;
};

// The rows of one reference file in tests/data.
void readReferenceRows(const char* name, std::vector<ReferenceRow>& rows) {
  std::ifstream in(std::string(QVN_TEST_DATA) + "/" + name);
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (line == 1) continue;  // column names
    std::stringstream fields(text);
    ReferenceRow row{};
    row.line = line;
    row.file = name;
    std::getline(fields, row.routine, ',');
    std::string field;
    for (double& arg : row.args) {
      std::getline(fields, field, ',');
      arg = field.empty() ? 0.0 : std::strtod(field.c_str(), nullptr);
    }
    std::getline(fields, field, ',');
    row.reference = std::strtod(field.c_str(), nullptr);
    rows.push_back(row);
  }
}

// The accuracy that docs/accuracy.md claims for a routine over a range of its first argument:
// a value passes when its absolute error is within `absolute` or its relative error within
// `relative` (a zero bound is not used). Quantiles, whose size runs over decades, are held to a
// relative bound; probabilities, which users read to a number of decimals, to an absolute one.
struct Claim {
  const char* routine;
  double low, high;  // range of the first argument
  double absolute;
  double relative;
};

constexpr double Inf = HUGE_VAL;

// Keep in step with the table of docs/accuracy.md.
const Claim claims[] = {
    {"erf", -Inf, Inf, 1.5e-7, 0},              // the rational approximation's own bound
    {"normalCdf", -Inf, Inf, 7.5e-8, 0},        // half of erf's
    {"normalQuantile", 0.01, 0.99, 1.5e-6, 0},  // Φ's error over the normal density
    {"normalQuantile", 0, 1, 0, 2e-4},          // the tails, where the density is small
    {"logGamma", -Inf, Inf, 2e-11, 1e-15},      // ten-digit 1/sqrt(2 pi); rounding of big terms
    {"gamma", -Inf, Inf, 0, 2e-11},             // e^lnΓ: lnΓ's absolute error, relative
    {"chi", -Inf, 1e-3, 1.2e-5, 0},             // only two terms: the normal approximation's floor
    {"chi", -Inf, Inf, 1.5e-7, 0},              // Φ's error and the series' stop at 1e-7
    {"ichi", 0, 1, 1e-8, 2e-5},                 // absolute for the tiny lower quantiles
    {"fdis", -Inf, Inf, 3.5e-7, 0},
    {"ifdis", 0, 1, 0, 2e-5},                   // outside many degrees of freedom over very few
    {"tdis", -Inf, Inf, 1e-7, 0},
    {"itdis", 0, 1, 0, 5e-6},
};

const Claim* claimFor(const std::string& routine, double arg) {
  for (const Claim& c : claims)
    if (routine == c.routine && arg >= c.low && arg <= c.high) return &c;
  return nullptr;
}

double compute(const ReferenceRow& r) {
  const double* a = r.args;
  if (r.routine == "erf") return errorFunction(a[0]);
  if (r.routine == "normalCdf") return normalCdf(a[0]);
  if (r.routine == "normalQuantile") return normalQuantile(a[0]);
  if (r.routine == "logGamma") return logGamma(a[0]);
  if (r.routine == "gamma") return std::exp(logGamma(a[0]));
  if (r.routine == "chi") return chi(a[0], a[1]);
  if (r.routine == "ichi") return ichi(a[0], a[1]);
  if (r.routine == "fdis") return fdis(a[0], a[1], a[2]);
  if (r.routine == "ifdis") return ifdis(a[0], a[1], a[2]);
  if (r.routine == "tdis") return tdis(a[0], a[1]);
  if (r.routine == "itdis") return itdis(a[0], a[1]);
  ADD_FAILURE() << r.file << " line " << r.line << ": unknown routine " << r.routine;
  return 0.0;
}

TEST(Accuracy, EveryRoutineIsWithinItsStatedBoundOfTheTrueValue) {
  std::vector<ReferenceRow> rows;
  readReferenceRows("reference_values.csv", rows);
  ASSERT_GT(rows.size(), 300u) << "reference file missing or short";
  size_t grid = rows.size();
  readReferenceRows("random_reference_values.csv", rows);
  ASSERT_GT(rows.size() - grid, 500u) << "random reference file missing or short";
  struct Worst {
    double absolute = 0, relative = 0;
    int count = 0;
  };
  std::map<std::string, Worst> worst;
  for (const ReferenceRow& r : rows) {
    const Claim* claim = claimFor(r.routine, r.args[0]);
    ASSERT_NE(claim, nullptr) << r.file << " line " << r.line << ": no claim for " << r.routine;
    clearMathError();
    double value = compute(r);
    ASSERT_FALSE(mathErrorPending()) << r.file << " line " << r.line << ": " << r.routine << " failed";
    double absolute = std::fabs(value - r.reference);
    double relative = r.reference != 0.0 ? absolute / std::fabs(r.reference) : 0.0;
    Worst& w = worst[r.routine];
    w.absolute = std::max(w.absolute, absolute);
    w.relative = std::max(w.relative, relative);
    ++w.count;
    bool withinAbsolute = claim->absolute > 0 && absolute <= claim->absolute;
    bool withinRelative = claim->relative > 0 && relative <= claim->relative;
    EXPECT_TRUE(withinAbsolute || withinRelative)
        << r.file << " line " << r.line << ": " << r.routine << "(" << r.args[0] << ", " << r.args[1] << ", "
        << r.args[2] << ") = " << value << ", true " << r.reference << ", absolute error "
        << absolute << ", relative " << relative;
  }
  // Every routine has rows, so no claim goes untested.
  for (const Claim& c : claims) EXPECT_GT(worst[c.routine].count, 0) << c.routine;
  // The figures of docs/accuracy.md.
  for (const auto& [name, w] : worst)
    std::printf("accuracy %-15s points %3d  max abs %.2e  max rel %.2e\n", name.c_str(), w.count,
                w.absolute, w.relative);
}

}  // namespace
