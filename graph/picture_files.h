// The picture kept as files: qvn.png (1280 x 960), qvn.svg and qvn.pdf, made with cairo.
#pragma once

#include "graph/page_canvas.h"

// The page of every picture file, in points: 4:3, the PNG has two pixels to the point.
inline constexpr double PageWidth = 640, PageHeight = 480;

// Draws one picture on a file's page (each file gets its own call).
using PictureDrawer = void (*)(PageCanvas& page, const void* context);

// Draws the picture with `draw` for each of the three files and writes them in the working
// folder, each through the all-or-nothing file replacement. Stops at the first file that
// fails. The outcome waits for reportPictureFiles.
void writePictureFiles(PictureDrawer draw, const void* context);

// Shows what the last writePictureFiles did (message 17, or 566 with the file and the step
// that failed), once; nothing when no picture was written since the last report.
void reportPictureFiles();
// Whether reportPictureFiles has something to tell.
bool pictureFilesToReport();
