/*
 * Collects exam year, province and, for senior students, the stream on two swipeable pages, then
 * saves the answers and switches the root screen. Avatars above and rows below sit in separate
 * scroll views, and scrolling one moves the other in proportion. A tapped row opens a picker
 * through firstConfig, and listSelectorDialog writes the answer into the row remembered there. The
 * rows' contents are the working state that start reads, except for the stream, which is kept as a
 * picker position. Until the user picks a province, a located one may fill the province rows.
 */
#include "src/curriculum/screens/zv_first_config_controller.h"

#include <cmath>
#include <string>

#include "platform/foundation/json_values.h"
#include "platform/ui/screen.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/system_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/profile_field_save.h"
#include "src/curriculum/province_tool.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/outside/lbs_proxy.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::UIScrollView;
using platform::UIView;

ZELVO_SCREEN(ZVFirstConfigController)

namespace {
constexpr const char* kTitleKey = "first_config_title";
constexpr const char* kValueKey = "first_config_subtitle";
constexpr const char* kStartSign = "study_started";
// Has to stay the index of the senior entry in stagePages, since start decides by it which stage
// and request fields to use.
constexpr std::int64_t kSeniorPage = 0;
constexpr std::int64_t kJuniorPage = 1;
constexpr std::uint32_t kStartTitleColor = 0xFF333333;

// The interface file's layout: the avatar strip and the area that hands it its touches, the
// pages of rows under it, the start button at the bottom.
constexpr double kStripTop = 50;
constexpr double kStripWidth = 200;
constexpr double kStripHeight = 220;
constexpr double kPagesGap = 16;
constexpr double kPagesHeight = 170;
constexpr double kButtonSide = 40;
constexpr double kButtonHeight = 44;
constexpr double kButtonBottom = 36;
// Phones whose model begins so have the 3.5-inch screen.
constexpr const char* kSmallModel = "iPhone3";
constexpr double kSmallStripHeight = 150;
constexpr double kSmallStripWidth = 140;
constexpr double kAvatarSide = 180;
constexpr double kSmallAvatarSide = 120;
constexpr double kNameTop = 12;
constexpr double kFirstConfigArrowWidth = 24;
constexpr double kFirstConfigArrowHeight = 12;
constexpr double kRowsTop = 12;

json row(const char* title, const char* value) { return {{kTitleKey, title}, {kValueKey, value}}; }

// The order of the rows is a contract: firstConfig, listSelectorDialog and start address them by
// position, with year at 0, province at 1 and stream at 2. Year and province begin empty, while
// the stream begins with a default answer.
std::vector<json> stagePages() {
  return {
      {{"name", "高中生"},
       {"avatar", "icon_firstconfig_senior"},
       {"sign", "senior"},
       {"content", {row("高考年份", ""), row("高考省份", ""), row("文理", "不分文理")}}},
      {{"name", "初中生"},
       {"avatar", "icon_firstconfig_junior"},
       {"sign", "junior"},
       {"content", {row("中考年份", ""), row("中考省份", "")}}},
  };
}

// A missing or non-text value reads as an empty string, the same as a row not yet answered.
std::string valueOf(const json& content) { return platform::stringValue(platform::fieldOf(content, kValueKey)).value_or(""); }

// Counts upward from the first year: 2025 with a count of 3 gives 2025年, 2026年 and 2027年.
std::vector<std::string> yearsFrom(std::int64_t first, int count) {
  std::vector<std::string> years;
  for (int i = 0; i < count; ++i) years.push_back(std::to_string(first + i) + "年");
  return years;
}
}  // namespace

std::shared_ptr<ZVFirstConfigController> ZVFirstConfigController::newInstance() {
  return BaseThemableController::newInstance<ZVFirstConfigController>();
}

ZVFirstConfigController::ZVFirstConfigController() : pages_(stagePages()) {}

