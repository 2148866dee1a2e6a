/*
 * Runs a notebook list as a web page inside a native screen: the page asks over the bridge for its
 * settings and entries, and the screen answers from the history or favourites store according to
 * the subtype. The qids of the entries handed out gather in currentQuestions_, so a position the
 * page sends back can open the exercise screen on the same list. The subject and the
 * title-selection setting must be set before viewDidLoad, which builds the title from them.
 * Picking another subject recounts the total, loads the page again and sets the navigation title,
 * whose observer redraws the label.
 */
#include "src/practice/screens/topic_collection_controller.h"

#include "platform/foundation/json_values.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/refresh_control.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/theme/theme.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_history.h"
#include "src/practice/screens/base_exercise_controller.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

namespace {
constexpr std::int32_t kHistoryList = 1;
constexpr std::int32_t kFavoriteList = 2;
constexpr std::int32_t kIncorrectList = 3;
constexpr double kTitleWidth = 200;
constexpr double kTitleHeight = 30;
// The room is the gap plus the arrow's side, 4 + 10 = 14; placeTitle centres the label and arrow
// correctly only while the three agree.
constexpr double kTopicCollectionArrowRoom = 14;
constexpr double kTopicCollectionArrowGap = 4;
constexpr double kTopicCollectionArrowSide = 10;
constexpr double kRollItemHeight = 50;
constexpr double kSpinnerRoom = 44;

std::string chineseName(std::int32_t course) { return ZelvoKemu::getChineseKemu(course).value_or(""); }

// The entries' qids in reply order.
std::vector<std::string> qidsOf(const std::vector<json>& items) {
  // An object without a qid still takes a place, as an empty string, so the qids after it keep
  // their positions.
  std::vector<std::string> qids;
  for (const auto& item : items) {
    if (item.is_object()) qids.push_back(platform::stringValue(platform::fieldOf(item, "qid")).value_or(""));
  }
  return qids;
}
}  // namespace

std::shared_ptr<TopicCollectionController> TopicCollectionController::initWithParams(const json& params) {
  auto screen = std::make_shared<TopicCollectionController>();
  // Params that are not an object become an empty one, so later lookups simply find no settings.
  // The subject is not read from here: currentCourse_ stays 0 until setCurrentCourse is called.
  screen->params_ = params.is_object() ? params : json::object();
  return screen;
}

void TopicCollectionController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto page = sharedAs<TopicCollectionController>();
  const json& config = platform::fieldOf(params_, "configParams");
  total_ = platform::intValue(platform::fieldOf(config, "total"));
  currentSubtype_ = platform::intValue(platform::fieldOf(config, "subtype"));

  titleView_ = std::make_shared<platform::UIView>(CGRect::make(0, 0, kTitleWidth, kTitleHeight));
  titleViewTitle_ = std::make_shared<platform::UILabel>(CGRect::make(0, 0, kTitleWidth, kTitleHeight));
  titleViewTitle_->setText(chineseName(currentCourse_));
  titleViewTitle_->setTextAlignment(platform::NSTextAlignment::Center);
  titleViewTitle_->setTextColor(platform::UIColor::whiteColor());
  titleView_->addSubview(titleViewTitle_);
  // Without title selection titleViewImage_ stays null, which placeTitle checks, and no tap
  // handler is added.
  if (!noTitleSelection_) {
    titleViewImage_ = std::make_shared<platform::UIImageView>();
    titleViewImage_->setImage(platform::UIImage::imageNamed("actionbar_down_arrow"));
    titleViewImage_->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
    titleView_->addSubview(titleViewImage_);
    UIDataGestureRecognizer::addGestureForView(*titleView_, lifeToken(),
                                               [this](UIDataGestureRecognizer&) { titleClick(); });
  }
  placeTitle((kTitleHeight - 12) * 0.5);
  navigationItem().setTitleView(titleView_);

  const CGRect content = getContentFrame();
  webView_ = std::make_shared<ZelvoWebView>(content);
  webView_->setZelvoWebViewDelegate(page);
  view()->addSubview(webView_);
  refreshControl_ = std::make_shared<platform::UIActivityIndicatorView>(platform::UIActivityIndicatorViewStyle::Gray);
  refreshControl_->setCenter({content.midX(), content.maxY() - kSpinnerRoom / 2});
  view()->addSubview(refreshControl_);

  // The handler goes to a web view this screen owns, so it holds the screen weakly; a strong
  // pointer could form a cycle that keeps both alive. Once the screen is gone it returns false.
  // The bridge is set up before loadPage, so the page's first request finds a handler.
  std::weak_ptr<TopicCollectionController> weak = page;
  webView_->initJSBridgewithHandler(std::make_shared<ZelvoJavascriptHandler>(
      [weak](const json& message, const BridgeReply& reply) {
        auto self = weak.lock();
        return self && self->processMessage(message, reply);
      }));
  loadPage();
}

