/*
 * Shows the subjects of the current stage as JSON rows and changes a subject's stored edition
 * through a picker. A tap pushes the picker with the subject's name as tag and the row number as
 * position, and receiveData gets both back with the pick. The position indexes the same row list
 * that the table draws from, so the order of the rows must not change while the picker is open. A
 * pick goes to CourseProxy first, and the row changes only after that has succeeded.
 */
#include "src/curriculum/screens/choose_material_controller.h"

#include <vector>

#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "src/controls/common_cells.h"
#include "src/controls/overlay_support.h"
#include "src/core/model/user_data_proxy.h"
#include "src/curriculum/course_proxy.h"
#include "src/controls/profile_controller_common_cell.h"
#include "src/curriculum/screens/subject_editions.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/frame/list_selector_controller.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;

namespace {
constexpr std::int64_t kSpacerRow = 1;
constexpr std::int64_t kSubjectRow = 2;

// A missing key and a value that is not text both read as empty text, so callers need no separate
// check.
std::string textOf(const json& row, const char* key) {
  return platform::stringValue(platform::fieldOf(row, key)).value_or("");
}
}  // namespace

void ChooseMaterialController::viewDidLoad() {
  BaseRefreshableTableViewController::viewDidLoad();
  registerCell<ProfileControllerCommonCell>(*tableView());
  buildRows();
  tableView()->setSeparatorColor(themeColor(ThemeColor::Line));
  view()->setBackgroundColor(themeColor(ThemeColor::Page));
  tableView()->setBackgroundColor(themeColor(ThemeColor::Page));
  tableView()->reloadData();
}

void ChooseMaterialController::buildRows() {
  // The list index is also the table's row number. Three subjects give five rows: spacers at 0 and
  // 4, subjects at 1 to 3. A stage without courses leaves just the two spacers.
  std::vector<json> rows{{{"style", kSpacerRow}}};
  auto& store = CourseProxy::getInstance();
  for (std::int64_t number : Stage::defaultStage().getAllCourses().value_or(std::vector<std::int64_t>{})) {
    const auto kemu = static_cast<std::int32_t>(number);
    const std::string key = ZelvoKemu::getStringKemu(kemu);
    json row = {{"style", kSubjectRow}, {"title_string", key}, {"title", ZelvoKemu::getChineseKemu(kemu).value_or("")}};
    // The key is left out when no edition is known. The cell then gets no subtitle text, and
    // receiveData compares the pick with empty text.
    if (auto edition = store.getCurrentMaterialNameByCourse(key)) row["subTitle"] = *edition;
    rows.push_back(std::move(row));
  }
  rows.push_back({{"style", kSpacerRow}});
  setDatas(std::move(rows));
}

// Gives a pointer into the row list, so a caller can change the row in place. It is null outside
// the list or before any rows are set, and it must not be kept once the list is replaced or
// resized.
json* ChooseMaterialController::rowAt(std::int64_t row) {
  auto& rows = datas();
  if (!rows || row < 0 || row >= static_cast<std::int64_t>(rows->size())) return nullptr;
  return &(*rows)[static_cast<std::size_t>(row)];
}

