#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/core/db/database_handle.h"
#include "src/core/db/database_scope.h"
#include "src/core/db/db_accessible.h"
#include "src/core/db/message_entity.h"
#include "src/core/db/token_info_entity.h"
#include "src/core/db/user_info_entity.h"

namespace zelvo {

// The app's one SQLite file, "zelvo_sqlite" in Documents. It holds its own four tables (the
// registry of table owners, the social tokens, the user profile, the messages), registers the
// table owners of other subsystems and lends its handle to stores that run their own statements.
//
// Every operation opens the handle, runs its statements and closes it again; the handle keeps one
// connection to the file for all of them (see DatabaseHandle), so that costs no reopening.
// Failures are values: an operation whose open fails returns false, 0, nothing or an empty list.
// Main thread only; a store that works off the main thread serialises its own use of the handle.
class ZelvoDB {
 public:
  using DBBlock = std::function<void(DatabaseHandle& db)>;

  static ZelvoDB& defaultDatabase();
  static std::filesystem::path databasePath();

  // Makes the handle, creates the database's own tables and runs their upgrade when the stored
  // version is below 1.
  ZelvoDB();
  ZelvoDB(const ZelvoDB&) = delete;
  ZelvoDB& operator=(const ZelvoDB&) = delete;

  // Records the owner classes, by name, up to the first nullptr entry, then creates or upgrades
  // every recorded owner's tables, all in one transaction on the shared handle. A first entry of
  // nullptr does nothing; a name that is not an owner class is not recorded.
  static void registerDB(const std::vector<const char*>& ownerClasses);
  // Records one owner class with its current version, unless its name is already recorded.
  static void registerDBForClass(const char* ownerClass, DatabaseHandle& db);
  // For every recorded owner: the upgrade when its code's version is higher than the stored one,
  // else its create step; then the stored version becomes the code's.
  static void createTablesWithDB(DatabaseHandle& db);

  // Runs the block with the open shared handle; skipped when the handle does not open.
  static void accessDB(const DBBlock& block);
  // Runs the block with the shared handle inside a transaction that commits after it; skipped
  // when the handle does not open or the transaction cannot begin. Inside another transaction on
  // the handle, the block joins it.
  static void dbTransaction(const DBBlock& block);

  // The work's result on the shared handle, opened around it; the fallback when it does not
  // open. The stores of other subsystems reach the file this way.
  template <class T, class Work>
  static T withSharedHandle(T fallback, Work&& work) {
    return withOpenHandle(defaultDatabase().getFMDB(), std::move(fallback),
                          std::forward<Work>(work));
  }

  // The shared handle, not opened: the caller opens it with a DatabaseScope.
  DatabaseHandle& getFMDB() { return handle_; }

  // The upgrade of the database's own tables: nothing to do yet, so it returns false.
  bool upgrade();
  // Creates the database's own four tables when they are missing; true when all four statements
  // succeeded.
  bool createTable();

  // The user profile. The table holds the signed-in user's row; a row with the same unique id is
  // replaced.
  bool insertUserInfo(const UserInfoEntity& info);
  // The row with the highest id, an empty record when there is none, nothing when the handle
  // does not open.
  std::optional<UserInfoEntity> getUserInfo();
  bool deleteUserInfo();

  // Social tokens, one per platform type; only the seven types with a stored name are accepted.
  // The tokens and the extra data go to the credential store, the rest to the table.
  bool insertTokenInfo(const TokenInfoEntity& info);
  std::optional<TokenInfoEntity> getTokenInfoForType(std::int32_t type);
  bool deleteTokenInfoForType(std::int32_t type);
  bool deleteTokenInfo();

  // Messages. A message stored again under the same id replaces the row and its flags.
  bool insertMessage(const MessageEntity& message);
  bool markDeleteByMessageId(const std::string& messageId);
  bool markDeleteAllMessage();
  bool markReadByMessageId(const std::string& messageId);
  bool isMessageExist(const std::string& messageId);
  // The messages of the types in the mask, oldest first, deleted ones included; text and link
  // messages get the title of their content.
  std::vector<MessageEntity> getMessageForType(std::int32_t typeMask);
  std::vector<MessageEntity> getMessage();
  bool deleteMessageById(const std::string& messageId);
  bool deleteAllMessage();
  std::int64_t getUnreadMessageCount();
  bool wipeDeletedMessage();
  bool wipeNonDeleteMessage();
  bool wipeMessage();
  std::int64_t getMessageCountByType(std::int32_t type);
  // The newest message time stored; 0 when there is none.
  std::int64_t getLastestTimestampOfMessage();

 private:
  bool update(const char* sql, const SqlArguments& arguments = {});
  std::int64_t queryInteger(const char* sql, const SqlArguments& arguments = {});

  DatabaseHandle handle_;
};

}  // namespace zelvo
