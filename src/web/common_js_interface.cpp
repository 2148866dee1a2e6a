/*
 * Looks up the function name of a page message in a fixed table and runs the matching command on
 * the message's positional parameters. The entry's minimum parameter count is checked first, so a
 * command can read its positions without checking the list length again. Each command converts its
 * positions to text, number or JSON and passes them to a store, the theme or analytics. Those that
 * answer do so through one helper, which turns an absent result into null. No state is kept here
 * between messages.
 */
#include "src/web/common_js_interface.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/json_values.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/theme/theme.h"
#include "src/outside/analytics_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "src/practice/know_detail.h"
#include "src/practice/talk_proxy.h"
#include "src/web/page_params.h"

namespace zelvo {

namespace {

using nlohmann::json;

// An absent text still answers, as JSON null, so the page can tell "nothing found" from an empty
// string. An empty callback is skipped, so commands need not test it themselves.
void replyWith(const platform::BridgeReply& callback, const std::optional<std::string>& text) {
  if (!callback) return;
  callback(text ? json(*text) : json(nullptr));
}

// For commands that go ahead without a value: a position with no text becomes "". Commands that
// must tell absent from empty call params.text instead.
std::string textAt(const PageParams& params, std::size_t position) {
  return params.text(position).value_or("");
}

void getTalk(const PageParams&, const platform::BridgeReply& callback) {
  replyWith(callback, TalkProxy::getNextStringTalk());
}

void onEvent(const PageParams& params, const platform::BridgeReply&) {
  AnalyticsProxy::defaultProxy().sendEventWithCategory(textAt(params, 0), textAt(params, 1),
                                                       textAt(params, 2));
}

// Same three texts as onEvent, plus position 3 passed on as the JSON value it arrived as, not
// turned into text.
void onKVEvent(const PageParams& params, const platform::BridgeReply&) {
  AnalyticsProxy::defaultProxy().sendEventWithCategory(textAt(params, 0), textAt(params, 1),
                                                       textAt(params, 2), params.value(3));
}

void reportError(const PageParams& params, const platform::BridgeReply&) {
  AnalyticsProxy::defaultProxy().reportError("[WebView]: " + textAt(params, 0));
}

// Without an id the store is not asked and the reply is null, the same answer as for a question
// that is not stored.
void getQuestionDetail(const PageParams& params, const platform::BridgeReply& callback) {
  auto qid = params.text(0);
  replyWith(callback, qid ? ItemDetail::getItem(*qid) : std::nullopt);
}

// Replies with the text "1" or "0", not a JSON boolean, so a page must compare strings: in
// JavaScript "0" is truthy.
void isNightMode(const PageParams&, const platform::BridgeReply& callback) {
  replyWith(callback, Theme::defaultThemeManager().currentMode() == ThemeModeNight ? "1" : "0");
}

void updateKnowData(const PageParams& params, const platform::BridgeReply&) {
  auto id = params.text(0);
  auto data = params.jsonText(1);
  // Nothing sent is nothing to store.
  if (id && data) KnowDetail::putKnow(*id, *data);
}

void getKnowData(const PageParams& params, const platform::BridgeReply& callback) {
  auto id = params.text(0);
  replyWith(callback, id ? KnowDetail::getKnow(*id) : std::nullopt);
}

// Positions: 0 question id, 1 item type, 2 answer, 3 correctness, 4 elapsed time, 5 task id, 6
// subject text, which becomes a number. Correctness is read for choice and multiple items alone;
// fill-in and answer items ignore it. An unknown type records nothing.
void saveItemHistory(const PageParams& params, const platform::BridgeReply&) {
  const std::int32_t kemu = ZelvoKemu::getIntKemu(textAt(params, 6));
  const std::int32_t type = params.integer(1);
  const std::string qid = textAt(params, 0);
  const std::int32_t answer = params.integer(2);
  const std::int32_t elapsed = params.integer(4);
  const std::string taskId = textAt(params, 5);
  auto& history = ItemHistory::defaultHistory();
  switch (type) {
    case ItemTypeChoice:
      history.addChoiceItem(qid, answer, params.boolean(3), elapsed, taskId, kemu);
      break;
    case ItemTypeFillin:
      history.addFillinItem(qid, answer, elapsed, taskId, kemu);
      break;
    case ItemTypeAnswer:
      history.addAnswerItem(qid, answer, elapsed, taskId, kemu);
      break;
    case ItemTypeMultiple:
      // Read as a number: the text "true" is 0, a wrong answer.
      history.addMultiple(qid, answer, params.integer(3) != 0, elapsed, taskId, kemu);
      break;
    default:
      break;
  }
}

void saveQuestionDetail(const PageParams& params, const platform::BridgeReply&) {
  auto qid = params.text(0);
  auto data = params.jsonText(1);
  if (qid && data) ItemDetail::putItem(*qid, *data);
}

// Takes two shapes. The object form [{"0": "q7", "1": 2}] and the list form ["q7", 2] both end in
// updateItemResponse("q7", 2).
void updateItemResponse(const PageParams& params, const platform::BridgeReply&) {
  const json& first = params.value(0);
  if (first.is_object()) {
    auto qid = first.find("0");
    auto assessment = first.find("1");
    // A key missing from the object falls back to "" for the id or 0 for the assessment, and the
    // store is called all the same.
    ItemHistory::defaultHistory().updateItemResponse(
        qid == first.end() ? "" : PageParams::textOf(*qid).value_or(""),
        assessment == first.end() ? 0 : platform::intValue(*assessment));
    return;
  }
  // The table guarantees just one position, enough for the object form, so the list form checks
  // for its second here.
  if (!params.holds(2)) return;
  ItemHistory::defaultHistory().updateItemResponse(textAt(params, 0), params.integer(1));
}

void reportItemResponse(const PageParams& params, const platform::BridgeReply&) {
  ItemHistory::defaultHistory().syncItemInDB(textAt(params, 0),
                                             ZelvoKemu::getIntKemu(textAt(params, 1)));
}

struct Command {
  std::string_view name;
  // How many positions the command reads at least; a shorter list runs nothing.
  std::size_t reads;
  // A plain function pointer, which lets the whole table be constexpr.
  void (*run)(const PageParams& params, const platform::BridgeReply& callback);
};

// The count is the highest position read plus one: saveItemHistory reads up to position 6, hence
// 7. Raise it when a command starts reading a further position.
constexpr Command kCommands[] = {
    {"getTalk", 0, getTalk},
    {"onEvent", 3, onEvent},
    {"onKVEvent", 4, onKVEvent},
    {"reportError", 1, reportError},
    {"getQuestionDetail", 1, getQuestionDetail},
    {"isNightMode", 0, isNightMode},
    {"updateKnowData", 2, updateKnowData},
    {"getKnowData", 1, getKnowData},
    {"saveItemHistory", 7, saveItemHistory},
    {"saveQuestionDetail", 2, saveQuestionDetail},
    // Reads one position when it holds the {"0", "1"} object, else two.
    {"updateItemResponse", 1, updateItemResponse},
    {"reportItemResponse", 2, reportItemResponse},
};

}  // namespace

bool ZelvoCommonJSInterface::processJavascriptMessage(const nlohmann::json& message,
                                                      const platform::BridgeReply& callback) {
  const auto& function = platform::fieldOf(message, "function");
  if (!function.is_string()) return false;
  const std::string name = platform::stringValue(function).value_or("");
  for (const auto& command : kCommands) {
    if (command.name != name) continue;
    // Parameters are parsed after the name matches, so a message meant for another handler is
    // turned down without looking at them.
    auto params = PageParams::of(message);
    if (params && params->holds(command.reads)) {
      command.run(*params, callback);
    }
    return true;
  }
  return false;
}

}  // namespace zelvo
