#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/outside/sns.h"

namespace zelvo {

// The mail channel (type 10, "邮件"): never offered and does nothing, but takes "mail://"
// addresses.
class SnsMail : public SNS {
 public:
  static SnsMail& defaultSns();
  static std::string getRepresentationName() { return "邮件"; }
  // Never offered, so no grid shows an icon.
  static std::string getRepresentationIconName() { return ""; }

  SnsMail();

  // Both keep the handler and answer NO.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  bool handleOpenURL(const std::string& url) override { return true; }
  bool appAvailable() override { return false; }
};

}  // namespace zelvo
