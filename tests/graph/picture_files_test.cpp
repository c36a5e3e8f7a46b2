// The picture files read back: the PNG decoded pixel by pixel, the SVG parsed as XML, the PDF's text extracted.
#include <expat.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "graph/graph_settings.h"
#include "graph/pc_palette.h"
#include "graph/report_picture.h"
#include "graph/surface.h"
#include "graph/picture_files.h"
#include "graph/plot.h"
#include "shell/common/turn.h"
#include "store/state.h"
#include "store/tables.h"
#include "tests/support/captured_messages.h"
#include "tests/support/temp_folder.h"

namespace {
// A decoded PNG as 8-bit RGB.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  Rgb at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

bool decodePng(const std::string& file, Image& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The stroked paths of an SVG file: their stroke colour as cairo writes it, and their data.
struct SvgPath {
  std::string stroke;
  std::string data;
  double width = 0;
};

void XMLCALL startElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  if (std::string(name) != "path") return;
  SvgPath p;
  for (int i = 0; attributes[i]; i += 2) {
    std::string key = attributes[i], value = attributes[i + 1];
    if (key == "d") p.data = value;
    size_t at = key == "style" ? value.find("stroke:rgb(") : std::string::npos;
    if (at != std::string::npos) p.stroke = value.substr(at + 7, value.find(')', at) - at - 6);
    size_t w = key == "style" ? value.find("stroke-width:") : std::string::npos;
    if (w != std::string::npos) p.width = std::atof(value.c_str() + w + 13);
  }
  if (!p.stroke.empty()) static_cast<std::vector<SvgPath>*>(user)->push_back(p);
}

// Parses the file as XML; false when it is not well-formed.
bool parseSvg(const Bytes& bytes, std::vector<SvgPath>& paths) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &paths);
  XML_SetElementHandler(parser, startElement, nullptr);
  bool ok = XML_Parse(parser, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), 1) ==
            XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

size_t count(const std::string& text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

// The points of an SVG path's data, one piece per "M", for paths of straight segments.
std::vector<std::vector<std::pair<double, double>>> pieces(const std::string& data) {
  std::vector<std::vector<std::pair<double, double>>> out;
  const char* p = data.c_str();
  while (*p) {
    char op = *p;
    if (op != 'M' && op != 'L') {
      ++p;
      continue;
    }
    char* end;
    double x = std::strtod(p + 1, &end);
    double y = std::strtod(end, &end);
    p = end;
    if (op == 'M') out.emplace_back();
    if (!out.empty()) out.back().emplace_back(x, y);
  }
  return out;
}

// One word of the PDF's text as pdftotext places it, in points from the page's top left.
struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};

// The words of qvn.pdf, read with pdftotext.
std::vector<Word> pdfWords() {
  std::vector<Word> out;
  std::FILE* pipe = popen(QVN_PDFTOTEXT " -bbox qvn.pdf - 2>/dev/null", "r");
  if (!pipe) return out;
  std::string html;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) html.append(buffer, got);
  pclose(pipe);
  for (size_t at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    Word w{};
    if (std::sscanf(html.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &w.xMin, &w.yMin,
                    &w.xMax, &w.yMax) != 4)
      continue;
    size_t open = html.find('>', at) + 1, close = html.find("</word>", open);
    w.text = html.substr(open, close - open);
    out.push_back(w);
  }
  return out;
}

