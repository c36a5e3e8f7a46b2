// Data file: the exact bytes written, round trips, and loads that must change nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <string>

#include "files/datafile.h"
#include "store/messages.h"
#include "store/state.h"
#include "store/tables.h"
#include "tests/support/captured_messages.h"
#include "tests/support/temp_folder.h"
#include "tests/support/worksheet_check.h"

namespace {

// When above zero, the nothrow array allocation with that number from now on fails.
int failingAllocation = 0;

}  // namespace

// Lets a test make one chosen heap block unobtainable; every other allocation is the usual one.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  // At zero the first test stops before the decrement, so the switch stays off. Set to 3, the
  // count goes 3, 2, 1 over two blocks that succeed, and the third request brings it to 0 and
  // returns null. It then stays at 0, so exactly one block fails per arming.
  if (failingAllocation > 0 && --failingAllocation == 0) return nullptr;
  // Goes to the ordinary array form, so the block can be released by the usual delete[].
  return ::operator new[](size);
}

namespace {

using captured_messages::log;

// Its eight bytes, lowest first, are the 18 2d 44 54 fb 21 09 40 that PiFile spells out, so
// changing a digit here breaks the byte comparison.
constexpr double Pi = 3.141592653589793;

// Appends little-endian fields, written out by hand here so the test does not share the
// program's encoder.
struct FileBuilder {
  Bytes bytes;
  // The offset at which the next field will start. Read it before appending the field, so that the
  // field can be found again later.
  size_t at() const { return bytes.size(); }
  void text(const std::string& s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  void line(const std::string& s) { text(s + "\n"); }
  void u8(uint8_t b) { bytes.push_back(b); }
  // Negative values come out in two's complement: -1 becomes ff ff, and 200 becomes c8 00.
  void i16(int v) {
    u8(static_cast<uint8_t>(v & 0xff));
    u8(static_cast<uint8_t>((v >> 8) & 0xff));
  }
  // Copies the bits into an integer and shifts them out from the low end, so the order written
  // does not depend on the host. 3.0 is 0x4008000000000000 and gives six zero bytes, then 08, then
  // 40.
  void f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(u >> (8 * i)));
  }
  void zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
  // A name field is always 11 bytes. Names may have at most 10 characters if a closing NUL is to
  // remain; above 11 the unsigned subtraction would wrap to a huge count.
  void name(const std::string& s) {
    text(s);
    zeros(11 - s.size());
  }
  // Every token takes 12 bytes whatever its kind, here 1 + 8 + 3. The damage cases rely on this
  // when they step from token to token in multiples of 12.
  void numberToken(double v) {
    u8('n');
    f64(v);
    zeros(3);
  }
  // The index sits right after the kind byte, so it can be spoiled at token offset + 1. Padding of
  // 9 fills up the 12 bytes.
  void indexToken(char kind, int index) {
    u8(static_cast<uint8_t>(kind));
    i16(index);
    zeros(9);
  }
  void operatorToken(char kind) {
    u8(static_cast<uint8_t>(kind));
    zeros(11);
  }
  // Writes 19 bytes: 4 + 2 + 2 + 2 + 1 + 8. Within the record the token count lies at offset 4,
  // the target at 6 and the reference count at 8, which are the offsets the damage cases use.
  void formulaRecord(int tokenCount, int target, int refCount) {
    zeros(4);
    i16(tokenCount);
    i16(target);
    i16(refCount);
    u8(1);
    zeros(8);
  }
  // Overwrites two bytes already written and leaves the length alone, so all recorded offsets stay
  // valid. Both bytes must exist, since nothing checks the range.
  void put16(size_t offset, int v) {
    bytes[offset] = static_cast<uint8_t>(v & 0xff);
    bytes[offset + 1] = static_cast<uint8_t>((v >> 8) & 0xff);
  }
};

// The empty worksheet: header, last formula -1, no variables, no functions.
const Bytes EmptyFile = {'Q', 'V', 'N', 'd', ' ', '3', '.', '0', '0', 0xff, 0xff, 0, 0, 0, 0};

// The worksheet of the one line x = 2*PI, byte by byte.
const Bytes PiFile = {
    'Q', 'V', 'N', 'd', ' ', '3', '.', '0', '0',  // magic and version
    0, 0, 1, 0, 0, 0,                             // last formula 0, 1 variable, 0 functions
    0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0,  // formula record
    'x', ' ', '=', ' ', '2', '*', 'P', 'I', '\n',
    'x', '=', '6', '.', '2', '8', '3', '1', '8', '5', '3', '0', '7', '1', '7', '9', '5', '9', '\n',
    'n', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0, 0, 0,  // 2
    '*', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                          // *
    'n', 0x18, 0x2d, 0x44, 0x54, 0xfb, 0x21, 0x09, 0x40, 0, 0, 0,  // PI
    0, 0, 1, 0, 'x', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 // slot 0, known, "x"
    0x18, 0x2d, 0x44, 0x54, 0xfb, 0x21, 0x19, 0x40,                // 2*PI
};

