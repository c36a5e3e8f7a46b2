// Record sizes, offsets and the token encoding of the data file, shared by its writer and reader.
#pragma once
#include <cstddef>
#include <cstring>

#include "files/bytecodec.h"
#include "store/tables.h"

inline constexpr char DataMagic[4] = {'Q', 'V', 'N', 'd'};

inline constexpr size_t DataHeaderSize = 15;
inline constexpr size_t FormulaRecordSize = 19;
inline constexpr size_t FunctionRecordSize = 134;
inline constexpr size_t VariableRecordSize = 21;
inline constexpr size_t TokenRecordSize = 12;
inline constexpr size_t NameFieldSize = MaxNameLen + 1;

// Offsets inside the formula record.
inline constexpr size_t FormulaTokenCountAt = 4;
inline constexpr size_t FormulaTargetAt = 6;
inline constexpr size_t FormulaRefCountAt = 8;
inline constexpr size_t FormulaActiveAt = 10;

// Offsets inside the function record.
inline constexpr size_t FunctionTokenCountAt = 4;
inline constexpr size_t FunctionParamCountAt = 6;
inline constexpr size_t FunctionNameAt = 9;
inline constexpr size_t FunctionParamsAt = 20;

// Offsets inside the variable record.
inline constexpr size_t VariableKnownAt = 0;
inline constexpr size_t VariableNameAt = 2;
inline constexpr size_t VariableValueAt = 13;

// A data file can never be larger than a full worksheet (about 1.1 MB); anything much bigger
// is not one, and reading it whole would only waste memory.
inline constexpr size_t MaxDataFileSize = 4u << 20;

// True for the kinds whose operand is a slot or parameter number rather than a number.
inline bool isIndexKind(char kind) {
  return kind == TokenVariable || kind == TokenFunction || kind == TokenParameter;
}

// True for the token kinds a stored formula or function body can hold.
inline bool isStoredKind(char kind) {
  return kind != '\0' && std::strchr("nvfs+-*/^%&|!#<>=,(){}ENGLe", kind) != nullptr;
}

// Writes one token as its 12-byte record: kind, then the index or the value, zeros after.
inline void writeToken(ByteWriter& w, const Token& t) {
  w.u8(static_cast<uint8_t>(t.kind));
  if (isIndexKind(t.kind)) {
    w.i16(t.index);
    w.zeros(TokenRecordSize - 3);
  } else {
    w.f64(t.value);
    w.zeros(TokenRecordSize - 9);
  }
}

// Reads one token from its 12-byte record at `p`; the operand bytes a kind does not use are ignored.
inline Token readToken(const uint8_t* p) {
  Token t{0.0, 0, static_cast<char>(p[0])};
  if (isIndexKind(t.kind))
    t.index = ByteReader::decodeI16(p + 1);
  else
    t.value = ByteReader::decodeF64(p + 1);
  return t;
}