bool overlap(const Word& a, const Word& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

// Whether the text is a number, and which.
bool number(const std::string& text, double& v) {
  char* end;
  v = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// Whether `step` is 1, 2 or 5 times a power of ten.
bool roundStep(double step) {
  double unit = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
  double m = step / unit;
  return std::fabs(m - 1) < 1e-9 || std::fabs(m - 2) < 1e-9 || std::fabs(m - 5) < 1e-9;
}

// The labels of one axis: the numbers that stand in one row (X) or end at one column (Y).
struct Axis {
  std::vector<Word> words;
  std::vector<double> values;
};

// Splits the numbers of the page into the X axis (the lowest row of numbers) and the Y axis
// (the numbers whose right ends line up at the left).
void axes(const std::vector<Word>& words, Axis& x, Axis& y) {
  double lowest = 0, rightEnd = 1e9;
  for (const Word& w : words) {
    double v;
    if (number(w.text, v)) lowest = std::max(lowest, w.yMin);
  }
  for (const Word& w : words) {
    double v;
    if (number(w.text, v) && w.yMin != lowest) rightEnd = std::min(rightEnd, w.xMax);
  }
  for (const Word& w : words) {
    double v;
    if (!number(w.text, v)) continue;
    Axis& a = w.yMin == lowest ? x : y;
    if (&a == &y && std::fabs(w.xMax - rightEnd) > 0.5) continue;
    a.words.push_back(w);
    a.values.push_back(v);
  }
}

// Ticks numbered at a round step, each label once, at evenly spaced places along the axis.
void expectRoundTicks(const Axis& a, bool across, const char* name) {
  SCOPED_TRACE(name);
  ASSERT_GE(a.values.size(), 3u);
  std::vector<double> values = a.values;
  std::vector<double> places;
  for (const Word& w : a.words) places.push_back(across ? (w.xMin + w.xMax) / 2 : (w.yMin + w.yMax) / 2);
  double step = std::fabs(values[1] - values[0]);
  EXPECT_TRUE(roundStep(step)) << step;
  for (size_t k = 1; k < values.size(); ++k) {
    EXPECT_NEAR(std::fabs(values[k] - values[k - 1]), step, step * 1e-6) << k;
    EXPECT_NEAR(places[k] - places[k - 1], places[1] - places[0], 1.0) << k;
  }
}

class PictureFilesTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    resetProcessState();
    clearAll();
    resetGraphSettings();
    captured_messages::install();
  }
  void TearDown() override {
    setMessageSink(nullptr);
    clearAll();
    ASSERT_EQ(chdir(previous_), 0);
    TempFolderTest::TearDown();
  }
  // Defines the functions and plots them over x0 ... x1, with a typed Y range unless y0 == y1.
  void plot(std::initializer_list<const char*> functions, double x0, double x1, double y0, double y1, int colour = 'y',
            int grid = 'n', int square = 'n') {
    int k = 0;
    for (const char* line : functions) {
      runBatchTurn(line);
      graphSettings.functions[k] = static_cast<int16_t>(k + 1);
      ++k;
    }
    graphSettings.xMin = x0, graphSettings.xMax = x1, graphSettings.yMin = y0, graphSettings.yMax = y1;
    plotGraphToFiles(y0 == y1 ? 'y' : 'n', square, colour, grid, k);
    reportPictureFiles();
  }
  // The stroked paths of qvn.svg that are curves: drawn with the curves' width, and of more
  // than the one segment of a legend's sample.
  std::vector<SvgPath> curvePaths() const {
    std::vector<SvgPath> paths, out;
    EXPECT_TRUE(parseSvg(readBytes("qvn.svg"), paths));
    for (const SvgPath& p : paths)
      if (std::fabs(p.width - 1.6) < 0.01 && count(p.data, 'L') > 1) out.push_back(p);
    return out;
  }

  char previous_[4096] = {};
};

// Paper by default: a white page, and curves in dark colours that differ from each other; the
// screen's colours (here yellow on blue) stay on the screen.
TEST_F(PictureFilesTest, ThePngIsWhitePaperWithDarkDistinctCurves) {
  settings.clrformf = 14, settings.clrformb = 1;
  plot({"a(x)=2", "b(x)=1+0*x", "c(x)=-1+0*sqrt(x*x-1)", "d(x)=-2+x*0"}, -4, 4, -4, 4);
  ASSERT_EQ(captured_messages::log().size(), 1u);
  EXPECT_EQ(captured_messages::log()[0].number, 17);
  EXPECT_EQ(captured_messages::log()[0].text, "Graph written to qvn.png, qvn.svg and qvn.pdf.");

  Image png;
  ASSERT_TRUE(decodePng("qvn.png", png));
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 960);
  const Rgb white{255, 255, 255};
  for (auto [x, y] : {std::pair{2, 2}, std::pair{1277, 2}, std::pair{2, 957}, std::pair{1277, 957}})
    EXPECT_TRUE(same(png.at(x, y), white)) << x << "," << y;
  // Down the middle column: the four level lines, each in its own dark colour, in order.
  std::vector<Rgb> seen;
  size_t background = 0;
  for (int y = 0; y < png.height; ++y) {
    Rgb c = png.at(png.width / 3, y);
    if (same(c, white)) ++background;
    bool grey = c.r == c.g && c.g == c.b;
    if (grey) continue;
    EXPECT_FALSE(same(c, pcColour(1)) || same(c, pcColour(14))) << "a screen colour at row " << y;
    if (seen.empty() || !same(seen.back(), c)) seen.push_back(c);
  }
  EXPECT_GT(background, 800u) << "mostly paper";
  // Each line is a few pixels thick; anti-aliased edges may add lighter shades of it.
  std::vector<Rgb> dark;
  for (Rgb c : seen)
    if (c.r + c.g + c.b < 450) dark.push_back(c);
  ASSERT_GE(dark.size(), 4u);
  std::set<std::tuple<int, int, int>> distinct;
  for (Rgb c : dark) distinct.insert({c.r / 32, c.g / 32, c.b / 32});
  EXPECT_GE(distinct.size(), 4u) << "four colours apart";
}