void TopicCollectionController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  // onRollDown sets only the navigation title; this observer carries it to the label and places
  // label and arrow again, as the text width changes. The callback uses a plain `this`, so the
  // observation must not outlive the screen: viewWillDisappear ends it and the next appearance
  // starts it anew.
  titleObservation_ = platform::observeKey(sharedNavigationItem(), "title", [this] {
    titleViewTitle_->setText(navigationItem().title().value_or(""));
    placeTitle((kTitleHeight - kTopicCollectionArrowSide) * 0.5);
  });
  if (auto res = Theme::defaultThemeManager().currentThemeRes()) onThemeChangeForRes(*res);
}

void TopicCollectionController::viewWillDisappear(bool animated) {
  BaseThemableController::viewWillDisappear(animated);
  titleObservation_.end();
}

// Centres label and arrow as one block. A label 86 wide starts at (200 - 14 - 86) / 2 = 50 and
// ends at 136, the arrow spans 140 to 150, and 50 points stay free on both sides. The label is
// sized to its text first, since both positions depend on that width.
void TopicCollectionController::placeTitle(double arrowY) {
  titleViewTitle_->sizeToFit();
  const CGRect label = titleViewTitle_->frame();
  titleViewTitle_->setFrame(CGRect::make((kTitleWidth - kTopicCollectionArrowRoom - label.width()) * 0.5,
                                         (kTitleHeight - label.height()) * 0.5, label.width(), label.height()));
  if (!titleViewImage_) return;
  const CGRect placed = titleViewTitle_->frame();
  titleViewImage_->setFrame(CGRect::make(placed.maxX() + kTopicCollectionArrowGap, arrowY, kTopicCollectionArrowSide, kTopicCollectionArrowSide));
}

void TopicCollectionController::loadPage() { webView_->loadHtmlFromLocal(kPage, HostProvider::globalHost()); }

bool TopicCollectionController::processMessage(const json& message, const BridgeReply& reply) {
  const std::string function = platform::stringValue(platform::fieldOf(message, "function")).value_or("");
  const json& arguments = platform::arrayValue(platform::fieldOf(message, "params"));
  if (function == "getPageConfig") {
    if (reply) reply(platform::jsonText(platform::fieldOf(params_, "configParams")));
    return true;
  }
  if (function == "getFavorite") {
    getFavorite(arguments, reply);
    return true;
  }
  if (function == "openDetail") {
    openDetail(arguments);
    return true;
  }
  return false;
}

// The page sends a mark, a count and an offset. History and wrong items are read from the mark,
// favourites from the offset, so a first page means a null mark for the former and offset 0 for
// the latter. An unknown subtype reads nothing and leaves `items` unset.
void TopicCollectionController::getFavorite(const json& arguments, const BridgeReply& reply) {
  const json& mark = platform::elementOf(arguments, 0);
  const std::int32_t count = platform::intValue(platform::elementOf(arguments, 1));
  const std::int32_t offset = platform::intValue(platform::elementOf(arguments, 2));

  std::optional<std::vector<json>> items;
  bool firstPage = mark.is_null();
  switch (currentSubtype_) {
    case kHistoryList:
    case kIncorrectList:
      items = ItemHistory::defaultHistory().getHistory(mark.is_null() ? std::nullopt : platform::stringValue(mark),
                                                       count, currentCourse_, currentSubtype_ == kIncorrectList);
      break;
    case kFavoriteList:
      items = FavoriteProxy::defaultProxy().getFavoriteByOffset(offset, count, currentCourse_).value_or(
          std::vector<json>{});
      firstPage = offset == 0;
      break;
    default:
      break;
  }
  const std::size_t returned = items ? items->size() : 0;
  // A first page starts the list again; later pages add to it, so a position the page sends
  // counts in the whole list it shows.
  auto qids = items ? qidsOf(*items) : std::vector<std::string>{};
  if (firstPage) currentQuestions_.clear();
  currentQuestions_.insert(currentQuestions_.end(), qids.begin(), qids.end());
  // Counts the entries up to the end of this page: 5 returned at offset 20 make 25. An empty page
  // at offset 20 still gives 20, so running out further down shows no toast, while an empty list
  // at offset 0 does.
  total_ = static_cast<std::int32_t>(returned) + offset;
  if (total_ < 1) showEmptyToast();
  // Comes before the reply check, so the spinner stops even when the page wants no answer.
  endRefreshing();
  if (!reply) return;
  // The entries go back as the text of a JSON array. Favourites that could not be read were turned
  // into an empty list above and give "[]"; the other lists give a JSON null in that case.
  reply(items ? json(platform::jsonText(json(*items))) : json());
}

