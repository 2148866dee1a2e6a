// The banner row: the daily-question card and the server's banners in the carousel.
#include "platform/foundation/clock.h"
#include "platform/foundation/json_values.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/stage_number.h"
#include "src/core/net/host_provider.h"
#include "src/core/ui/image_async.h"
#include "src/curriculum/stage.h"
#include "src/practice/daily_question_proxy.h"
#include "src/practice/screens/study_banner_cell.h"
#include "src/practice/screens/study_controller.h"
#include "src/practice/stream_banners.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;

namespace {
// Shown on a banner page until its picture has loaded, and on a page whose index has no entry.
constexpr const char* kStudyBannersPlaceholder = "banner_placeholder";
// Top of the date label as a share of the page height: on a page 150 high the label starts at y =
// 105.
constexpr double kCardDateTop = 0.7;

// The type alone marks the card, never the text. Anything added to the array as a string would be
// drawn and opened as the daily question.
bool isCard(const json& entry) { return entry.is_string(); }

// Reads a text from the banner's "detail" object. A banner that is no object, a missing or
// malformed "detail" and a key without a text value all give an empty string, so callers need no
// checks of their own.
std::string bannerField(const json& banner, const char* key) {
  if (!banner.is_object()) return "";
  auto detail = banner.find("detail");
  if (detail == banner.end() || !detail->is_object()) return "";
  return platform::stringValue(platform::fieldOf(*detail, key)).value_or("");
}
}  // namespace

void StudyController::requestTodayQuestion() {
  auto weak = weakAs<StudyController>();
  DailyQuestionProxy::getTodayQuestionWithHandler([weak](const json& record) {
    if (auto self = weak.lock()) self->onTodayQuestion(record);
  });
}

// Runs for each reply of requestTodayQuestion but adds the card at most once: [a, b] becomes
// [card, a, b], and a second reply leaves that array as it is.
void StudyController::onTodayQuestion(const json& record) {
  dailyQuestionResponse_ = record;
  if (!bannerArray_.is_array()) bannerArray_ = json::array();
  if (bannerArray_.empty() || !isCard(bannerArray_.front())) bannerArray_.insert(bannerArray_.begin(), "");
  treeView_->reloadData();
}

void StudyController::requestBanners(bool rebuildAfter) {
  auto weak = weakAs<StudyController>();
  // Without a current stage the request goes out with an empty stage string.
  fetchStreamBanners(Stage::defaultStage().getCurrentStageString().value_or(""),
                     [weak, rebuildAfter](const json& messages) {
                       auto self = weak.lock();
                       if (self) self->onBanners(messages, rebuildAfter);
                     });
}

// With [card, a, b] held and [c] arriving, the array is first cut to [card] and then grows to
// [card, c]. An array that holds the card alone is kept and added to.
void StudyController::onBanners(const json& messages, bool rebuildAfter) {
  banners_ = messages;
  if (!bannerArray_.is_array()) bannerArray_ = json::array();
  // The new list replaces every banner held; the card, when there is one, stays first.
  const bool holdsBanner = std::any_of(bannerArray_.begin(), bannerArray_.end(), [](const json& e) { return !isCard(e); });
  if (holdsBanner) bannerArray_ = json::array({""});
  // A reply that is not an array adds nothing, though the banners held before are already gone by
  // now.
  if (banners_.is_array()) {
    for (const auto& banner : banners_) bannerArray_.push_back(banner);
  }
  if (rebuildAfter) {
    // The mode is the one in force, so switchExerMode would leave the tree alone; the forced
    // variant is needed here.
    reconfigForExerMode(currentExerMode_);
  } else {
    treeView_->reloadData();
  }
}

std::shared_ptr<platform::UITableViewCell> StudyController::makeBannerRow() {
  auto cell = dequeueCell<StudyBannerCell>(*treeView_);
  auto carousel = cell->cycleScrollView();
  auto weak = weakAs<StudyController>();
  // The carousel belongs to the cell and stores these blocks. A strong pointer to the cell inside
  // them would close a cycle, and the cell would never be freed.
  std::weak_ptr<StudyBannerCell> weakCell = cell;
  carousel->setPageDidChangeBlock([weakCell](std::int64_t page) {
    auto row = weakCell.lock();
    if (auto dots = row ? row->pageControl() : nullptr) dots->setCurrentPage(page);
  });
  carousel->setAnimationDuration(kBannerInterval);
  // The count is read when the carousel asks, so it follows later changes of the array. The page
  // dots are updated in the same call; they are hidden for fewer than two pages.
  carousel->setTotalPagesCount([weak, weakCell]() -> std::int64_t {
    auto self = weak.lock();
    const auto count = self && self->bannerArray_.is_array() ? static_cast<std::int64_t>(self->bannerArray_.size()) : 0;
    auto row = weakCell.lock();
    if (auto dots = row ? row->pageControl() : nullptr) {
      dots->setNumberOfPages(count);
      dots->setHidden(count < 2);
    }
    return count;
  });
  // Weak for the same reason as the cell: the block is stored in the very carousel it refers to.
  std::weak_ptr<CycleScrollView> weakCarousel = carousel;
  carousel->setFetchContentViewAtIndex([weak, weakCarousel](std::int64_t index) -> std::shared_ptr<platform::UIView> {
    auto self = weak.lock();
    auto view = weakCarousel.lock();
    if (!self || !view) return nullptr;
    // The bounds are read at the time of the fetch, so a page gets the size the carousel has then.
    return self->bannerPage(index, view->bounds().size);
  });
  carousel->setTapActionBlock([weak](std::int64_t index) {
    if (auto self = weak.lock()) self->bannerTapped(index);
  });
  // The layout has to come before reloadData: the pages take their size from the carousel's
  // bounds, which would otherwise still be those from before this pass.
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  carousel->reloadData();
  bannerCell_ = cell;
  return cell;
}

