// A fresh temporary working folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

class Workdir {
 public:
  Workdir();
  ~Workdir();
  Workdir(const Workdir&) = delete;
  Workdir& operator=(const Workdir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // Writes `bytes` to the named file, replacing it.
  void write(std::string_view name, std::string_view bytes) const;
  // The bytes of the named file; empty when it cannot be read.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  // Copies a file from elsewhere into the folder under `name`.
  void copyIn(const std::string& from, std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace e2e
