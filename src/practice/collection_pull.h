#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zelvo {

// One entry a collection on the server gained: [qid, type, kemu, time in ms] in the reply.
struct CollectedItem {
  std::string qid;
  std::uint64_t timeMs = 0;
};

// What a pull of "/exer/collection/sync" brought.
struct CollectionPull {
  bool accepted = false;  // the reply's own "status" said 200 as well
  std::vector<CollectedItem> added;
  nlohmann::json lastId;  // the new pull mark; null when the reply gave none
};

// Pulls the entries of one collection of a subject ("timu" the favourites, "wrong" the wrong
// items) added after the pull mark. `done` hears only of a readable HTTP 200 reply whose
// "add_collections" is a list that is not empty; entries of another shape are left out of it.
void pullCollection(const std::string& collectionType, std::int32_t kemu, const nlohmann::json& lastId,
                    std::function<void(const CollectionPull& pull)> done);

}  // namespace zelvo