// The black-and-white answer: black on white, and the curves told apart by their dashes.
TEST_F(PictureFilesTest, MonochromeFilesAreBlackOnWhiteWithTheDashPatterns) {
  // Nearly level lines (cairo would merge the segments of a straight one).
  plot({"a(x)=2+x*x/1000", "b(x)=1+x*x/1000", "c(x)=-1+x*x/1000", "d(x)=-2+x*x/1000"}, -4, 4, -4, 4, 'n');
  Image png;
  ASSERT_TRUE(decodePng("qvn.png", png));
  for (int y = 0; y < png.height; y += 3)
    for (int x = 0; x < png.width; x += 3) {
      Rgb c = png.at(x, y);
      ASSERT_TRUE(c.r == c.g && c.g == c.b) << "a colour at " << x << "," << y;
    }
  // Along each level line: the first solid, the others with gaps of their own lengths.
  std::vector<SvgPath> paths = curvePaths();
  ASSERT_EQ(paths.size(), 4u);
  std::vector<int> longest;
  for (const SvgPath& p : paths) {
    auto ps = pieces(p.data);
    ASSERT_EQ(ps.size(), 1u);
    int row = static_cast<int>(ps[0][ps[0].size() / 2].second * 2);
    int gap = 0, most = 0;
    for (int x = png.width / 4; x < png.width * 3 / 4; ++x) {
      bool ink = false;  // anywhere across the line's width
      for (int y = row - 2; y <= row + 2; ++y) ink = ink || png.at(x, y).r < 128;
      gap = ink ? 0 : gap + 1;
      most = std::max(most, gap);
    }
    longest.push_back(most);
  }
  EXPECT_EQ(longest[0], 0) << "solid";
  EXPECT_GT(longest[1], longest[2]);
  EXPECT_GT(longest[2], longest[3]);
  EXPECT_GT(longest[3], 0);
}

