#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zelvo::testkit {

// A resource folder of the test's own, in place of the shipped one while it lives.
class ResourceFolder {
 public:
  explicit ResourceFolder(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_);
    setenv("ZELVO_RESOURCES", path_.c_str(), 1);
  }
  ~ResourceFolder() { unsetenv("ZELVO_RESOURCES"); }
  ResourceFolder(const ResourceFolder&) = delete;
  ResourceFolder& operator=(const ResourceFolder&) = delete;

  // Writes a file at a path relative to the folder, making the folders on the way.
  void write(std::string_view name, std::string_view text) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace zelvo::testkit
