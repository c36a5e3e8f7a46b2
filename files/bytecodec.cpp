// The version text of the file headers, written and read without the locale's help.
#include "files/bytecodec.h"

#include <cmath>

void formatVersionText(double version, char (&out)[VersionTextLen]) {
  // Hundredths, rounded as "%.2f" rounds a version number; the header has room for 99.99.
  long hundredths = version > 0 ? std::lround(version * 100.0) : 0;
  if (hundredths > 9999) hundredths = 9999;
  char digits[VersionTextLen + 1];
  int n = 0;
  long whole = hundredths / 100;
  char rev[4];
  int r = 0;
  do {
    rev[r++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  while (r > 0) digits[n++] = rev[--r];
  digits[n++] = '.';
  digits[n++] = static_cast<char>('0' + (hundredths / 10) % 10);
  digits[n++] = static_cast<char>('0' + hundredths % 10);
  int pad = VersionTextLen - n;
  for (int i = 0; i < VersionTextLen; ++i) out[i] = i < pad ? ' ' : digits[i - pad];
}

double parseVersionText(const uint8_t* text) {
  int i = 0;
  auto at = [&](int k) { return k < VersionTextLen ? static_cast<char>(text[k]) : '\0'; };
  while (at(i) == ' ' || at(i) == '\t' || at(i) == '\n' || at(i) == '\r' || at(i) == '\v' ||
         at(i) == '\f')
    ++i;
  bool negative = false;
  if (at(i) == '+' || at(i) == '-') negative = at(i++) == '-';
  // At most five digits, so the mantissa and the power of ten are exact doubles and the one
  // division rounds correctly, just as a library conversion would.
  double mantissa = 0.0;
  double scale = 1.0;
  bool point = false;
  for (;; ++i) {
    char c = at(i);
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10.0 + (c - '0');
      if (point) scale *= 10.0;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  double value = mantissa / scale;
  return negative ? -value : value;
}
