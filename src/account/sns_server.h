#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "src/outside/sns.h"

namespace zelvo {

// The own-server channel (type 8, "服务器"): the one place that finishes a login. Whatever the
// user signed in with, the app ends by calling getUserInfoWithHandler, which fetches the user's
// profile, session data, study targets and textbooks, stores them, marks the app logged in,
// sends the login event and pulls the user's messages. For a social sign-in it also reports
// the platform's token to the server first (SSOLogin). It logs nobody in to a platform, shares
// nothing and answers no address.
class SnsServer : public SNS, public std::enable_shared_from_this<SnsServer> {
 public:
  static SnsServer& defaultSns();
  static std::string getRepresentationName() { return "服务器"; }
  static std::string getRepresentationIconName() { return ""; }

  SnsServer() = default;
  SnsServer(const SnsServer&) = delete;
  SnsServer& operator=(const SnsServer&) = delete;

  // Reports a platform token to the server. The params are {"params": {"params": the report's
  // parameters, "type": the channel type}}. The handler hears the server's reply dictionary, or
  // code 1; a failed request first reaches the pending login handler with code 0 (through
  // handleResponse) and then this one with code 1. False, and code 1 at once, when the params
  // hold no parameter dictionary. The authorisation object is not read.
  bool SSOLogin(const nlohmann::json& params, const OAuth& oauth, const std::shared_ptr<SnsHandler>& handler) override;
  // Keeps the handler and shares nothing.
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>& entity,
                       const std::shared_ptr<SnsHandler>& handler) override;

  // The fetch after a login, three requests in turn:
  // 1. "/users/info". On its REST success the new record takes the profile and the category
  //    stored under "subject_category", the app is marked logged in, the login event goes out and
  //    the messages of every type are pulled. Its failures go to the caller's matching block and
  //    change nothing.
  // 2. "/users/status" with the current stage. A reply with "status" 200 whose "code" names
  //    another account than the stored record's first wipes the local data (every token among
  //    it) and pulls the messages again; then it gives the record its unique id, keeps the
  //    upload token, stores the record, resends the answers whose report failed and asks for
  //    the targets. Every REST success reaches the caller's success
  //    block, whatever its "status"; the other outcomes its matching block.
  // 3. "/users/math/target", always for the senior stage. A reply with "status" 200 sets the
  //    targets and the textbook choices (not sent back), stores the record again and keeps its
  //    category under "subject_category". Nothing else of it is heard.
  // A missing handler or block is skipped.
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>& handler) override;

  // A new record with the profile fields of an info reply ("head", "sex", "school", "nick",
  // "accounts" when it is a dictionary); an empty record for anything but a dictionary.
  std::optional<UserInfoEntity> parseUserInfo(const nlohmann::json& reply) override;
  // "男" 1, "女" 2, anything else 4.
  std::int32_t getGender(const nlohmann::json& value) override;

  // {"state": "login_success"} reaches the pending login handler's success with the whole
  // dictionary, {"state": "login_fail"} its failure with code 0; anything else is ignored.
  void handleResponse(const nlohmann::json& response) override;
  bool handleOpenURL(const std::string& url) override { return false; }
  // Never offered among the sign-in or share channels.
  bool appAvailable() override { return false; }

 private:
  void reportFailure(const std::shared_ptr<SnsHandler>& handler,
                     const std::optional<platform::NSError>& error);
};

}  // namespace zelvo
