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
  // Whether an app here takes the URL's scheme: one the deployment lists in "url_schemes".
  bool canOpenURL(const std::string& url) const;

 private:
  std::vector<std::string> opened_;
};

}  // namespace zelvo::platform
