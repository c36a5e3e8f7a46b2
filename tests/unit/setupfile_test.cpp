// Setup file: the exact 49 bytes, round trips, and loads that must leave the options alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "files/setupfile.h"
#include "store/messages.h"
#include "store/state.h"
#include "tests/support/captured_messages.h"
#include "tests/support/temp_folder.h"

namespace {

using captured_messages::log;

// The defaults, byte by byte.
const Bytes DefaultSetup = {
    'Q', 'V', 'N', 's', ' ', '3', '.', '0', '0',     // magic and version
    15, 0, 0, 0, 0, 0, 50, 0,                         // decimals, graphon, graphoff, iterations
    0x48, 0xaf, 0xbc, 0x9a, 0xf2, 0xd7, 0x7a, 0x3e,   // solvedif 1e-07
    0, 0,                                             // unused word
    11, 0, 1, 0, 1, 0, 7, 0, 4, 0, 7, 0, 1, 0, 3, 0, 0, 0, 7, 0, 15, 0,  // the eleven colours
};

// Every persisted field and intgnum, compared as one.
std::string settingsText(const Settings& s) {
  char buf[256];
  uint64_t dif;
  // The bits of solvedif go into the text rather than a rounded decimal, so two steps that differ
  // only in the last bit still compare as different.
  std::memcpy(&dif, &s.solvedif, sizeof dif);
  std::snprintf(buf, sizeof buf, "%d %d %d %d %016llx %d | %d %d %d %d %d %d %d %d %d %d %d",
                s.decimals, s.graphon, s.graphoff, s.iterations,
                static_cast<unsigned long long>(dif), s.intgnum, s.clrformf, s.clrformb, s.clrfuncf,
                s.clrfuncb, s.clrvarif, s.clrvarib, s.clrmessf, s.clrmessb, s.clrinpuf, s.clrinpub,
                s.clrboard);
  return buf;
}

// Options far from the defaults: a negative decimals, odd colours, a tiny step.
void setUnusualSettings() {
  // The eleven colours differ from one another and each from its own default, so a save or load
  // that swaps two of them, or skips one, shows up in settingsText.
  settings.decimals = -4;
  settings.graphon = 18;
  settings.graphoff = -3;
  settings.iterations = 32767;
  settings.solvedif = 3.5e-300;
  // This value never reaches the file. The tests below build their expected settings with the same
  // 1000.
  settings.intgnum = 1000;
  settings.clrformf = 0;
  settings.clrformb = 15;
  settings.clrfuncf = 14;
  settings.clrfuncb = 2;
  settings.clrvarif = 13;
  settings.clrvarib = 3;
  settings.clrmessf = 12;
  settings.clrmessb = 4;
  settings.clrinpuf = 10;
  settings.clrinpub = 5;
  settings.clrboard = 9;
}

// The options, shell state and message log are process-wide, so the state is reset both before and
// after each test. Otherwise options set by one test would leak into the next.
class SetupFileTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    resetProcessState();
    captured_messages::install();
  }
  void TearDown() override {
    resetProcessState();
    TempFolderTest::TearDown();
  }
};

// Nothing is set first, so the bytes saved are the options as resetProcessState leaves them. The
// whole file is compared, so an extra byte at the end fails as well as a wrong one.
TEST_F(SetupFileTest, DefaultsAreFortyNineBytes) {
  std::string file = path("qvn.set");
  ASSERT_EQ(saveSetupFile(file.c_str()), 1);
  EXPECT_EQ(readBytes(file), DefaultSetup);
  EXPECT_TRUE(log().empty());
}

TEST_F(SetupFileTest, RoundTripGivesEveryOptionBackAndLeavesIntgnum) {
  setUnusualSettings();
  std::string file = path("odd.set");
  ASSERT_EQ(saveSetupFile(file.c_str()), 1);
  std::string saved = settingsText(settings);
  resetProcessState();
  // The saved text includes intgnum, which a load does not restore, so it has to be put back by
  // hand for the two texts to match.
  settings.intgnum = 1000;
  ASSERT_EQ(loadSetupFile(file.c_str()), 1);
  EXPECT_EQ(settingsText(settings), saved);

  // intgnum is not in the file: a load keeps whatever the run has.
  settings.intgnum = 7;
  ASSERT_EQ(loadSetupFile(file.c_str()), 1);
  EXPECT_EQ(settings.intgnum, 7);
  EXPECT_TRUE(log().empty());
}

TEST_F(SetupFileTest, EmptyNameRestoresDefaultsButNotIntgnum) {
  setUnusualSettings();
  ASSERT_EQ(loadSetupFile(""), 1);
  Settings expected;
  setDefaultSettings(expected);
  expected.intgnum = 1000;
  EXPECT_EQ(settingsText(settings), settingsText(expected));
  EXPECT_TRUE(log().empty());
}

