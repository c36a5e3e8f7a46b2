// Saving the worksheet to the data file without ever leaving a half-written file behind.
#include "files/datafile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "files/datafile_layout.h"
#include "files/rawfile.h"
#include "store/messages.h"
#include "store/state.h"

namespace {

// The most that creating one file can be taken to cost in available memory.
constexpr int64_t MaxOpenCost = 1 << 20;

// Writes a text as one line; the reader takes at most 200 characters and no line feed inside,
// so a longer text is cut there rather than making a file that cannot be read back.
void writeLine(ByteWriter& w, const char* text) {
  size_t n = 0;
  if (text) {
    while (n < static_cast<size_t>(MaxLineLen) && text[n] != '\0' && text[n] != '\n') ++n;
    w.bytes(text, n);
  }
  w.u8('\n');
}

// Writes a name field: the name, its NUL and zeros to the end of the 11 bytes.
void writeName(ByteWriter& w, const NameField& name) {
  size_t n = nameOf(name).size();
  w.bytes(name.data(), n);
  w.zeros(NameFieldSize - n);
}

// How many tokens of a record can really be written: none without an array.
int16_t storedTokenCount(const HeapTokens& tokens, int16_t count) {
  if (!tokens || count < 0) return 0;
  return std::min<int16_t>(count, MaxTokens);
}

// Encodes the whole worksheet; run once counting and once filling the buffer.
void encodeWorksheet(ByteWriter& w) {
  char version[VersionTextLen];
  formatVersionText(ProgramVersion, version);
  int16_t last = std::clamp<int16_t>(lastFormula, -1, MaxFormulas - 1);
  // The counts are those of the records that follow, which the reader relies on.
  int16_t functions = 0, variables = 0;
  for (const CustomFunction& f : FunctionTable) functions += f.name[0] != '\0';
  for (const Variable& v : VariableTable) variables += v.name[0] != '\0';

  w.bytes(DataMagic, sizeof DataMagic);
  w.bytes(version, sizeof version);
  w.i16(last);
  w.i16(variables);
  w.i16(functions);

  for (int i = 0; i <= last; ++i) {
    const Formula& f = FormulaTable[i];
    w.zeros(4);
    w.i16(storedTokenCount(f.tokens, f.tokenCount));
    w.i16(f.targetVariable);
    w.i16(f.refCount);
    w.u8(1);
    w.zeros(8);
  }
  for (int i = 0; i <= last; ++i) {
    const Formula& f = FormulaTable[i];
    writeLine(w, f.inputText.get());
    writeLine(w, f.resultText.get());
    int16_t count = storedTokenCount(f.tokens, f.tokenCount);
    for (int t = 0; t < count; ++t) writeToken(w, f.tokens[t]);
  }
  for (int slot = 0; slot < MaxFunctions; ++slot) {
    const CustomFunction& f = FunctionTable[slot];
    if (f.name[0] == '\0') continue;
    int16_t count = storedTokenCount(f.tokens, f.tokenCount);
    w.i16(static_cast<int16_t>(slot));
    w.zeros(4);
    w.i16(count);
    w.i16(f.paramCount);
    w.u8(0);
    writeName(w, f.name);
    for (const NameField& p : f.params) writeName(w, p);
    w.zeros(4);
    for (int t = 0; t < count; ++t) writeToken(w, f.tokens[t]);
    writeLine(w, f.definitionText.get());
  }
  for (int slot = 0; slot < MaxVariables; ++slot) {
    const Variable& v = VariableTable[slot];
    if (v.name[0] == '\0') continue;
    w.i16(static_cast<int16_t>(slot));
    w.u8(v.known ? 1 : 0);
    w.u8(0);
    writeName(w, v.name);
    w.f64(v.value);
  }
}

// The bytes a save writes, in a new block of `size` bytes; null when there is no memory for it.
std::unique_ptr<uint8_t[]> encodedWorksheet(size_t& size) {
  ByteWriter counter;
  encodeWorksheet(counter);
  size = counter.size();
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size]);
  if (!buffer) return buffer;
  ByteWriter writer(buffer.get());
  encodeWorksheet(writer);
  return buffer;
}

// FNV-1a over `size` bytes.
uint64_t digestOf(const uint8_t* bytes, size_t size) {
  uint64_t h = 1469598103934665603ULL;
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
  return h;
}

// The digest of the bytes a save would write; 0 when there is no memory to encode them.
uint64_t worksheetDigest() {
  size_t size = 0;
  std::unique_ptr<uint8_t[]> buffer = encodedWorksheet(size);
  return buffer ? digestOf(buffer.get(), size) : 0;
}

uint64_t savedDigest = 0;

// Part of resetProcessState: nothing saved or loaded yet.
void resetSavedDigest() { savedDigest = 0; }
const ProcessStateReset savedDigestReset(resetSavedDigest);

}  // namespace

void markWorksheetSaved() { savedDigest = worksheetDigest(); }

bool worksheetChangedSinceSaved() {
  uint64_t now = worksheetDigest();
  return now == 0 || now != savedDigest;
}

int saveDataFile(const char* name, LinkRule links, const char* shownName) {
  const char* shown = shownName ? shownName : name ? name : "";
  size_t size = 0;
  std::unique_ptr<uint8_t[]> buffer = encodedWorksheet(size);
  if (!buffer) return refuse(KeepText, Msg::DataWriteFailed, shown);

  int64_t openCost = 0;
  bool ownerKept = true;
  WriteOutcome outcome = replaceFile(name, buffer.get(), size, openCost, links, &ownerKept);
  // The memory the open took would otherwise show up as a drop in the memory display. The
  // measure is system-wide, so other programs add noise to it; an open never takes more than
  // a few pages, and a larger difference is not ours to take off the baseline.
  shellState.memoryBaseline -= std::min<int64_t>(openCost, MaxOpenCost);
  if (outcome == WriteOutcome::Written) {
    savedDigest = digestOf(buffer.get(), size);  // what was written is what is saved
    if (!ownerKept) reportMessage(Msg::SavedOwnerChanged, shown);  // saved all the same
    return 1;
  }
  if (outcome == WriteOutcome::CreateFailed) return refuse(KeepText, Msg::DataSaveOpen);
  return refuse(KeepText, Msg::DataWriteFailed, shown);
}