// Puts a formula with these texts and tokens into the next formula slot.
void addFormula(const char* input, const char* result, std::vector<Token> tokens, int target,
                int refCount) {
  // The table hands out the slot, so formulas land in the order of the calls, and the caller has
  // to clear the worksheet first if it counts on slot 0.
  int slot = appendFormula();
  Formula& f = FormulaTable[slot];
  // A failing ASSERT leaves only this helper, not the test that called it; the test runs on with a
  // half-filled formula and reports further failures.
  ASSERT_TRUE(makeHeapText(f.inputText, input));
  // A null result leaves the formula without a result text, which is a different state from an
  // empty one.
  if (result) {
    ASSERT_TRUE(makeHeapText(f.resultText, result));
  }
  ASSERT_TRUE(makeHeapTokens(f.tokens, tokens.data(), static_cast<int>(tokens.size())));
  f.tokenCount = static_cast<int16_t>(tokens.size());
  // Neither the target nor the token indices are checked against the tables, so a formula may be
  // added before the variables and functions it names.
  f.targetVariable = static_cast<int16_t>(target);
  f.refCount = static_cast<int16_t>(refCount);
}

// Puts a function into `slot`.
void addFunction(int slot, const char* name, std::vector<const char*> params,
                 std::vector<Token> body, const char* definition) {
  // The slot is taken as given. Filling the same one twice would raise the count twice for a
  // single function, and the count would no longer match the table.
  CustomFunction& f = FunctionTable[slot];
  setName(f.name, name);
  // Only the given parameters are named; the remaining entries keep what clearing the worksheet
  // left in them.
  for (size_t i = 0; i < params.size(); ++i) setName(f.params[i], params[i]);
  f.paramCount = static_cast<int16_t>(params.size());
  ASSERT_TRUE(makeHeapTokens(f.tokens, body.data(), static_cast<int>(body.size())));
  f.tokenCount = static_cast<int16_t>(body.size());
  ASSERT_TRUE(makeHeapText(f.definitionText, definition));
  ++functionCount;
}

// Puts a variable into `slot`.
void addVariable(int slot, const char* name, bool known, double value) {
  Variable& v = VariableTable[slot];
  setName(v.name, name);
  v.known = known;
  v.value = value;
  // The count is kept by hand because slots may have gaps, so it cannot be derived from the
  // highest slot in use.
  ++variableCount;
}

Token num(double v) { return Token{v, 0, 'n'}; }
Token op(char kind) { return Token{0.0, 0, kind}; }
// For kind 'f' a negative index names an internal function and an index from 0 up a slot of the
// function table; for 'v' it is a variable slot, for 's' a position in the parameter list.
Token ref(char kind, int index) { return Token{0.0, static_cast<int16_t>(index), kind}; }

// The worksheet after typing x = 2*PI.
void buildPiWorksheet() {
  // Starts from nothing, so the formula gets slot 0 and the counts begin at zero whatever the test
  // had loaded before.
  clearAll();
  addFormula("x = 2*PI", "x=6.28318530717959", {num(2), op('*'), num(Pi)}, 0, 0);
  addVariable(0, "x", true, 2 * Pi);
}

// A worksheet with gaps in the function and variable tables, a call, parameters and an
// empty-bodied function, to see that slots and references survive.
void buildGappyWorksheet() {
  clearAll();
  addVariable(0, "rate", true, 0.05);
  addVariable(5, "n", false, 0.0);
  // Slot 199 is the last valid one, so together with slot 0 both ends of the table are covered,
  // with a gap on either side of slot 5.
  addVariable(199, "total", true, -1234.5);
  // The body refers to parameters by position: index 0 is p and index 1 is r.
  addFunction(3, "grow", {"p", "r"}, {ref('s', 0), op('*'), op('('), num(1), op('+'), ref('s', 1), op(')')},
              "grow(p,r) = p*(1+r)");
  addFunction(7, "nothing", {}, {}, "nothing() =");
  // Ten parameters is the most a function record holds, and the last name has 10 characters, which
  // fills its 11-byte field up to the NUL. The body uses index 9, the last valid position.
  addFunction(199, "k", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "jjjjjjjjjj"},
              {ref('s', 9)}, "k(a,b,c,d,e,f,g,h,i,jjjjjjjjjj) = jjjjjjjjjj");
  // Target 199 is total, function 3 is grow and variable 0 is rate, so the references cross all
  // the gaps. The result is 100 * (1 + 0.05) = 105.
  addFormula("total = grow(100, rate)", "total=105", {ref('f', 3), op('('), num(100), op(','), ref('v', 0), op(')')}, 199, 1);
  // Covers a formula with no result text, no target (-1) and a call of an internal function
  // through the negative index -7.
  addFormula("n*2 >= sin(1)", nullptr, {ref('v', 5), op('*'), num(2), op('G'), ref('f', -7), op('('), num(1), op(')')}, -1, -1);
  addFormula("3 = n", "3 = n", {ref('v', 5)}, -1, -1);
}

