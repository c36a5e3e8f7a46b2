// Finds and loads the picture module: beside the program in a build tree, else in the installed
// tree the program belongs to, wherever it was moved, else where it was installed.
#include "graph/picture_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "files/rawfile.h"

namespace {
const char* explicitFile = nullptr;
const PictureEncoder* loaded = nullptr;
std::string failure;

// Loads `file`, which is there, and takes its encoder; false, with the reason kept, when it
// cannot load (a drawing library it needs is missing) or is not of this build.
bool loadFrom(const std::string& file) {
  void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    failure = why ? why : file;
    return false;
  }
  auto entry = reinterpret_cast<const PictureEncoder* (*)()>(dlsym(module, QVN_PICTURE_ENCODER_SYMBOL));
  const PictureEncoder* encoder = entry ? entry() : nullptr;
  if (!encoder || encoder->version != PictureModuleVersion) {
    failure = file + " is not the picture module of this program";
    dlclose(module);
    return false;
  }
  loaded = encoder;  // kept loaded to the end: the encoder's caches are given back at exit
  return true;
}
}  // namespace

void setPictureModuleFile(const char* path) { explicitFile = path; }

const PictureEncoder* pictureEncoder(const char*& why) {
  if (loaded) return loaded;
  failure.clear();
  std::string folder = programFolder();
  std::string candidates[3];
  if (explicitFile) {
    candidates[0] = explicitFile;
  } else {
    if (!folder.empty()) {
      candidates[0] = folder + "/" QVN_PICTURE_MODULE_NAME;
      candidates[1] = folder + "/" QVN_PICTURE_MODULE_FROM_PROGRAM "/" QVN_PICTURE_MODULE_NAME;
    }
    candidates[2] = QVN_PICTURE_MODULE_DIR "/" QVN_PICTURE_MODULE_NAME;
  }
  for (const std::string& file : candidates) {
    if (file.empty() || access(file.c_str(), F_OK) != 0) continue;
    if (loadFrom(file)) return loaded;
  }
  if (failure.empty()) failure = QVN_PICTURE_MODULE_NAME " not found";
  why = failure.c_str();
  return nullptr;
}
