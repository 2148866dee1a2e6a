/*
 * Holds the profile setters that report a change to the user-data hub, and the copy that goes
 * through them. Each of these setters compares the new value with the stored one, announces a
 * difference with new and old value, and then stores. While announceChange runs, the field
 * therefore still holds the old value.
 */
#include "src/core/db/user_info_entity.h"

#include "src/core/model/user_data_proxy.h"

namespace zelvo {

namespace {

// Tells the hub's listeners of a text change; a missing text travels as "".
void setAnnouncingText(std::optional<std::string>& stored, std::optional<std::string> value,
                       int key) {
  // Optionals compare by presence first, so going from missing to "" counts as a change, although
  // both travel as "".
  if (value != stored) {
    UserDataProxy::defaultProxy().announceChange(key, value.value_or(""), stored.value_or(""));
  }
  // Must stay after the announcement, which still needs the old text and reads value before it is
  // moved away.
  stored = std::move(value);
}

}  // namespace

std::optional<std::string> UserInfoEntity::getGenderStringByGender(std::int32_t gender) {
  switch (gender) {
    case 1:
      return "男";
    case 2:
      return "女";
    case 3:
    case 4:
      return "未知";
    default:
      return std::nullopt;
  }
}

void UserInfoEntity::setNickName(std::optional<std::string> nickName) {
  setAnnouncingText(nickName_, std::move(nickName), UserDataKeyNickName);
}

void UserInfoEntity::setTargetRegion(std::optional<std::string> targetRegion) {
  setAnnouncingText(targetRegion_, std::move(targetRegion), UserDataKeyTargetRegion);
}

void UserInfoEntity::setAvatarUri(std::optional<std::string> avatarUri) {
  setAnnouncingText(avatarUri_, std::move(avatarUri), UserDataKeyAvatar);
}

void UserInfoEntity::setSchool(std::optional<std::string> school) {
  setAnnouncingText(school_, std::move(school), UserDataKeySchool);
}

void UserInfoEntity::setGender(std::int32_t gender) {
  // The cast through 32 bits keeps a negative number from widening to 64 bits: -1 travels as
  // 4294967295.
  if (gender != gender_) {
    // Gender travels as an unsigned number.
    UserDataProxy::defaultProxy().announceChange(
        UserDataKeyGender, static_cast<std::uint64_t>(static_cast<std::uint32_t>(gender)),
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(gender_)));
  }
  gender_ = gender;
}

void UserInfoEntity::setTargetYear(std::int64_t targetYear) {
  if (targetYear != targetYear_) {
    UserDataProxy::defaultProxy().announceChange(UserDataKeyTargetYear, targetYear, targetYear_);
  }
  targetYear_ = targetYear;
}

// The new record starts from defaults, so the announced old values are "" or 0, not this record's.
// Gender 2 is announced as a change from 0 to 2, while gender 0 announces nothing. A field added
// to the class must be added here too.
UserInfoEntity UserInfoEntity::copy() const {
  UserInfoEntity copy;
  copy.setNickName(nickName_);
  copy.setQuote(quote_);
  copy.setUniqueId(uniqueId_);
  copy.setGender(gender_);
  copy.setAvatarUri(avatarUri_);
  copy.setCity(city_);
  copy.setSubjectCategory(subjectCategory_);
  copy.setTargetYear(targetYear_);
  copy.setTargetRegion(targetRegion_);
  copy.setSchool(school_);
  copy.setBindInfo(bindInfo_);
  copy.setExtraData(extraData_);
  return copy;
}

}  // namespace zelvo
