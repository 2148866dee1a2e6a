/*
 * Hands out random texts from two lists that pass from the server to the key-value store and from
 * there into memory. A pick first loads what is missing, then counts itself, then draws. Fetching
 * only writes to the store, so a pick that finds nothing returns empty-handed and a later one
 * reads what has arrived.
 */
#include "src/practice/talk_proxy.h"

#include <memory>
#include <random>

#include "platform/foundation/json_values.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/model/db_proxy.h"
#include "src/core/model/timeout_lock.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/async_api.h"

namespace zelvo {

using nlohmann::json;

namespace {

constexpr const char* kTalkKey = "mobile_talk_content";
constexpr const char* kArticleKey = "mobile_article_content";
constexpr const char* kOffsetKey = "mobile_talk_offset";

// The lists as loaded for this process; a fetch does not replace a list already loaded.
struct TalkLists {
  std::optional<json> talks;
  std::optional<json> articles;
  std::mt19937 random{std::random_device{}()};
};

TalkLists& lists() {
  static platform::SharedInstance<TalkLists> shared;
  return shared.get();
}

// Loads one list when it is not in memory; a stored text that is not an array counts as none.
void load(std::optional<json>& list, const char* key) {
  if (list) return;
  auto stored = ZelvoTool::parseJSONStringToArray(DBProxy::get_string_withKey(key));
  if (stored && stored->is_array()) {
    list = std::move(stored);
  } else {
    // With both lists missing, init gets here twice; the lock in fetchTalkContent holds back the
    // second request while the first is under way.
    TalkProxy::fetchTalkContent();
  }
}

// Gives 0 to bound - 1, so bound must be at least 1; getNextTalk rules out an empty list first.
int randomBelow(int bound) {
  return std::uniform_int_distribution<int>(0, bound - 1)(lists().random);
}

}  // namespace

void TalkProxy::init() {
  load(lists().talks, kTalkKey);
  load(lists().articles, kArticleKey);
}

std::optional<json> TalkProxy::getNextTalk(std::int32_t kind) {
  init();
  bool articles = (kind & kArticles) != 0;
  // Draws from 0 to 99: the 50 values from 50 up choose articles, the other 50 talks.
  if ((kind & kTalks) && (kind & kArticles)) articles = randomBelow(100) > 49;
  updateCount();
  const std::optional<json>& list = articles ? lists().articles : lists().talks;
  if (!list || list->empty()) {
    fetchTalkContent();
    return std::nullopt;
  }
  return platform::elementOf(*list, static_cast<std::size_t>(randomBelow(static_cast<int>(list->size()))));
}

std::optional<std::string> TalkProxy::getNextStringTalk() {
  auto talk = getNextTalk(kTalks);
  if (!talk || !talk->is_object()) return std::nullopt;
  auto content = talk->find("content");
  if (content == talk->end()) return std::nullopt;
  return platform::stringValue(*content);
}

void TalkProxy::updateCount() {
  const auto& talks = lists().talks;
  if (!talks) return;
  // Read before the increase, so with 100 talks the pick that finds 300 stored, the 301st, starts
  // the fetch. Article picks count too. The 64-bit sum cannot overflow at the largest 32-bit
  // count.
  const std::int32_t picks = DBProxy::get_int_withKey(kOffsetKey);
  DBProxy::update_data_withKey(kOffsetKey, std::to_string(std::int64_t{picks} + 1));
  if (picks >= 3 * static_cast<std::int64_t>(talks->size())) fetchTalkContent();
}

void TalkProxy::fetchTalkContent() {
  if (TimeoutLock::isLocked(kTalkKey)) return;
  TimeoutLock::lock(kTalkKey);
  auto handler = std::make_shared<ZelvoAsyncJsonHandler>(
      [](const json& reply) {
        if (reply.is_object()) {
          if (auto talks = reply.find("talks"); talks != reply.end()) {
            DBProxy::update_data_withKey(kTalkKey, ZelvoTool::parseObjectToJSONString(*talks));
          }
          // Any object reply restarts the count, even one without talks.
          DBProxy::update_data_withKey(kOffsetKey, "0");
          if (auto articles = reply.find("articles"); articles != reply.end()) {
            DBProxy::update_data_withKey(kArticleKey,
                                         ZelvoTool::parseObjectToJSONString(*articles));
          }
        }
        TimeoutLock::unlock(kTalkKey);
      },
      // Other failures keep the name until it lapses.
      [](std::int64_t, const json&) { TimeoutLock::unlock(kTalkKey); });
  AsyncAPI::getByApi("/users/talk", {{"_method", "GET"}, {"count", 100}}, true, handler);
}

}  // namespace zelvo
