// How the community home's lists ask "/wenda/problems/query" for their pages.

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "src/community/problem_query.h"
#include "src/community/screens/community_controller.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"

namespace zelvo {

using nlohmann::json;
using FetchCompletion = CommunityListController::FetchCompletion;

namespace {

enum class QueryOutcome { Problems, Refused, NetworkFailure };
using QueryDone = std::function<void(QueryOutcome outcome, const std::vector<json>& problems)>;

// A page counts when the server took the query ("status" 200) and sent a list of problems.
void sendQuery(const json& params, QueryDone done) {
  queryProblems(params, [done](const ProblemPage& page) {
    if (page.outcome == ReplyOutcome::Accepted && page.problems) return done(QueryOutcome::Problems, *page.problems);
    done(page.outcome == ReplyOutcome::NetworkFailure ? QueryOutcome::NetworkFailure : QueryOutcome::Refused, {});
  });
}

// A page with problems moves the list's cursor to its last one; an empty page keeps it.
void moveCursor(CommunityListController* list, const std::vector<json>& problems) {
  if (!list) return;
  if (auto id = lastProblemIdOf(problems)) list->setCachedLastCursorId(*id);
}

// A first page, a pull included, always asks from the top.
json requestFor(json params, const CommunityListController* list, bool more, std::int64_t amount) {
  if (!more) {
    params.erase("cursor_id");
    return params;
  }
  if (list && list->cachedLastCursorId()) params["cursor_id"] = *list->cachedLastCursorId();
  params["limit"] = amount;
  return params;
}

}  // namespace

json CommunityController::pageParams(Page page, std::int32_t kemu, std::int64_t amount) {
  json params = {{"stage", Stage::defaultStage().getCurrentStageString().value_or("")}, {"limit", amount}};
  if (page == HotPage) params["sort_type"] = 1;
  if (page == UnfinishedPage) params["_type"] = 2;
  if (kemu != kAllKemu) {
    if (auto tag = ZelvoKemu::getChineseKemu(kemu)) params["tag"] = *tag;
  }
  return params;
}

std::optional<json> CommunityController::getCurrentParams(std::int32_t kemu) const {
  const auto page = currentPageIndex();
  if (!page) return std::nullopt;
  return pageParams(static_cast<Page>(*page), kemu, lists_[static_cast<std::size_t>(*page)]->amount());
}

// The routines the lists start with: no subject. Only the latest one waits a second and speaks
// through the overlay.
CommunityListController::FetchDataBlock CommunityController::initialFetchBlock(Page page) {
  auto weak = weakAs<CommunityController>();
  return [weak, page](FetchCompletion completion, bool more, std::int64_t, std::int64_t amount) {
    auto screen = weak.lock();
    if (!screen) return;
    std::weak_ptr<CommunityListController> weakList = screen->lists_[static_cast<std::size_t>(page)];
    const json params = requestFor(pageParams(page, kAllKemu, amount), weakList.lock().get(), more, amount);
    auto send = [weak, weakList, page, params, completion] {
      sendQuery(params, [weak, weakList, page, completion](QueryOutcome outcome, const std::vector<json>& problems) {
        auto screen = weak.lock();
        const bool speaks = page == NewestPage && screen;
        if (outcome == QueryOutcome::Problems) {
          moveCursor(weakList.lock().get(), problems);
          if (speaks) screen->dismissHUDProgressingBarWithSuccess(problems.empty() ? "没有更多" : "更新成功");
          completion(problems, true);
          return;
        }
        if (speaks) {
          screen->dismissHUDProgressingBarWithFailure(outcome == QueryOutcome::Refused ? "数据出现问题" : "网络不给力");
        }
        completion(std::nullopt, false);
      });
    };
    if (page == NewestPage) {
      platform::RunLoop::main().dispatchAfter(kNewestFetchDelay, send);
    } else {
      send();
    }
  };
}

void CommunityController::reFetchingCommunityListForController(const std::shared_ptr<CommunityListController>& controller,
                                                               const json& params) {
  if (!controller) return;
  showHUDProgressingBar();
  auto weak = weakAs<CommunityController>();
  std::weak_ptr<CommunityListController> weakList = controller;
  // The routine asks for the filter as it is now; its pages record that subject, whatever the
  // filter is by the time they come.
  const std::int32_t kemu = currentKemuInt_;
  controller->setFetchDataBlock([weak, weakList, params, kemu](FetchCompletion completion, bool more, std::int64_t,
                                                               std::int64_t amount) {
    const json request = requestFor(params, weakList.lock().get(), more, amount);
    sendQuery(request, [weak, weakList, completion, kemu](QueryOutcome outcome, const std::vector<json>& problems) {
      auto screen = weak.lock();
      auto list = weakList.lock();
      if (outcome == QueryOutcome::Problems) {
        moveCursor(list.get(), problems);
        if (screen) {
          screen->dismissHUDProgressingBarWithSuccess(problems.empty() ? "没有更多" : "更新成功");
          if (list) screen->setKemuInt(kemu, list.get());
        }
        completion(problems, true);
        return;
      }
      if (screen) {
        screen->dismissHUDProgressingBarWithFailure(outcome == QueryOutcome::Refused ? "数据出现问题" : "网络不给力");
      }
      completion(std::nullopt, false);
    });
  });
  platform::RunLoop::main().dispatchAfter(kRefetchDelay, [weakList] {
    if (auto list = weakList.lock()) list->fetchingData();
  });
}

}  // namespace zelvo