// Gives each test its own folder, cleared process state and a message log that records instead of
// displaying. Tests that need a filled worksheet build it themselves.
class DataFileTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    resetProcessState();
    captured_messages::install();
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT may leave the countdown armed, and it would then fail
    // an allocation in some later test.
    failingAllocation = 0;
    resetProcessState();
    TempFolderTest::TearDown();
  }
};

// Nine bytes of magic and version plus three 16-bit numbers make 15. The worksheet is empty here
// because the setup has just reset the state.
TEST_F(DataFileTest, EmptyWorksheetIsFifteenBytes) {
  std::string file = path("empty.dat");
  ASSERT_EQ(saveDataFile(file.c_str()), 1);
  EXPECT_EQ(readBytes(file), EmptyFile);
  EXPECT_TRUE(log().empty());
}

// Saving is held against bytes written by hand, not only against loading, so an error made the
// same way in both directions cannot cancel out.
TEST_F(DataFileTest, OneFormulaWorksheetByteForByte) {
  buildPiWorksheet();
  std::string file = path("pi.dat");
  ASSERT_EQ(saveDataFile(file.c_str()), 1);
  EXPECT_EQ(readBytes(file), PiFile);

  clearAll();
  ASSERT_EQ(loadDataFile(file.c_str()), 1);
  // Taken before the worksheet is built again, because building replaces the loaded state that is
  // to be compared.
  std::string loaded = worksheet_check::content();
  buildPiWorksheet();
  EXPECT_EQ(loaded, worksheet_check::content());
  EXPECT_TRUE(log().empty());
}

TEST_F(DataFileTest, RoundTripKeepsSlotsGapsAndEmptyBodies) {
  buildGappyWorksheet();
  std::string before = worksheet_check::content();
  std::string file = path("gaps.dat");
  ASSERT_EQ(saveDataFile(file.c_str()), 1);
  // Without this the comparison below would also pass if the load did nothing.
  clearAll();
  ASSERT_EQ(loadDataFile(file.c_str()), 1);
  EXPECT_EQ(worksheet_check::content(), before);
  EXPECT_EQ(worksheet_check::invariantViolation(), "");
  // A body of no tokens comes back without an array, and a formula without a result text
  // comes back without one.
  EXPECT_EQ(FunctionTable[7].tokens, nullptr);
  EXPECT_EQ(FunctionTable[7].tokenCount, 0);
  EXPECT_EQ(FormulaTable[1].resultText, nullptr);
  // Saving what was loaded gives the same file again.
  Bytes first = readBytes(file);
  // Writes over the file just read, which is why its bytes were kept in memory first.
  ASSERT_EQ(saveDataFile(file.c_str()), 1);
  EXPECT_EQ(readBytes(file), first);
}

TEST_F(DataFileTest, TextsUpToTwoHundredCharactersSurviveAndLongerResultsAreCut) {
  std::string input(200, 'a');
  // Replaces four characters by four, so the length stays at exactly 200, the longest line a load
  // accepts.
  input.replace(0, 4, "q = ");
  std::string result(250, '7');
  clearAll();
  addFormula(input.c_str(), result.c_str(), {num(7)}, 0, 0);
  // The formula's target is slot 0, and a load refuses a target that names no variable.
  addVariable(0, "q", true, 7);
  std::string file = path("long.dat");
  ASSERT_EQ(saveDataFile(file.c_str()), 1);
  clearAll();
  ASSERT_EQ(loadDataFile(file.c_str()), 1);
  EXPECT_EQ(std::string(FormulaTable[0].inputText.get()), input);
  // A result text past the line limit would make a file that cannot be read back; it is the
  // one text the recalculation makes again, so it is the one that gets cut.
  EXPECT_EQ(std::string(FormulaTable[0].resultText.get()), result.substr(0, 200));
}

