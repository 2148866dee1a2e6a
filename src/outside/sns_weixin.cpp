/*
 * Runs the WeChat login and sharing on one social client. A login spans two calls: SSOLogin keeps
 * the handler and sends out a random state, and handleResponse later compares the returned state,
 * stores the code and tells that handler. Sharing is a single call that builds one request, which
 * the moments class reuses with another scene. Returning addresses are divided between the two
 * classes by their ending.
 */
#include "src/outside/sns_weixin.h"

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/random_text.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/social_client.h"
#include "src/core/db/zelvo_db.h"
#include "src/outside/service_key.h"
#include "src/outside/sns_classes.h"
#include "src/outside/sns_library_delegate.h"
#include "src/outside/sns_picture.h"
#include "src/outside/sns_profile.h"
#include "src/outside/sns_share_entity.h"

namespace zelvo {

namespace {

using nlohmann::json;

// Two separate objects, so the state a chat login waits on is not the one held by the moments
// object.
platform::SharedInstance<SnsWeixin> sharedWeixin;
platform::SharedInstance<SnsWeixinTimeline> sharedTimeline;

constexpr const char* kTimelineEnding = "weixin_timeline";
// 128 bits: a state nobody can guess.
constexpr std::size_t kStateBytes = 16;
constexpr double kThumbnailSide = 100;

bool endsWithTimeline(const std::string& url) { return url.ends_with(kTimelineEnding); }

// An absent text leaves its field out of the request instead of sending a null.
void putWeixinText(json& request, const char* field, const std::optional<std::string>& text) {
  if (text) request[field] = *text;
}

std::shared_ptr<const platform::UIImage> bundlePicture(const std::optional<std::string>& name) {
  return name ? platform::UIImage::imageNamed(*name) : nullptr;
}

}  // namespace

SnsWeixin& SnsWeixin::defaultSns() { return sharedWeixin.get(); }
SnsWeixinTimeline& SnsWeixinTimeline::defaultSns() { return sharedTimeline.get(); }

ZELVO_SNS(SnsWeixin)
ZELVO_SNS(SnsWeixinTimeline)

std::string SnsWeixin::scheme() { return urlSchemeFor("", serviceKey("weixin_app_id")); }

SnsWeixin::SnsWeixin() : SNS(scheme()) {}

bool SnsWeixin::SSOLogin(const json&, const OAuth&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerSSO, handler);
  pendingState_ = platform::randomHex(kStateBytes);
  if (!platform::SocialClient::weChat().sendRequest(
          {{"type", "authorize"}, {"scope", "snsapi_userinfo"}, {"state", *pendingState_}})) {
    // No WeChat app took the request: no answer will come.
    pendingState_.reset();
    if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    return false;
  }
  return true;
}

// Fills in the part that depends on the category first, then the thumbnail, title and description
// that the categories share. getScene is virtual, so this one body sends 0 from the chat object
// and 1 from the moments object.
bool SnsWeixin::shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                                const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  if (!entity) return false;
  json request = {{"type", "send"}, {"scene", getScene()}};
  switch (entity->category()) {
    case SnsShareEntity::kWebPage:
      request["media"] = {{"kind", "webpage"}, {"url", entity->urlContent().value_or("")}};
      break;
    case SnsShareEntity::kImage:
      if (auto jpeg = SnsPicture::jpegWithin(entity->imageContent(), kImageLimit)) {
        request["media"] = {{"kind", "image"}, {"picture", SnsPicture::describe(*jpeg)}};
      }
      break;
    case SnsShareEntity::kText:
      request["text_only"] = true;
      putWeixinText(request, "text", entity->textContent());
      break;
    default:
      return false;
  }
  // A small picture of the record's own gives no thumbnail rather than the bundle's.
  const auto picture = entity->imageContent() ? entity->imageContent() : bundlePicture(entity->imageName());
  // When no thumbnail comes back the field is left out and the share goes ahead without it.
  if (auto thumbnail = SnsPicture::thumbnail(picture, kThumbnailSide)) {
    request["thumbnail"] = SnsPicture::describe(thumbnail);
  }
  putWeixinText(request, "title", entity->title());
  // desc is used only when no text is set, so a present but empty text still wins.
  putWeixinText(request, "description", entity->textContent() ? entity->textContent() : entity->desc());
  return platform::SocialClient::weChat().sendRequest(request).has_value();
}