// Creates the views without placing them; applyConstraints does that from the sizes stored here.
// The touch area is added after the avatar strip and so lies above it, which lets it take touches
// across the full width and hand them on.
void ZVFirstConfigController::buildViews() {
  auto root = view();
  touchPassHeight_ = kStripHeight;
  avatarHeight_ = kStripHeight;
  avatarWidth_ = kStripWidth;
  auto button = std::make_shared<ControlContainer>();
  button->layer().setCornerRadius(kButtonHeight / 2);
  auto title = std::make_shared<platform::UILabel>();
  title->setText("开始学习");
  title->setFont(platform::UIFont::systemFontOfSize(18));
  // Dark on both of the button's colours, the yellow that acts and the grey that does not.
  title->setTextColor(ColorTool::colorFromHex(kStartTitleColor));
  title->setTextAlignment(platform::NSTextAlignment::Center);
  button->addSubview(title);
  auto strip = root->addSubview<UIScrollView>();
  auto pass = root->addSubview<TouchPassThroughView>();
  auto pagesStrip = root->addSubview<UIScrollView>();
  root->addSubview(button);
  avatarScrollView_ = strip;
  touchPass_ = pass;
  contentScrollView_ = pagesStrip;
  startStudyButton_ = button;
}

// Computes the frames from the current bounds and the stored sizes, so it can run again at each
// layout. The pages start at 50 + 220 + 16 = 286 points, or at 50 + 150 + 16 = 216 with the small
// strip.
void ZVFirstConfigController::applyConstraints() {
  const CGRect bounds = view()->bounds();
  const double width = bounds.width();
  if (auto strip = avatarScrollView()) {
    strip->setFrame(CGRect::make((width - avatarWidth_) / 2, kStripTop, avatarWidth_, avatarHeight_));
  }
  if (auto pass = touchPass()) pass->setFrame(CGRect::make(0, kStripTop, width, touchPassHeight_));
  const double pagesTop = kStripTop + avatarHeight_ + kPagesGap;
  if (auto pages = contentScrollView()) pages->setFrame(CGRect::make(0, pagesTop, width, kPagesHeight));
  if (auto button = startStudyButton()) {
    button->setFrame(CGRect::make(kButtonSide, bounds.height() - kButtonBottom - kButtonHeight, width - 2 * kButtonSide,
                                  kButtonHeight));
    // The title is centred by its text alignment, so it only needs to fill the button.
    for (const auto& title : button->subviews()) title->setFrame(button->bounds());
  }
}

void ZVFirstConfigController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  buildViews();
  // No row has opened a picker yet; listSelectorDialog ignores an answer while this is -1.
  recordLastContentViewPosition_ = -1;
  // Matches the senior page's preset 不分文理, which is at position 2 in the stream picker, so a user
  // who never opens that picker still sends what the row shows.
  recordSelectedSubjectCategory_ = 2;
  setStartStudyButtonEnable(false);

  double avatarSide = kAvatarSide;
  // A search that may only match at position 0 is a prefix test.
  if (SystemTool::getCurrentModelName().rfind(kSmallModel, 0) == 0) {
    touchPassHeight_ = kSmallStripHeight;
    avatarHeight_ = kSmallStripHeight;
    avatarWidth_ = kSmallStripWidth;
    avatarSide = kSmallAvatarSide;
  }
  // The frames must be set before buildPages, which takes the page heights from them.
  applyConstraints();

  auto self = sharedAs<ZVFirstConfigController>();
  auto button = startStudyButton();
  button->setSign(kStartSign);
  button->setDelegate(self);
  auto strip = avatarScrollView();
  // Without clipping, the neighbouring avatar stays visible beside the strip, which is only one
  // page wide.
  strip->setClipsToBounds(false);
  strip->setShowsHorizontalScrollIndicator(false);
  strip->setPagingEnabled(true);
  strip->setDelegate(self);
  auto pagesStrip = contentScrollView();
  pagesStrip->setShowsHorizontalScrollIndicator(false);
  pagesStrip->setShowsVerticalScrollIndicator(false);
  pagesStrip->setPagingEnabled(true);
  pagesStrip->setDelegate(self);
  // The strip covers just the middle of the screen; the full-width area over it passes touches to
  // it, so a swipe beginning at the side moves the avatars too.
  touchPass()->setPassView(strip);
  touchPass()->setBackgroundColor(platform::UIColor::clearColor());
  // Exclusive touch keeps a second finger from working another view while one is already being
  // touched.
  view()->setExclusiveTouch(true);
  for (const auto& child : view()->subviews()) child->setExclusiveTouch(true);

  buildPages(avatarSide);
  // Asked for last, because the answer is written into the row views that buildPages has just
  // created.
  LBSProxy::defaultProxy().getLocationForDelegate(self);
}

