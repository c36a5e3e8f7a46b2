// The picture files read back: the PNG decoded pixel by pixel, the SVG parsed as XML, the PDF's header.
#include <expat.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "graph/graph_settings.h"
#include "graph/pc_palette.h"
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
};

void XMLCALL startElement(void* user, const XML_Char* name, const XML_Char** attributes) {
  if (std::string(name) != "path") return;
  SvgPath p;
  for (int i = 0; attributes[i]; i += 2) {
    std::string key = attributes[i], value = attributes[i + 1];
    if (key == "d") p.data = value;
    size_t at = key == "style" ? value.find("stroke:rgb(") : std::string::npos;
    if (at != std::string::npos) p.stroke = value.substr(at + 7, value.find(')', at) - at - 6);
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

// cairo's SVG form of a PC colour, such as "rgb(100%,33.333333%,100%)".
std::string svgColour(int pc) {
  Rgb c = pcColour(pc);
  auto part = [](int v) {
    if (v == 0) return std::string("0%");
    if (v == 255) return std::string("100%");
    char text[32];
    std::snprintf(text, sizeof text, "%.6f%%", v * 100.0 / 255);
    return std::string(text);
  };
  return "rgb(" + part(c.r) + "," + part(c.g) + "," + part(c.b) + ")";
}

size_t count(const std::string& text, char c) { return static_cast<size_t>(std::count(text.begin(), text.end(), c)); }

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
    // Level lines at 2, 1 and -2, and one at -1 that fails where |x| < 1; the pole of
    // 1/x is not in this picture.
    for (const char* line : {"a(x)=2", "b(x)=1+0*x", "c(x)=-1+0*sqrt(x*x-1)", "d(x)=-2+x*0"}) runBatchTurn(line);
    for (int k = 0; k < 4; ++k) graphSettings.functions[k] = static_cast<int16_t>(k + 1);
    graphSettings.xMin = -4, graphSettings.xMax = 4, graphSettings.yMin = -4, graphSettings.yMax = 4;
  }
  void TearDown() override {
    setMessageSink(nullptr);
    clearAll();
    ASSERT_EQ(chdir(previous_), 0);
    TempFolderTest::TearDown();
  }
  // The PNG row and column of a world point of the picture over -4 ... 4 both ways.
  static int column(double x) { return static_cast<int>((x + 4) * 1280 / 8); }
  static int row(double y) { return static_cast<int>(960 - (y + 4) * 960 / 8); }

  char previous_[4096] = {};
};

TEST_F(PictureFilesTest, PngShowsAxesCurvesAndAGapInTheirColours) {
  settings.clrformf = 11, settings.clrformb = 1;
  plotGraphToFiles('n', 0, 'y', 'n', 4);
  reportPictureFiles();
  ASSERT_EQ(captured_messages::log().size(), 1u);
  EXPECT_EQ(captured_messages::log()[0].number, 17);
  EXPECT_EQ(captured_messages::log()[0].text, "Graph written to qvn.png, qvn.svg and qvn.pdf.");

  Image png;
  ASSERT_TRUE(decodePng("qvn.png", png));
  EXPECT_EQ(png.width, 1280);
  EXPECT_EQ(png.height, 960);
  const Rgb background = pcColour(1), axis = pcColour(11);
  EXPECT_TRUE(same(png.at(5, 5 + 100), background));
  // The X axis at y = 0 (row 480) is dashed 0xEEEE: three on-bits, then a gap of one, each two
  // pixels long, from the left edge.
  EXPECT_TRUE(same(png.at(column(-3.5), row(0)), axis));
  EXPECT_TRUE(same(png.at(2, row(0)), axis));
  EXPECT_TRUE(same(png.at(6, row(0)), background));
  EXPECT_TRUE(same(png.at(9, row(0)), axis));
  // The Y axis at x = 0.
  EXPECT_TRUE(same(png.at(column(0), row(-3.3)), axis));
  // Each curve in its colour: 15, 14, 13 and 12 by plot number.
  const double levels[4] = {2, 1, -1, -2};
  for (int j = 0; j < 4; ++j)
    for (double x : {-3.0, -2.0, 2.5}) EXPECT_TRUE(same(png.at(column(x), row(levels[j])), pcColour(15 - j))) << j << " " << x;
  // Function c fails between -1 and 1: nothing is drawn there, nor to or from its last good samples.
  for (double x : {-0.5, 0.5, 0.9, -0.95}) EXPECT_TRUE(same(png.at(column(x), row(-1)), background)) << x;
  EXPECT_TRUE(same(png.at(column(1.1), row(-1)), pcColour(13)));
}

