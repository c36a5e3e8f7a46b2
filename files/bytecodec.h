// Little-endian encoding and decoding of file fields, independent of the host's byte order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Appends fields to a byte buffer; with a null buffer it only counts, so one encoder
// can first measure a file and then fill a buffer of exactly that size.
class ByteWriter {
 public:
  explicit ByteWriter(uint8_t* out = nullptr) : out_(out) {}

  // Writes one byte.
  void u8(uint8_t b) {
    if (out_) out_[pos_] = b;
    ++pos_;
  }
  // Writes a signed 16-bit number, low byte first.
  void i16(int16_t v) {
    uint16_t u = static_cast<uint16_t>(v);
    u8(static_cast<uint8_t>(u & 0xff));
    u8(static_cast<uint8_t>(u >> 8));
  }
  // Writes an IEEE double, low byte first.
  void f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) u8(static_cast<uint8_t>(u >> (8 * i)));
  }
  // Writes raw bytes as they stand.
  void bytes(const void* data, size_t n) {
    if (out_ && n) std::memcpy(out_ + pos_, data, n);
    pos_ += n;
  }
  // Writes `n` zero bytes.
  void zeros(size_t n) {
    if (out_ && n) std::memset(out_ + pos_, 0, n);
    pos_ += n;
  }
  size_t size() const { return pos_; }

 private:
  uint8_t* out_;
  size_t pos_ = 0;
};

// Reads fields from a byte buffer; a read past the end sets `truncated` and yields zeros,
// so a parser can read a whole record and check once.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // Takes `n` bytes and returns where they start, or null when fewer remain.
  const uint8_t* take(size_t n) {
    if (truncated_ || size_ - pos_ < n) {
      truncated_ = true;
      return nullptr;
    }
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  // Reads one byte.
  uint8_t u8() {
    const uint8_t* p = take(1);
    return p ? p[0] : 0;
  }
  // Reads a signed 16-bit number, low byte first.
  int16_t i16() {
    const uint8_t* p = take(2);
    return p ? decodeI16(p) : 0;
  }
  // Reads an IEEE double, low byte first.
  double f64() {
    const uint8_t* p = take(8);
    return p ? decodeF64(p) : 0.0;
  }

  // Where the unread bytes start, to look ahead without taking them.
  const uint8_t* peek() const { return data_ + pos_; }
  bool truncated() const { return truncated_; }
  size_t remaining() const { return size_ - pos_; }
  size_t position() const { return pos_; }

  // The signed 16-bit number stored low byte first at `p`.
  static int16_t decodeI16(const uint8_t* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
  }
  // The IEEE double stored low byte first at `p`.
  static double decodeF64(const uint8_t* p) {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &u, sizeof v);
    return v;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool truncated_ = false;
};

// Bytes of the version text in both file headers.
inline constexpr int VersionTextLen = 5;
// Oldest file version whose layout this program reads.
inline constexpr double OldestReadableVersion = 2.01;

// Writes a non-negative `version` as five characters, right-aligned with two decimals (" 3.00"),
// always with a decimal point whatever the user's locale says.
void formatVersionText(double version, char (&out)[VersionTextLen]);
// Reads the five version characters as a decimal number the way atof does (leading blanks,
// a sign, digits, a point, digits; the first other character ends it; no digits give 0),
// always with a decimal point whatever the user's locale says.
double parseVersionText(const uint8_t* text);
