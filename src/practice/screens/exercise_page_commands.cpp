// The exercise screen's own page commands and the order of its items.
#include <algorithm>

#include "platform/foundation/json_values.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/practice/daily_question_proxy.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_detail.h"
#include "src/practice/item_history.h"
#include "src/practice/item_proxy.h"
#include "src/practice/offline_proxy.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/web/page_params.h"

namespace zelvo {
namespace {

using nlohmann::json;

// Passed to getHistory for the history list, where the wrong-answer list passes 0.
constexpr std::int32_t kHistoryReviewLimit = 50;

// Sends the object as JSON text inside a string, not as an object, and sends null if it cannot be
// turned into text.
void replyJSON(const BridgeReply& callback, const json& object) {
  auto text = ZelvoTool::parseObjectToJSONString(object);
  callback(text ? json(*text) : json());
}

// The "qid" of the record at the 1-based position; nothing outside the list.
std::optional<std::string> qidAt(const std::vector<json>& records, std::int64_t position) {
  if (position < 1 || position > static_cast<std::int64_t>(records.size())) return std::nullopt;
  return platform::stringValue(platform::fieldOf(records[position - 1], "qid"));
}

}  // namespace

// Empty when the screen was launched without this key; showSimilarQuestions fills it for the
// screens it opens.
std::optional<std::string> BaseExerciseController::subjectTopic() const {
  return platform::stringValue(platform::fieldOf(params_, "kemu_subject_string"));
}

// Runs the page's command by name. False does not mean the message was ignored: openDetail,
// getFavorite, showSimilarQuestions and finishQuestion do their work and still return false. An
// unknown name or a function field that is not a string also gives false, without a reply.
bool BaseExerciseController::handleJavascriptMessage(const json& message, const BridgeReply& callback) {
  const auto& function = platform::fieldOf(message, "function");
  if (!function.is_string()) return false;
  const std::string name = platform::stringValue(function).value_or("");
  if (name == "getPageConfig") {
    replyJSON(callback, configParams());
    return true;
  }
  if (name == "getNextQuestionId") {
    getNextQuestionId(callback);
    return true;
  }
  if (name == "openDetail") {
    openDetail(message);
    return false;
  }
  if (name == "getFavorite") {
    getFavorite(message, callback);
    return false;
  }
  if (name == "showSimilarQuestions") {
    showSimilarQuestions();
    return false;
  }
  if (name == "finishQuestion") {
    finishQuestion();
    return false;
  }
  if (name == "getQuestionDetail") return getQuestionDetail(message, callback);
  return false;
}

// Picks the id when no explicit list was given. A fixed list keeps the current id, types other
// than notebook review ask ItemProxy, and notebook review reads the record at currentQuestion_
// from the list its subtype names.
std::optional<std::string> BaseExerciseController::chooseListedQid() const {
  if (currentType_ == kFixedList) return currentQid_;
  if (currentType_ != kNotebookReview) {
    return ItemProxy::getNextItem(platform::intValue(platform::fieldOf(params_, "kemu_id")), subjectTopic(),
                                  currentTaskType_);
  }
  auto& history = ItemHistory::defaultHistory();
  switch (currentSubType_) {
    case kWrongList: return qidAt(history.getHistory(std::nullopt, 0, currentCourse_, true), currentQuestion_);
    case kFavoriteList:
      // This index counts from 0 while currentQuestion_ counts from 1, so the first item asks for
      // 0. The history branches need no such step because qidAt subtracts the 1 itself.
      return FavoriteProxy::defaultProxy().getFavoriteQidByIndex(static_cast<std::int32_t>(currentQuestion_ - 1),
                                                                 currentCourse_);
    case kHistoryList:
      return qidAt(history.getHistory(std::nullopt, kHistoryReviewLimit, currentCourse_, false), currentQuestion_);
    default: return currentQid_;
  }
}

// An explicit list wins, then next_qid from the launch parameters, then the id chosen by type. The
// result is kept in currentQid_, which the favourite, ask and share actions use.
void BaseExerciseController::getNextQuestionId(const BridgeReply& callback) {
  if (questions_ && !questions_->empty()) {
    // In a list of three, position 3 reads index 2; position 4 is outside and clears the id, so
    // the reply carries no qid.
    auto index = currentQuestion_ - 1;
    currentQid_ = index >= 0 && index < static_cast<std::int64_t>(questions_->size())
                      ? std::optional<std::string>((*questions_)[index])
                      : std::nullopt;
  } else {
    currentQid_ = chooseListedQid();
    // Checked after chooseListedQid and replaces its result. It is also what ends the
    // daily-question wait: fetchDailyQuestion stores this key, so the reloaded page's next request
    // takes this branch and gets a reply.
    if (auto fixed = platform::stringValue(platform::fieldOf(params_, "next_qid"))) {
      currentQid_ = fixed;
    } else if (currentSubType_ == 2 && isSingleItem()) {
      // No reply: the page loads again once today's question is known.
      fetchDailyQuestion();
      return;
    }
  }
  json answer = {{"eid", ""}};
  if (currentQid_) answer["qid"] = *currentQid_;
  replyJSON(callback, answer);
  // Without an id the flag becomes false and the proxy is not asked. The row may not exist yet, or
  // at all in list mode, hence the check below.
  isFavorited_ = currentQid_ && FavoriteProxy::defaultProxy().checkIfFavoritedByQid(*currentQid_);
  if (titleIconView_) updateFavoriteIcon(*titleIconView_);
}

void BaseExerciseController::fetchDailyQuestion() {
  auto weak = weakAs<BaseExerciseController>();
  DailyQuestionProxy::getTodayQuestionWithHandler([weak](const json& entry) {
    auto screen = weak.lock();
    if (!screen) return;
    // The day's entry is the server's: anything but an object with an id is no question.
    auto id = entry.is_object() ? platform::stringValue(platform::fieldOf(entry, "id")) : std::nullopt;
    if (!id) return;
    // Stored before any reload, because the page asks for its id again as it loads and would
    // otherwise start another fetch.
    screen->params_["next_qid"] = *id;
    screen->params_["description"] = platform::fieldOf(entry, "description");
    if (ItemDetail::hasItem(*id)) {
      screen->reloadQuestionPage();
      return;
    }
    // A fresh install has not cached the day's item: the page is loaded again once it lands.
    ItemDetail::fetchItemsDetail({*id}, ZelvoKemu::getStringKemu(screen->currentCourse_), [weak] {
      if (auto shown = weak.lock()) shown->reloadQuestionPage();
    });
  });
}

// Loads into webView_ rather than whichever page is current. Its callers serve the single-item
// screen, where both swipe handlers return before the pages could trade places.
void BaseExerciseController::reloadQuestionPage() {
  webView_->loadHtmlFromLocal(questionPageFileName(), HostProvider::globalHost());
}

// Opens the tapped list entry as a notebook review with the same subtype, so the new screen reads
// the same list through chooseListedQid.
void BaseExerciseController::openDetail(const json& message) {
  auto page = PageParams::of(message);
  if (!page) return;
  // Stays null if the course is not in the table; the screen opens all the same.
  json title;
  if (auto table = Stage::defaultStage().getCoursesAndSubjects()) {
    if (auto entry = table->find(currentCourse_); entry != table->end()) title = platform::fieldOf(entry->second, "kemu_title");
  }
  // The page sends the row counted from 0 and the review counts from 1, so row 0 becomes current
  // 1. The total is copied from this screen's own config.
  json config = {{"type", kNotebookReview},
                 {"subtype", currentSubType_},
                 {"kemu", ZelvoKemu::getStringKemu(currentCourse_)},
                 {"title", title},
                 {"current", page->integer(1) + 1},
                 {"total", platform::fieldOf(configParams(), "total")}};
  auto screen = initWithParams({{"configParams", config}, {"kemu_id", currentCourse_}, {"page_id", 0}});
  pushViewController(screen);
}

// Feeds the list page. The wrong-answer and history lists share one query and differ in its last
// flag; favourites have their own, and a failed lookup or another subtype is answered with null,
// so the page is not left waiting.
void BaseExerciseController::getFavorite(const json& message, const BridgeReply& callback) {
  auto page = PageParams::of(message);
  if (!page) return;
  auto bound = page->text(0);
  if (currentSubType_ == kWrongList || currentSubType_ == kHistoryList) {
    replyJSON(callback, ItemHistory::defaultHistory().getHistory(bound, 0, currentCourse_, currentSubType_ == kWrongList));
  } else if (currentSubType_ == kFavoriteList) {
    auto list = FavoriteProxy::defaultProxy().getFavoriteByTimestampString(bound, page->integer(1), currentCourse_);
    if (list) {
      replyJSON(callback, *list);
    } else {
      callback(json());
    }
  } else {
    callback(json());
  }
}

// Opens the related items as a fixed list. Entries without a string value are left out before the
// total is counted, so the total matches the list handed over.
void BaseExerciseController::showSimilarQuestions() {
  auto brothers = currentQid_ ? ItemDetail::getBrotherArray(*currentQid_) : std::nullopt;
  std::vector<std::string> ids;
  if (brothers && brothers->is_array()) {
    for (const auto& id : *brothers) {
      if (auto text = platform::stringValue(id)) ids.push_back(*text);
    }
  }
  // Built before ids is moved into the new screen below; after the move its size could no longer
  // be relied on.
  json launch = {{"configParams",
                  {{"type", kFixedList},
                   {"subtype", 0},
                   {"kemu", ZelvoKemu::getStringKemu(currentCourse_)},
                   {"title", "相似题"},
                   {"current", 1},
                   {"total", ids.size()},
                   {"host", HostProvider::globalHost()}}},
                 {"kemu_id", currentCourse_},
                 {"page_id", 0}};
  // A course-group index outside the subject's groups gives no topic.
  if (auto groups = Stage::defaultStage().getSubjectsByCourses(currentCourse_); groups && groups->is_array()) {
    auto index = ZelvoUserDefaults::getCurrentSubjectId();
    if (index >= 0 && index < static_cast<std::int64_t>(groups->size())) {
      launch["kemu_subject_string"] = platform::fieldOf(platform::elementOf(*groups, static_cast<std::size_t>(index)), "subject_id");
    }
  }
  auto screen = initWithParams(std::move(launch));
  screen->setExerciseType(3);
  // The list is handed over before the push, so the new screen has it when it is shown.
  screen->setQuestions(std::move(ids));
  pushViewController(screen);
}

// Counts an answer only in practice with a plan target. The counter raised here is the one
// pushPlanPageIfDue tests at the next left swipe.
void BaseExerciseController::finishQuestion() {
  auto target = ZelvoUserDefaults::getPlanTargetAnswerCount();
  if (currentType_ != kPractice || target <= 0) return;
  ZelvoUserDefaults::increasePlanAnswerCount();
  ++currentAnswerCount_;
  // The answer count is raised first so that this one is included. With a target of 20 and 8
  // answers, 12 is stored; at 21 the max keeps it at 0 instead of -1.
  ZelvoUserDefaults::setPlanUnanswerCount(std::max<std::int64_t>(0, target - ZelvoUserDefaults::getPlanAnswerCount()));
}

// Replies and returns true only when offline mode has the item; in the other cases the callback is
// left untouched and the result is false. The detail is passed on as it is, not through replyJSON.
bool BaseExerciseController::getQuestionDetail(const json& message, const BridgeReply& callback) {
  if (!usingOfflineMode_) return false;
  auto page = PageParams::of(message);
  auto qid = page ? page->text(0) : std::nullopt;
  if (!qid) return false;
  auto detail = OfflineProxy::defaultProxy().getQuestionDetailForQid(*qid);
  if (!detail) return false;
  callback(*detail);
  return true;
}

// Raises currentQuestion_ and the config together, so 3 becomes 4 in both. A config without
// "current" leaves the position alone, and just ItemProxy moves.
void BaseExerciseController::fetchNext() {
  auto& config = configParams();
  if (config.contains("current")) config["current"] = ++currentQuestion_;
  ItemProxy::moveToNext(currentCourse_, subjectTopic(), platform::intValue(platform::fieldOf(config, "subtype")));
}

// Has no lower limit of its own; in a numbered list handleSwipeRightGestureRecognizer stops at 1
// before calling it.
void BaseExerciseController::fetchLast() {
  auto& config = configParams();
  if (config.contains("current")) config["current"] = --currentQuestion_;
  ItemProxy::moveToLast(currentCourse_, subjectTopic(), platform::intValue(platform::fieldOf(config, "subtype")));
}

// Moves on within the same web view instead of sliding in the other one. Unlike fetchNext it
// writes "current" even when the config lacks it.
void BaseExerciseController::nextButtonClick() {
  auto& config = configParams();
  ItemProxy::moveToNext(platform::intValue(platform::fieldOf(params_, "kemu_id")), subjectTopic(),
                        platform::intValue(platform::fieldOf(config, "subtype")));
  config["current"] = ++currentQuestion_;
  // Sent after the position has changed, so an id requested in response belongs to the new item.
  webView_->invokeJSfunction("actionListener.nextClick()");
  auto frame = webView_->frame();
  frame.size.height += 45;
  webView_->setFrame(frame);
  if (nextButton_) nextButton_->setHidden(true);
}

}  // namespace zelvo