TEST_F(DataFileTest, LoadReplacesTheWholeWorksheet) {
  std::string file = path("pi.dat");
  writeBytes(file, PiFile);
  // This worksheet has more formulas, functions and variables than the file, so anything a load
  // failed to clear, such as slot 199, would show up in the comparison.
  buildGappyWorksheet();
  ASSERT_EQ(loadDataFile(file.c_str()), 1);
  std::string loaded = worksheet_check::content();
  buildPiWorksheet();
  EXPECT_EQ(loaded, worksheet_check::content());
}

TEST_F(DataFileTest, VersionsFromTwoPointOhOneOnAreRead) {
  // The version is a field of five characters read as a number: leading blanks, trailing blanks
  // and a plus sign are all accepted.
  for (const char* version : {" 2.01", " 3.00", "10.00", "2.5  ", " +2.1"}) {
    SCOPED_TRACE(version);
    Bytes bytes = PiFile;
    // Copies the five characters without the closing NUL, which would otherwise overwrite the low
    // byte of the last formula index.
    std::memcpy(bytes.data() + 4, version, 5);
    std::string file = path("v.dat");
    writeBytes(file, bytes);
    // Empties the worksheet in each round, so that a last formula of 0 can only come from this
    // load.
    clearAll();
    EXPECT_EQ(loadDataFile(file.c_str()), 1);
    EXPECT_EQ(lastFormula, 0);
  }
  EXPECT_TRUE(log().empty());
}

TEST_F(DataFileTest, LoadMeasuresTheMemoryBaselineEvenWhenTheFileIsMissing) {
  // An impossible value, so a positive one afterwards proves that the measurement was made during
  // this call.
  shellState.memoryBaseline = -1;
  EXPECT_EQ(loadDataFile(path("absent.dat").c_str()), 0);
  EXPECT_GT(shellState.memoryBaseline, 0);
}

// A damaged fixture: a worksheet with two formulas, a call of a custom function with a
// parameter, and two variables, with the offsets of the fields the cases below spoil.
struct RichFixture {
  FileBuilder b;
  size_t formula0 = 0, formula1 = 0, formula0Tokens = 0, formula1Tokens = 0;
  size_t functionSlot = 0, functionRecord = 0, functionTokens = 0;
  size_t variable0Slot = 0, variable1Slot = 0, variable0Record = 0, variable1Record = 0;

  // The first input line can be replaced by one of another length. All later fields then move,
  // which is why offsets are recorded while writing and not fixed as constants.
  explicit RichFixture(const std::string& input0 = "a = 3") {
    // The header announces last formula 1, two variables and one function. Those three numbers sit
    // at offsets 9, 11 and 13.
    b.text("QVNd 3.00");
    b.i16(1);
    b.i16(2);
    b.i16(1);
    formula0 = b.at();
    b.formulaRecord(1, 0, 0);
    formula1 = b.at();
    // Six tokens, target slot 1 and a reference count of 2. The fixed-size records of all formulas
    // come first; the texts and tokens follow formula by formula.
    b.formulaRecord(6, 1, 2);
    b.line(input0);
    b.line("a=3");
    formula0Tokens = b.at();
    b.numberToken(3);
    b.line("b = f(a)+a");
    b.line("b=9");
    formula1Tokens = b.at();
    // The six tokens start at 0, 12, 24, 36, 48 and 60 from here, so the two references to
    // variable a are the ones at 24 and 60.
    b.indexToken('f', 0);
    b.operatorToken('(');
    b.indexToken('v', 0);
    b.operatorToken(')');
    b.operatorToken('+');
    b.indexToken('v', 0);
    functionSlot = b.at();
    b.i16(0);
    functionRecord = b.at();
    // In the function record the token count lies at offset 4, the parameter count at 6, the name
    // at 9 and the parameter names from 20 on, 11 bytes each.
    b.zeros(4);
    b.i16(3);
    b.i16(1);
    b.u8(0);
    b.name("f");
    b.name("u");
    // The file always carries ten parameter names, so nine empty ones follow the single real one.
    for (int i = 1; i < 10; ++i) b.name("");
    b.zeros(4);
    functionTokens = b.at();
    b.indexToken('s', 0);
    b.operatorToken('*');
    b.numberToken(2);
    b.line("f(u) = u*2");
    for (int i = 0; i < 2; ++i) {
      (i == 0 ? variable0Slot : variable1Slot) = b.at();
      b.i16(i);
      (i == 0 ? variable0Record : variable1Record) = b.at();
      // The known flag is at offset 0 of the variable record and the name at offset 2; the slot
      // number stands before the record with an offset of its own.
      b.u8(1);
      b.u8(0);
      b.name(i == 0 ? "a" : "b");
      b.f64(i == 0 ? 3.0 : 9.0);
    }
  }
};