TEST_F(PictureFilesTest, MonochromeFilesKeepTheDashPatternsApart) {
  plotGraphToFiles('n', 0, 'n', 'n', 4);
  Image png;
  ASSERT_TRUE(decodePng("qvn.png", png));
  // Along 64 pixels of each level line: function 1 is solid, the others have gaps of their
  // patterns (0xFF00: 16 pixels, 0xF0F0: 8, 0xCCCC: 4, at two pixels a bit).
  const double levels[4] = {2, 1, -1, -2};
  const int longestGap[4] = {0, 16, 8, 4};
  for (int j = 0; j < 4; ++j) {
    int lit = 0, gap = 0, longest = 0;
    for (int x = column(-3); x < column(-3) + 64; ++x) {
      bool on = same(png.at(x, row(levels[j])), pcColour(15));
      lit += on;
      gap = on ? 0 : gap + 1;
      longest = std::max(longest, gap);
    }
    EXPECT_EQ(longest, longestGap[j]) << "function " << j + 1;
    EXPECT_GE(lit, 28) << "function " << j + 1;
  }
}

TEST_F(PictureFilesTest, SvgIsWellFormedWithOnePathPerCurve) {
  // Curved lines (cairo joins the segments of a straight one), the third with its gap.
  for (const char* line : {"a(x)=2+sin(x)", "b(x)=x*x/8", "c(x)=x*x/10-1+0*sqrt(x*x-1)", "d(x)=-2+x*x*x/100"})
    runBatchTurn(line);
  plotGraphToFiles('n', 0, 'y', 'h', 4);
  std::vector<SvgPath> paths;
  ASSERT_TRUE(parseSvg(readBytes("qvn.svg"), paths));
  // Per curve colour: the curve itself, and the short piece of it in the legend.
  for (int j = 0; j < 4; ++j) {
    std::vector<const SvgPath*> curves, samples;
    for (const SvgPath& p : paths) {
      if (p.stroke != svgColour(15 - j)) continue;
      (count(p.data, 'L') > 2 ? curves : samples).push_back(&p);
    }
    ASSERT_EQ(curves.size(), 1u) << "function " << j + 1;
    EXPECT_EQ(samples.size(), 1u) << "function " << j + 1;
    // The curve with a gap is still one path, of two pieces.
    EXPECT_EQ(count(curves[0]->data, 'M'), j == 2 ? 2u : 1u) << "function " << j + 1;
  }
  Bytes pdf = readBytes("qvn.pdf");
  ASSERT_GT(pdf.size(), 5u);
  EXPECT_EQ(std::string(pdf.begin(), pdf.begin() + 5), "%PDF-");
}

TEST_F(PictureFilesTest, AFileThatCannotBeReplacedIsNamedAndTheOthersAreLeft) {
  ASSERT_EQ(mkdir("qvn.svg", 0755), 0);
  plotGraphToFiles('y', 'n', 'y', 'n', 4);
  reportPictureFiles();
  ASSERT_EQ(captured_messages::log().size(), 1u);
  EXPECT_EQ(captured_messages::log()[0].number, 566);
  EXPECT_EQ(captured_messages::log()[0].text, "Picture not written: qvn.svg");
  EXPECT_EQ(entries(), (std::vector<std::string>{"qvn.png", "qvn.svg"})) << "no temporary file, no PDF";
  // The outcome is told once.
  reportPictureFiles();
  EXPECT_EQ(captured_messages::log().size(), 1u);
}
}  // namespace
