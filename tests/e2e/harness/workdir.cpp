// Creates and removes the per-test working folders.
#include "tests/e2e/harness/workdir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {

// Makes a uniquely named folder under the system's temporary directory and deletes the whole tree
// when the object dies; reads and writes in between reach it through file(). path_ stays empty
// when mkdtemp fails, and the destructor then removes nothing.
Workdir::Workdir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvn-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data())) path_ = pattern;
}

Workdir::~Workdir() {
  if (path_.empty()) return;
  // Taking an error_code makes a failed removal report there instead of throwing, which inside a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void Workdir::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Workdir::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Workdir::exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

void Workdir::copyIn(const std::string& from, std::string_view name) const {
  std::ifstream in(from, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  write(name, bytes);
}

}  // namespace e2e
