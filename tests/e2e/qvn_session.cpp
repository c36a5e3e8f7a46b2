// Fixture files and start-up steps shared by the qvn screen tests.
#include "tests/e2e/qvn_session.h"

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace e2e {

namespace {

// Appends the low byte first. Going through uint16_t makes the shift bring in zeros for negative
// values: 258 gives 02 01, -1 gives FF FF.
void putLittleEndian16(std::string& out, int16_t v) {
  auto u = static_cast<uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>(u >> 8);
}

// Inside single quotes the shell takes all but the quote itself literally, so each quote closes
// the string, adds an escaped one and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

// The fields follow each other without padding: 9 bytes of header, four 16-bit options, the 8-byte
// double, a zero word and eleven colours, 9+8+8+2+22 = 49.
std::string setupFileBytes(const SetupValues& v) {
  std::string out = "QVNs 3.00";
  putLittleEndian16(out, v.decimals);
  putLittleEndian16(out, v.graphon);
  putLittleEndian16(out, v.graphoff);
  putLittleEndian16(out, v.iterations);
  unsigned char d[8];
  std::memcpy(d, &v.solvedif, 8);  // the build hosts are little-endian, like the file
  out.append(reinterpret_cast<const char*>(d), 8);
  putLittleEndian16(out, 0);
  for (int16_t c : v.colours) putLittleEndian16(out, c);
  return out;
}

int terminalColour(int pc) {
  // The PC numbers blue as bit 0 and red as bit 2, the terminal the other way round.
  static const int base[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low three bits pick the hue and bit 3, the bright half, is kept: 11 is 8+3, so base[3]+8 =
  // 14.
  return base[pc & 7] + (pc & 8);
}

// The environment wins over the path built in, and an empty variable counts as unset. An empty
// result makes SetUp skip the test.
std::string qvnBinary() {
  if (const char* env = std::getenv("QVN_BINARY"); env && *env) return env;
#ifdef QVN_BINARY
  return QVN_BINARY;
#else
  return "";
#endif
}

std::string qvnBatchBinary() {
  if (const char* env = std::getenv("QVN_BATCH_BINARY"); env && *env) return env;
  return QVN_BATCH_BINARY;
}

std::string batchReport(const std::vector<std::string>& lines) {
  Workdir work;
  std::string script;
  for (const auto& l : lines) script += l + "\n";
  work.write("script.qvn", script);
  // Errors go to a file of their own, so the returned report holds standard output alone and a
  // failure can quote them.
  std::string command = "cd " + shellQuoted(work.path()) + " && " + shellQuoted(qvnBatchBinary()) +
                        " script.qvn >report.out 2>report.err";
  int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << work.read("report.err");
  return work.read("report.out");
}

// Width counts bytes, so a character of several UTF-8 bytes would be padded short or cut apart.
std::string padded(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

void QvnScreenTest::SetUp() {
  if (qvnBinary().empty()) GTEST_SKIP() << "the terminal program is not built";
  ASSERT_FALSE(dir.path().empty());
}

// Replaces the previous Terminal, so references from an earlier launch must not be used after this
// call.
Terminal& QvnScreenTest::launch(std::vector<std::string> args, int cols, int rows,
                                const std::string& termType) {
  Launch l;
  l.argv.push_back(qvnBinary());
  for (auto& a : args) l.argv.push_back(a);
  l.workdir = childSetup.workdir.empty() ? dir.path() : childSetup.workdir;
  l.cols = cols;
  l.rows = rows;
  l.term = termType;
  l.controllingTerminal = childSetup.controllingTerminal;
  l.blockedSignals = childSetup.blockedSignals;
  l.stackLimit = childSetup.stackLimit;
  l.outputFile = childSetup.outputFile;
  // Rescues that go to the state folder stay in the test's folder.
  l.environment = {"XDG_STATE_HOME=" + dir.file("state")};
  for (const std::string& e : childSetup.environment) l.environment.push_back(e);
  term = std::make_unique<Terminal>(l);
  return *term;
}

void QvnScreenTest::passTitleScreen() {
  ASSERT_TRUE(term->waitForText(23, 33, "(Press any key)")) << term->dump();
  term->sendKey(Key::Enter);
  // A key pressed early does not cut the title's two seconds short, hence a limit well above that.
  ASSERT_TRUE(term->waitUntil([&] {
    return term->hasText(0, 1, "Quorvane Plus") && term->hasText(23, 1, "??: ");
  }, 6000)) << term->dump();
}

Terminal& QvnScreenTest::startEmpty(const SetupValues& setup) {
  // Written before the launch because the program reads its setup at start.
  dir.write("qvn.set", setupFileBytes(setup));
  launch({"0"});
  passTitleScreen();
  // The first turn of a clean start draws both side panes.
  EXPECT_TRUE(term->waitUntil([&] {
    return term->hasText(1, 35, "Functions") && term->hasText(0, 57, "Variables");
  })) << term->dump();
  return *term;
}

void QvnScreenTest::enter(const std::string& line) {
  term->send(line);
  term->sendKey(Key::Enter);
}

void QvnScreenTest::enterAndExpectBottom(const std::string& line, const std::string& bottom) {
  enter(line);
  EXPECT_TRUE(waitShows(22, 1, bottom)) << "after " << line << "\n" << term->dump();
}

bool QvnScreenTest::shows(int row, int col, const std::string& text) const {
  // Decoded first so that each element is one character and matches one screen cell.
  std::u32string want = decodeUtf8(text);
  for (size_t i = 0; i < want.size(); ++i) {
    char32_t got = term->cell(row, col + static_cast<int>(i)).ch;
    if (want[i] == U'►' && got == U'▶') continue;
    if (got != want[i]) return false;
  }
  return true;
}

bool QvnScreenTest::waitShows(int row, int col, const std::string& text, int timeoutMs) {
  return term->waitUntil([&] { return shows(row, col, text); }, timeoutMs);
}

bool QvnScreenTest::waitForMessage(const std::string& text, int timeoutMs) {
  return term->waitForText(24, 1, text, timeoutMs);
}

void QvnScreenTest::endWithNosave() {
  // Whatever text is still on the input line is deleted first (a full line has 200 characters).
  if (!term->hasText(23, 5, std::string(74, ' '))) {
    // Backspace deletes to the left, so the cursor must be at the end of the line for 200 of them
    // to clear it.
    term->sendKey(Key::End);
    term->sendKey(Key::Backspace, 200);
    EXPECT_TRUE(term->waitForText(23, 5, std::string(74, ' '))) << term->dump();
  }
  enter("nosave");
  // A loaded machine may still be finishing the last recalculation when nosave arrives.
  EXPECT_EQ(term->waitForExit(20000), 0) << term->dump();
}

}  // namespace e2e
