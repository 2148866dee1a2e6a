#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "src/core/net/server_reply.h"

namespace zelvo {

// A page of the user's own problems or answers.
struct OwnTracePage {
  ReplyOutcome outcome = ReplyOutcome::NetworkFailure;
  // The records when the server took the request and sent them as a list; none otherwise.
  std::optional<std::vector<nlohmann::json>> records;
};

// Asks "/wenda/users/<id>/<kind>" ("problems" or "solutions") for `limit` records from `offset`;
// the id is one escaped path segment. `done` runs once, on the main thread.
void fetchOwnTraces(const std::string& uniqueId, const std::string& kind, std::int64_t limit, std::int64_t offset,
                    std::function<void(const OwnTracePage& page)> done);

// Deletes one of them at "<path>/<id>"; `done` learns whether the server said it did ("status"
// 200 and "result" "success").
void deleteOwnTrace(const std::string& path, const std::string& id, std::function<void(bool deleted)> done);

}  // namespace zelvo
