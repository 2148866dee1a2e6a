/*
 * Reads and writes the app's saved settings under fixed key names. Most getters pass through a few
 * helpers that fetch the raw value, treat null as "not stored" and then substitute a default or
 * convert the type. Two credentials take another path, to the credential store. Nothing is cached
 * here, so a getter sees what the store holds at that moment. Setting the subject category also
 * notifies listeners through the user data proxy, and the default course depends on the stored
 * stage.
 */
#include "src/core/model/zelvo_user_defaults.h"

#include "platform/foundation/credential_store.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/user_defaults.h"
#include "src/core/model/user_data_proxy.h"

namespace zelvo {

namespace {

using json = nlohmann::json;
using platform::CredentialStore;
using platform::NSUserDefaults;

// These strings are the names the values are saved under. Changing one leaves existing data behind
// under the old name, and the getter falls back to its default. Two of them, kSocialTokenInfo and
// kQiniuUpToken, name entries of the credential store instead.
constexpr const char* kSocialTokenInfo = "social_network_token_info";
constexpr const char* kCurrentDBVersion = "current_db_version";
constexpr const char* kFirstVisit = "first_visit";
constexpr const char* kIsLogin = "is_login";
constexpr const char* kProfileConfiged = "is_profile_configed";
constexpr const char* kStage = "stage";
constexpr const char* kTheme = "theme_mode";
constexpr const char* kSubjectCategory = "subject_category";
constexpr const char* kCurrentCourse = "current_course";
constexpr const char* kCurrentSubject = "current_subject";
constexpr const char* kCurrentSection = "current_section";
constexpr const char* kPlanAnswerCount = "plan_answer_count";
constexpr const char* kPlanUnanswerCount = "plan_unanswer_count";
constexpr const char* kPlanTargetAnswerCount = "plan_target_answer_count";
constexpr const char* kAutoSwitchThemeMode = "auto_switch_theme_mode";
constexpr const char* kQiniuUpToken = "qiniu_up_token";
constexpr const char* kUserUniqueCode = "user_unique_code";
constexpr const char* kLastEnterBackgroundTime = "last_enter_background_time";
constexpr const char* kLastMessageTimestamp = "last_message_timestamp";
constexpr const char* kLastFavoriteTimestamp = "last_favorite_timestamp";

NSUserDefaults& store() { return NSUserDefaults::standardUserDefaults(); }

// Only null counts as missing. With a default of 2, a stored 0 returns 0 and an absent key returns
// 2, so a real zero is not mistaken for "never set".
std::int64_t integer(const char* key, std::int64_t defaultValue) {
  auto value = store().objectForKey(key);
  return value.is_null() ? defaultValue : platform::integerValue(value);
}

// Takes no default: a missing key reaches the conversion as null, and the result is whatever the
// conversion makes of it.
std::uint64_t unsignedInteger(const char* key) {
  return platform::unsignedLongLongValue(store().objectForKey(key));
}

// The same null rule as integer(), with a 32-bit conversion for the stage and the subject
// category.
std::int32_t integer32(const char* key, std::int32_t defaultValue) {
  auto value = store().objectForKey(key);
  return value.is_null() ? defaultValue : platform::intValue(value);
}

// Reads the counter, adds the signed step and saves the sum. A missing counter counts as 0, so the
// first increase stores 1, and a step of -1 from 5 stores 4.
bool step(const char* key, std::int64_t by) {
  return store().setInteger(integer(key, 0) + by, key);
}

std::optional<std::string> text(const char* key) { return store().stringForKey(key); }

// An empty optional deletes the entry, while an empty string is passed on to be stored as a value.
// The two cases are not the same to a caller.
bool setText(const std::optional<std::string>& value, const char* key) {
  return value ? store().setObject(*value, key) : store().removeObjectForKey(key);
}

// The counterpart of setText for credentials. These entries are outside the user-default store, so
// ZelvoUserDefaults::removeObjectForKey does not reach them; passing an empty optional here is the
// way to remove one.
bool setSecret(const std::optional<std::string>& value, const char* name) {
  auto& credentials = CredentialStore::defaultStore();
  return value ? credentials.setSecret(name, *value) : credentials.removeSecret(name);
}

}  // namespace

// The default is returned but not written, so the key stays absent and a later call with another
// default gets that other one.
json ZelvoUserDefaults::getValue(const std::string& key, const json& defaultValue) {
  auto value = store().objectForKey(key);
  return value.is_null() ? defaultValue : value;
}

bool ZelvoUserDefaults::insertValue(const json& value, const std::string& key) {
  return store().setObject(value, key);
}

// The boolean getters below rely on this null check: a stored false is returned as false even
// where the default is true.
bool ZelvoUserDefaults::getBool(const std::string& key, bool defaultValue) {
  auto value = store().objectForKey(key);
  return value.is_null() ? defaultValue : platform::boolValue(value);
}

bool ZelvoUserDefaults::insertBool(bool value, const std::string& key) {
  return store().setBool(value, key);
}

bool ZelvoUserDefaults::removeObjectForKey(const std::string& key) {
  return store().removeObjectForKey(key);
}

// The type argument is not used to choose or filter the entry. A caller that must know which
// network the info belongs to can read its "socialnetwork_type" member, written by the setter.
std::optional<json> ZelvoUserDefaults::getTokenInfoForSocialType(std::int64_t) {
  auto text = CredentialStore::defaultStore().secret(kSocialTokenInfo);
  if (!text) return std::nullopt;
  auto info = json::parse(*text, nullptr, false);
  // One test covers two failures: text that does not parse gives a discarded value, which is not
  // an object, and valid JSON such as "[1]" is not one either.
  if (!info.is_object()) return std::nullopt;
  return info;
}

bool ZelvoUserDefaults::setTokenInfoForSocialType(std::int64_t type, const json& info) {
  if (!info.is_object()) return false;
  // The caller's info is const, so the type is added to a copy. It replaces any
  // "socialnetwork_type" already in there, which keeps the member in step with the type argument.
  auto stored = info;
  stored["socialnetwork_type"] = type;
  return CredentialStore::defaultStore().setSecret(
      kSocialTokenInfo, platform::jsonText(stored));
}

// With no version saved, the database counts as version 1, not 0.
std::int64_t ZelvoUserDefaults::getCurrentDBVersion() { return integer(kCurrentDBVersion, 1); }
bool ZelvoUserDefaults::setCurrentDBVersion(std::int64_t version) {
  return store().setInteger(version, kCurrentDBVersion);
}

// Stays true until false is stored; reading it does not end the first visit.
bool ZelvoUserDefaults::isFirstTimeVisit() { return getBool(kFirstVisit, true); }
bool ZelvoUserDefaults::setIsFirstTimeVisit(bool firstVisit) {
  return insertBool(firstVisit, kFirstVisit);
}

bool ZelvoUserDefaults::isLogin() { return getBool(kIsLogin, false); }
bool ZelvoUserDefaults::setIsLogin(bool login) { return insertBool(login, kIsLogin); }

bool ZelvoUserDefaults::isProfileConfiged() { return getBool(kProfileConfiged, false); }
bool ZelvoUserDefaults::setIsProfileConfiged(bool configured) {
  return insertBool(configured, kProfileConfiged);
}

// The default 2 stands for "never chosen". The default course and the app's share text both branch
// on this result, so a change to it alters them too.
std::int32_t ZelvoUserDefaults::getStage() { return integer32(kStage, 2); }
bool ZelvoUserDefaults::setStage(std::int32_t stage) { return store().setInteger(stage, kStage); }

std::int64_t ZelvoUserDefaults::getTheme() { return integer(kTheme, 2); }
bool ZelvoUserDefaults::setTheme(std::int64_t theme) { return store().setInteger(theme, kTheme); }

// The setter compares against this result, default included. Setting 2 while nothing is stored
// therefore announces nothing, yet still writes the 2.
std::int32_t ZelvoUserDefaults::getSubjectCategory() { return integer32(kSubjectCategory, 2); }
bool ZelvoUserDefaults::setSubjectCategory(std::int32_t category) {
  auto stored = getSubjectCategory();
  // Listeners hear of the change while the old value is still stored.
  if (stored != category) {
    UserDataProxy::defaultProxy().announceChange(UserDataKeySubjectCategory, category, stored);
  }
  // Saved even when the value is unchanged, so an unset category becomes an explicit one.
  return store().setInteger(category, kSubjectCategory);
}

std::int64_t ZelvoUserDefaults::getCurrentCourse() {
  // The default is worked out at each read and never saved: stage 1 gives course 1, while stage 0
  // or an unset stage, read as 2, gives course 2. Once a course is stored, a change of stage no
  // longer affects the answer.
  return integer(kCurrentCourse, getStage() == 1 ? 1 : 2);
}
bool ZelvoUserDefaults::setCurrentCourse(std::int64_t course) {
  return store().setInteger(course, kCurrentCourse);
}

std::int64_t ZelvoUserDefaults::getCurrentSubjectId() { return integer(kCurrentSubject, 0); }
bool ZelvoUserDefaults::setCurrentSubjectById(std::int64_t subjectId) {
  return store().setInteger(subjectId, kCurrentSubject);
}

std::int64_t ZelvoUserDefaults::getCurrentSectionId() { return integer(kCurrentSection, 0); }
bool ZelvoUserDefaults::setCurrentSectionById(std::int64_t sectionId) {
  return store().setInteger(sectionId, kCurrentSection);
}

std::int64_t ZelvoUserDefaults::getPlanAnswerCount() { return integer(kPlanAnswerCount, 0); }
bool ZelvoUserDefaults::setPlanAnswerCount(std::int64_t count) {
  return store().setInteger(count, kPlanAnswerCount);
}
// The stepping methods share the key with the getter and setter above, so setPlanAnswerCount(0)
// restarts the count they work from.
bool ZelvoUserDefaults::increasePlanAnswerCount() { return step(kPlanAnswerCount, 1); }
bool ZelvoUserDefaults::decreasePlanAnswerCount() { return step(kPlanAnswerCount, -1); }

std::int64_t ZelvoUserDefaults::getPlanUnanswerCount() { return integer(kPlanUnanswerCount, 0); }
bool ZelvoUserDefaults::setPlanUnanswerCount(std::int64_t count) {
  return store().setInteger(count, kPlanUnanswerCount);
}
bool ZelvoUserDefaults::increasePlanUnanswerCount() { return step(kPlanUnanswerCount, 1); }
bool ZelvoUserDefaults::decreasePlanUnanswerCount() { return step(kPlanUnanswerCount, -1); }

std::int64_t ZelvoUserDefaults::getPlanTargetAnswerCount() {
  return integer(kPlanTargetAnswerCount, 0);
}
bool ZelvoUserDefaults::setPlanTargetAnswerCount(std::int64_t count) {
  return store().setInteger(count, kPlanTargetAnswerCount);
}

// Automatic switching is on until the user's choice is stored as false.
bool ZelvoUserDefaults::shouldAutoSwitchThemeMode() { return getBool(kAutoSwitchThemeMode, true); }
bool ZelvoUserDefaults::setAutoSwitchThemeMode(bool autoSwitch) {
  return insertBool(autoSwitch, kAutoSwitchThemeMode);
}

std::optional<std::string> ZelvoUserDefaults::getQiniuUpToken() {
  return CredentialStore::defaultStore().secret(kQiniuUpToken);
}
bool ZelvoUserDefaults::setQiniuUpToken(const std::optional<std::string>& token) {
  return setSecret(token, kQiniuUpToken);
}

std::optional<std::string> ZelvoUserDefaults::getUserUniqueCode() { return text(kUserUniqueCode); }
bool ZelvoUserDefaults::setUserUniqueCode(const std::optional<std::string>& code) {
  return setText(code, kUserUniqueCode);
}

// 0 means that no time has been stored, so test for it before computing how long ago the app left
// the foreground; the difference would otherwise span back to 1970.
std::int64_t ZelvoUserDefaults::getLastEnterBackgroundTime() {
  return integer(kLastEnterBackgroundTime, 0);
}
bool ZelvoUserDefaults::setLastEnterBackgroundTime(std::int64_t seconds) {
  return store().setInteger(seconds, kLastEnterBackgroundTime);
}

std::uint64_t ZelvoUserDefaults::getLastMessageTimestamp() {
  return unsignedInteger(kLastMessageTimestamp);
}
bool ZelvoUserDefaults::setLastMessageTimestamp(std::uint64_t timestamp) {
  // Stored as a JSON value made from the unsigned number, and not through setInteger as the signed
  // values are, to match the unsigned conversion used by the getter.
  return store().setObject(timestamp, kLastMessageTimestamp);
}

std::uint64_t ZelvoUserDefaults::getLastFavoriteTimestamp() {
  return unsignedInteger(kLastFavoriteTimestamp);
}
bool ZelvoUserDefaults::setLastFavoriteTimestamp(std::uint64_t timestamp) {
  return store().setObject(timestamp, kLastFavoriteTimestamp);
}

}  // namespace zelvo