// Builds one avatar container and one page of rows per entry of pages_. The avatar page is 20
// points wider than the image, 180 + 20 = 200 or 120 + 20 = 140, which equals the strip's width;
// paging moves by that width, so the two must change together.
void ZVFirstConfigController::buildPages(double avatarSide) {
  auto strip = avatarScrollView();
  auto pagesStrip = contentScrollView();
  const double screenWidth = platform::UIScreen::mainScreen().bounds().width();
  const double pageWidth = avatarSide + 20;
  auto self = sharedAs<ZVFirstConfigController>();
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    const json& page = pages_[i];
    auto container = strip->addSubview<UIView>(
        CGRect::make(static_cast<double>(i) * pageWidth, 0, pageWidth, strip->frame().height()));
    auto name = std::make_shared<platform::UILabel>();
    name->setFont(platform::UIFont::systemFontOfSize(18));
    name->setTextColor(platform::UIColor::whiteColor());
    name->setText(platform::stringValue(platform::fieldOf(page, "name")).value_or(""));
    // The generous limit lets the label report its natural size, which then centres it and sets
    // where the avatar begins.
    const auto size = name->sizeThatFits({99999, 99999});
    name->setFrame(CGRect::make((pageWidth - size.width) / 2, 0, size.width, size.height));
    container->addSubview(name);
    auto avatar = std::make_shared<platform::UIImageView>(CGRect::make(10, size.height + kNameTop, avatarSide, avatarSide));
    avatar->setImage(platform::UIImage::imageNamed(platform::stringValue(platform::fieldOf(page, "avatar")).value_or("")));
    container->addSubview(avatar);

    auto pageView = pagesStrip->addSubview<UIView>(
        CGRect::make(static_cast<double>(i) * screenWidth, 0, screenWidth, pagesStrip->frame().height()));
    auto arrow = std::make_shared<platform::UIImageView>(
        CGRect::make((screenWidth - kFirstConfigArrowWidth) / 2, 0, kFirstConfigArrowWidth, kFirstConfigArrowHeight));
    arrow->setImage(platform::UIImage::imageNamed("icon_firstconfig_arrow"));
    pageView->addSubview(arrow);
    auto rows = std::make_shared<FirstConfigContentView>();
    rows->setDelegate(self);
    rows->setSign(platform::stringValue(platform::fieldOf(page, "sign")).value_or(""));
    const json& pageRows = platform::arrayValue(platform::fieldOf(page, "content"));
    rows->makeWithContents(std::vector<json>(pageRows.begin(), pageRows.end()));
    // The rows' own size is read after makeWithContents has filled them, and is then used to
    // centre them.
    const auto rowsSize = rows->frame().size;
    rows->setFrame(CGRect::make((screenWidth - rowsSize.width) / 2, kRowsTop, rowsSize.width, rowsSize.height));
    pageView->addSubview(rows);

    // These four lists grow together, so one index means the same page in each;
    // scrollViewDidScroll and start rely on that.
    avatarNameLabels_.push_back(name);
    avatarImages_.push_back(avatar);
    avatarContainers_.push_back(container);
    contentViews_.push_back(rows);
  }
  const auto count = static_cast<double>(pages_.size());
  strip->setContentSize({count * pageWidth, avatarSide});
  pagesStrip->setContentSize({count * screenWidth, pagesStrip->frame().height()});
}

