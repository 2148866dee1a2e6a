#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/outside/sns.h"

namespace zelvo {

// The Weibo channel (type 2, "新浪微博"): logs in with a Weibo authorisation and shares to
// Weibo. Available when the deployment gave an app key and the system can open its scheme, "wb"
// + the app key + "://".
class SnsSinaWeibo : public SNS {
 public:
  // The data limit of a shared picture.
  static constexpr std::size_t kImageLimit = 10485760;

  static SnsSinaWeibo& defaultSns();
  static std::string getRepresentationName() { return "新浪微博"; }
  static std::string getRepresentationIconName() { return "sina_login"; }

  SnsSinaWeibo();

  // Keeps the handler and asks Weibo for an authorisation (scope "all"); the params are not
  // read. Without the Weibo app the login fails at once with 1 and answers NO.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  // YES whatever the library does; the handler is kept and never called. A record of another
  // category sends nothing and answers NO.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  // GET of the profile address of the stored token; no screen asks for it.
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) override;
  std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json& reply) override;
  // "m" 1, "f" 2, anything else 4.
  std::int32_t getGender(const nlohmann::json& value) override;
  // An authorisation answer by its status: 0 stores the token and tells the login, -1 and -4
  // are a cancel (2), -2, -3, -8, -99 and -100 a failure (1); any other says nothing.
  void handleResponse(const nlohmann::json& response) override;
  bool handleOpenURL(const std::string& url) override;
  bool appAvailable() override;
};

}  // namespace zelvo
