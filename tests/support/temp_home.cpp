/*
 * Creates a uniquely named directory and publishes its path in the environment; destruction unsets
 * the variable first, then deletes the tree, ignoring deletion errors.
 */
#include "tests/support/temp_home.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zelvo::testkit {

TempHome::TempHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zelvo-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  setenv("ZELVO_HOME", path_.c_str(), 1);
}

TempHome::~TempHome() {
  unsetenv("ZELVO_HOME");
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zelvo::testkit