// Proves that the undamaged fixture loads, so a refusal in the damage cases is due to the spoiled
// field alone. The numbers agree too: f(3) + 3 = 3 * 2 + 3 = 9, whose bits are 4022000000000000.
TEST_F(DataFileTest, RichFixtureLoadsWithEveryReference) {
  std::string file = path("rich.dat");
  writeBytes(file, RichFixture().b.bytes);
  ASSERT_EQ(loadDataFile(file.c_str()), 1);
  EXPECT_EQ(worksheet_check::invariantViolation(), "");
  EXPECT_EQ(worksheet_check::content(),
            "last 1 functions 1 variables 2\n"
            "F0 t0 r0 in \"a = 3\" out \"a=3\" tokens n:0:4008000000000000 \n"
            "F1 t1 r2 in \"b = f(a)+a\" out \"b=9\" tokens f:0:0000000000000000 "
            "(:0:0000000000000000 v:0:0000000000000000 ):0:0000000000000000 "
            "+:0:0000000000000000 v:0:0000000000000000 \n"
            "G0 f p1 (u,) def \"f(u) = u*2\" tokens s:0:0000000000000000 "
            "*:0:0000000000000000 n:0:4000000000000000 \n"
            "V0 a k1 4008000000000000\n"
            "V1 b k1 4022000000000000\n");
}

struct Damage {
  const char* what;
  std::function<void(RichFixture&)> spoil;
  int number;
  const char* reason;  // for 519
};

// A damaged file is reported in two lines of message 519: the file, then what is wrong with it.
template <typename Log>
void expectDamaged(const Log& log, const std::string& file, const char* reason) {
  // Must be an ASSERT, since the lines below index entries 0 and 1.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].number, 519);
  EXPECT_EQ(log[0].text, "Damaged: " + file);
  EXPECT_EQ(log[1].number, 519);
  EXPECT_EQ(log[1].text, std::string("Not loaded: ") + reason);
}

