/*
 * Stores knowledge texts in DiskCache under a prefixed key and fills that cache from the server.
 * Reading never starts a request: getKnow gives what is cached, and a caller that finds nothing
 * has to call fetchKnows and read again after the reply was stored.
 */
#include "src/practice/know_detail.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "src/core/model/disk_cache.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/async_api.h"

namespace zelvo {

using nlohmann::json;

std::string KnowDetail::getKnowKey(const std::string& id) { return "know_" + id; }

void KnowDetail::putKnow(const std::string& id, const std::string& value) {
  DiskCache::putString(getKnowKey(id), value);
}

std::optional<std::string> KnowDetail::getKnow(const std::string& id) {
  return DiskCache::getString(getKnowKey(id));
}

bool KnowDetail::hasKnow(const std::string& id) { return DiskCache::hasKey(getKnowKey(id)); }

// Goes through the batch request with a single id, so both share one way of storing.
void KnowDetail::fetchKnow(const std::string& id) { fetchKnows({id}); }

void KnowDetail::fetchKnows(const std::vector<std::string>& ids) {
  const json params = {{"_method", "GET"},
                       {"json_rids", ZelvoTool::parseObjectToJSONString(json(ids)).value_or("[]")}};
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>(
      [](const json& reply) {
        if (!reply.is_object()) return;
        for (const auto& [id, value] : reply.items()) {
          // Plain values such as null, numbers or strings are skipped, so they don't overwrite a
          // text cached earlier for that id.
          if (!value.is_object() && !value.is_array()) continue;
          if (auto text = ZelvoTool::parseObjectToJSONString(value)) putKnow(id, *text);
        }
      },
      nullptr);
  AsyncAPI::getByApi("/tiku/relevances", params, false, handler);
}

}  // namespace zelvo
