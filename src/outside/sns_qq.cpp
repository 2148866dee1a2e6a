/*
 * Hands logins and shares to the QQ library and takes their outcome later, in handleResponse. A
 * login runs on the delegate's authorisation object; handleOpenURL passes the returning address to
 * it, and a successful response turns it into a stored token before the kept handler hears of it.
 * Both channels build a share in shareOnce, and the virtual sendRequest decides whether it goes to
 * QQ or to QZone. Each channel keeps its last result number, which steers the QZone resend, and
 * its own progress alert.
 */
#include "src/outside/sns_qq.h"

#include <cstdio>

#include "platform/foundation/clock.h"
#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/qq_authorization.h"
#include "platform/services/social_client.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/net/host_provider.h"
#include "src/outside/service_key.h"
#include "src/outside/sns_classes.h"
#include "src/outside/sns_library_delegate.h"
#include "src/outside/sns_picture.h"
#include "src/outside/sns_profile.h"
#include "src/outside/sns_proxy.h"
#include "src/outside/sns_share_entity.h"

namespace zelvo {

namespace {

using nlohmann::json;

platform::SharedInstance<SnsQQ> sharedQQ;
platform::SharedInstance<SnsQQZone> sharedQZone;

constexpr std::int32_t kQQType = 1;
constexpr double kPreviewSide = 100;

void putText(json& target, const char* field, const std::optional<std::string>& text) {
  if (text) target[field] = *text;
}

std::shared_ptr<platform::QQAuthorization> authorizationOf(const SNS::OAuth& oauth) {
  const auto* object = std::get_if<std::shared_ptr<platform::QQAuthorization>>(&oauth);
  return object ? *object : nullptr;
}

// A news preview: the picture itself when small enough, else at most 100 points a side.
json newsPreview(const SnsPicture::Image& picture) {
  auto preview = SnsPicture::thumbnail(picture, kPreviewSide);
  return SnsPicture::describe(preview ? preview : picture);
}

// The QQ token of a finished authorisation; its expiry is the seconds left, as "%f".
TokenInfoEntity tokenOf(const platform::QQAuthorization& oauth) {
  TokenInfoEntity token;
  token.setSocialNetworkType(TokenInfoEntity::kQQ);
  token.setAccessToken(oauth.accessToken());
  token.setOpenId(oauth.openId());
  // Without a date the expiry stays unset. A token good for two more hours is kept as
  // "7200.000000", a span counted from this moment and not a point in time; reportParams in the
  // proxy later reads it as a whole number.
  if (oauth.expirationDate()) {
    const double seconds = std::chrono::duration<double>(*oauth.expirationDate() - platform::clock().wallNow()).count();
    char text[64];
    std::snprintf(text, sizeof text, "%f", seconds);
    token.setExpireTime(std::string(text));
  }
  return token;
}

}  // namespace

SnsQQ& SnsQQ::defaultSns() { return sharedQQ.get(); }
SnsQQZone& SnsQQZone::defaultSns() { return sharedQZone.get(); }

ZELVO_SNS(SnsQQ)
ZELVO_SNS(SnsQQZone)

SnsQQ::SnsQQ() : SNS(urlSchemeFor("tencent", serviceKey("tencent_app_id"))) {}

bool SnsQQ::SSOLogin(const json&, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) {
  // Kept before anything is asked, because the answer comes in a separate call, where
  // handleResponse looks the handler up by this same key.
  setHandler(kSnsHandlerSSO, handler);
  auto authorization = authorizationOf(oauth);
  if (!authorization) {
    // No QQ app id is configured: nothing could ever answer this login.
    if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    return false;
  }
  authorization->setRedirectURI(platform::DeploymentSettings::current().qqRedirectURI());
  if (!authorization->authorize({"get_user_info", "get_simple_userinfo", "add_share"}, false)) {
    // No QQ app took the request: no answer will come.
    if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    return false;
  }
  return true;
}

bool SnsQQ::shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                            const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  return entity && shareOnce(*entity);
}

bool SnsQQ::shareOnce(SnsShareEntity& entity) {
  json request = {{"type", "send"}};
  switch (entity.category()) {
    case SnsShareEntity::kImage: {
      // Both pictures come from the JPEG that fits the limit of 5 * 1024 * 1024 bytes, the preview
      // scaled to 100 points wide. Without such a JPEG the request goes out with no content and
      // the library's answer decides.
      if (auto jpeg = SnsPicture::jpegWithin(entity.imageContent(), kImageLimit)) {
        json content = {{"kind", "image"},
                        {"picture", SnsPicture::describe(*jpeg)},
                        {"preview", SnsPicture::describe(SnsPicture::scaledToWidth(jpeg->image, kPreviewSide))}};
        putText(content, "title", entity.title());
        putText(content, "description", entity.desc());
        request["content"] = content;
      }
      tResult_ = sendRequest(request);
      return tResult_ == kSent;
    }
    case SnsShareEntity::kText:
    case SnsShareEntity::kWebPage: {
      json content = {{"kind", "news"}};
      putText(content, "url", entity.urlContent());
      putText(content, "title", entity.title());
      putText(content, "description", entity.desc());
      // The first source present wins: the picture in hand, then an address, then a picture of the
      // app's resources. With an address set the resource name is not looked at, and with none of
      // them the card goes without a preview.
      if (entity.imageContent()) {
        content["preview"] = newsPreview(entity.imageContent());
      } else if (entity.imageUrl()) {
        content["preview_url"] = *entity.imageUrl();
      } else if (auto named = entity.imageName() ? platform::UIImage::imageNamed(*entity.imageName()) : nullptr) {
        content["preview"] = newsPreview(named);
      }
      request["content"] = content;
      tResult_ = sendRequest(request);
      // With result 7 the share goes on in the QQ app, so an alert without a button stays up until
      // a response closes it, and the method still returns false. The alert of an earlier share is
      // closed first, as shareAlert_ can hold only one.
      if (tResult_ == kSentThroughApp) {
        closeShareAlert();
        shareAlert_ = std::make_shared<platform::UIAlertView>("分享中...", "", std::weak_ptr<platform::UIAlertViewDelegate>(),
                                                              std::nullopt);
        shareAlert_->show();
      }
      return tResult_ == kSent;
    }
    default:
      return false;
  }
}