std::shared_ptr<platform::UIView> StudyController::bannerPage(std::int64_t index, platform::CGSize size) const {
  const CGRect frame = CGRect::make(0, 0, size.width, size.height);
  // Guards both element lookups below. An index outside the array ends up as a plain placeholder
  // page.
  const bool known = bannerArray_.is_array() && index >= 0 && index < static_cast<std::int64_t>(bannerArray_.size());
  if (known && isCard(platform::elementOf(bannerArray_, static_cast<std::size_t>(index)))) {
    auto card = std::make_shared<platform::UIView>(frame);
    auto background = std::make_shared<platform::UIImageView>(frame);
    background->setImage(platform::UIImage::imageNamed("daily_question_background"));
    background->setContentMode(platform::UIViewContentMode::ScaleToFill);
    card->addSubview(background);
    auto date = std::make_shared<platform::UILabel>();
    // The date is the current time when the page is built, not a field of the question's record.
    date->setText(DateTool::getTimeString(platform::clock().wallNow(), "MM月dd日已更新"));
    date->setTextColor(ColorTool::colorFromHex(0xFFFFFFFF));
    date->setFont(platform::UIFont::systemFontOfSize(13));
    // The label must be fitted before it is placed, since centring needs its width: a label 100
    // wide on a page 300 wide starts at x = 100.
    date->sizeToFit();
    const auto fitted = date->frame().size;
    date->setFrame(CGRect::make((size.width - fitted.width) / 2, kCardDateTop * size.height, fitted.width, fitted.height));
    card->addSubview(date);
    return card;
  }
  auto picture = std::make_shared<platform::UIImageView>(frame);
  picture->setImage(platform::UIImage::imageNamed(kStudyBannersPlaceholder));
  if (known) ImageAsync::defaultImageLoader().setImage(picture, bannerField(platform::elementOf(bannerArray_, static_cast<std::size_t>(index)), "pic_url"));
  return picture;
}

void StudyController::bannerTapped(std::int64_t index) {
  // The carousel may still show pages of an earlier array, so the index is checked against the
  // present one.
  if (!bannerArray_.is_array() || index < 0 || index >= static_cast<std::int64_t>(bannerArray_.size())) return;
  const json& entry = platform::elementOf(bannerArray_, static_cast<std::size_t>(index));
  if (!isCard(entry)) {
    openWebPage(bannerField(entry, "link"), std::nullopt);
    return;
  }
  auto weak = weakAs<StudyController>();
  // The question is requested anew instead of using the stored record, and the exercise opens only
  // once the reply is here. If the controller has gone by then, nothing opens.
  DailyQuestionProxy::getTodayQuestionWithHandler([weak](const json& record) {
    auto self = weak.lock();
    if (!self) return;
    self->dailyQuestionResponse_ = record;
    self->launchDailyQuestion(record);
  });
}

void StudyController::launchDailyQuestion(const json& record) {
  // Every stage other than junior takes the second value. The "kemu" text and the "kemu_id" below
  // both hang on this flag and have to be changed together.
  const bool junior = cachedStage_ == StageJunior;
  json config = {{"type", 1},
                 {"subtype", 2},
                 {"tasktype", 4},
                 {"kemu", junior ? "chuzhongshuxue" : "gaozhongshuxue"},
                 {"title", "每日一题"},
                 {"total", 0},
                 {"current", 0},
                 {"host", HostProvider::globalHost()}};
  // A record without a description launches without one.
  if (record.is_object() && record.contains("description")) config["description"] = platform::fieldOf(record, "description");
  openExercise({{"configParams", std::move(config)},
                {"kemu_id", junior ? 2 : 1},
                {"page_id", 0},
                {"exercise_type", "single"}});
}

}  // namespace zelvo