void TopicCollectionController::showEmptyToast() {
  const std::string name = chineseName(currentCourse_);
  // History and wrong items share the second text.
  showNegativeToastWithMessage(currentSubtype_ == kFavoriteList ? "你还木有收藏过" + name + "练习"
                                                                : "你还木有做过" + name + "练习,赶紧去充实自己吧");
}

void TopicCollectionController::openDetail(const json& arguments) {
  if (platform::elementOf(arguments, 0).is_null()) return;
  const std::int32_t position = platform::intValue(platform::elementOf(arguments, 1));
  // The page's position counts from 0 and "current" from 1, so the first entry opens as 1. The
  // position refers to the whole list shown, which is why the qids of all pages loaded so far go
  // along, not just those of the last one.
  auto exercise = BaseExerciseController::initWithParams({{"configParams",
                                                           {{"type", 3},
                                                            {"subtype", currentSubtype_},
                                                            {"kemu", ZelvoKemu::getStringKemu(currentCourse_)},
                                                            {"title", chineseName(currentCourse_)},
                                                            {"current", position + 1},
                                                            {"total", total_}}},
                                                          {"kemu_id", currentCourse_},
                                                          {"page_id", 0}});
  if (!currentQuestions_.empty()) exercise->setQuestions(currentQuestions_);
  startViewController(exercise, true);
}

// Starts the spinner and has the page's script load more. Only getFavorite stops the spinner
// again, so it turns until the page sends that request over the bridge.
void TopicCollectionController::webViewDidPullPastBottom(platform::UIWebView&, double distance) {
  if (distance < platform::UIRefreshControl::kThreshold) return;
  refreshControl_->startAnimating();
  refresh();
}

void TopicCollectionController::refresh() { loadMore(); }

void TopicCollectionController::loadMore() { webView_->invokeJSfunction("config.loadItem()"); }

void TopicCollectionController::endRefreshing() { refreshControl_->stopAnimating(); }

void TopicCollectionController::titleClick() {
  showDimBackgroundAnimated(true, true);
  std::vector<RollItem> items;
  // The entries follow the order of getAllCourses. onRollDown gets only a position and looks it up
  // in a fresh copy of that list, so both methods must keep the same order and leave out nothing.
  for (auto course : Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{})) {
    const auto kemu = static_cast<std::int32_t>(course);
    items.emplace_back(ZelvoKemu::getStringKemuWithOutTitle(kemu) + "_item", chineseName(kemu));
  }
  auto* navigation = navigationController();
  // Outside a navigation controller the platform's standard bar height stands in, so the menu
  // still opens below the title area.
  const double barHeight = navigation ? navigation->navigationBar()->frame().height() : platform::kNavigationBarHeight;
  rollDownWidget_ = RollDown::makeWithAnchorPoint({0, barHeight + 20}, items, kRollItemHeight,
                                                  sharedAs<TopicCollectionController>());
}

void TopicCollectionController::rollDownWillDismiss(RollDown&) { dismissDimBackgroundAnimated(true); }

void TopicCollectionController::onRollDown(RollDown& rollDown, std::int64_t position) {
  const auto courses = Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{});
  if (position < 0 || position >= static_cast<std::int64_t>(courses.size())) return;
  const auto course = static_cast<std::int32_t>(courses[static_cast<std::size_t>(position)]);
  const std::string name = chineseName(course);
  // The check is against the navigation title, not currentCourse_; picking the subject already
  // named there closes the menu without loading the page again.
  if (navigationItem().title() == name) {
    rollDown.dismissRollDownMenuWithCompletion();
    return;
  }
  currentCourse_ = course;
  // The stored count serves as total_ until the reloaded page asks for entries and getFavorite
  // works it out anew. The former subject's qids also stay in currentQuestions_ until a first page
  // clears them.
  switch (currentSubtype_) {
    case kHistoryList:
      total_ = static_cast<std::int32_t>(ItemHistory::defaultHistory().getAllHistoryCountwithKemu(course));
      break;
    case kFavoriteList:
      total_ = static_cast<std::int32_t>(FavoriteProxy::defaultProxy().getFavoriteCountForCourse(course));
      break;
    case kIncorrectList:
      total_ = static_cast<std::int32_t>(ItemHistory::defaultHistory().getIncorrectCount(0, course));
      break;
    default:
      break;
  }
  if (total_ == 0) showEmptyToast();
  loadPage();
  navigationItem().setTitle(name);
  rollDown.dismissRollDownMenuWithCompletion();
}

}  // namespace zelvo
