/*
 * Keeps each secret in a file of its own and caches nothing in memory. Each operation first turns
 * the name into a path and gives up on a refused name before touching the disk, then holds the one
 * mutex for its file access.
 */
#include "platform/foundation/credential_store.h"

#include "platform/foundation/file_locations.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {

// In bytes; the hex text doubles it to 240 characters, within the usual 255-byte limit on a file
// name.
constexpr std::size_t kLongestName = 120;

// The entry's file: the hex text of its name, so no name can reach outside the folder.
std::optional<std::filesystem::path> entryPath(const std::string& name) {
  if (name.empty() || name.size() > kLongestName) return std::nullopt;
  static const char digits[] = "0123456789abcdef";
  std::string file;
  // Unsigned, since a negative char would index outside the digits; a slash, 0x2F, becomes "2f".
  for (unsigned char c : name) {
    file += digits[c >> 4];
    file += digits[c & 0xF];
  }
  return FileLocations::credentialsDirectory() / file;
}

}  // namespace

CredentialStore& CredentialStore::defaultStore() {
  static SharedInstance<CredentialStore> shared;
  return shared.get();
}

bool CredentialStore::setSecret(const std::string& name, const std::string& secret) {
  auto path = entryPath(name);
  if (!path) return false;
  std::lock_guard lock(mutex_);
  return writeFileAtomically(
      *path, secret, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::optional<std::string> CredentialStore::secret(const std::string& name) const {
  auto path = entryPath(name);
  if (!path) return std::nullopt;
  std::lock_guard lock(mutex_);
  return readFile(*path);
}

bool CredentialStore::removeSecret(const std::string& name) {
  auto path = entryPath(name);
  if (!path) return false;
  std::lock_guard lock(mutex_);
  std::error_code error;
  // Removing a missing file returns false but sets no error, so the result comes from the error.
  std::filesystem::remove(*path, error);
  return !error;
}

}  // namespace zelvo::platform
