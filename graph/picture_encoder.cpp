// The picture module: draws a picture through cairo and encodes it as PNG, SVG or PDF in memory.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graph/cairo_page.h"
#include "graph/picture_module.h"
#include "graph/png_encoder.h"

namespace {
// The PNG's size in pixels: the page at two pixels to the point.
constexpr int PngScale = 2;
constexpr int PngWidth = 1280, PngHeight = 960;
static_assert(PngWidth == PageWidth * PngScale && PngHeight == PageHeight * PngScale);

// Gives cairo's font and pattern caches, and the font configuration under them, back at exit,
// so that a leak check of the whole run sees only what the program itself failed to free.
void releaseCairoCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

// The sink of one file and how many bytes went into it.
struct Output {
  ByteSink sink;
  size_t count = 0;
};

// Hands what cairo writes to the program's sink.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Output*>(closure);
  out->sink.take(out->sink.state, data, length);
  out->count += length;
  return CAIRO_STATUS_SUCCESS;
}

// Draws the picture on `target` at `scale` device units to the point, finishes it, and
// reports whether cairo met no error.
bool drawOn(cairo_surface_t* target, double scale, PictureDrawer draw, const void* context) {
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, scale, scale);
  {
    CairoPage page(cr);
    draw(page, context);
  }
  bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(target);
  return ok && cairo_surface_status(target) == CAIRO_STATUS_SUCCESS;
}

// The bytes of one file, or false when cairo could not make them.
bool encode(int kind, PictureDrawer draw, const void* context, Output& bytes) {
  cairo_surface_t* target;
  bool ok;
  if (kind == 0) {
    target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PngWidth, PngHeight);
    std::vector<uint8_t> png;
    ok = drawOn(target, PngScale, draw, context) &&
         encodePng(cairo_image_surface_get_data(target), PngWidth, PngHeight, cairo_image_surface_get_stride(target),
                   png);
    if (ok && !png.empty()) appendBytes(&bytes, png.data(), static_cast<unsigned int>(png.size()));
  } else {
    target = kind == 1 ? cairo_svg_surface_create_for_stream(appendBytes, &bytes, PageWidth, PageHeight)
                       : cairo_pdf_surface_create_for_stream(appendBytes, &bytes, PageWidth, PageHeight);
    ok = drawOn(target, 1, draw, context);
    cairo_surface_finish(target);
    ok = ok && cairo_surface_status(target) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_destroy(target);
  return ok && bytes.count > 0;
}

// The bytes of file `kind`; cairo's caches are given back at exit from the first call on.
bool encodePicture(int kind, PictureDrawer draw, const void* context, ByteSink sink) {
  static bool releaseAtExit = std::atexit(releaseCairoCaches) == 0;
  (void)releaseAtExit;
  Output bytes{sink};
  return encode(kind, draw, context, bytes);
}

constexpr PictureEncoder Encoder = {PictureModuleVersion, encodePicture};
}  // namespace

extern "C" __attribute__((visibility("default"))) const PictureEncoder* qvnPictureEncoder() { return &Encoder; }
