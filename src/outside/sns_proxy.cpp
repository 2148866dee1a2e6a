/*
 * Turns type numbers into channels and drives a login through its stages, each started by the
 * callback of the one before: the platform's login, a report of its token to the own server's
 * channel, a fetch of the user's data, then the caller's handler. The phone skips the report. The
 * first callback picks the token up from the database, and a stage that reports failure deletes it
 * there. Shares, requests, responses and opened addresses go to channels picked by type or by
 * scheme.
 */
#include "src/outside/sns_proxy.h"

#include <algorithm>

#include "platform/foundation/json_values.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/net/async_api.h"

namespace zelvo {

namespace {

using nlohmann::json;

platform::SharedInstance<SnsProxy> sharedProxy;

constexpr std::int32_t kFirstType = 1;
// Both loops below include this number, so a channel numbered 12 would need it raised as well as a
// case in channelClassName; otherwise it is neither listed as available nor offered an opened
// address.
constexpr std::int32_t kLastType = 11;
constexpr std::int32_t kWeixinType = 6;

// The class of each type; "SnsAnonymous" names no class, so type 4 has no channel.
const char* channelClassName(std::int32_t type) {
  switch (type) {
    case 1: return "SnsQQ";
    case 2: return "SnsSinaWeibo";
    case 4: return "SnsAnonymous";
    case 5: return "SnsQQZone";
    case 6: return "SnsWeixin";
    case 7: return "SnsWeixinTimeline";
    case 8: return "SnsServer";
    case 9: return "SnsPhone";
    case 10: return "SnsMail";
    case 11: return "SnsMessage";
    default: return nullptr;
  }
}

// What "/oauth/report" is told of the platform's token; a missing text travels as "".
json reportParams(std::int32_t type, const TokenInfoEntity& token) {
  if (type == kWeixinType) {
    const auto& code = platform::fieldOf(token.extraData(), "code");
    return {{"account_type", type}, {"code", code.is_null() ? json("") : code}};
  }
  return {{"account_type", type},
          {"access_token", token.accessToken().value_or("")},
          {"expires_in", platform::intValue(token.expireTime().value_or(""))},
          {"refresh_token", token.refreshToken().value_or("")},
          {"uid", token.openId().value_or("")}};
}

// Without a button the user can't close the alert, so the caller has to keep the returned pointer
// and dismiss it.
std::shared_ptr<platform::UIAlertView> showAlert(const std::string& title, std::optional<std::string> button) {
  auto alert = std::make_shared<platform::UIAlertView>(title, "", std::weak_ptr<platform::UIAlertViewDelegate>(),
                                                       std::move(button));
  alert->show();
  return alert;
}

}  // namespace

SnsProxy& SnsProxy::defaultSnsProxy() { return sharedProxy.get(); }

SNS* SnsProxy::getSnsWithType(std::int32_t type) const {
  const char* name = channelClassName(type);
  return name ? SnsClasses::defaultSns(name) : nullptr;
}

const SnsClasses::SnsClass* SnsProxy::getSnsClassWithType(std::int32_t type) const {
  const char* name = channelClassName(type);
  return name ? SnsClasses::classNamed(name) : nullptr;
}

std::vector<std::int32_t> SnsProxy::getAvailableSNS() {
  // An empty list is not remembered as an answer: the channels are asked again on the next call.
  // Once it has entries, an app installed or removed later doesn't change it.
  if (currentAvailableSns_.empty()) {
    for (auto type = kFirstType; type <= kLastType; ++type) {
      auto* channel = getSnsWithType(type);
      if (channel && channel->appAvailable()) currentAvailableSns_.push_back(type);
    }
  }
  return currentAvailableSns_;
}

std::vector<std::int32_t> SnsProxy::getAvailableSNSForShare() {
  // This is a copy, so removing the phone leaves the cached list whole: {1, 5, 9} gives {1, 5}
  // here and is still {1, 5, 9} in getAvailableSNS.
  auto types = getAvailableSNS();
  std::erase(types, kPhoneType);
  return types;
}

void SnsProxy::SSOLoginWithType(std::int32_t type, std::shared_ptr<SnsHandler> handler) {
  auto delegate = delegate_.lock();
  if (delegate) delegate->switchToRequestLoginType(type);
  auto* channel = getSnsWithType(type);
  if (!channel) return;
  // Without a delegate the channel gets the number 0. SnsQQ finds no authorisation object in it
  // and reports kFailed, which leads to platformFailed.
  const auto oauth = delegate ? delegate->getSpecificOAuthForType(type) : SnsGateWayDelegate::OAuth(std::int64_t{0});
  // The callbacks can come long after this call, so they hold the proxy weakly and do nothing once
  // it is gone. The proxy must be owned by a shared_ptr, or this pointer is empty from the start.
  std::weak_ptr<SnsProxy> weak = weak_from_this();
  channel->SSOLogin(json::object(), oauth,
                    SnsHandler::initWithSuccess(
                        [weak, type, handler](const json&) {
                          if (auto self = weak.lock()) self->platformLoggedIn(type, handler);
                        },
                        [weak, type, handler](std::int64_t code, const std::optional<platform::NSError>& error) {
                          if (auto self = weak.lock()) self->platformFailed(type, code, error, handler);
                        }));
}

void SnsProxy::platformLoggedIn(std::int32_t type, const std::shared_ptr<SnsHandler>& handler) {
  // An alert left by an earlier login has no button: it would stay for good.
  dismissLoginAlert();
  loginProcessAlert_ = showAlert("登录中...", std::nullopt);
  // Readable here because a channel stores its token before it reports success, as SnsQQ and
  // SnsSinaWeibo do in handleResponse.
  auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(type);
  // The phone goes straight to the fetch, with a null reply for the handler and the failure alert
  // turned on; for the other types a failure at this stage shows no alert.
  if (type == kPhoneType) {
    fetchUserData(type, token, nullptr, true, handler);
    return;
  }
  reportToServer(type, token.value_or(TokenInfoEntity{}), handler);
}

void SnsProxy::reportToServer(std::int32_t type, const TokenInfoEntity& token,
                              const std::shared_ptr<SnsHandler>& handler) {
  auto* server = getSnsWithType(kServerType);
  if (!server) return;
  std::weak_ptr<SnsProxy> weak = weak_from_this();
  // The outer "params" wraps both the report and the type: type 1 gives {"params": {"params":
  // {"account_type": 1, ...}, "type": 1}}.
  const json params = {{"params", {{"params", reportParams(type, token)}, {"type", type}}}};
  server->SSOLogin(params, std::int64_t{0},
                   SnsHandler::initWithSuccess(
                       [weak, type, token, handler](const json& reply) {
                         auto self = weak.lock();
                         if (!self) return;
                         self->fetchUserData(type, token, reply, false, handler);
                       },
                       [weak, type](std::int64_t, const std::optional<platform::NSError>&) {
                         if (auto self = weak.lock()) self->serverFailed(type, false);
                       }));
}

// The fetched data is not read here: success only means the fetch is over, and the handler gets
// the reply passed in. The three failure callbacks all end in serverFailed, which makes no
// difference between them.
void SnsProxy::fetchUserData(std::int32_t type, const std::optional<TokenInfoEntity>& token, const json& reply,
                             bool failureAlert, const std::shared_ptr<SnsHandler>& handler) {
  auto* server = getSnsWithType(kServerType);
  if (!server) return;
  std::weak_ptr<SnsProxy> weak = weak_from_this();
  auto failed = [weak, type, failureAlert] {
    if (auto self = weak.lock()) self->serverFailed(type, failureAlert);
  };
  server->getUserInfoWithHandler(std::make_shared<ZelvoAsyncJsonHandler>(
      [weak, token, reply, handler](const json&) {
        if (auto self = weak.lock()) self->completed(token, reply, handler);
      },
      [failed](std::int64_t, const json&) { failed(); }, [failed](std::int64_t, const platform::NSError&) { failed(); },
      [failed](std::int64_t, const platform::NSError&) { failed(); }));
}

void SnsProxy::completed(const std::optional<TokenInfoEntity>& token, const json& reply,
                         const std::shared_ptr<SnsHandler>& handler) {
  // The fetch wipes every token when the login turned out to be another account's; the one this
  // login brought stays.
  if (token) ZelvoDB::defaultDatabase().insertTokenInfo(*token);
  dismissLoginAlert();
  // The handler runs last, when the token is stored and the alert has been told to close.
  if (handler) handler->onSuccess(reply);
}

void SnsProxy::serverFailed(std::int32_t type, bool failureAlert) {
  ZelvoDB::defaultDatabase().deleteTokenInfoForType(type);
  dismissLoginAlert();
  if (failureAlert) showAlert("登录失败", "确定");
}

void SnsProxy::platformFailed(std::int32_t type, std::int64_t code, const std::optional<platform::NSError>& error,
                              const std::shared_ptr<SnsHandler>& handler) {
  ZelvoDB::defaultDatabase().deleteTokenInfoForType(type);
  dismissLoginAlert();
  // A cancelled login closes without a second alert. The handler hears both outcomes, with the
  // code unchanged.
  if (code == SnsHandler::kFailed) showAlert("登录失败", "确定");
  if (handler) handler->onFailure(code, error);
}

void SnsProxy::dismissLoginAlert() {
  if (loginProcessAlert_) loginProcessAlert_->dismissWithClickedButtonIndex(0, true);
}

bool SnsProxy::shareEntity(const std::shared_ptr<SnsShareEntity>& entity, std::int32_t type,
                           const std::shared_ptr<SnsHandler>& handler) {
  if (auto delegate = delegate_.lock()) delegate->switchToRequestLoginType(type);
  auto* channel = getSnsWithType(type);
  return channel && channel->shareWithEntity(entity, handler);
}

void SnsProxy::handleRequest(const json& request, std::int32_t type) {
  auto* channel = getSnsWithType(type);
  const auto requestType = channel ? channel->getRequestType(request) : 0;
  platform::NSNotificationCenter::defaultCenter().postNotificationName(
      ZelvoDidReceiveRequest, {{"sns_type", requestType}, {"sns_object", request}});
  if (channel) channel->handleRequest(request);
}

void SnsProxy::handleResponse(const json& response, std::int32_t type) {
  platform::NSNotificationCenter::defaultCenter().postNotificationName(ZelvoDidReceiveResponse, response);
  if (auto* channel = getSnsWithType(type)) channel->handleResponse(response);
}

bool SnsProxy::handleOpenURL(const std::string& url, const std::optional<std::string>&, const json&) {
  bool taken = false;
  // Every channel of the scheme is asked: WeChat and its moments share one, and each takes only
  // its own addresses.
  for (auto type = kFirstType; type <= kLastType; ++type) {
    auto* channel = getSnsWithType(type);
    // Every address starts with an empty text, so a channel without a scheme has to be passed over
    // first. SnsQQ and SnsQQZone are built with the same scheme, so a QQ address is offered to
    // types 1 and 5 alike.
    if (!channel || channel->urlScheme().empty() || !url.starts_with(channel->urlScheme())) continue;
    if (channel->handleOpenURL(url)) taken = true;
  }
  return taken;
}

}  // namespace zelvo
