// The application's push registration.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"

namespace zelvo::platform {

namespace {

constexpr std::size_t kTokenSize = 32;

std::string hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char pair[3];
  for (auto b : bytes) {
    // The zero padding keeps every byte at two characters, 10 becoming "0a", so fromHex can cut
    // the text by position. The buffer holds the two digits and the terminator.
    std::snprintf(pair, sizeof pair, "%02x", b);
    out += pair;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> fromHex(const std::string& text) {
  // Only exactly 64 characters pass, so a file cut short or ending in a newline counts as holding
  // no token.
  if (text.size() != kTokenSize * 2) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    unsigned value = 0;
    if (std::sscanf(text.c_str() + i, "%2x", &value) != 1) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(value));
  }
  return bytes;
}

// The device's push token: made once for the data root, as a phone keeps its own. Nothing when
// it can be neither read nor kept.
std::optional<std::vector<std::uint8_t>> deviceToken() {
  const auto file = FileLocations::dataRoot() / "Library" / "device_token";
  // A file that is missing, unreadable or malformed falls through to a new token, which then
  // replaces it.
  if (auto text = readFile(file)) {
    if (auto token = fromHex(*text)) return token;
  }
  std::random_device random;
  std::vector<std::uint8_t> token(kTokenSize);
  for (auto& b : token) b = static_cast<std::uint8_t>(random());
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // A token that could not be stored is not handed out, since the next call would make a different
  // one.
  if (error || !writeFileAtomically(file, hex(token))) return std::nullopt;
  return token;
}

}  // namespace

void UIApplication::registerForRemoteNotifications() {
  // The delegate is looked up when the block runs, so one set after this call still gets the
  // answer.
  RunLoop::main().dispatchAsync([] {
    auto& application = sharedApplication();
    auto token = deviceToken();
    // Recorded before the delegate is told, and even when there is none.
    application.registeredForRemote_ = token.has_value();
    auto delegate = application.delegate();
    if (!delegate) return;
    if (token) {
      delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(application, *token);
    } else {
      delegate->applicationDidFailToRegisterForRemoteNotificationsWithError(
          application, NSError{NSCocoaErrorDomain, 3000, "no device token can be kept in the data root"});
    }
  });
}

void UIApplication::registerForRemoteNotificationTypes(unsigned types) {
  // The types say how a push would be shown; nothing here shows one.
  registerForRemoteNotifications();
}

void UIApplication::registerUserNotificationSettings(const UIUserNotificationSettings& settings) {
  notificationSettings_ = settings;
  // The settings are read when the block runs, not captured: two registrations before the run loop
  // turns give two calls, both with the second settings.
  RunLoop::main().dispatchAsync([] {
    auto& application = sharedApplication();
    if (auto delegate = application.delegate(); delegate && application.notificationSettings_) {
      delegate->applicationDidRegisterUserNotificationSettings(application, *application.notificationSettings_);
    }
  });
}

}  // namespace zelvo::platform