TEST_F(DataFileTest, RefusedFilesLeaveTheWorksheetExactlyAsItWas) {
  // Takes a pointer to an offset member, because the offset itself is known only once a fixture
  // exists. The returned function captures by value, as it outlives this call's arguments.
  auto set16 = [](size_t RichFixture::*field, size_t offset, int v) {
    return [=](RichFixture& f) { f.b.put16(f.*field + offset, v); };
  };
  auto setByte = [](size_t RichFixture::*field, size_t offset, uint8_t v) {
    return [=](RichFixture& f) { f.b.bytes[f.*field + offset] = v; };
  };
  // Builds a whole new fixture instead of patching bytes, since a longer line shifts every offset
  // after it.
  auto rebuild = [](std::string input) {
    return [=](RichFixture& f) { f = RichFixture(input); };
  };
  // Each row spoils one thing, so the expected reason can have only one source. Limits are hit
  // just outside the valid range, such as 200 for a slot or 201 for a count; a text line of 5 +
  // 196 characters is one over its limit.
  const std::vector<Damage> cases = {
      {"wrong magic", [](RichFixture& f) { f.b.bytes[3] = 'x'; }, 520, nullptr},
      {"setup file", [](RichFixture& f) { f.b.bytes[3] = 's'; }, 520, nullptr},
      {"version 2.00", [](RichFixture& f) { std::memcpy(&f.b.bytes[4], " 2.00", 5); }, 525, nullptr},
      {"version text not a number", [](RichFixture& f) { std::memcpy(&f.b.bytes[4], "three", 5); }, 525, nullptr},
      {"last formula 200", [](RichFixture& f) { f.b.put16(9, 200); }, 519, "last formula index out of range"},
      {"last formula -2", [](RichFixture& f) { f.b.put16(9, -2); }, 519, "last formula index out of range"},
      {"201 variables", [](RichFixture& f) { f.b.put16(11, 201); }, 519, "variable count out of range"},
      {"-1 variables", [](RichFixture& f) { f.b.put16(11, -1); }, 519, "variable count out of range"},
      {"201 functions", [](RichFixture& f) { f.b.put16(13, 201); }, 519, "function count out of range"},
      {"one variable more than written", [](RichFixture& f) { f.b.put16(11, 3); }, 519, "truncated"},
      {"one variable fewer than written", [](RichFixture& f) { f.b.put16(11, 1); }, 519, "bytes after the last variable"},
      {"a byte after the last variable", [](RichFixture& f) { f.b.u8(0); }, 519, "bytes after the last variable"},
      {"formula token count 201", set16(&RichFixture::formula0, 4, 201), 519, "token count out of range"},
      {"formula token count -1", set16(&RichFixture::formula0, 4, -1), 519, "token count out of range"},
      {"refCount -3", set16(&RichFixture::formula1, 8, -3), 519, "formula class out of range"},
      {"target naming a free slot", set16(&RichFixture::formula0, 6, 7), 519, "target naming no variable"},
      {"target -2", set16(&RichFixture::formula0, 6, -2), 519, "target naming no variable"},
      {"input line of 201 characters", rebuild("a = 3" + std::string(196, ' ')), 519, "text line longer than 200 characters"},
      {"NUL inside a line", rebuild(std::string("a =\0 3", 6)), 519, "text line holding a NUL byte"},
      // Bytes that would act on the terminal of whoever reads the report.
      {"escape sequences inside a line", rebuild("a = 3\x1b]0;title\x07\x1b[31m"), 519, "text line holding a control byte"},
      {"tab inside a line", rebuild("a =\t3"), 519, "text line holding a control byte"},
      {"DEL inside a line", rebuild("a = 3\x7f"), 519, "text line holding a control byte"},
      {"escape in a variable name", setByte(&RichFixture::variable0Record, 3, 0x1b), 519, "name holding a control byte"},
      {"escape in a function name", setByte(&RichFixture::functionRecord, 10, 0x1b), 519, "name holding a control byte"},
      {"last line without its line feed", [](RichFixture& f) {
         // Cuts the file one byte before the variables, which removes just the line feed that ends
         // the function's definition text.
         f.b.bytes.resize(f.variable0Slot - 1);
       }, 519, "text line without its line feed"},
      {"unknown token kind", setByte(&RichFixture::formula0Tokens, 0, 'X'), 519, "unknown token kind"},
      {"token kind NUL", setByte(&RichFixture::functionTokens, 12, 0), 519, "unknown token kind"},
      {"variable token to a free slot", set16(&RichFixture::formula1Tokens, 24 + 1, 5), 519, "variable token naming no variable"},
      {"variable token to slot 200", set16(&RichFixture::formula1Tokens, 60 + 1, 200), 519, "variable token naming no variable"},
      {"variable token to slot -1", set16(&RichFixture::formula1Tokens, 60 + 1, -1), 519, "variable token naming no variable"},
      {"function token to a free slot", set16(&RichFixture::formula1Tokens, 1, 3), 519, "function token naming no function"},
      {"function token past the internal ones", set16(&RichFixture::formula1Tokens, 1, -40), 519, "function token naming no function"},
      {"parameter token in a formula", setByte(&RichFixture::formula1Tokens, 24, 's'), 519, "parameter token outside a function"},
      {"parameter token past the list", set16(&RichFixture::functionTokens, 1, 1), 519, "parameter token past the parameters"},
      {"parameter token -1", set16(&RichFixture::functionTokens, 1, -1), 519, "parameter token past the parameters"},
      {"function slot 200", set16(&RichFixture::functionSlot, 0, 200), 519, "slot number out of range"},
      {"variable slot -1", set16(&RichFixture::variable0Slot, 0, -1), 519, "slot number out of range"},
      {"variable slot used twice", set16(&RichFixture::variable1Slot, 0, 0), 519, "slot number used twice"},
      {"function token count 201", set16(&RichFixture::functionRecord, 4, 201), 519, "token count out of range"},
      {"parameter count 11", set16(&RichFixture::functionRecord, 6, 11), 519, "parameter count out of range"},
      {"parameter count -1", set16(&RichFixture::functionRecord, 6, -1), 519, "parameter count out of range"},
      {"function name without NUL", [](RichFixture& f) {
         // Fills all 11 bytes of the name field, leaving no room for a NUL.
         std::memset(&f.b.bytes[f.functionRecord + 9], 'f', 11);
       }, 519, "name not terminated"},
      {"parameter name without NUL", [](RichFixture& f) {
         // 20 + 11 * 9 is the tenth parameter name. The function has only one parameter, so this
         // shows that unused names are checked as well.
         std::memset(&f.b.bytes[f.functionRecord + 20 + 11 * 9], 'p', 11);
       }, 519, "name not terminated"},
      {"variable name without NUL", [](RichFixture& f) {
         std::memset(&f.b.bytes[f.variable1Record + 2], 'b', 11);
       }, 519, "name not terminated"},
      {"empty function name", setByte(&RichFixture::functionRecord, 9, 0), 519, "empty name"},
      {"empty variable name", setByte(&RichFixture::variable0Record, 2, 0), 519, "empty name"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    RichFixture fixture;
    d.spoil(fixture);
    std::string file = path("damaged.dat");
    writeBytes(file, fixture.b.bytes);

    // Built anew for each case, so a worksheet harmed by one case does not make the following ones
    // fail too.
    buildGappyWorksheet();
    // A value that differs from KeepText, so the check at the end of the loop can tell whether the
    // load touched it.
    shellState.inputState = NoRecalc;
    std::string before = worksheet_check::fullState();
    log().clear();
    EXPECT_EQ(loadDataFile(file.c_str()), 0);
    EXPECT_EQ(worksheet_check::fullState(), before);
    if (d.number == 519) {
      // The second line of 519 leaves the reason 37 of the message line's columns.
      EXPECT_LE(std::strlen(d.reason), 37u);
      expectDamaged(log(), file, d.reason);
    } else {
      ASSERT_EQ(log().size(), 1u);
      EXPECT_EQ(log()[0].number, d.number);
      EXPECT_EQ(log()[0].text, d.number == 520 ? "'" + file + "' not a Quorvane PLUS data file" : "Data file is an incompatible earlier version.");
    }
    // Only a file that is no data file at all, or an old one, leaves the typed text alone.
    EXPECT_EQ(shellState.inputState, d.number == 519 ? KeepText : NoRecalc);
  }
}

TEST_F(DataFileTest, EveryCutOfAGoodFileIsRefused) {
  const Bytes whole = RichFixture().b.bytes;
  std::string file = path("cut.dat");
  buildGappyWorksheet();
  std::string before = worksheet_check::fullState();
  // Stops one short of the full length, which would load. Below 4 bytes the magic is incomplete
  // and the file counts as no data file, with one message; from 4 on it is a damaged one, with
  // two, even where the cut falls inside the version.
  for (size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    writeBytes(file, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
    log().clear();
    ASSERT_EQ(loadDataFile(file.c_str()), 0);
    ASSERT_EQ(log().size(), length < 4 ? 1u : 2u);
    EXPECT_EQ(log()[0].number, length < 4 ? 520 : 519);
    ASSERT_EQ(worksheet_check::fullState(), before);
  }
}

TEST_F(DataFileTest, MissingFilesAndFoldersAreNotFound) {
  buildPiWorksheet();
  std::string before = worksheet_check::fullState();
  // A missing file, a folder and an empty name must all give the same message.
  for (std::string file : {path("absent.dat"), folder_, std::string()}) {
    SCOPED_TRACE(file);
    log().clear();
    shellState.inputState = Normal;
    EXPECT_EQ(loadDataFile(file.c_str()), 0);
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].number, 518);
    EXPECT_EQ(log()[0].text, "Error: File '" + file + "' not found.");
    EXPECT_EQ(shellState.inputState, KeepText);
    EXPECT_EQ(worksheet_check::fullState(), before);
  }
}

