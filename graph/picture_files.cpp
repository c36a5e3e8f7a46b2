// Encodes the picture as PNG, SVG and PDF in memory and replaces the three files with the results.
#include "graph/picture_files.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/rawfile.h"
#include "graph/cairo_page.h"
#include "graph/png_encoder.h"
#include "store/messages.h"
#include "store/state.h"

namespace {
// The PNG's size in pixels: the page at two pixels to the point.
constexpr int PngScale = 2;
constexpr int PngWidth = 1280, PngHeight = 960;
static_assert(PngWidth == PageWidth * PngScale && PngHeight == PageHeight * PngScale);

enum class Step { None, Drawn, Created, Written, Done };

struct Outcome {
  Step failed = Step::None;  // None: nothing to report; Done: all three written
  const char* file = "";
};
Outcome pending;

// Part of resetProcessState: no outcome of an earlier picture waits to be reported.
void resetPendingOutcome() { pending = Outcome{}; }
const ProcessStateReset pendingOutcomeReset(resetPendingOutcome);

// Gives cairo's font and pattern caches, and the font configuration under them, back at exit,
// so that a leak check of the whole run sees only what the program itself failed to free.
void releaseCairoCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

// Appends what cairo writes to a byte buffer.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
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
bool encode(int kind, PictureDrawer draw, const void* context, std::vector<uint8_t>& bytes) {
  cairo_surface_t* target;
  bool ok;
  if (kind == 0) {
    target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PngWidth, PngHeight);
    ok = drawOn(target, PngScale, draw, context) &&
         encodePng(cairo_image_surface_get_data(target), PngWidth, PngHeight, cairo_image_surface_get_stride(target),
                   bytes);
  } else {
    target = kind == 1 ? cairo_svg_surface_create_for_stream(appendBytes, &bytes, PageWidth, PageHeight)
                       : cairo_pdf_surface_create_for_stream(appendBytes, &bytes, PageWidth, PageHeight);
    ok = drawOn(target, 1, draw, context);
    cairo_surface_finish(target);
    ok = ok && cairo_surface_status(target) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_destroy(target);
  return ok && !bytes.empty();
}
}  // namespace

void writePictureFiles(PictureDrawer draw, const void* context) {
  static const char* const names[3] = {"qvn.png", "qvn.svg", "qvn.pdf"};
  static bool releaseAtExit = std::atexit(releaseCairoCaches) == 0;
  (void)releaseAtExit;
  pending = Outcome{Step::Done, ""};
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<uint8_t> bytes;
    Step failed = Step::None;
    int64_t openCost = 0;
    if (!encode(kind, draw, context, bytes)) {
      failed = Step::Drawn;
    } else {
      WriteOutcome w = replaceFile(names[kind], bytes.data(), bytes.size(), openCost);
      if (w == WriteOutcome::CreateFailed) failed = Step::Created;
      // A target that is no regular file, or read-only, is not replaced: not written.
      if (w == WriteOutcome::WriteFailed || w == WriteOutcome::Refused) failed = Step::Written;
    }
    if (failed != Step::None) {
      pending = Outcome{failed, names[kind]};
      return;
    }
  }
}

bool pictureFilesToReport() { return pending.failed != Step::None; }

void reportPictureFiles() {
  Outcome o = pending;
  pending = Outcome{};
  switch (o.failed) {
    case Step::None: return;
    case Step::Done: reportMessage(Msg::GraphPictureWritten); return;
    case Step::Drawn: reportMessage(Msg::GraphPictureFailed, "drawn", o.file); return;
    case Step::Created: reportMessage(Msg::GraphPictureFailed, "created", o.file); return;
    case Step::Written: reportMessage(Msg::GraphPictureFailed, "written", o.file); return;
  }
}