void ZVFirstConfigController::reloadThemableResource(ThemeRes& res) {
  view()->setBackgroundColor(res.getGlobalColor(ThemeColor::AccentFill));
}

// The bounds seen at load may differ from the final ones, so the frames are computed again here.
void ZVFirstConfigController::viewDidLayoutSubviews() {
  BaseThemableController::viewDidLayoutSubviews();
  applyConstraints();
}

// Changes only the flag and the colour. The button goes on reporting taps, and
// controlContainerDidClick checks the flag.
void ZVFirstConfigController::setStartStudyButtonEnable(bool enabled) {
  studyStartedButtonEnabled_ = enabled;
  if (auto button = startStudyButton()) {
    button->layer().setBackgroundColor(ColorTool::colorFromHex(enabled ? kEnabledColor : kDisabledColor));
  }
}

// Opens the picker for the tapped row. The sign of the view tells junior from senior, and the
// position selects the list; a position without a list opens nothing.
void ZVFirstConfigController::firstConfig(FirstConfigContentView& view, std::int32_t position) {
  const std::int64_t year = DateTool::getCurrentYearForCEE();
  std::vector<std::string> list;
  const bool junior = view.sign() == "junior";
  if (position == 0) {
    // Offers the current exam year and those after it: from 2025, a junior can choose up to 2028
    // and a senior up to 2027.
    list = yearsFrom(year, junior ? 4 : 3);
  } else if (position == 1) {
    list = ProvinceTool::getProvinceList();
  } else if (position == 2 && !junior) {
    list = {"文科", "理科", "不分文理"};
  }
  if (list.empty()) return;
  const std::string current = position < static_cast<std::int32_t>(view.contents().size())
                                  ? valueOf(view.contents()[static_cast<std::size_t>(position)])
                                  : std::string();
  // Stays -1, meaning no preselection, when the row is empty or its text is not in the list.
  std::int32_t selected = -1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == current) selected = static_cast<std::int32_t>(i);
  }
  // The dialog's answer carries only a list position, so the row and its view are remembered here
  // for listSelectorDialog. The view is held weakly and may be gone by then.
  recordLastContentViewPosition_ = position;
  recordLastContentView_ = view.sharedAs<FirstConfigContentView>();
  selectorDialog_ = ListSelectorDialog::dialogWithItems(list, selected);
  selectorDialog_->setDelegate(sharedAs<ZVFirstConfigController>());
  selectorDialog_->show();
}

// Writes the picked text into the remembered row and then rechecks the whole page for the start
// button. If the view has gone or an index is out of range, nothing changes, but the dialog is
// still dismissed.
void ZVFirstConfigController::listSelectorDialog(ListSelectorDialog& dialog, std::int32_t position) {
  auto view = recordLastContentView_.lock();
  const std::int32_t row = recordLastContentViewPosition_;
  const auto& items = dialog.items();
  if (view && row != -1 && row < static_cast<std::int32_t>(view->contents().size()) && position >= 0 &&
      position < static_cast<std::int32_t>(items.size())) {
    json changed = view->contents()[static_cast<std::size_t>(row)];
    changed[kValueKey] = items[static_cast<std::size_t>(position)];
    view->contents()[static_cast<std::size_t>(row)] = std::move(changed);
    view->refreshRow(row);
    // From now on a late location result must not overwrite the user's own choice.
    if (row == 1) isLocationSelected_ = true;
    // The list position itself is the stored category: 0 for 文科, 1 for 理科, 2 for 不分文理. Reordering
    // the picker's list would change what is saved.
    if (row == 2) recordSelectedSubjectCategory_ = position;
    setStartStudyButtonEnable(!view->checkEmpty());
  }
  dialog.dismiss();
}

