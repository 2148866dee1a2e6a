/*
 * Shows four tiles for one subject and opens a question list from three of them. loadView builds
 * the tree without frames, viewDidLoad fills in images, counts and delegates, and
 * viewDidLayoutSubviews computes the positions from the view's width and the cover's proportions.
 * The tiles are reached through weak pointers, so they must stay in the view tree as long as these
 * methods run. A tap comes back as the tile's position, which selects the list and the count read
 * at load time.
 */
#include "src/practice/screens/my_bag_controller.h"

#include <cmath>
#include <optional>

#include "platform/foundation/json_values.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"
#include "platform/ui/screen.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/color_tool.h"
#include "src/frame/theme/theme.h"
#include "src/practice/favorite_proxy.h"
#include "src/practice/item_history.h"
#include "src/practice/screens/topic_collection_controller.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::UIFont;

namespace {
// Dims the covers and the heading's icon at night; by day their alpha returns to 1.0.
constexpr double kNightAlpha = 0.6;
constexpr double kTileGap = 20;
constexpr double kHeadingTop = 24;
constexpr double kTilesTop = 76;
// The cover's spine, its label and the book mark under it, as background_book draws them.
constexpr double kSpineWidth = 10;
constexpr double kPlateInset = 6;
// The plate spans 18 to 82, enough to hold the title at 22 to 46 and the count at 48 to 78. Move
// these four values together.
constexpr double kPlateTop = 18;
constexpr double kPlateHeight = 64;
constexpr double kTitleTop = 22;
constexpr double kCountTop = 48;
constexpr std::uint32_t kNightPlateColor = 0xFFB4B4B4;
constexpr std::int32_t kMyBagNightMode = 1;
// List numbers sent as "subtype". They differ from the tile positions: the first tile, for
// incorrect answers, opens list 3.
constexpr std::int32_t kMyBagHistoryList = 1;
constexpr std::int32_t kMyBagFavoriteList = 2;
constexpr std::int32_t kMyBagIncorrectList = 3;

// The order is that of the tile positions and of the counts array in viewDidLoad; all three must
// change together.
const std::array<const char*, MyBagController::kTileCount> kTileTitles = {"错题本", "收藏本", "离线本", "做题记录"};

// Gives null when there is no current theme resource or it has no such picture, so callers must
// accept a missing image.
std::shared_ptr<const platform::UIImage> themeImage(const std::string& name) {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  auto path = res ? res->getResPathScale(name, "png") : std::nullopt;
  return path ? platform::UIImage::imageWithContentsOfFile(*path, platform::UIScreen::mainScreen().scale()) : nullptr;
}

std::shared_ptr<platform::UILabel> makeLabel(const std::string& text, double size) {
  auto label = std::make_shared<platform::UILabel>();
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextAlignment(platform::NSTextAlignment::Center);
  return label;
}
}  // namespace

// The interface: the heading (icon and subject) at the top, the four tiles below in two rows of
// two, each a book cover with its title and, under it, its count on the cover's label, above the
// cover's book mark.
void MyBagController::loadView() {
  BaseThemableController::loadView();
  auto root = view();
  auto icon = std::make_shared<platform::UIImageView>();
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  root->addSubview(icon);
  courseIcon_ = icon;
  auto heading = makeLabel("", 18);
  root->addSubview(heading);
  courseLabel_ = heading;

  for (std::size_t i = 0; i < kTileCount; ++i) {
    auto container = std::make_shared<ControlContainer>();
    auto background = std::make_shared<platform::UIImageView>();
    // Layout sets no frame for the cover; this mask stretches it along with its container.
    background->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                    platform::UIViewAutoresizingFlexibleHeight);
    container->addSubview(background);
    auto plate = std::make_shared<platform::UIView>();
    plate->layer().setCornerRadius(4);
    // The plate is decoration, so touches on it must reach the container, which reports the tap.
    plate->setUserInteractionEnabled(false);
    container->addSubview(plate);
    auto title = makeLabel(kTileTitles[i], 17);
    title->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
    container->addSubview(title);
    // The offline tile's figure is the interface's own.
    auto count = makeLabel(i == kOfflineTile ? "--" : "0", 22);
    count->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
    container->addSubview(count);
    root->addSubview(container);
    // The order of the addSubview calls above puts the plate over the cover and both labels over
    // the plate. The width starts at 0 until viewDidLoad derives it from the cover.
    tiles_[i] = {container, background, plate, title, count, 0};
  }
}

