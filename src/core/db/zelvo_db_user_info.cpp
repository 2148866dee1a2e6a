// The user profile table of ZelvoDB.
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_tool.h"

namespace zelvo {

namespace {

// A dictionary with no JSON form is stored as NULL, like a missing one.
std::optional<std::string> jsonText(const nlohmann::json& value) {
  if (value.is_null()) return std::nullopt;
  return ZelvoTool::parseObjectToJSONString(value);
}

// The reverse of jsonText: NULL and text that does not parse both become JSON null, so a missing
// dictionary survives the round trip.
nlohmann::json jsonValue(const std::optional<std::string>& text) {
  auto parsed = ZelvoTool::parseJSONStringToDict(text);
  return parsed ? std::move(*parsed) : nlohmann::json();
}

}  // namespace

// The twelve columns, placeholders and arguments match by position, so they have to change
// together. user_table_id is not supplied here, yet getUserInfo picks its row by it.
bool ZelvoDB::insertUserInfo(const UserInfoEntity& info) {
  return update(
      "INSERT INTO user_info_table (user_nick_name, user_quote, user_unique_id, user_gender, "
      "user_avatar_uri, user_city, user_target_year, user_target_region, user_subject_category, "
      "user_school, user_bind_info, user_extra_data) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {info.nickName(), info.quote(), info.uniqueId(), info.gender(), info.avatarUri(), info.city(),
       info.targetYear(), info.targetRegion(), info.subjectCategory(), info.school(),
       jsonText(info.bindInfo()), jsonText(info.extraData())});
}

// An empty table and a failed query both give an empty record, so a returned value does not prove
// that a profile is stored; callers have to look at its fields.
std::optional<UserInfoEntity> ZelvoDB::getUserInfo() {
  return withOpenHandle(handle_, std::optional<UserInfoEntity>{}, [](DatabaseHandle& db) {
    UserInfoEntity info;
    // Should several rows exist, the highest id wins. The columns are read by name, so their order
    // in the table does not matter.
    auto row = db.executeQuery("SELECT * FROM user_info_table ORDER BY user_table_id DESC LIMIT 1");
    if (row && row->next()) {
      // Through the setters, in this order, so listeners hear of each stored field.
      info.setNickName(row->stringForColumn("user_nick_name"));
      info.setQuote(row->stringForColumn("user_quote"));
      info.setUniqueId(row->stringForColumn("user_unique_id"));
      info.setGender(row->intForColumn("user_gender"));
      info.setAvatarUri(row->stringForColumn("user_avatar_uri"));
      info.setCity(row->stringForColumn("user_city"));
      info.setTargetYear(row->longLongIntForColumn("user_target_year"));
      info.setTargetRegion(row->stringForColumn("user_target_region"));
      info.setSubjectCategory(row->intForColumn("user_subject_category"));
      info.setSchool(row->stringForColumn("user_school"));
      // A damaged dictionary column costs only that field; the rest of the profile is still read.
      info.setBindInfo(jsonValue(row->stringForColumn("user_bind_info")));
      info.setExtraData(jsonValue(row->stringForColumn("user_extra_data")));
    }
    return std::optional<UserInfoEntity>(std::move(info));
  });
}

bool ZelvoDB::deleteUserInfo() { return update("DELETE FROM user_info_table"); }

}  // namespace zelvo