// Takes the first listed province whose name occurs in the located city's text, as 北京 does in 北京市.
// With no match the rows stay as they are.
void ZVFirstConfigController::locationManagerDidCalculateGeoInfo(platform::CLLocationManager*,
                                                                 const std::shared_ptr<const platform::CLPlacemark>& place) {
  if (isLocationSelected_ || !place || !place->locality()) return;
  const std::string& city = *place->locality();
  std::optional<std::string> province;
  for (const auto& name : ProvinceTool::getProvinceList()) {
    if (city.find(name) != std::string::npos) {
      province = name;
      break;
    }
  }
  if (!province) return;
  // Both pages are filled, since the user may still swipe to the other one. The row is found by 省份
  // in its title, which 高考省份 and 中考省份 share.
  for (const auto& view : contentViews_) {
    std::optional<std::int32_t> filled;
    auto& contents = view->contents();
    for (std::size_t i = 0; i < contents.size(); ++i) {
      json copy = contents[i];
      if (platform::stringValue(platform::fieldOf(copy, kTitleKey)).value_or("").find("省份") != std::string::npos) {
        copy[kValueKey] = *province;
        filled = static_cast<std::int32_t>(i);
      }
      contents[i] = std::move(copy);
    }
    if (filled) view->refreshRow(*filled);
  }
}

// Gives the page nearest to the current offset by adding half a width before cutting the fraction:
// at width 200, an offset of 130 gives 330 / 200... that is (130 + 100) / 200 = 1.15, so page 1. A
// strip without width gives -1, which callers reject as out of range.
std::int64_t ZVFirstConfigController::pageOf(const UIScrollView& strip) {
  const double width = strip.frame().width();
  if (width <= 0) return -1;
  return static_cast<std::int64_t>(std::trunc((strip.contentOffset().x + width / 2) / width));
}

// An index outside the pages leaves the button in its present state.
void ZVFirstConfigController::updateStartButtonForPage(std::int64_t page) {
  if (page < 0 || page >= static_cast<std::int64_t>(contentViews_.size())) return;
  setStartStudyButtonEnable(!contentViews_[static_cast<std::size_t>(page)]->checkEmpty());
}

void ZVFirstConfigController::controlContainerDidClick(ControlContainer& control) {
  if (control.sign() != kStartSign || !studyStartedButtonEnabled_) return;
  // The root switch drops this screen; it lives on to the end of the tap.
  auto keep = sharedAs<ZVFirstConfigController>();
  start();
}

// Reads the visible page, sets the stage locally at once, sends the answers and changes the root
// screen without waiting for the reply. The stored record and the stream preference are written
// only after the server confirms.
void ZVFirstConfigController::start() {
  auto strip = avatarScrollView();
  const std::int64_t page = strip ? pageOf(*strip) : -1;
  // A tap mid-swipe or past the last page reads the page only once it is whole.
  if (page < 0 || page >= static_cast<std::int64_t>(contentViews_.size())) return;
  auto& rows = *contentViews_[static_cast<std::size_t>(page)];
  // The size check guards the two fixed positions read next.
  if (rows.checkEmpty() || rows.contents().size() < 2) return;
  const std::int64_t year = platform::integerValue(valueOf(rows.contents()[0]));
  const std::string province = valueOf(rows.contents()[1]);

  // The reply may come after the screen has gone: its handler keeps what it stores.
  std::shared_ptr<UserInfoEntity> record;
  // Without a stored record the answers are still sent; there is just nothing to update locally
  // afterwards.
  if (auto stored = ZelvoDB::defaultDatabase().getUserInfo()) {
    record = std::make_shared<UserInfoEntity>(std::move(*stored));
    record->setTargetYear(year);
    record->setTargetRegion(province);
  }
  json params = {{"_method", "PUT"}};
  const bool senior = page == kSeniorPage;
  // Copied to a local so that the reply handler holds the value itself and does not need this
  // screen.
  const std::int32_t category = recordSelectedSubjectCategory_;
  if (senior) {
    Stage::defaultStage().setCurrentZelvoStage(1);
    ZelvoUserDefaults::setStage(1);
    if (record) record->setSubjectCategory(category);
    params["target_year"] = year;
    params["target_region"] = province;
    params["target_subject"] = category;
  } else {
    Stage::defaultStage().setCurrentZelvoStage(0);
    ZelvoUserDefaults::setStage(0);
    params["chuzhong_year"] = year;
    params["chuzhong_region"] = province;
  }
  saveProfileFields("/users/math/target", std::move(params), [record, senior, category](bool saved) {
    if (!saved) return;
    if (record) ZelvoDB::defaultDatabase().insertUserInfo(*record);
    if (senior) ZelvoUserDefaults::setSubjectCategory(category);
  });
  if (auto app = ZelvoAppDelegate::getAppDelegate()) app->switchRootViewController(0);
}