TEST_F(DataFileTest, OversizedFilesAreRefusedUnread) {
  Bytes big = PiFile;
  // One byte more than 4 MiB, 4194305 in all. The start is a valid worksheet, so without the size
  // check the reason reported would be the surplus bytes at the end instead.
  big.resize((4u << 20) + 1, 0);
  std::string file = path("big.dat");
  writeBytes(file, big);
  buildPiWorksheet();
  std::string before = worksheet_check::fullState();
  EXPECT_EQ(loadDataFile(file.c_str()), 0);
  expectDamaged(log(), file, "far too large");
  EXPECT_EQ(worksheet_check::fullState(), before);
}

TEST_F(DataFileTest, OutOfMemoryWhileReadingLeavesTheWorksheet) {
  // The blocks a load allocates, in order: the file image, then for the one formula its input
  // text, result text and tokens, then the function's tokens and definition text.
  const struct {
    int allocation;
    int number;
    const char* text;
  } cases[] = {
      {1, 530, "Error: out of memory for reading input."},
      {2, 530, "Error: out of memory for reading input."},
      {3, 535, "Error: out of memory for reading output."},
      {4, 540, "Error: out of memory for equation."},
      {5, 545, "Error: out of memory for function."},
      {6, 550, "Error: out of memory for reading function."},
  };
  FileBuilder b;
  b.text("QVNd 3.00");
  b.i16(0);
  b.i16(1);
  b.i16(1);
  b.formulaRecord(1, 0, 0);
  b.line("v = 1");
  b.line("v=1");
  b.numberToken(1);
  // The function goes into slot 4, which the worksheet built before each load leaves free, so
  // finding it there at the end proves that the file was loaded.
  b.i16(4);
  b.zeros(4);
  b.i16(1);
  b.i16(0);
  b.u8(0);
  b.name("one");
  // Ten empty parameter names of 11 bytes, then the 4 bytes that close the record.
  b.zeros(110 + 4);
  b.numberToken(1);
  b.line("one() = 1");
  b.i16(0);
  b.u8(1);
  b.u8(0);
  b.name("v");
  b.f64(1);
  std::string file = path("memory.dat");
  writeBytes(file, b.bytes);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.allocation);
    buildGappyWorksheet();
    std::string before = worksheet_check::fullState();
    log().clear();
    shellState.inputState = Normal;
    // Armed only after the worksheet is built, so that the countdown starts with the load's own
    // first block.
    failingAllocation = c.allocation;
    EXPECT_EQ(loadDataFile(file.c_str()), 0);
    // Switched off before anything is checked: had the load asked for fewer blocks than expected,
    // the countdown would still be running.
    failingAllocation = 0;
    ASSERT_EQ(log().size(), 1u);
    EXPECT_EQ(log()[0].number, c.number);
    EXPECT_EQ(log()[0].text, c.text);
    EXPECT_EQ(shellState.inputState, KeepText);
    EXPECT_EQ(worksheet_check::fullState(), before);
  }
  // With every block to be had, the same file loads: the cases above failed for memory alone.
  failingAllocation = 7;
  // The countdown stands one past the six listed blocks, so this load would also meet a failure if
  // it asked for a seventh.
  EXPECT_EQ(loadDataFile(file.c_str()), 1);
  failingAllocation = 0;
  EXPECT_EQ(nameOf(FunctionTable[4].name), "one");
}