bool SnsWeixin::getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) {
  // Without a stored token an empty record stands in, so the request goes out with empty values
  // and the method still answers true.
  const auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kWeixin).value_or(TokenInfoEntity{});
  AsyncAPI::get(SnsWeixinApi::getUserInfoApiByAccessToken(token.accessToken().value_or(""), token.openId().value_or("")),
                json::object(), handler);
  return true;
}

// Answers a record in every case: a reply that is not an object gives an empty one, not nullopt,
// and a field missing from the reply stays unset.
std::optional<UserInfoEntity> SnsWeixin::parseUserInfo(const json& reply) {
  UserInfoEntity record;
  if (!reply.is_object()) return record;
  if (auto nick = profileText(reply, "nickname")) record.setNickName(nick);
  if (auto avatar = profileText(reply, "headimgurl")) record.setAvatarUri(avatar);
  if (auto city = profileText(reply, "city")) record.setCity(city);
  if (auto sex = reply.find("sex"); sex != reply.end()) record.setGender(getGender(*sex));
  record.setExtraData(profileExtra(
      reply, {{"province", "province"}, {"country", "country"}, {"openid", "openid"}, {"unionid", "unionid"}}));
  return record;
}

std::int32_t SnsWeixin::getGender(const json& value) { return platform::intValue(value); }

void SnsWeixin::handleResponse(const json& response) {
  if (profileText(response, "kind") != "auth") return;
  // An answer nobody waits for (unasked, replayed) changes nothing.
  if (!pendingState_) return;
  const bool ours = profileText(response, "state") == *pendingState_;
  // Cleared before the handler runs, so one answer uses up the state whatever its outcome, and a
  // login started from inside the handler keeps its own new state.
  pendingState_.reset();
  auto handler = handlerFor(kSnsHandlerSSO);
  const auto& sentCode = platform::fieldOf(response, "errCode");
  // An answer without an error code counts as -1, a failure, so a missing code cannot pass for the
  // 0 of success.
  const auto code = sentCode.is_null() ? -1 : platform::intValue(sentCode);
  if (ours && code == 0) {
    TokenInfoEntity token;
    token.setSocialNetworkType(TokenInfoEntity::kWeixin);
    // The answer brings a code, not an access token, so both token fields are set to empty texts
    // and the code goes into the extra data.
    token.setAccessToken(std::string());
    token.setOpenId(std::string());
    token.setExtraData({{"code", profileText(response, "code").value_or("")}});
    ZelvoDB::defaultDatabase().insertTokenInfo(token);
    if (handler) handler->onSuccess(nullptr);
    return;
  }
  // With the right state, -2 gives kCancelled and -1 gives kFailed; with a wrong state even -2 or
  // 0 gives kFailed.
  if (handler) handler->onFailure(ours && code == -2 ? SnsHandler::kCancelled : SnsHandler::kFailed, std::nullopt);
}

bool SnsWeixin::handleOpenURL(const std::string& url) {
  if (endsWithTimeline(url)) return false;
  return libraryTakes(url);
}

bool SnsWeixin::appAvailable() { return !urlScheme().empty() && platform::SocialClient::weChat().isAppInstalled(); }

bool SnsWeixin::libraryTakes(const std::string& url) {
  return platform::SocialClient::weChat().handleOpenURL(url, snsLibraryDelegate());
}

bool SnsWeixinTimeline::handleOpenURL(const std::string& url) {
  if (!endsWithTimeline(url)) return false;
  std::string rest = url;
  for (auto at = rest.find(kTimelineEnding); at != std::string::npos; at = rest.find(kTimelineEnding)) {
    rest.erase(at, std::char_traits<char>::length(kTimelineEnding));
  }
  return libraryTakes(rest);
}

std::string SnsWeixinApi::getAccessTokenApiByAppId(const std::string& appId, const std::string& appSecret,
                                                   const std::string& code) {
  return platform::DeploymentSettings::current().weixinApiHost() + "/sns/oauth2/access_token?appid=" + appId +
         "&secret=" + appSecret + "&code=" + code + "&grant_type=authorization_code";
}

std::string SnsWeixinApi::getRefreshTokenApiByAppId(const std::string& appId, const std::string& refreshToken) {
  return platform::DeploymentSettings::current().weixinApiHost() + "/sns/oauth2/refresh_token?appid=" + appId +
         "&grant_type=refresh_token&refresh_token=" + refreshToken;
}

std::string SnsWeixinApi::getUserInfoApiByAccessToken(const std::string& accessToken, const std::string& openId) {
  return platform::DeploymentSettings::current().weixinApiHost() + "/sns/userinfo?access_token=" + accessToken +
         "&openid=" + openId;
}

}  // namespace zelvo
