/*
 * Puts a search bar and a tip line above the inherited list and fills that list from two sources.
 * Loading asks for the device's position, and each position delivered starts a nearby search; the
 * search key starts a search by name. Both replies arrive through callbacks that hold the screen
 * weakly, end the progress bar with a result, and pass any schools found to showSchools. A failed
 * or empty reply leaves the rows as they are.
 */
#include "src/account/screens/profile_school_controller.h"

#include <string>

#include "platform/foundation/json_values.h"
#include "src/account/school_search.h"
#include "src/core/model/color_tool.h"
#include "src/frame/screen_classes.h"
#include "src/outside/lbs_proxy.h"

namespace zelvo {

ZELVO_SCREEN(ProfileSchoolController)

using nlohmann::json;
using platform::CGRect;

namespace {

constexpr std::uint32_t kGrey = 0xFF666666;

// One choice row for each school, in the server's order.
std::vector<json> schoolRows(const SchoolList& schools) {
  std::vector<json> rows;
  for (const auto& name : schools.names) rows.push_back({{"style", 2}, {"title", name}});
  return rows;
}

}  // namespace

void ProfileSchoolController::viewDidLoad() {
  // The base class has to load first, because the code below reads the frame of its table.
  ListSelectorController::viewDidLoad();
  auto self = sharedAs<ProfileSchoolController>();
  // This is a copy of the table's frame before it shrinks; the bar and the table's new frame are
  // both worked out from it.
  const CGRect list = tableView()->frame();
  searchBarContainer_ = std::make_shared<platform::UIView>(
      CGRect::make(list.minX(), list.minY(), list.width(), kSearchBarHeight));
  searchBar_ = std::make_shared<platform::UISearchBar>(
      CGRect::make(0, 0, searchBarContainer_->frame().width(), kSearchBarHeight));
  searchBar_->setDelegate(self);
  searchBar_->setPlaceholder(std::string("请输入学校名称"));
  searchBar_->setBackgroundColor(ColorTool::colorFromHex(kGrey));
  searchBarContainer_->addSubview(searchBar_);
  view()->addSubview(searchBarContainer_);

  const CGRect container = searchBarContainer_->frame();
  schoolTip_ = std::make_shared<platform::UILabel>(
      CGRect::make(container.minX() + 10, container.maxY(), container.width(), kTipHeight));
  schoolTip_->setText(std::string(kNearbyTip));
  schoolTip_->setFont(platform::UIFont::systemFontOfSize(13));
  schoolTip_->setTextColor(ColorTool::colorFromHex(kGrey));
  view()->addSubview(schoolTip_);

  // The bar and tip take 44 + 30 = 74 points, so a table at y 0 with height 500 moves to y 74 with
  // height 426 and keeps its bottom edge.
  const double above = container.height() + kTipHeight;
  tableView()->setFrame(CGRect::make(list.minX(), list.minY() + above, list.width(), list.height() - above));

  showHUDProgressingBarWithTitle("正在定位");
  LBSProxy::defaultProxy().getLocationForDelegate(self);
  // The list starts without rows and is filled by the first reply that names schools.
  setDatas({});
}

void ProfileSchoolController::showSchools(const SchoolList& schools) {
  // The new rows replace the old ones, so results of different searches are not mixed. The reload
  // makes the table show them.
  setDatas(schoolRows(schools));
  tableView()->reloadData();
}

void ProfileSchoolController::locationManagerDidUpdateLocations(
    platform::CLLocationManager*, const std::vector<std::shared_ptr<const platform::CLLocation>>& locations) {
  if (locations.empty()) return;
  // Core Location puts the most recent position last.
  const auto at = locations.back()->coordinate();
  // The reply may come after the user has left, so the callback must not keep the screen alive.
  auto weak = weakAs<ProfileSchoolController>();
  findSchoolsNear(at.longitude, at.latitude, [weak](const SchoolList& schools) {
    auto self = weak.lock();
    if (!self) return;
    if (schools.outcome != ReplyOutcome::Accepted) {
      self->dismissHUDProgressingBarWithFailure("定位失败");
    } else if (schools.names.empty()) {
      self->dismissHUDProgressingBarWithFailure("附近没有学校");
    } else {
      self->showSchools(schools);
      self->dismissHUDProgressingBarWithSuccess("定位完成");
    }
  });
}

void ProfileSchoolController::locationManagerDidFailWithError(platform::CLLocationManager*, const platform::NSError&) {
  dismissHUDProgressingBarWithFailure("定位失败");
}

void ProfileSchoolController::searchBarSearchButtonClicked(platform::UISearchBar&) { search(); }

void ProfileSchoolController::search() {
  if (!searchBar_) return;
  // The keyboard goes down first so that it does not cover the progress bar and the results.
  searchBar_->resignFirstResponder();
  showHUDProgressingBarWithTitle("正在搜索");
  auto weak = weakAs<ProfileSchoolController>();
  findSchoolsNamed(searchBar_->text(), [weak](const SchoolList& schools) {
    auto self = weak.lock();
    if (!self) return;
    // A network failure is told apart from a reply without a usable answer, and both from an
    // answer that names no school.
    if (schools.outcome == ReplyOutcome::NetworkFailure) {
      self->dismissHUDProgressingBarWithFailure("网络错误");
    } else if (!schools.answered) {
      self->dismissHUDProgressingBarWithFailure("查找失败");
    } else if (schools.names.empty()) {
      self->dismissHUDProgressingBarWithFailure("没有找到");
    } else {
      self->dismissHUDProgressingBarWithSuccess("完成");
      // The tip changes only when there are results, so after a failed search it still describes
      // the rows on show.
      self->schoolTip_->setText(std::string(kFoundTip));
      self->showSchools(schools);
    }
  });
}

void ProfileSchoolController::scrollViewWillBeginDragging(platform::UIScrollView&) {
  if (searchBar_) searchBar_->resignFirstResponder();
}

}  // namespace zelvo
