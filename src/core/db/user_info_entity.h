#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zelvo {

// The signed-in user's profile as the app keeps it. A fresh record has every text and dictionary
// missing (a dictionary is missing when it is JSON null) and every number 0.
//
// Six setters announce the change on the user-data hub before they store the new value: texts
// are compared by value, so only a different text (or a missing one replaced by "") announces.
class UserInfoEntity {
 public:
  // 1 "男", 2 "女", 3 and 4 "未知", nothing for any other value.
  static std::optional<std::string> getGenderStringByGender(std::int32_t gender);

  // A fresh record given every value through the setters, so the announcing ones announce as
  // they would for a read of the stored profile. (Copying the object itself announces nothing.)
  UserInfoEntity copy() const;

  const std::optional<std::string>& nickName() const { return nickName_; }
  const std::optional<std::string>& quote() const { return quote_; }
  const std::optional<std::string>& uniqueId() const { return uniqueId_; }
  std::int32_t gender() const { return gender_; }
  const std::optional<std::string>& avatarUri() const { return avatarUri_; }
  const std::optional<std::string>& city() const { return city_; }
  std::int32_t subjectCategory() const { return subjectCategory_; }
  std::int64_t targetYear() const { return targetYear_; }
  const std::optional<std::string>& targetRegion() const { return targetRegion_; }
  const std::optional<std::string>& school() const { return school_; }
  const nlohmann::json& bindInfo() const { return bindInfo_; }
  const nlohmann::json& extraData() const { return extraData_; }

  void setNickName(std::optional<std::string> nickName);
  void setGender(std::int32_t gender);
  void setTargetRegion(std::optional<std::string> targetRegion);
  void setTargetYear(std::int64_t targetYear);
  void setAvatarUri(std::optional<std::string> avatarUri);
  void setSchool(std::optional<std::string> school);

  void setQuote(std::optional<std::string> quote) { quote_ = std::move(quote); }
  void setUniqueId(std::optional<std::string> uniqueId) { uniqueId_ = std::move(uniqueId); }
  void setCity(std::optional<std::string> city) { city_ = std::move(city); }
  void setSubjectCategory(std::int32_t subjectCategory) { subjectCategory_ = subjectCategory; }
  void setBindInfo(nlohmann::json bindInfo) { bindInfo_ = std::move(bindInfo); }
  void setExtraData(nlohmann::json extraData) { extraData_ = std::move(extraData); }

 private:
  std::optional<std::string> nickName_;
  std::optional<std::string> quote_;
  std::optional<std::string> uniqueId_;
  std::int32_t gender_ = 0;
  std::optional<std::string> avatarUri_;
  std::optional<std::string> city_;
  std::int32_t subjectCategory_ = 0;
  std::int64_t targetYear_ = 0;
  std::optional<std::string> targetRegion_;
  std::optional<std::string> school_;
  nlohmann::json bindInfo_;
  nlohmann::json extraData_;
};

}  // namespace zelvo
