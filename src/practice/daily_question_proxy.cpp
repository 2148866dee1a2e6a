/*
 * Answers today's question from a cached set when it can, and otherwise fetches the whole set,
 * which is stored before anyone is told. Cache and request both depend on the current stage, so a
 * change of stage leads to another stored set.
 */
#include "src/practice/daily_question_proxy.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/db_proxy.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/async_api.h"
#include "src/curriculum/stage.h"

namespace zelvo {

using nlohmann::json;

namespace {

constexpr const char* kBaseKey = "dailyquestions_key";

// The fallback applies to both the cache key and the request, so the two agree when no stage text
// is set.
std::string stageText() {
  return Stage::defaultStage().getCurrentStageString().value_or("gaozhong");
}

std::string todayKey() {
  const auto seconds = static_cast<std::int64_t>(platform::clock().wallNowSeconds());
  return DateTool::getFormatterDateByMS(seconds, "yyyyMMdd");
}

// The set as an object, or nothing.
std::optional<json> parseSet(const std::optional<std::string>& text) {
  auto set = ZelvoTool::parseJSONStringToDict(text);
  if (!set || !set->is_object()) return std::nullopt;
  return set;
}

// A null entry counts as missing, so a cached null for today leads to a fetch.
std::optional<json> entryFor(const json& set, const std::string& day) {
  auto found = set.find(day);
  if (found == set.end() || found->is_null()) return std::nullopt;
  return *found;
}

}  // namespace

std::string DailyQuestionProxy::formedKey(const std::string& key) {
  return key + "-" + stageText();
}

void DailyQuestionProxy::getTodayQuestionWithHandler(EntryHandler handler) {
  // Worked out once and captured below, so a fetch that ends after midnight still looks for the
  // day that was asked for.
  const std::string today = todayKey();
  if (auto cached = parseSet(DBProxy::get_string_withKey(formedKey(kBaseKey)))) {
    if (auto entry = entryFor(*cached, today)) {
      if (handler) handler(*entry);
      return;
    }
  }
  startFetchDailyQuestionWithHandler([handler, today](const std::string& results) {
    auto set = parseSet(results);
    // The check for an empty set must come before begin() is read below.
    if (!set || set->empty() || !handler) return;
    if (auto entry = entryFor(*set, today)) {
      handler(*entry);
    } else if (!set->begin()->is_null()) {
      handler(*set->begin());
    }
  });
}

void DailyQuestionProxy::startFetchDailyQuestionWithHandler(TextHandler handler) {
  const bool junior = Stage::defaultStage().currentZelvoStage() == StageJunior;
  const json params = {{"kemu", junior ? "chuzhongshuxue" : "gaozhongshuxue"},
                       {"stage", stageText()}};
  // The set is stored under the stage the request was made for.
  const std::string key = formedKey(kBaseKey);
  auto received = [handler, key](const ServerReply& reply) {
    if (!reply.accepted()) return;
    auto text = ZelvoTool::parseObjectToJSONString(reply.field("results"));
    if (!text) return;
    // Stored before the handler is called and also without one, so a fetch with no handler still
    // refreshes the cache.
    DBProxy::update_data_withKey(key, *text);
    if (handler) handler(*text);
  };
  AsyncAPI::getByApi("/exer/daily", params, false, ZelvoAsyncJsonHandler::judged(received));
}

}  // namespace zelvo