class DataFileSaveFailureTest : public DataFileTest {};

TEST_F(DataFileSaveFailureTest, FolderThatDoesNotExistCannotBeCreated) {
  buildPiWorksheet();
  std::string file = path("no/such/folder/x.dat");
  EXPECT_EQ(saveDataFile(file.c_str()), 0);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].number, 511);
  EXPECT_EQ(log()[0].text, "Error: Data file open error");
  EXPECT_EQ(shellState.inputState, KeepText);
  EXPECT_EQ(saveDataFile(""), 0);
  // The log was not cleared after the first attempt, so the last entry is the one that belongs to
  // the empty name.
  EXPECT_EQ(log().back().number, 511);
}

TEST_F(DataFileSaveFailureTest, NameOfAFolderIsNotOverwritten) {
  buildPiWorksheet();
  std::string target = path("sub");
  ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
  EXPECT_EQ(saveDataFile(target.c_str()), 0);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].number, 512);
  EXPECT_EQ(log()[0].text, "Not saved: " + target);
  EXPECT_EQ(shellState.inputState, KeepText);
  // The folder still stands and no partly written file was left beside it.
  EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
}

TEST_F(DataFileSaveFailureTest, FullDiskLeavesTheOldFileByteIdentical) {
  std::string file = path("work.dat");
  writeBytes(file, PiFile);
  buildGappyWorksheet();
  // A file size limit makes writes fail the way a full disk does, and works for root too.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Lowers only the soft limit to 64 bytes. The hard limit stays as it was, because a process
  // without privileges could not raise it again. The worksheet is certain to exceed 64: its header
  // and three formula records alone take 15 + 3 * 19 = 72 bytes.
  struct rlimit tiny = {64, old.rlim_max};
  // Going over the limit raises this signal, which ends the process by default. Ignored, it lets
  // the write return an error that the save can report.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  int saved = saveDataFile(file.c_str());
  // Limit and handler are put back before the first check, since a failed ASSERT would otherwise
  // leave the whole test process with them.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(saved, 0);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].number, 512);
  EXPECT_EQ(readBytes(file), PiFile);
  EXPECT_EQ(entries(), std::vector<std::string>{"work.dat"});
}

TEST_F(DataFileSaveFailureTest, ReadOnlyFolderIsRefusedCleanly) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  std::string file = path("work.dat");
  writeBytes(file, PiFile);
  // Takes write permission from the folder only; the mode of the existing file is not changed.
  ASSERT_EQ(chmod(folder_.c_str(), 0555), 0);
  buildGappyWorksheet();
  EXPECT_EQ(saveDataFile(file.c_str()), 0);
  // Restored before any ASSERT can end the test, because the folder's contents could not be
  // removed without it.
  chmod(folder_.c_str(), 0755);
  ASSERT_EQ(log().size(), 1u);
  EXPECT_EQ(log()[0].number, 511);
  EXPECT_EQ(readBytes(file), PiFile);
  EXPECT_EQ(entries(), std::vector<std::string>{"work.dat"});
}

TEST_F(DataFileTest, SavingOverAFileKeepsItsPermissions) {
  std::string file = path("work.dat");
  // The old content differs from what is saved next, so the byte comparison at the end shows that
  // the file was really replaced.
  writeBytes(file, EmptyFile);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  buildPiWorksheet();
  ASSERT_EQ(saveDataFile(file.c_str()), 1);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The mask drops the file type bits, which st_mode holds together with the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(readBytes(file), PiFile);
  EXPECT_EQ(entries(), std::vector<std::string>{"work.dat"});
}

}  // namespace
