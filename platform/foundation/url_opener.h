#pragma once

#include <string>
#include <vector>

namespace zelvo::platform {

// Hands an address to another app, as the platform's open-URL does. Nothing here launches a
// program; the opener keeps what it was given, which tests read back.
class URLOpener {
 public:
  static URLOpener& shared();

  // False, and nothing kept, for a text that is not an absolute URL (scheme ":" rest).
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace zelvo::platform
