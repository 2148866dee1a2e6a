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
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) override { return false; }
  std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json& reply) override { return std::nullopt; }
  std::int32_t getGender(const nlohmann::json& value) override { return 4; }
  void handleRequest(const nlohmann::json& request) override {}
  void handleResponse(const nlohmann::json& response) override {}
  std::int32_t getResponseType(const nlohmann::json& response) override { return 0; }
  std::int32_t getRequestType(const nlohmann::json& request) override { return 0; }
  bool handleOpenURL(const std::string& url) override { return true; }
  bool appAvailable() override { return false; }
};

}  // namespace zelvo
