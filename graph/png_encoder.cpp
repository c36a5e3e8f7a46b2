// PNG encoding through libpng: one filter and fast compression, which a mostly white picture barely notices.
#include "graph/png_encoder.h"

#include <png.h>

#include <bit>

namespace {
// Appends what libpng writes to the byte buffer.
void appendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// The encoding proper. libpng reports errors by a long jump back to here, so this frame holds
// nothing that needs destroying.
bool encodeRows(png_structp png, png_infop info, const unsigned char* pixels, int width, int height, int stride,
                std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendPng, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Rows of lines on paper repeat themselves: the "up" filter and the fastest deflate level
  // make a file a little larger in a fraction of the time of the adaptive default.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  // In memory a pixel is B, G, R, unused on little-endian machines and unused, R, G, B on
  // big-endian ones; the file wants R, G, B.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  for (int y = 0; y < height; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * stride);
  png_write_end(png, nullptr);
  return true;
}
}  // namespace

bool encodePng(const unsigned char* pixels, int width, int height, int stride, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  bool ok = info && encodeRows(png, info, pixels, width, height, stride, &out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}