void MyBagController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  auto page = sharedAs<MyBagController>();

  auto book = themeImage("background_book");
  for (auto& tile : tiles_) {
    // The height test prevents a division by zero. A picture of 120 by 160 makes the tile 0.75 of
    // kTileHeight wide, rounded down; without a usable picture the width keeps its earlier value.
    if (book && book->size().height > 0) {
      tile.widthConstraint = std::floor(book->size().width / book->size().height * kTileHeight);
    }
    tile.background.lock()->setImage(book);
  }
  auto heading = courseLabel();
  heading->setText(cachedCourseTitle_ + "本子");
  heading->setTextColor(themeColor(ThemeColor::Text));
  registerView(heading, ThemeColor::Text);
  courseIcon()->setImage(themeImage("icon_book"));
  registerView(view(), ThemeColor::Panel);

  const auto kemu = static_cast<std::int32_t>(cachedCourseInt_);
  // The three counts are kept in members because openCollection later passes them on as the list's
  // total.
  incorrectCount_ = static_cast<std::int32_t>(ItemHistory::defaultHistory().getIncorrectCount(0, kemu));
  favoriteCount_ = static_cast<std::int32_t>(FavoriteProxy::defaultProxy().getFavoriteCountForCourse(kemu));
  historyCount_ = static_cast<std::int32_t>(ItemHistory::defaultHistory().getAllHistoryCountwithKemu(kemu));
  // The empty entry is the offline tile, whose "--" from loadView therefore stays.
  const std::array<std::optional<std::int32_t>, kTileCount> counts = {incorrectCount_, favoriteCount_, std::nullopt,
                                                                      historyCount_};
  for (std::size_t i = 0; i < kTileCount; ++i) {
    auto& tile = tiles_[i];
    tile.titleLabel.lock()->setTextColor(themeColor(ThemeColor::Panel));
    tile.countLabel.lock()->setTextColor(themeColor(ThemeColor::Panel));
    auto container = tile.container.lock();
    container->setDelegate(page);
    // This position is what controlContainerDidClick switches on, so it must be set before a tap
    // can be told apart.
    container->setPositionForSuperView(static_cast<std::int64_t>(i));
    if (counts[i]) tile.countLabel.lock()->setText(std::to_string(*counts[i]));
  }
  paintLabelPlates(Theme::defaultThemeManager().isNight());
  // The heading's text and the tile widths have just changed, and the layout pass depends on both.
  view()->setNeedsLayout();

  // The syncs start after the counts have been read, and this method does not read them again, so
  // the figures shown are those held before the sync.
  FavoriteProxy::defaultProxy().syncFromServer(kemu);
  ItemHistory::defaultHistory().syncItemsForKemu(kemu);
}

void MyBagController::viewDidLayoutSubviews() {
  BaseThemableController::viewDidLayoutSubviews();
  const double width = view()->bounds().width();
  auto heading = courseLabel();
  // The heading is measured so that icon, 6-point gap and text can be centred as one group. With a
  // width of 320 and text 80 wide, the icon starts at (320 - 22 - 6 - 80) / 2 = 106 and the text
  // at 134.
  const auto text = heading->sizeThatFits({width, 30});
  const double iconSide = 22;
  const double headingX = (width - iconSide - 6 - text.width) / 2;
  courseIcon()->setFrame(CGRect::make(headingX, kHeadingTop + (30 - iconSide) / 2, iconSide, iconSide));
  heading->setFrame(CGRect::make(headingX + iconSide + 6, kHeadingTop, text.width, 30));

  for (std::size_t i = 0; i < kTileCount; ++i) {
    const auto& tile = tiles_[i];
    const double tileWidth = tile.widthConstraint;
    const double rowWidth = 2 * tileWidth + kTileGap;
    // The remainder i % 2 gives the column and i / 2 the row, so tile 3 is at the lower right.
    // With tiles 130 wide in a 320-point view, a row takes 280 and the columns start at 20 and
    // 170.
    const double x = (width - rowWidth) / 2 + static_cast<double>(i % 2) * (tileWidth + kTileGap);
    const double y = kTilesTop + static_cast<double>(i / 2) * (kTileHeight + kTileGap);
    tile.container.lock()->setFrame(CGRect::make(x, y, tileWidth, kTileHeight));
    // The plate and labels are centred on the cover without its spine. A 130-point tile leaves
    // 120, so the plate starts at 16 and is 108 wide, 6 points from either side.
    const double coverWidth = tileWidth - kSpineWidth;
    tile.labelPlate.lock()->setFrame(
        CGRect::make(kSpineWidth + kPlateInset, kPlateTop, coverWidth - 2 * kPlateInset, kPlateHeight));
    tile.titleLabel.lock()->setFrame(CGRect::make(kSpineWidth, kTitleTop, coverWidth, 24));
    tile.countLabel.lock()->setFrame(CGRect::make(kSpineWidth, kCountTop, coverWidth, 30));
  }
}

