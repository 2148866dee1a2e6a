/*
 * Logs in and shares through the Weibo library and fetches the user's profile from the Weibo API.
 * SSOLogin and shareWithEntity each keep their handler and send one request; a login's outcome
 * arrives later in handleResponse, which stores the token and then calls the handler.
 * getUserInfoWithHandler builds its address from that stored token, and parseUserInfo maps the
 * reply's fields to a user record. The outcome of a share is passed to no handler here.
 */
#include "src/outside/sns_sina_weibo.h"

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "platform/services/social_client.h"
#include "platform/ui/application.h"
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

platform::SharedInstance<SnsSinaWeibo> sharedWeibo;

constexpr double kSnsSinaWeiboThumbnailSide = 100;

// Login and share need the same two fields: the login adds its type to them, the share nests them
// whole under "authorize".
json authorizeRequest() {
  return {{"redirect_uri", platform::DeploymentSettings::current().weiboRedirectURI()}, {"scope", "all"}};
}

void putWeiboText(json& target, const char* field, const std::optional<std::string>& text) {
  if (text) target[field] = *text;
}

}  // namespace

SnsSinaWeibo& SnsSinaWeibo::defaultSns() { return sharedWeibo.get(); }

ZELVO_SNS(SnsSinaWeibo)

SnsSinaWeibo::SnsSinaWeibo() : SNS(urlSchemeFor("wb", serviceKey("sina_weibo_app_key"))) {}

bool SnsSinaWeibo::SSOLogin(const json&, const OAuth&, const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerSSO, handler);
  auto request = authorizeRequest();
  request["type"] = "authorize";
  request["user_info"] = {{"request_type", "request_type_SSO"}};
  if (!platform::SocialClient::weibo().sendRequest(request)) {
    // No Weibo app took the request: no answer will come.
    if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    return false;
  }
  return true;
}

bool SnsSinaWeibo::shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                                   const std::shared_ptr<SnsHandler>& handler) {
  setHandler(kSnsHandlerShare, handler);
  // No record answers true with nothing sent, while a category outside 0, 1 and 4 answers false.
  if (!entity) return true;
  if (!entity->hasKnownCategory()) return false;
  const auto category = entity->category();
  json request = {{"type", "send"},
                  {"authorize", authorizeRequest()},
                  {"user_info", {{"request_type", "request_type_Share"}}}};
  putWeiboText(request, "text", entity->textContent());
  // Only a web page uses the title, description and link, and its thumbnail falls back to a named
  // resource when no picture is in hand. Texts without a value are left out of the message, not
  // sent empty.
  if (category == SnsShareEntity::kWebPage) {
    json page = {{"object_id", "zelvo"}};
    putWeiboText(page, "title", entity->title());
    putWeiboText(page, "description", entity->desc());
    putWeiboText(page, "url", entity->urlContent());
    auto picture = entity->imageContent();
    if (!picture && entity->imageName()) picture = platform::UIImage::imageNamed(*entity->imageName());
    if (auto thumbnail = SnsPicture::thumbnail(picture, kSnsSinaWeiboThumbnailSide)) page["thumbnail"] = SnsPicture::describe(thumbnail);
    request["media"] = page;
  } else if (category == SnsShareEntity::kImage) {
    if (auto jpeg = SnsPicture::jpegWithin(entity->imageContent(), kImageLimit)) {
      request["image"] = SnsPicture::describe(*jpeg);
    }
  }
  // The library's answer is dropped: true means the share was handed over, not that Weibo took it.
  platform::SocialClient::weibo().sendRequest(request);
  return true;
}

bool SnsSinaWeibo::getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) {
  const auto token =
      ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kSinaWeibo).value_or(TokenInfoEntity{});
  AsyncAPI::get(platform::DeploymentSettings::current().weiboApiHost() + "/2/users/show.json?uid=" +
                    token.userId().value_or("") + "&access_token=" + token.accessToken().value_or(""),
                json::object(), handler);
  return true;
}

std::optional<UserInfoEntity> SnsSinaWeibo::parseUserInfo(const json& reply) {
  UserInfoEntity record;
  if (!reply.is_object()) return record;
  if (auto nick = profileText(reply, "screen_name")) record.setNickName(nick);
  if (auto avatar = profileText(reply, "avatar_large")) record.setAvatarUri(avatar);
  if (auto gender = reply.find("gender"); gender != reply.end()) record.setGender(getGender(*gender));
  if (auto city = profileText(reply, "city")) record.setCity(city);
  if (auto quote = profileText(reply, "description")) record.setQuote(quote);
  // Each pair names the record's key first and the reply's field second, so the record's "id"
  // comes from "idstr".
  record.setExtraData(profileExtra(reply, {{"id", "idstr"},
                                           {"lang", "lang"},
                                           {"profile_image_url", "profile_image_url"},
                                           {"url", "url"}}));
  return record;
}

// Compared as JSON values, so a number or a null matches neither letter and gives 4 without an
// error.
std::int32_t SnsSinaWeibo::getGender(const json& value) {
  if (value == "m") return 1;
  if (value == "f") return 2;
  return 4;
}

void SnsSinaWeibo::handleResponse(const json& response) {
  // An absent "kind" differs from "auth" too, so such a response also ends here.
  if (profileText(response, "kind") != "auth") return;
  auto handler = handlerFor(kSnsHandlerSSO);
  const auto status = response.find("statusCode");
  if (status == response.end() || !status->is_number()) return;
  switch (platform::intValue(*status)) {
    case 0: {
      TokenInfoEntity token;
      token.setSocialNetworkType(TokenInfoEntity::kSinaWeibo);
      token.setAccessToken(profileText(response, "accessToken"));
      token.setUserId(profileText(response, "userID"));
      // The one user id fills two fields with different readers: the profile request takes userId,
      // while the proxy's report to the own server sends openId as "uid".
      token.setOpenId(profileText(response, "userID"));
      ZelvoDB::defaultDatabase().insertTokenInfo(token);
      if (handler) handler->onSuccess(nullptr);
      break;
    }
    // The split between kCancelled and kFailed matters because the proxy shows its failure alert
    // only for kFailed: -1 ends the login without one, -2 brings it up.
    case -1:
    case -4:
      if (handler) handler->onFailure(SnsHandler::kCancelled, std::nullopt);
      break;
    case -2:
    case -3:
    case -8:
    case -99:
    case -100:
      if (handler) handler->onFailure(SnsHandler::kFailed, std::nullopt);
      break;
    default:
      break;
  }
}

bool SnsSinaWeibo::handleOpenURL(const std::string& url) {
  return platform::SocialClient::weibo().handleOpenURL(url, snsLibraryDelegate());
}

bool SnsSinaWeibo::appAvailable() {
  return !urlScheme().empty() && platform::UIApplication::sharedApplication().canOpenURL(urlScheme());
}

}  // namespace zelvo
