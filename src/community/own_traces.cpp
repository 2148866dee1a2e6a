/*
 * Lists and deletes a user's own entries through the API, keeping nothing between calls. Both
 * functions return at once and report through their callback, which may be empty.
 */
#include "src/community/own_traces.h"

#include "src/core/net/async_api.h"
#include "src/core/net/zv_url.h"

namespace zelvo {

namespace {
constexpr const char* kOwnTracesPath = "/wenda/users";
}  // namespace

void fetchOwnTraces(const std::string& uniqueId, const std::string& kind, std::int64_t limit, std::int64_t offset,
                    std::function<void(const OwnTracePage& page)> done) {
  // The kind serves twice: as the last path segment and as the name of the reply field that holds
  // the records.
  AsyncAPI::getByApi(pathByAppendingId(kOwnTracesPath, uniqueId) + "/" + kind, {{"limit", limit}, {"offset", offset}},
                     false, ZelvoAsyncJsonHandler::judged([kind, done = std::move(done)](const ServerReply& reply) {
                       OwnTracePage page{reply.outcome(), std::nullopt};
                       const auto& records = reply.field(kind);
                       // Records stay unset when the reply is refused or the field is no array, so
                       // an empty page can be told from a failed one.
                       if (reply.accepted() && records.is_array()) page.records.emplace(records.begin(), records.end());
                       if (done) done(page);
                     }));
}

void deleteOwnTrace(const std::string& path, const std::string& id, std::function<void(bool deleted)> done) {
  AsyncAPI::delByApi(pathByAppendingId(path, id), {{"_method", "DELETE"}}, false,
                     ZelvoAsyncJsonHandler::judged([done = std::move(done)](const ServerReply& reply) {
                       const auto& result = reply.field("result");
                       // An accepted reply is not enough: without the text "success" in "result"
                       // the deletion counts as failed.
                       if (done) done(reply.accepted() && result.is_string() && result == "success");
                     }));
}

}  // namespace zelvo
