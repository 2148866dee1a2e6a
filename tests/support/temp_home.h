#pragma once

#include <filesystem>

namespace zelvo::testkit {

// A fresh data root for one test: made under the system's temp folder, installed as
// $ZELVO_HOME, removed with everything in it at the end.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace zelvo::testkit
