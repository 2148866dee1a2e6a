#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace zelvo::platform {

// The protected credential store: small secret texts under names, one file of mode 0600 per
// entry in Library/Credentials (0700). The file name is the hex text of the entry's name, so no
// name reaches outside the folder. Names are 1 to 120 bytes; others are refused.
class CredentialStore {
 public:
  static CredentialStore& defaultStore();

  bool setSecret(const std::string& name, const std::string& secret);
  std::optional<std::string> secret(const std::string& name) const;
  // True when the entry is gone afterwards, also when there was none.
  bool removeSecret(const std::string& name);

 private:
  mutable std::mutex mutex_;
};

}  // namespace zelvo::platform
