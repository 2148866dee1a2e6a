#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/ui/alert_view.h"
#include "src/outside/sns.h"

namespace zelvo {

// The QQ channel (type 1, "QQ"): logs in with the QQ authorisation object the application
// delegate made and shares to QQ.
class SnsQQ : public SNS {
 public:
  // The QQ library's data limit of a shared picture.
  static constexpr std::size_t kImageLimit = 5242880;
  // Results of a send.
  static constexpr std::int64_t kSent = 0;
  static constexpr std::int64_t kSentThroughApp = 7;
  static constexpr std::int64_t kQZoneTakesNoImage = 10001;

  static SnsQQ& defaultSns();
  static std::string getRepresentationName() { return "QQ"; }
  static std::string getRepresentationIconName() { return "qq_login"; }

  SnsQQ();

  // Keeps the handler and asks the authorisation object ("sns_oauth") to authorise inside the
  // QQ app; without one, or without the QQ app, the login fails at once with 1 and answers NO.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  // YES exactly when the library answered 0; the handler is kept and never called. A record of
  // another category sends nothing.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  // Sends to QQ; the library's result number.
  virtual std::int64_t sendRequest(const nlohmann::json& request);
  // GET of the QQ profile address of the stored token; no screen asks for it.
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) override;
  std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json& reply) override;
  // "男" 1, "女" 2, anything else 4.
  std::int32_t getGender(const nlohmann::json& value) override;
  // Every response closes the "分享中..." alerts; {"qq_login": "success"} stores the token of
  // the authorisation object and tells the login, any other "qq_login" tells it 2 when the
  // user took action, else 1.
  void handleResponse(const nlohmann::json& response) override;
  // Offered to the authorisation object and to the library, always both.
  bool handleOpenURL(const std::string& url) override;
  // The deployment gave an app id and the QQ app is installed.
  bool appAvailable() override;

  // The "分享中..." alert of a share the QQ app answers later.
  const std::shared_ptr<platform::UIAlertView>& shareAlert() const { return shareAlert_; }
  // The library's answer to the last send.
  std::int64_t tResult() const { return tResult_; }

 protected:
  bool shareOnce(SnsShareEntity& entity);
  void closeShareAlert();

 private:
  std::shared_ptr<platform::UIAlertView> shareAlert_;
  std::int64_t tResult_ = 0;
};

// The QZone channel (type 5, "QQ空间"): shares as QQ does, to QZone; an image QZone refuses
// goes again as a news message linking the global host.
class SnsQQZone : public SnsQQ {
 public:
  static SnsQQZone& defaultSns();
  static std::string getRepresentationName() { return "QQ空间"; }
  static std::string getRepresentationIconName() { return "qq_space_login"; }

  // The record is changed for the caller by a resend.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;
  std::int64_t sendRequest(const nlohmann::json& request) override;
};

// The QQ open-platform API addresses on its host (a setting).
class SnsQQApi {
 public:
  static std::string getUserInfoApiByAccessToken(const std::string& accessToken, const std::string& appId,
                                                 const std::string& openId);
};

}  // namespace zelvo
