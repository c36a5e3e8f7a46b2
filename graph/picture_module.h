// The picture encoder, kept in a module of its own that is loaded at the first picture file.
#pragma once
#include "graph/picture_files.h"

// Changes whenever PictureEncoder changes, so that a program never uses a module of another build.
inline constexpr int PictureModuleVersion = 1;

// Where the module puts the bytes of a file as they are encoded. The program keeps them: the
// two sides may not share one C++ runtime, so nothing allocated on one side is freed on the other.
struct ByteSink {
  void (*take)(void* state, const unsigned char* data, unsigned int length);
  void* state;
};

// What the module hands the program.
struct PictureEncoder {
  int version;
  // Draws the picture with `draw` and encodes it as file `kind` (0 PNG, 1 SVG, 2 PDF) into
  // `sink`; false when the drawing library met an error or made no bytes.
  bool (*encode)(int kind, PictureDrawer draw, const void* context, ByteSink sink);
};

// The one name the module exports: its encoder.
#define QVN_PICTURE_ENCODER_SYMBOL "qvnPictureEncoder"
extern "C" const PictureEncoder* qvnPictureEncoder();

// The encoder, loading the module at the first call: the drawing libraries (cairo, fontconfig)
// it needs cost every run of the program their loading time, and most runs draw no picture.
// nullptr when it cannot be loaded, with the loader's reason in `why`.
const PictureEncoder* pictureEncoder(const char*& why);

// For programs that do not run from the folder of the module or from an installed tree (the
// tests and benchmarks of a build): the module's file. Called before the first picture.
void setPictureModuleFile(const char* path);