TEST_F(SetupFileTest, AcceptedVersionsAndLongerFiles) {
  setUnusualSettings();
  std::string unusual = settingsText(settings);
  struct {
    const char* what;
    const char* version;
    size_t extra;
  } cases[] = {{"2.01", " 2.01", 0}, {"3.00", " 3.00", 0}, {"trailing bytes ignored", " 3.00", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = DefaultSetup;
    // Exactly five characters replace the version behind the four magic bytes, without the
    // terminating zero, which would otherwise overwrite the low byte of decimals.
    std::memcpy(bytes.data() + 4, c.version, 5);
    bytes.resize(bytes.size() + c.extra, 0xee);
    std::string file = path("v.set");
    writeBytes(file, bytes);
    // The previous round left the defaults in place. Without setting odd values again, a load that
    // did nothing would pass.
    setUnusualSettings();
    EXPECT_EQ(loadSetupFile(file.c_str()), 1);
    Settings expected;
    setDefaultSettings(expected);
    expected.intgnum = 1000;
    EXPECT_EQ(settingsText(settings), settingsText(expected));
  }
  EXPECT_TRUE(log().empty());
}

// A file may hold any 16-bit value; what the commands could never set is held to their range.
TEST_F(SetupFileTest, OutOfRangeValuesAreHeldToTheRangeOfTheirCommands) {
  Bytes bytes = DefaultSetup;
  // Writes a 16-bit value low byte first, as the file stores it: -32768 is 0x8000 and becomes 00
  // 80. Decimals follow the 9 header bytes; the colours start at 27, two bytes each, so the
  // eleventh is at 27 + 2 * 10 = 47.
  auto put = [&](size_t at, int16_t v) {
    bytes[at] = static_cast<uint8_t>(v & 0xff);
    bytes[at + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
  };
  put(9, -32768);  // decimals
  put(27, 99);     // clrformf
  put(29, -1);     // clrformb
  put(47, 32767);  // clrboard
  std::string file = path("far.set");
  writeBytes(file, bytes);
  // Values out of range do not make the load fail: it returns 1 and each goes to the nearest end
  // of its range, so 99 becomes 15 and -1 becomes 0.
  ASSERT_EQ(loadSetupFile(file.c_str()), 1);
  EXPECT_EQ(settings.decimals, -15);
  EXPECT_EQ(settings.clrformf, 15);
  EXPECT_EQ(settings.clrformb, 0);
  EXPECT_EQ(settings.clrboard, 15);
  EXPECT_EQ(settings.clrfuncf, 1) << "values in range stay";
  put(9, 32767);
  writeBytes(file, bytes);
  ASSERT_EQ(loadSetupFile(file.c_str()), 1);
  EXPECT_EQ(settings.decimals, 15);
}

// The cases also fix the order of the checks: nine valid header bytes alone are reported as too
// short (514), but an empty file as no setup file (516). The file one byte short holds 48 good
// bytes of defaults, so a load that applied fields while reading would alter the unusual settings
// and be caught.
TEST_F(SetupFileTest, RefusedFilesLeaveEverySetting) {
  const Bytes dataFile = {'Q', 'V', 'N', 'd', ' ', '3', '.', '0', '0', 0xff, 0xff, 0, 0, 0, 0};
  Bytes oldVersion = DefaultSetup;
  std::memcpy(oldVersion.data() + 4, " 2.00", 5);
  struct {
    const char* what;
    Bytes bytes;
    bool create;
    int number;
    const char* text;  // %s stands for the file name
    bool keepsText;
  } cases[] = {
      {"data file", dataFile, true, 516, "Not a Quorvane PLUS setup file", false},
      {"empty file", {}, true, 516, "Not a Quorvane PLUS setup file", false},
      {"old version", oldVersion, true, 517, "Setup file is an incompatible earlier version.", false},
      {"one byte short", Bytes(DefaultSetup.begin(), DefaultSetup.end() - 1), true, 514,
       "Too short: %s", true},
      {"header only", Bytes(DefaultSetup.begin(), DefaultSetup.begin() + 9), true, 514,
       "Too short: %s", true},
      {"missing", {}, false, 515, "Error: '%s' setup file open error", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The label doubles as the file name, so labels must be unique; "missing" is never written and
    // fails at the open.
    std::string file = path(c.what);
    if (c.create) writeBytes(file, c.bytes);
    setUnusualSettings();
    std::string before = settingsText(settings);
    // A known start shows whether the load switched to KeepText or left the state alone.
    shellState.inputState = NoRecalc;
    log().clear();
    EXPECT_EQ(loadSetupFile(file.c_str()), 0);
    EXPECT_EQ(settingsText(settings), before);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].number, c.number);
    std::string text = c.text;
    // Only the messages that name the file contain %s; the others are compared as they stand.
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, file);
    EXPECT_EQ(log()[0].text, text);
    EXPECT_EQ(shellState.inputState, c.keepsText ? KeepText : NoRecalc);
  }
}

TEST_F(SetupFileTest, FailedSavesLeaveTheOldFile) {
  std::string file = path("qvn.set");
  writeBytes(file, DefaultSetup);
  setUnusualSettings();

  // The parent folder does not exist, so the save already fails at the open, before anything is
  // written.
  EXPECT_EQ(saveSetupFile(path("missing/qvn.set").c_str()), 0);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].number, 510);
  EXPECT_EQ(log()[0].text, "Error: '" + path("missing/qvn.set") + "' setup file open error");
  EXPECT_EQ(shellState.inputState, KeepText);

  // A file size limit makes the write fail like a full disk, for root too.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit drops, to 20 of the 49 bytes needed. The hard limit stays, because an
  // unprivileged process could not raise it again.
  struct rlimit tiny = {20, old.rlim_max};
  // By default SIGXFSZ ends the process; when it is ignored, the write returns an error instead.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  int saved = saveSetupFile(file.c_str());
  // The limit covers every file the process writes, so it is lifted before any expectation is
  // checked.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(log().size(), 2u);
  EXPECT_EQ(log()[1].number, 513);
  EXPECT_EQ(log()[1].text, "Not saved: " + file);
  // The unusual options were being saved over the defaults, so a partly replaced file would differ
  // here. The folder listing then shows that the failed save left no second file behind.
  EXPECT_EQ(readBytes(file), DefaultSetup);
  EXPECT_EQ(entries(), std::vector<std::string>{"qvn.set"});
}

}  // namespace
