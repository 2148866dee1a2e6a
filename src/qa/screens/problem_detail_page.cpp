// The problem screen's row with the exam item's page: set up once, answered through its page
// messages, and as tall as the page.
#include "platform/foundation/subscription.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/zelvo_tool.h"
#include "src/core/net/host_provider.h"
#include "src/frame/theme/theme.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "src/qa/qa_records.h"

namespace zelvo {

using nlohmann::json;
using platform::UITableView;

namespace {
// The page shows one item and nothing after it.
constexpr std::int32_t kSingleItemPage = 4;

void replyJSON(const platform::BridgeReply& reply, const json& object) {
  auto text = ZelvoTool::parseObjectToJSONString(object);
  reply(text ? json(*text) : json());
}

std::string pageFileName() {
  return Theme::defaultThemeManager().isNight() ? "test_night.html" : "test_light.html";
}
}  // namespace

std::shared_ptr<ProblemDetailMainContentCell> ProblemDetailController::mainContentCell(UITableView& tableView) {
  auto cell = mainContentCell_;
  if (!cell) cell = dequeueCell<ProblemDetailMainContentCell>(tableView);
  auto web = cell->webView();
  observePage(*cell);
  web->setZelvoWebViewDelegate(weakAs<platform::UIWebViewDelegate>());
  // The page scrolls with the list.
  web->pageHost().setScrollEnabled(false);
  if (loadingWebViewTag_) {
    // Held weakly both: the web view keeps the handler for the screen's life.
    auto weakSelf = weakAs<ProblemDetailController>();
    std::weak_ptr<ProblemDetailMainContentCell> weakCell = cell;
    web->initJSBridgewithHandler(std::make_shared<ZelvoJavascriptHandler>(
        [weakSelf, weakCell](const json& message, const platform::BridgeReply& reply) {
          auto self = weakSelf.lock();
          return self && self->handlePageMessage(message, reply, weakCell);
        }));
    web->loadHtmlFromLocal(pageFileName(), HostProvider::globalHost());
    loadingWebViewTag_ = false;
    // A screen that learned late of its item keeps the first page cell it made.
    if (!mainContentCell_) mainContentCell_ = cell;
  }
  web->pageHost().setBounces(false);
  // Until the page is drawn, and past its end, the row shows the list's panel colour.
  cell->setBackgroundColor(themeColor(ThemeColor::Panel));
  web->setBackgroundColor(themeColor(ThemeColor::Panel));
  cell->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
  return cell;
}

void ProblemDetailController::observePage(ProblemDetailMainContentCell& cell) {
  auto weakSelf = weakAs<ProblemDetailController>();
  pageSizeObservation_ = platform::observeKey(cell.webView(), "contentSize", [weakSelf] {
    if (auto self = weakSelf.lock()) self->pageContentSizeChanged();
  });
}

void ProblemDetailController::pageContentSizeChanged() {
  if (!mainContentCell_) return;
  auto web = mainContentCell_->webView();
  // The resize that getCellHeight makes itself brings an equal height and ends here.
  if (!web || web->contentSize().height == web->frame().height()) return;
  mainContentCell_->getCellHeight();
  mainContentCell_->setNeedsLayout();
  tableView_->reloadData();
}

bool ProblemDetailController::handlePageMessage(const json& message, const platform::BridgeReply& reply,
                                                const std::weak_ptr<ProblemDetailMainContentCell>& cell) {
  const json function = field(message, "function");
  if (function == "getPageConfig") {
    json config = {{"type", kSingleItemPage}, {"host", HostProvider::globalHost()}};
    // The subject key as the problem has it; a problem without one sends none.
    if (const json kemu = field(params_, "kemu"); !kemu.is_null()) config["kemu"] = kemu;
    replyJSON(reply, config);
    return true;
  }
  if (function == "getNextQuestionId") {
    json next = {{"type", kSingleItemPage}, {"eid", ""}, {"isLast", true}};
    if (const json qid = field(params_, "question_id"); !qid.is_null()) next["qid"] = qid;
    replyJSON(reply, next);
    return true;
  }
  if (function == "onPageLoadComplete") {
    // The page is drawn: a page taller than its view takes its full height. No overlay of this
    // screen belongs to the page, so none is ended.
    auto drawn = cell.lock();
    auto web = drawn ? drawn->webView() : nullptr;
    if (web && web->contentSize().height > web->frame().height()) tableView_->reloadData();
  }
  return false;
}

}  // namespace zelvo
