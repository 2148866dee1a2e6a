/*
 * Merges the fields a phone login's reply carries into the stored user record and writes it back.
 * A key that is absent or null leaves the record's value as it was.
 */
#include "src/account/phone_login_record.h"

#include "platform/foundation/json_values.h"
#include "src/account/account_proxy.h"
#include "src/account/reply_fields.h"
#include "src/account/sns_server.h"
#include "src/core/db/zelvo_db.h"

namespace zelvo {

namespace {

using nlohmann::json;

void takeProfile(const json& reply, UserInfoEntity& record) {
  const json* profile = presentField(reply, "profile");
  if (!profile || !profile->is_object()) return;
  if (auto school = presentText(*profile, "school")) record.setSchool(school);
  if (const json* sex = presentField(*profile, "sex")) record.setGender(SnsServer::defaultSns().getGender(*sex));
  if (auto nick = presentText(*profile, "nick")) record.setNickName(nick);
}

}  // namespace

bool recordPhoneLogin(const json& loginReply) {
  auto& db = ZelvoDB::defaultDatabase();
  UserInfoEntity record = db.getUserInfo().value_or(UserInfoEntity{});
  const auto code = presentText(loginReply, "code");
  if (AccountProxy::isAnotherAccount(code)) {
    AccountProxy::wipeLocalData();
    // The record was read before the wipe, so it is emptied here as well; otherwise the insert
    // below would write the old account's fields back.
    record = UserInfoEntity{};
  }
  takeProfile(loginReply, record);
  if (code) record.setUniqueId(code);
  db.insertUserInfo(record);

  // An absent or null "created" counts as no.
  const json* created = presentField(loginReply, "created");
  return created && platform::boolValue(*created);
}

}  // namespace zelvo
