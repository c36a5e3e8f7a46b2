// A PNG of a drawn image, encoded with the settings that suit a picture of lines on white paper.
#pragma once
#include <cstdint>
#include <vector>

// Appends to `out` the PNG of a `width` x `height` image of 32-bit pixels in the native
// byte order with red, green and blue in the low three bytes (as cairo's RGB24 keeps them),
// `stride` bytes from one row to the next. False when libpng fails.
bool encodePng(const unsigned char* pixels, int width, int height, int stride, std::vector<uint8_t>& out);
