/*
 * Asks the server for the entries a collection gained since a mark, and turns the reply into a
 * typed list for the callback.
 */
#include "src/practice/collection_pull.h"

#include "platform/foundation/json_values.h"
#include "src/core/net/async_api.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {

void pullCollection(const std::string& collectionType, std::int32_t kemu, const nlohmann::json& lastId,
                    std::function<void(const CollectionPull& pull)> done) {
  const nlohmann::json params = {
      {"collection_type", collectionType}, {"kemu", ZelvoKemu::getStringKemu(kemu)}, {"last_id", lastId}};
  auto handler = ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
    const auto& items = reply.field("add_collections");
    if (!reply.answered() || !items.is_array() || items.empty()) return;
    // A status other than 200 is passed on in accepted, so the callback has to check it.
    CollectionPull pull{reply.accepted(), {}, reply.field("last_id")};
    for (const auto& item : items) {
      // The time is read from index 3, so an entry needs at least four elements.
      if (!item.is_array() || item.size() < 4) continue;
      auto qid = platform::stringValue(platform::elementOf(item, 0));
      if (qid) pull.added.push_back({*qid, platform::unsignedLongLongValue(platform::elementOf(item, 3))});
    }
    if (done) done(pull);
  });
  AsyncAPI::getByApi("/exer/collection/sync", params, false, handler);
}

}  // namespace zelvo
