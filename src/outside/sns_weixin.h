#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/outside/sns.h"

namespace zelvo {

// The WeChat channel (type 6, "微信"): logs in with an authorisation code, which the gateway
// reports to the own server, and shares to a chat. Each authorisation carries a fresh random
// state, and only the one answer that brings it back while the login waits is taken.
class SnsWeixin : public SNS {
 public:
  // The data limit of a shared picture.
  static constexpr std::size_t kImageLimit = 10485760;

  static SnsWeixin& defaultSns();
  static std::string getRepresentationName() { return "微信"; }
  static std::string getRepresentationIconName() { return "weixin_login"; }
  // The key table's "weixin_app_id" + "://"; empty without one.
  static std::string scheme();

  SnsWeixin();

  // Keeps the handler and asks WeChat for an authorisation ("snsapi_userinfo"); the params are
  // not read. Without the WeChat app the login fails at once with 1 and answers NO.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  // The library's answer to the send; the handler is kept and never called. A record of another
  // category sends nothing and answers NO.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  // GET of the user-info address of the stored token; no screen asks for it.
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) override;
  std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json& reply) override;
  // The value's integer value.
  std::int32_t getGender(const nlohmann::json& value) override;
  // An authorisation answer: error code 0 with the waiting state stores the code as the token
  // and tells the login; -2 is a cancel (2), anything else, a wrong state among it, a failure (1).
  void handleResponse(const nlohmann::json& response) override;
  // Declines the moments channel's addresses (ending "weixin_timeline").
  bool handleOpenURL(const std::string& url) override;
  // The deployment gave an app id and the WeChat app is installed.
  bool appAvailable() override;

  // 0 a chat, 1 moments.
  virtual std::int32_t getScene() const { return 0; }

 protected:
  // Hands the address to the WeChat library.
  static bool libraryTakes(const std::string& url);

 private:
  // The state of the authorisation waiting for its answer.
  std::optional<std::string> pendingState_;
};

// The WeChat moments channel (type 7, "朋友圈"): shares as the chat channel does, to moments;
// it does not log in and takes only addresses ending "weixin_timeline".
class SnsWeixinTimeline : public SnsWeixin {
 public:
  static SnsWeixinTimeline& defaultSns();
  static std::string getRepresentationName() { return "朋友圈"; }
  static std::string getRepresentationIconName() { return "weixin_timeline_login"; }

  // No login: NO, and the handler is not kept.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override {
    return false;
  }
  // The authorisation answers are the WeChat channel's.
  void handleResponse(const nlohmann::json& response) override {}
  // The address without "weixin_timeline", to the WeChat library.
  bool handleOpenURL(const std::string& url) override;
  std::int32_t getScene() const override { return 1; }
};

// The WeChat API addresses on its host (a setting).
class SnsWeixinApi {
 public:
  static std::string getAccessTokenApiByAppId(const std::string& appId, const std::string& appSecret,
                                              const std::string& code);
  static std::string getRefreshTokenApiByAppId(const std::string& appId, const std::string& refreshToken);
  static std::string getUserInfoApiByAccessToken(const std::string& accessToken, const std::string& openId);
};

}  // namespace zelvo
