#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelvo {

// The common base of the social records (tokens, and the share record of the social gateway).
class BaseSocialEntity {
 public:
  virtual ~BaseSocialEntity() = default;
};

// What a social platform (or the phone binding) returned when the user authorised it.
// The tokens and the extra data are credentials: the database keeps them in the credential store,
// never in its file. extraData is missing when it is JSON null.
class TokenInfoEntity : public BaseSocialEntity {
 public:
  // The platform types that have a stored name: the only ones a token is kept for.
  static constexpr std::int32_t kQQ = 1;
  static constexpr std::int32_t kSinaWeibo = 2;
  static constexpr std::int32_t kAnonymous = 4;
  static constexpr std::int32_t kQQZone = 5;
  static constexpr std::int32_t kWeixin = 6;
  static constexpr std::int32_t kWeixinTimeline = 7;
  static constexpr std::int32_t kPhone = 9;

  // "SocialNetworkTypeQQ" ... for the seven types above; nothing for any other number.
  static std::optional<std::string> getSocialTypeNameForType(std::int32_t type);
  // The type number of a stored name; 0 for any other name.
  static std::int32_t getSocialTypeFromName(std::string_view name);

  std::int32_t socialNetworkType() const { return socialNetworkType_; }
  const std::optional<std::string>& accessToken() const { return accessToken_; }
  const std::optional<std::string>& refreshToken() const { return refreshToken_; }
  const std::optional<std::string>& userId() const { return userId_; }
  const std::optional<std::string>& openId() const { return openId_; }
  const std::optional<std::string>& expireTime() const { return expireTime_; }
  const nlohmann::json& extraData() const { return extraData_; }

  void setSocialNetworkType(std::int32_t type) { socialNetworkType_ = type; }
  void setAccessToken(std::optional<std::string> v) { accessToken_ = std::move(v); }
  void setRefreshToken(std::optional<std::string> v) { refreshToken_ = std::move(v); }
  void setUserId(std::optional<std::string> v) { userId_ = std::move(v); }
  void setOpenId(std::optional<std::string> v) { openId_ = std::move(v); }
  void setExpireTime(std::optional<std::string> v) { expireTime_ = std::move(v); }
  void setExtraData(nlohmann::json v) { extraData_ = std::move(v); }

 private:
  std::int32_t socialNetworkType_ = 0;
  std::optional<std::string> accessToken_;
  std::optional<std::string> refreshToken_;
  std::optional<std::string> userId_;
  std::optional<std::string> openId_;
  std::optional<std::string> expireTime_;
  nlohmann::json extraData_;
};

}  // namespace zelvo