std::int64_t SnsQQ::sendRequest(const json& request) {
  auto toQQ = request;
  toQQ["target"] = "qq";
  return platform::SocialClient::qq().send(toQQ);
}

// Called from the inherited shareOnce, so a message built there reaches QZone with nothing changed
// but its target.
std::int64_t SnsQQZone::sendRequest(const json& request) {
  auto toQZone = request;
  toQZone["target"] = "qzone";
  return platform::SocialClient::qq().send(toQZone);
}

bool SnsQQZone::shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                                const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  if (!entity) return false;
  const bool sent = shareOnce(*entity);
  // A share answered with 10001 is sent once more as a news card: category 0, the global host as
  // its link, and its picture, if any, now as the preview. Any other result, 0 and 7 included, is
  // final. After a resend tResult() is that of the second send.
  if (tResult() != kQZoneTakesNoImage) return sent;
  entity->setCategory(SnsShareEntity::kText);
  entity->setUrlContent(HostProvider::globalHost());
  return shareOnce(*entity);
}

void SnsQQ::closeShareAlert() {
  if (shareAlert_) shareAlert_->dismissWithClickedButtonIndex(0, true);
  shareAlert_.reset();
}

bool SnsQQ::getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) {
  const auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kQQ).value_or(TokenInfoEntity{});
  AsyncAPI::get(SnsQQApi::getUserInfoApiByAccessToken(token.accessToken().value_or(""), serviceKey("tencent_app_id"),
                                                      token.openId().value_or("")),
                json::object(), handler);
  return true;
}

std::optional<UserInfoEntity> SnsQQ::parseUserInfo(const json& reply) {
  UserInfoEntity record;
  // A reply that is no object still gives a record, an empty one, and not nullopt. Further down, a
  // missing gender leaves the field unset, while one present but unknown becomes 4.
  if (!reply.is_object()) return record;
  if (auto nick = profileText(reply, "nickname")) record.setNickName(nick);
  if (auto city = profileText(reply, "city")) record.setCity(city);
  if (auto avatar = profileText(reply, "figureurl_qq_2")) record.setAvatarUri(avatar);
  if (auto gender = reply.find("gender"); gender != reply.end()) record.setGender(getGender(*gender));
  record.setExtraData(profileExtra(reply, {{"province", "province"}, {"qzone_avatar_uri", "figureurl_2"}}));
  return record;
}

std::int32_t SnsQQ::getGender(const json& value) {
  if (value == "男") return 1;
  if (value == "女") return 2;
  return 4;
}

void SnsQQ::handleResponse(const json& response) {
  // QZone's sends are answered to QQ as well, so both alerts close.
  closeShareAlert();
  SnsQQZone::defaultSns().closeShareAlert();
  // The alerts have to be closed before this return, which ends every response without a login
  // result.
  if (!response.is_object() || !response.contains("qq_login")) return;
  auto handler = handlerFor(kSnsHandlerSSO);
  if (platform::fieldOf(response, "qq_login") == "success") {
    auto delegate = SnsProxy::defaultSnsProxy().delegate();
    auto oauth = delegate ? authorizationOf(delegate->getSpecificOAuthForType(kQQType)) : nullptr;
    // Stored before onSuccess, since the proxy's success callback reads the token back from the
    // database.
    if (oauth) ZelvoDB::defaultDatabase().insertTokenInfo(tokenOf(*oauth));
    if (handler) handler->onSuccess(nullptr);
    return;
  }
  const bool cancelled = platform::fieldOf(response, "userTookAction") == true;
  if (handler) handler->onFailure(cancelled ? SnsHandler::kCancelled : SnsHandler::kFailed, std::nullopt);
}

bool SnsQQ::handleOpenURL(const std::string& url) {
  auto delegate = SnsProxy::defaultSnsProxy().delegate();
  auto oauth = delegate ? authorizationOf(delegate->getSpecificOAuthForType(kQQType)) : nullptr;
  const bool byAuthorization = oauth && oauth->handleOpenURL(url);
  // A statement of its own: joined to the line above by ||, a yes from the authorisation object
  // would keep the library from seeing the address.
  const bool byLibrary = platform::SocialClient::qq().handleOpenURL(url, snsLibraryDelegate());
  return byAuthorization || byLibrary;
}

bool SnsQQ::appAvailable() { return !urlScheme().empty() && platform::SocialClient::qq().isAppInstalled(); }

std::string SnsQQApi::getUserInfoApiByAccessToken(const std::string& accessToken, const std::string& appId,
                                                  const std::string& openId) {
  return platform::DeploymentSettings::current().qqApiHost() + "/user/get_user_info?access_token=" + accessToken +
         "&oauth_consumer_key=" + appId + "&openid=" + openId;
}

}  // namespace zelvo
