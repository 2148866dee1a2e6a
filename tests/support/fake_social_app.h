#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/cairo_context.h"
#include "platform/services/outbox.h"
#include "platform/services/social_client.h"

namespace zelvo::testkit {

// A platform's app on the phone: records what it was handed, answers sends with the number a
// test sets, and sends back the message a test sets with the address it opens the app with.
struct FakeSocialApp : platform::SocialApp {
  std::vector<nlohmann::json> received;
  std::int64_t result = 0;
  std::optional<platform::SocialMessage> reply;

  void receive(const nlohmann::json& request) override { received.push_back(request); }
  std::int64_t resultFor(const nlohmann::json&) override { return result; }
  std::optional<platform::SocialMessage> messageFor(const std::string&) override { return reply; }

  static std::shared_ptr<FakeSocialApp> installOn(platform::SocialClient& client) {
    auto app = std::make_shared<FakeSocialApp>();
    client.installApp(app);
    return app;
  }
};

// The deployment's keys of the outside services (a platform without one is offered nowhere), as
// settings.json in the data root gives them: before anything reads the deployment's settings.
inline void giveServiceKeys(const nlohmann::json& keys) {
  platform::writeFileAtomically(platform::FileLocations::dataRoot() / "settings.json",
                                nlohmann::json{{"service_keys", keys}}.dump());
}

// The records of a service's outbox, in order.
inline std::vector<nlohmann::json> outboxOf(const std::string& service) {
  std::vector<nlohmann::json> lines;
  auto text = platform::readFile(platform::Outbox::path(service)).value_or("");
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
  }
  return lines;
}

// An opaque picture of the size at scale 1.
inline std::shared_ptr<const platform::UIImage> pictureOf(double width, double height) {
  platform::CairoContext drawing({width, height}, true, 1);
  return drawing.makeImage();
}

}  // namespace zelvo::testkit