std::shared_ptr<platform::UITableViewCell> ChooseMaterialController::tableViewNormalCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  const json* row = rowAt(indexPath.row);
  if (!row) return nullptr;
  const bool subject = platform::integerValue(platform::fieldOf(*row, "style")) == kSubjectRow;
  std::shared_ptr<platform::UITableViewCell> cell;
  if (subject) {
    auto common = dequeueCell<ProfileControllerCommonCell>(tableView);
    common->titleLabel()->setText(textOf(*row, "title"));
    common->titleLabel()->setTextColor(themeColor(ThemeColor::Text));
    // Passed on as an optional, so a reused cell loses the subtitle of the row it showed before
    // when this row has none.
    common->subTitleLabel()->setText(platform::stringValue(platform::fieldOf(*row, "subTitle")));
    common->subTitleLabel()->setTextColor(themeColor(ThemeColor::SecondaryText));
    common->setBackgroundColor(themeColor(ThemeColor::Panel));
    cell = common;
  } else {
    cell = dequeueCell<CommonEmptyCell>(tableView);
    cell->setBackgroundColor(themeColor(ThemeColor::Page));
  }
  auto selected = std::make_shared<platform::UIView>(cell->bounds());
  selected->setBackgroundColor(themeColor(ThemeColor::Line));
  cell->setSelectedBackgroundView(selected);

  cell->setLayoutMargins({});
  // The list can be read without a check here, because rowAt has already found a row in it.
  const auto count = static_cast<std::int64_t>(datas()->size());
  if (indexPath.row == count - 1) {
    // A left inset as wide as the table leaves no room for the line, which hides it under the last
    // row.
    cell->setSeparatorInset({0, tableView.bounds().width(), 0, 0});
  } else {
    const json* next = rowAt(indexPath.row + 1);
    const bool nextIsSubject = next && platform::integerValue(platform::fieldOf(*next, "style")) == kSubjectRow;
    // The line is indented only between two subjects. In a list of spacer, subject, subject,
    // spacer, row 1 gets the 15-point inset, while rows 0 and 2 get a full-width line next to a
    // spacer.
    cell->setSeparatorInset(subject && nextIsSubject ? platform::UIEdgeInsets{0, kSubjectSeparatorInset, 0, 0}
                                                     : platform::UIEdgeInsets{});
  }
  return cell;
}

void ChooseMaterialController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Clears the highlight at once, also for a spacer. The cell can be null when the row is not on
  // screen.
  if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setSelected(false);
  const json* row = rowAt(indexPath.row);
  if (!row || platform::integerValue(platform::fieldOf(*row, "style")) != kSubjectRow) return;
  const std::string title = textOf(*row, "title");
  std::vector<std::string> names;
  for (auto& name : CourseProxy::getInstance().getMaterialsForCourse(title)) {
    // The list of materials is asked for by the subject's name and may hold that name itself,
    // which is not offered as an edition.
    if (name != title) names.push_back(name);
  }
  auto picker = std::make_shared<ListSelectorController>();
  // The names are narrowed by the subject key, not by the displayed name that was used to fetch
  // them.
  for (const auto& edition : editionsOfSubject(names, textOf(*row, "title_string"))) {
    picker->datas().push_back({{"style", 2}, {"title", edition}});
  }
  if (!picker->datas().empty()) {
    // The tag names the subject to store for and the position finds the row to update. Without
    // editions these are not set, and the picker is pushed empty.
    picker->setTag(title);
    picker->setPosition(indexPath.row);
    picker->setTitle(title);
    picker->setPreviousSelected(platform::stringValue(platform::fieldOf(*row, "subTitle")));
  }
  pushViewController(picker);
}

void ChooseMaterialController::receiveData(const json& data, const std::string&) {
  json* row = rowAt(platform::integerValue(platform::fieldOf(data, "position")));
  auto tag = platform::stringValue(platform::fieldOf(data, "tag"));
  auto selected = platform::stringValue(platform::fieldOf(data, "selected"));
  // A reply without a tag, a pick or a matching row ends here, before anything is stored.
  if (!row || !tag || !selected) return;
  const std::string current = textOf(*row, "subTitle");
  // Picking the edition already shown causes no write, no announcement and no toast.
  if (*selected == current) return;
  const bool stored = CourseProxy::getInstance().setMaterialName(*selected, ZelvoKemu::getKemuFromChinese(*tag), true);
  // The announcement carries the new and the old edition. The old one is a copy taken above, so
  // the later change to the row does not affect it.
  if (stored) UserDataProxy::defaultProxy().announceChange(UserDataKeyTextbook, *selected, current);
  // The picker still covers the screen, whose banner needs its view back on the window.
  auto weak = weakAs<ChooseMaterialController>();
  platform::RunLoop::main().dispatchAsync([weak, stored] {
    auto self = weak.lock();
    if (!self) return;
    if (stored) {
      self->showPositiveToastWithMessage("修改成功");
    } else {
      self->showNegativeToastWithMessage("修改失败");
    }
  });
  // After a failure the row keeps its old edition, and the queued toast is the only visible
  // effect.
  if (!stored) return;
  (*row)["subTitle"] = *selected;
  tableView()->reloadData();
}

}  // namespace zelvo
