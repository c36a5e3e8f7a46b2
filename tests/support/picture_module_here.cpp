// Points the picture files of a test or benchmark program at the module of its own build,
// since such a program does not run from the folder that holds the module.
#include "graph/picture_module.h"

namespace {
[[maybe_unused]] const bool pointed = (setPictureModuleFile(QVN_PICTURE_MODULE), true);
}  // namespace
