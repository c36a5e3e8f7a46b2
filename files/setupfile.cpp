// Saving and loading the options in the 49-byte setup file.
#include "files/setupfile.h"

#include <cstring>

#include "files/bytecodec.h"
#include "files/rawfile.h"
#include "store/messages.h"
#include "store/state.h"

namespace {

inline constexpr char SetupMagic[4] = {'Q', 'V', 'N', 's'};
inline constexpr size_t SetupFileSize = 49;

// Encodes the persisted options in file order; `intgnum` is not one of them.
void encodeSettings(ByteWriter& w, const Settings& s) {
  char version[VersionTextLen];
  formatVersionText(ProgramVersion, version);
  w.bytes(SetupMagic, sizeof SetupMagic);
  w.bytes(version, sizeof version);
  w.i16(s.decimals);
  w.i16(s.graphon);
  w.i16(s.graphoff);
  w.i16(s.iterations);
  w.f64(s.solvedif);
  w.i16(0);
  for (const ColourOption& c : ColourOptions) w.i16(s.*c.field);
}

// Decodes the fields after the header of a complete setup file into `s`.
void decodeSettings(ByteReader& r, Settings& s) {
  s.decimals = r.i16();
  s.graphon = r.i16();
  s.graphoff = r.i16();
  s.iterations = r.i16();
  s.solvedif = r.f64();
  r.i16();
  for (const ColourOption& c : ColourOptions) s.*c.field = r.i16();
}

}  // namespace

int saveSetupFile(const char* name, LinkRule links, const char* shownName) {
  const char* shown = shownName ? shownName : name ? name : "";
  uint8_t bytes[SetupFileSize];
  ByteWriter w(bytes);
  encodeSettings(w, settings);
  int64_t openCost = 0;
  bool ownerKept = true;
  WriteOutcome outcome = replaceFile(name, bytes, w.size(), openCost, links, &ownerKept);
  if (outcome == WriteOutcome::Written) {
    if (!ownerKept) reportMessage(Msg::SavedOwnerChanged, shown);  // saved all the same
    return 1;
  }
  Msg id = outcome == WriteOutcome::CreateFailed ? Msg::SetupSaveOpen : Msg::SetupWriteFailed;
  return refuse(KeepText, id, shown);
}

int loadSetupFile(const char* name, const char* shownName) {
  if (!name || !*name) {
    setDefaultSettings(settings);
    return 1;
  }
  const char* shown = shownName ? shownName : name;
  int fd = openForReading(name);
  if (fd < 0) return refuse(KeepText, Msg::SetupLoadOpen, shown);
  uint8_t bytes[SetupFileSize];
  long size = readUpTo(fd, bytes, sizeof bytes);
  closeFile(fd);
  if (size < 0) return refuse(KeepText, Msg::SetupLoadOpen, shown);
  if (size < static_cast<long>(sizeof SetupMagic) ||
      std::memcmp(bytes, SetupMagic, sizeof SetupMagic) != 0) {
    reportMessage(Msg::NotSetupFile);  // a foreign or old file leaves inputState as it was
    return 0;
  }
  // A short file would leave some options cut in the middle, so none is taken from it.
  if (size < static_cast<long>(SetupFileSize)) return refuse(KeepText, Msg::SetupTooShort, shown);
  if (parseVersionText(bytes + sizeof SetupMagic) < OldestReadableVersion) {
    reportMessage(Msg::SetupOldVersion);
    return 0;
  }
  // Bytes after the 49 are not read; the options are taken only from a whole, checked file.
  Settings loaded = settings;
  ByteReader r(bytes, sizeof bytes);
  r.take(sizeof SetupMagic + VersionTextLen);
  decodeSettings(r, loaded);
  // A file from elsewhere may hold values the commands never let through; intgnum is not in
  // the file, so it stays exactly as it was.
  int16_t intgnum = loaded.intgnum;
  holdOptionsInRange(loaded);
  loaded.intgnum = intgnum;
  settings = loaded;
  return 1;
}
