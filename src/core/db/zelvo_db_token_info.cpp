// The social token table of ZelvoDB. The tokens and the extra data (an authorisation code, a
// phone number and its SMS code) are credentials: they live in the credential store, one entry
// per type name, and the table's token and extra-data columns stay NULL.
#include "platform/foundation/credential_store.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_tool.h"

namespace zelvo {

namespace {

using platform::CredentialStore;

// Names the platform type only: the token's fields are credentials.
void logRefused(std::string_view why) {
  platform::writeLog(platform::LogLevel::Warning, "db", why);
}

// deleteTokenInfo walks this list and dereferences each type's name unchecked, so every entry must
// have a stored name. A type that gains a name must be added here too, or its credentials would
// outlive deleteTokenInfo.
constexpr std::int32_t kStoredTypes[] = {
    TokenInfoEntity::kQQ,     TokenInfoEntity::kSinaWeibo, TokenInfoEntity::kAnonymous,
    TokenInfoEntity::kQQZone, TokenInfoEntity::kWeixin,    TokenInfoEntity::kWeixinTimeline,
    TokenInfoEntity::kPhone};

// A missing token becomes JSON null, which readCredential turns back into a missing one; an empty
// string stays distinct from it.
nlohmann::json textOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json();
}

std::optional<std::string> credentialText(const TokenInfoEntity& info) {
  return ZelvoTool::parseObjectToJSONString(nlohmann::json{
      {"access_token", textOrNull(info.accessToken())},
      {"refresh_token", textOrNull(info.refreshToken())},
      {"extra_data", info.extraData()},
  });
}

// With no usable entry the record keeps its credential fields as they were, so getTokenInfoForType
// still returns what the row holds.
void readCredential(const std::string& typeName, TokenInfoEntity& info) {
  auto entry = ZelvoTool::parseJSONStringToDict(CredentialStore::defaultStore().secret(typeName));
  if (!entry || !entry->is_object()) return;
  auto text = [&](const char* key) -> std::optional<std::string> {
    const auto& found = platform::fieldOf(*entry, key);
    return found.is_string() ? platform::stringValue(found) : std::nullopt;
  };
  info.setAccessToken(text("access_token"));
  info.setRefreshToken(text("refresh_token"));
  info.setExtraData(platform::fieldOf(*entry, "extra_data"));
}

// Puts the entry back as it was before a write whose row could not be stored.
void restoreCredential(const std::string& typeName, const std::optional<std::string>& previous) {
  // Where there was no entry before, the new one has to be removed, or tokens would remain without
  // a row.
  if (previous) {
    CredentialStore::defaultStore().setSecret(typeName, *previous);
  } else {
    CredentialStore::defaultStore().removeSecret(typeName);
  }
}

}  // namespace

// The credential entry and the table row share the type name as their key and are written as a
// pair: entry first, then row, with the old entry put back when the row fails. The checks that
// need neither store come before both writes.
bool ZelvoDB::insertTokenInfo(const TokenInfoEntity& info) {
  auto typeName = TokenInfoEntity::getSocialTypeNameForType(info.socialNetworkType());
  if (!typeName) {
    logRefused("a social token of type " + std::to_string(info.socialNetworkType()) +
               " was refused: the type has no stored name");
    return false;
  }
  auto credential = credentialText(info);
  if (!credential) return false;
  // The credential store is touched only once the handle is open, so a file that does not open
  // leaves the old entry as it was.
  const bool stored = withOpenHandle(handle_, false, [&](DatabaseHandle& db) {
    CredentialStore& store = CredentialStore::defaultStore();
    // Has to be read before setSecret overwrites it; afterwards there would be nothing to restore.
    const auto previous = store.secret(*typeName);
    if (!store.setSecret(*typeName, *credential)) return false;
    // The four bound values fill the four question marks; the NULLs are literals, so no token is
    // passed to SQLite.
    const bool stored = db.executeUpdate(
        "INSERT INTO social_network_token_info_table (social_network_type, access_token, open_id, "
        "refresh_token, expire_time, user_id, social_extra_data) VALUES (?, NULL, ?, NULL, ?, ?, "
        "NULL)",
        {*typeName, info.openId(), info.expireTime(), info.userId()});
    if (!stored) restoreCredential(*typeName, previous);
    return stored;
  });
  if (!stored) logRefused("the social token of " + *typeName + " was not stored");
  return stored;
}

// The row decides: a credential entry without a row is not returned. An unnamed type, a handle
// that does not open and a missing row all give nothing.
std::optional<TokenInfoEntity> ZelvoDB::getTokenInfoForType(std::int32_t type) {
  auto typeName = TokenInfoEntity::getSocialTypeNameForType(type);
  if (!typeName) return std::nullopt;
  return withOpenHandle(handle_, std::optional<TokenInfoEntity>{}, [&](DatabaseHandle& db) {
    auto row = db.executeQuery(
        "SELECT open_id, expire_time, user_id FROM social_network_token_info_table "
        "WHERE social_network_type = ?",
        {*typeName});
    if (!row || !row->next()) return std::optional<TokenInfoEntity>{};
    TokenInfoEntity info;
    // The table stores the type's name, so the number is taken from the caller.
    info.setSocialNetworkType(type);
    info.setOpenId(row->stringForColumn("open_id"));
    info.setExpireTime(row->stringForColumn("expire_time"));
    info.setUserId(row->stringForColumn("user_id"));
    readCredential(*typeName, info);
    return std::optional<TokenInfoEntity>(std::move(info));
  });
}

bool ZelvoDB::deleteTokenInfoForType(std::int32_t type) {
  auto typeName = TokenInfoEntity::getSocialTypeNameForType(type);
  if (!typeName) return false;
  // The credentials go even when the file does not open.
  const bool removed = CredentialStore::defaultStore().removeSecret(*typeName);
  // The row delete stands left of &&, so it runs even when the credentials could not be removed;
  // the result is true only when both succeeded.
  return update("DELETE FROM social_network_token_info_table WHERE social_network_type = ?",
                {*typeName}) &&
         removed;
}

bool ZelvoDB::deleteTokenInfo() {
  bool removed = true;
  for (std::int32_t type : kStoredTypes) {
    // removeSecret stands left of && so that it runs for every type. If the second removal fails,
    // the other five are still tried and the result stays false; with the operands swapped, they
    // would be skipped.
    removed = CredentialStore::defaultStore().removeSecret(
                  *TokenInfoEntity::getSocialTypeNameForType(type)) &&
              removed;
  }
  return update("DELETE FROM social_network_token_info_table") && removed;
}

}  // namespace zelvo