// Locks the strip that is not being dragged, so two fingers cannot drive both and set their
// positions against each other.
void ZVFirstConfigController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
  auto strip = avatarScrollView();
  auto pages = contentScrollView();
  if (!strip || !pages) return;
  (&scrollView == strip.get() ? *pages : *strip).setScrollEnabled(false);
}

// Unlocks the other strip as soon as the finger lifts, without waiting for the scrolling to
// settle.
void ZVFirstConfigController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  auto strip = avatarScrollView();
  auto pages = contentScrollView();
  if (!strip || !pages) return;
  (&scrollView == strip.get() ? *pages : *strip).setScrollEnabled(true);
}

// Keeps both strips at the same share of their range. With ranges of 200 for the avatars and 375
// for the pages, an avatar offset of 100 puts the pages at 100 / 200 * 375 = 187.5.
void ZVFirstConfigController::scrollViewDidScroll(UIScrollView& scrollView) {
  auto strip = avatarScrollView();
  auto pages = contentScrollView();
  if (!strip || !pages) return;
  const bool fromStrip = &scrollView == strip.get();
  if (!followingStrip_) {
    UIScrollView& other = fromStrip ? *pages : *strip;
    const double range = scrollView.contentSize().width - scrollView.frame().width();
    const double otherRange = other.contentSize().width - other.frame().width();
    // The range is zero when the content is exactly as wide as the frame, and dividing by it would
    // give no usable offset.
    if (range != 0) {
      // Setting the other strip's offset can call this method again for that strip; the flag stops
      // the inner call from moving the first one back.
      followingStrip_ = true;
      other.setContentOffset({scrollView.contentOffset().x / range * otherRange, other.contentOffset().y});
      followingStrip_ = false;
    }
  }
  for (std::size_t i = 0; i < avatarContainers_.size(); ++i) {
    const double width = avatarContainers_[i]->frame().width();
    if (width <= 0) continue;
    // Distance of the avatar from the strip's left edge, in page widths. A page at 200 with the
    // offset at 50 gives 150 / 200 = 0.75, so its image fades to 0.7 and its name to 0.25; the
    // settled page has 0 and shows both fully.
    const double d =
        std::fabs(avatarContainers_[i]->frame().minX() - strip->contentOffset().x - strip->contentInset().left) / width;
    avatarImages_[i]->setAlpha(1 - 0.4 * d);
    avatarNameLabels_[i]->setAlpha(1 - d);
  }
}

// The pages have separate answers, so the button is judged anew for the page on which the
// scrolling stops. Either strip can report it, as each is one page wide.
void ZVFirstConfigController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  updateStartButtonForPage(pageOf(scrollView));
}

}  // namespace zelvo