// Repaints what depends on the mode and was not registered in viewDidLoad: image alpha, tile text
// colours and plates. The pictures themselves are not loaded again.
void MyBagController::reloadThemableResource(ThemeRes& res) {
  const double alpha = res.resMode() == kMyBagNightMode ? kNightAlpha : 1.0;
  for (auto& tile : tiles_) {
    tile.background.lock()->setAlpha(alpha);
    tile.titleLabel.lock()->setTextColor(themeColor(ThemeColor::Panel));
    tile.countLabel.lock()->setTextColor(themeColor(ThemeColor::Panel));
  }
  courseIcon()->setAlpha(alpha);
  paintLabelPlates(res.resMode() == kMyBagNightMode);
}

// Called on loading with the theme manager's state and on a theme change with the mode of the new
// resource, so both paths give the same plates.
void MyBagController::paintLabelPlates(bool night) {
  // By day the light title and count stand on the cover itself.
  const auto colour = night ? ColorTool::colorFromHex(kNightPlateColor) : platform::UIColor::clearColor();
  for (auto& tile : tiles_) tile.labelPlate.lock()->setBackgroundColor(colour);
}

void MyBagController::controlContainerDidClick(ControlContainer& container) {
  switch (container.positionForSuperView()) {
    case kIncorrectTile:
      openCollection(kMyBagIncorrectList, incorrectCount_);
      break;
    case kFavoriteTile:
      openCollection(kMyBagFavoriteList, favoriteCount_);
      break;
    case kHistoryTile:
      openCollection(kMyBagHistoryList, historyCount_);
      break;
    default:
      // The offline tile has neither a list nor a count.
      break;
  }
}

// Describes the list in two layers: config holds the query with its first page and total, and
// params wraps it together with the subject. For 57 history entries, config carries subtype 1,
// current 1 and total 57.
void MyBagController::openCollection(std::int32_t subtype, std::int32_t count) {
  json config = {{"type", 3},
                 {"subtype", subtype},
                 {"kemu", ZelvoKemu::getStringKemu(static_cast<std::int32_t>(cachedCourseInt_))},
                 {"current", 1},
                 {"total", count},
                 {"host", HostProvider::globalHost()}};
  json params = {{"configParams", json()}, {"kemu_id", cachedCourseInt_}, {"page_id", 0}};
  // A subject without course groups has no group to name.
  auto groups = Stage::defaultStage().getSubjectsByCourses(cachedCourseInt_);
  // The order of the tests matters: front() is undefined on an empty array, and the fields are
  // read only from an object. If a test fails, "title" and "kemu_subject_string" are left out.
  // Only the first group is used.
  if (groups && groups->is_array() && !groups->empty() && groups->front().is_object()) {
    const auto& first = groups->front();
    config["title"] = platform::fieldOf(first, "subject_title");
    params["kemu_subject_string"] = platform::fieldOf(first, "subject_id");
  }
  // Replaces the null placeholder last, because config may have gained its title just above; an
  // earlier copy would lack it.
  params["configParams"] = std::move(config);

  auto collection = TopicCollectionController::initWithParams(params);
  // The course and the title option are set before the screen is started.
  collection->setCurrentCourse(static_cast<std::int32_t>(cachedCourseInt_));
  collection->setNoTitleSelection(true);
  startViewController(collection, true);
}

}  // namespace zelvo
