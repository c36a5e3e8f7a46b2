// Has the picture encoded as PNG, SVG and PDF in memory and replaces the three files with the results.
#include "graph/picture_files.h"

#include <cstdint>
#include <string>
#include <vector>

#include "files/rawfile.h"
#include "graph/picture_module.h"
#include "store/messages.h"
#include "store/state.h"

namespace {
enum class Step { None, NoModule, Drawn, Created, Written, Done };

struct Outcome {
  Step failed = Step::None;  // None: nothing to report; Done: all three written
  const char* file = "";
};
Outcome pending;

// Part of resetProcessState: no outcome of an earlier picture waits to be reported.
void resetPendingOutcome() { pending = Outcome{}; }
const ProcessStateReset pendingOutcomeReset(resetPendingOutcome);

// The reason the picture module could not be loaded, for the report.
std::string moduleFailure;

// Appends the bytes the encoder hands over to the file's buffer.
void keepBytes(void* state, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(state);
  bytes->insert(bytes->end(), data, data + length);
}
}  // namespace

void writePictureFiles(PictureDrawer draw, const void* context) {
  static const char* const names[3] = {"qvn.png", "qvn.svg", "qvn.pdf"};
  const char* why = "";
  const PictureEncoder* encoder = pictureEncoder(why);
  if (!encoder) {
    moduleFailure = why;
    pending = Outcome{Step::NoModule, names[0]};
    return;
  }
  pending = Outcome{Step::Done, ""};
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<uint8_t> bytes;
    Step failed = Step::None;
    int64_t openCost = 0;
    if (!encoder->encode(kind, draw, context, ByteSink{keepBytes, &bytes})) {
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
    case Step::NoModule: reportMessage(Msg::GraphPictureNoModule, moduleFailure.c_str()); return;
    case Step::Done: reportMessage(Msg::GraphPictureWritten); return;
    case Step::Drawn: reportMessage(Msg::GraphPictureFailed, "drawn", o.file); return;
    case Step::Created: reportMessage(Msg::GraphPictureFailed, "created", o.file); return;
    case Step::Written: reportMessage(Msg::GraphPictureFailed, "written", o.file); return;
  }
}
