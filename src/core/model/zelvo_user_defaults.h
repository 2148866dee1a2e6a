#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zelvo {

// The typed front of the user-default store: each value has its key and a default returned while
// nothing is stored. Every setter saves at once and returns whether the save succeeded. Integers
// are stored and read as 64-bit numbers. The upload token and the social-token slot are
// credentials and live in the credential store under the same names.
class ZelvoUserDefaults {
 public:
  // Generic access for keys of other owners.
  static nlohmann::json getValue(const std::string& key, const nlohmann::json& defaultValue);
  static nlohmann::json getValueWithDefault(const std::string& key,
                                            const nlohmann::json& defaultValue) {
    return getValue(key, defaultValue);
  }
  // Storing null removes the key.
  static bool insertValue(const nlohmann::json& value, const std::string& key);
  static bool getBool(const std::string& key, bool defaultValue);
  static bool insertBool(bool value, const std::string& key);
  static bool removeObjectForKey(const std::string& key);

  // One slot for every social type: whichever type was stored last is returned.
  static std::optional<nlohmann::json> getTokenInfoForSocialType(std::int64_t type);
  // False when the info is not a dictionary.
  static bool setTokenInfoForSocialType(std::int64_t type, const nlohmann::json& info);

  static std::int64_t getCurrentDBVersion();
  static bool setCurrentDBVersion(std::int64_t version);
  static bool isFirstTimeVisit();
  static bool setIsFirstTimeVisit(bool firstVisit);
  static bool isLogin();
  static bool setIsLogin(bool login);
  static bool isProfileConfiged();
  static bool setIsProfileConfiged(bool configured);
  // 0 junior school, 1 senior school, 2 never chosen.
  static std::int32_t getStage();
  static bool setStage(std::int32_t stage);
  // 0 day, 1 night, 2 automatic.
  static std::int64_t getTheme();
  static bool setTheme(std::int64_t theme);
  // 0 arts, 1 science, 2 undivided. The setter tells the listeners of key 0 when the value
  // changes, before it stores it.
  static std::int32_t getSubjectCategory();
  static bool setSubjectCategory(std::int32_t category);
  // Defaults to 1 when the stored stage is senior, else 2.
  static std::int64_t getCurrentCourse();
  static bool setCurrentCourse(std::int64_t course);
  static std::int64_t getCurrentSubjectId();
  static bool setCurrentSubjectById(std::int64_t subjectId);
  static std::int64_t getCurrentSectionId();
  static bool setCurrentSectionById(std::int64_t sectionId);

  static std::int64_t getPlanAnswerCount();
  static bool setPlanAnswerCount(std::int64_t count);
  static bool increasePlanAnswerCount();
  static bool decreasePlanAnswerCount();
  static std::int64_t getPlanUnanswerCount();
  static bool setPlanUnanswerCount(std::int64_t count);
  static bool increasePlanUnanswerCount();
  static bool decreasePlanUnanswerCount();
  static std::int64_t getPlanTargetAnswerCount();
  static bool setPlanTargetAnswerCount(std::int64_t count);

  static bool shouldAutoSwitchThemeMode();
  static bool setAutoSwitchThemeMode(bool autoSwitch);
  // An empty optional removes the entry.
  static std::optional<std::string> getQiniuUpToken();
  static bool setQiniuUpToken(const std::optional<std::string>& token);
  static std::optional<std::string> getUserUniqueCode();
  static bool setUserUniqueCode(const std::optional<std::string>& code);
  // Seconds since 1970.
  static std::int64_t getLastEnterBackgroundTime();
  static bool setLastEnterBackgroundTime(std::int64_t seconds);
  static std::uint64_t getLastMessageTimestamp();
  static bool setLastMessageTimestamp(std::uint64_t timestamp);
  static std::uint64_t getLastFavoriteTimestamp();
  static bool setLastFavoriteTimestamp(std::uint64_t timestamp);
};

}  // namespace zelvo