// One path per curve in the SVG; a gap where the function fails and a break at every pole, with
// no stroke across the picture there; a step and a steep crossing stay one piece.
TEST_F(PictureFilesTest, SvgCurvesBreakAtPolesAndGapsOnly) {
  struct Case {
    const char* function;
    double x0, x1, y0, y1;
    size_t pieces;
  };
  const Case cases[] = {
      {"t(x)=tan(x)", -5, 5, -5, 5, 5},
      {"t(x)=tan(x)", -6.3, 6.3, 0, 0, 5},
      {"t(x)=1/(x-0.3)", -1, 1, 0, 0, 2},
      {"t(x)=-1+0*sqrt(x*x-1)+x/10", -4, 4, -4, 4, 2},
      {"t(x)=if(x<0,-1,1)", -2, 2, -2, 2, 1},
      {"t(x)=atan(500*x)", -2, 2, -2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    clearAll();
    resetGraphSettings();
    plot({c.function}, c.x0, c.x1, c.y0, c.y1);
    std::vector<SvgPath> paths = curvePaths();
    ASSERT_EQ(paths.size(), 1u);
    auto ps = pieces(paths[0].data);
    EXPECT_EQ(ps.size(), c.pieces);
    double top = 1e9, bottom = -1e9;
    for (const auto& piece : ps)
      for (auto [x, y] : piece) top = std::min(top, y), bottom = std::max(bottom, y);
    for (const auto& piece : ps)
      for (size_t k = 1; k < piece.size(); ++k)
        EXPECT_LT(std::fabs(piece[k].second - piece[k - 1].second), (bottom - top) * (c.pieces > 1 ? 0.5 : 1.01))
            << "a stroke across the picture at x = " << piece[k].first;
  }
}

// Equal scales give a round circle on the page, and the two halves meet at the ends where
// the functions stop.
TEST_F(PictureFilesTest, SquareScalesDrawACircleRoundAndClosed) {
  plot({"u(x)=sqrt(1-x*x)", "l(x)=-sqrt(1-x*x)"}, -1.5, 1.5, 0, 0, 'y', 'n', 'y');
  std::vector<SvgPath> paths = curvePaths();
  ASSERT_EQ(paths.size(), 2u);
  double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
  std::pair<double, double> ends[2][2];
  for (int k = 0; k < 2; ++k) {
    auto ps = pieces(paths[k].data);
    ASSERT_EQ(ps.size(), 1u);
    for (auto [x, y] : ps[0]) left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                              bottom = std::max(bottom, y);
    ends[k][0] = ps[0].front(), ends[k][1] = ps[0].back();
  }
  EXPECT_NEAR(right - left, bottom - top, (right - left) * 0.01) << "as wide as it is tall";
  for (int e = 0; e < 2; ++e) {
    EXPECT_NEAR(ends[0][e].first, ends[1][e].first, 0.5);
    EXPECT_NEAR(ends[0][e].second, ends[1][e].second, 1.0) << "the halves meet";
  }
}

// The PDF holds its texts as text: the legend, and numbered ticks at a round step on both
// axes, none of them over another or over the legend.
TEST_F(PictureFilesTest, PdfTextHasTheLegendAndRoundTickNumbersThatKeepApart) {
  struct Case {
    double x0, x1, y0, y1;
  };
  for (const Case& c : {Case{-5, 5, -2, 2}, Case{0, 0.003, 0, 0}, Case{-12345, 98765, -1e7, 3e7},
                        Case{1e-6, 3e-6, 0, 0}}) {
    SCOPED_TRACE(c.x1);
    clearAll();
    resetGraphSettings();
    plot({"f(x)=x*x-1", "g(x)=x"}, c.x0, c.x1, c.y0, c.y1, 'y', 'b');
    std::vector<Word> words = pdfWords();
    std::set<std::string> texts;
    for (const Word& w : words) texts.insert(w.text);
    for (const char* name : {"1:", "f(x)", "2:", "g(x)"}) EXPECT_TRUE(texts.count(name)) << name;
    Axis x, y;
    axes(words, x, y);
    expectRoundTicks(x, true, "X");
    expectRoundTicks(y, false, "Y");
    for (size_t i = 0; i < words.size(); ++i)
      for (size_t k = i + 1; k < words.size(); ++k)
        EXPECT_FALSE(overlap(words[i], words[k])) << words[i].text << " over " << words[k].text;
    for (const Word& w : words) {
      EXPECT_GE(w.xMin, 0) << w.text;
      EXPECT_LE(w.xMax, 640) << w.text;
    }
  }
}

// One text size in every graphics mode: the legend of a plot in each mode is as tall.
TEST_F(PictureFilesTest, EveryGraphicsModeGivesTheLegendOneReadableSize) {
  runBatchTurn("curve(x)=x");
  for (int mode : {0, 4, 6, 13, 14, 16, 18, 19, 3329}) {
    settings.graphon = static_cast<int16_t>(mode);
    graphSettings.functions[0] = 1;
    graphSettings.xMin = -1, graphSettings.xMax = 1;
    plotGraphToFiles('y', 'n', 'y', 'n', 1);
    std::vector<Word> words = pdfWords();
    const Word* legend = nullptr;
    for (const Word& w : words)
      if (w.text == "curve(x)") legend = &w;
    ASSERT_NE(legend, nullptr) << mode;
    EXPECT_GE(legend->yMax - legend->yMin, 10.0) << "points tall, mode " << mode;
    EXPECT_GE(legend->xMax - legend->xMin, 40.0) << "points wide, mode " << mode;
  }
}

// Ranges at the ends of the doubles still give the three files, with what ticks they allow.
TEST_F(PictureFilesTest, ExtremeRangesStillGiveAllThreeFiles) {
  struct Case {
    double x0, x1, y0, y1;
  };
  for (const Case& c : {Case{1e300, 1.0000001e300, 0, 0}, Case{-1e308, 1e308, -1e308, 1e308}, Case{1, 1 + 1e-12, 5, 5},
                        Case{-1e-300, 1e-300, 0, 0}, Case{1e15, 1e15 + 64, -1, 1}}) {
    SCOPED_TRACE(c.x0);
    captured_messages::log().clear();
    clearAll();
    resetGraphSettings();
    plot({"f(x)=x"}, c.x0, c.x1, c.y0, c.y1);
    ASSERT_EQ(captured_messages::log().size(), 1u);
    EXPECT_EQ(captured_messages::log()[0].number, 17);
    Image png;
    EXPECT_TRUE(decodePng("qvn.png", png));
    EXPECT_FALSE(pdfWords().empty()) << "the legend at least";
  }
}

TEST_F(PictureFilesTest, AFileThatCannotBeReplacedIsNamedAndTheOthersAreLeft) {
  ASSERT_EQ(mkdir("qvn.svg", 0755), 0);
  plot({"a(x)=x"}, -1, 1, 0, 0);
  ASSERT_EQ(captured_messages::log().size(), 1u);
  EXPECT_EQ(captured_messages::log()[0].number, 566);
  EXPECT_EQ(captured_messages::log()[0].text, "Picture not written: qvn.svg");
  EXPECT_EQ(entries(), (std::vector<std::string>{"qvn.png", "qvn.svg"})) << "no temporary file, no PDF";
  // The outcome is told once.
  reportPictureFiles();
  EXPECT_EQ(captured_messages::log().size(), 1u);
}
}  // namespace
