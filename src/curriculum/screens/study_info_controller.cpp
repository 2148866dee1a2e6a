/*
 * Shows the study settings as table rows and carries each edit to the server, the local record and
 * the list. Rows are JSON objects in datas_, and a row's title doubles as its key: screenForRow
 * maps it to a picker, and handleData matches it against the tag of the picker's answer. Most
 * edits go through save, which touches record and row only once the server has accepted. A stage
 * change instead takes effect locally at once, rebuilds the end of the list and leaves a tab
 * switch pending until the screen is left.
 */
#include "src/curriculum/screens/study_info_controller.h"

#include <algorithm>
#include <array>

#include "platform/foundation/json_values.h"
#include "src/controls/list_cells.h"
#include "src/controls/overlay_support.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/profile_field_save.h"
#include "src/curriculum/province_tool.h"
#include "src/curriculum/screens/choose_material_controller.h"
#include "src/controls/profile_controller_common_cell.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/subject_entity.h"
#include "src/frame/list_selector_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableView;

namespace {
// Values of a row's "style" field, which decides the cell class and how the separator is drawn.
constexpr std::int64_t kValueRow = 1;
constexpr std::int64_t kLinkRow = 2;
constexpr std::int64_t kNoteRow = 3;
// An index into datas_, not a style like the three above, although it equals kNoteRow. Plan, its
// note and stage fill rows 0 to 2 in both stages, so the year stays at 3.
constexpr std::int64_t kYearRow = 3;
// The values' grey by day and a lighter one on the night panel, where the day's fades.
constexpr std::uint32_t kDayValueColor = 0xFF999999;
constexpr std::uint32_t kNightValueColor = 0xFFB4B4B4;
// The row titles are compared by text in screenForRow, handleData and changeStage, so each has to
// stay distinct from the others.
constexpr const char* kPlan = "学习计划";
constexpr const char* kStage = "学习阶段";
constexpr const char* kYear = "考试年份";
constexpr const char* kProvince = "考试省份";
constexpr const char* kSchool = "学校";
constexpr const char* kStream = "文理";
constexpr const char* kTextbooks = "教材设置";
constexpr const char* kNoYear = "点击修改年份";
constexpr const char* kJuniorNote = "泽沃君会按考试年份、省份等为你精准出题\n请明确设置信息";
constexpr const char* kSeniorNote = "泽沃君会按考试年份、省份、教材等为你精准出题\n请明确设置信息";
constexpr const char* kUndivided = "文理不分科";
// Where the senior exam papers no longer tell arts from science.
constexpr std::array<const char*, 3> kUndividedProvinces = {"上海", "浙江", "江苏"};

// Matches the whole text, and an absent province answers false.
bool isUndividedProvince(const std::optional<std::string>& province) {
  return province && std::find(kUndividedProvinces.begin(), kUndividedProvinces.end(), *province) !=
                         kUndividedProvinces.end();
}

// Leaves the "subTitle" key out when there is no value, instead of storing an empty text.
json textRow(std::int64_t style, const std::string& title, const std::optional<std::string>& subTitle) {
  json row = {{"style", style}, {"title", title}};
  if (subTitle) row["subTitle"] = *subTitle;
  return row;
}

std::string stageString() { return Stage::defaultStage().getCurrentStageString().value_or(""); }

// Stage 0 is junior and 1 is senior, the same numbers changeStage writes.
bool isJunior() { return Stage::defaultStage().currentZelvoStage() == 0; }
}  // namespace

void StudyInfoController::viewDidLoad() {
  BaseThemableController::viewDidLoad();
  tableView_ = std::make_shared<UITableView>(view()->bounds());
  auto self = sharedAs<StudyInfoController>();
  tableView_->setDataSource(self);
  tableView_->setDelegate(self);
  // An empty footer keeps the table from drawing separators for blank rows below the last one.
  tableView_->setTableFooterView(std::make_shared<platform::UIView>());
  tableView_->setSeparatorColor(themeColor(ThemeColor::Line));
  view()->addSubview(tableView_);
  // Built once in the form the picker takes, so opening the province list only copies it.
  for (const auto& province : ProvinceTool::getProvinceList()) cachedProvinceList_.push_back({{"style", 2}, {"title", province}});
  // Has to come before buildRows, which reads the year, region, school and stream from this
  // record.
  currentUserInfo_ = ZelvoDB::defaultDatabase().getUserInfo();
  buildRows();
  registerCell<ProfileControllerCommonCell>(*tableView_);
  registerCell<CommonTextCell>(*tableView_);
  registerView(tableView_, ThemeColor::Page);
}

// Fills the list from the record, or from a default one when none is stored; a year of 0 shows the
// prompt text. The order is relied on elsewhere: the year sits at kYearRow, and the stream sits
// two rows below the province (6 and 4), an offset that answerProvince, answerStream and the alert
// handler use. A row inserted between them would break all three.
void StudyInfoController::buildRows() {
  const UserInfoEntity record = currentUserInfo_.value_or(UserInfoEntity{});
  const bool junior = isJunior();
  datas_ = {
      json{{"style", kValueRow}, {"title", kPlan}},
      json{{"style", kNoteRow}, {"title", "制定专属你的学习计划"}},
      textRow(kValueRow, kStage, junior ? "初中" : "高中"),
      textRow(kValueRow, kYear, record.targetYear() == 0 ? kNoYear : std::to_string(record.targetYear())),
      textRow(kValueRow, kProvince, record.targetRegion()),
      textRow(kValueRow, kSchool, record.school()),
  };
  // The junior list ends here with 7 rows; the senior one goes on to 9.
  if (junior) {
    datas_.push_back(textRow(kNoteRow, kJuniorNote, std::nullopt));
    return;
  }
  datas_.push_back(textRow(kValueRow, kStream, SubjectEntity::getStringFromCategory(record.subjectCategory())));
  datas_.push_back(textRow(kLinkRow, kTextbooks, std::nullopt));
  datas_.push_back(textRow(kNoteRow, kSeniorNote, std::nullopt));
}

void StudyInfoController::viewWillAppear(bool animated) {
  BaseThemableController::viewWillAppear(animated);
  // Back in front, so the next disappearance counts as leaving the screen unless a tap opens
  // another page first.
  shouldperformTabChange_ = true;
}

void StudyInfoController::viewDidDisappear(bool animated) {
  BaseThemableController::viewDidDisappear(animated);
  // Opening a picker also makes this screen disappear, but the tap has cleared
  // shouldperformTabChange_ by then. The pending switch therefore waits: after a new stage is
  // picked, the return to this page sets the flag again, and only closing the page changes the
  // tabs.
  if (!didChangeTab_ || !shouldperformTabChange_) return;
  // Cleared before the switch, so a further disappearance cannot trigger it twice.
  didChangeTab_ = false;
  // The new tabs drop the stack that holds this screen.
  auto keep = sharedAs<StudyInfoController>();
  if (auto app = ZelvoAppDelegate::getAppDelegate()) app->changeTabByType(currentTabType_);
}

void StudyInfoController::reloadThemableResource(ThemeRes& res) {
  // A theme change may arrive before viewDidLoad has made the table.
  if (!tableView_) return;
  tableView_->setSeparatorColor(res.getGlobalColor(ThemeColor::Line));
  // Cells take their theme colours while being configured, so a reload is what recolours them.
  tableView_->reloadData();
}

std::optional<std::string> StudyInfoController::subTitleAt(std::int64_t row) const {
  if (row < 0 || row >= static_cast<std::int64_t>(datas_.size())) return std::nullopt;
  return platform::stringValue(platform::fieldOf(datas_[static_cast<std::size_t>(row)], "subTitle"));
}

void StudyInfoController::setSubTitle(std::int64_t row, const std::string& text) {
  // Saves finish later, and a stage change may have shortened the list from 9 rows to 7 by then; a
  // row past the end is ignored.
  if (row < 0 || row >= static_cast<std::int64_t>(datas_.size())) return;
  datas_[static_cast<std::size_t>(row)]["subTitle"] = text;
}

std::int64_t StudyInfoController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(datas_.size());
}

std::shared_ptr<platform::UITableViewCell> StudyInfoController::tableViewCellForRowAtIndexPath(
    UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return nullptr;
  const json& row = datas_[static_cast<std::size_t>(indexPath.row)];
  const std::int64_t style = platform::integerValue(platform::fieldOf(row, "style"));
  const auto title = platform::stringValue(platform::fieldOf(row, "title"));
  std::shared_ptr<platform::UITableViewCell> cell;
  // Notes use the plain text cell and do not highlight; every other style shares the profile cell.
  if (style == kNoteRow) {
    auto note = dequeueCell<CommonTextCell>(tableView);
    note->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    note->label()->setText(title);
    cell = note;
  } else {
    auto common = dequeueCell<ProfileControllerCommonCell>(tableView);
    common->titleLabel()->setText(title);
    // Set even when the row has no value, so a reused cell does not keep the text of its former
    // row.
    common->subTitleLabel()->setText(platform::stringValue(platform::fieldOf(row, "subTitle")));
    // Chosen on every configuration, as the theme can change between two uses of the same cell.
    common->subTitleLabel()->setTextColor(
        ColorTool::colorFromHex(Theme::defaultThemeManager().isNight() ? kNightValueColor : kDayValueColor));
    common->arrow()->setHidden(style == kLinkRow);
    common->titleLabel()->setTextColor(themeColor(ThemeColor::Text));
    common->setBackgroundColor(themeColor(ThemeColor::Panel));
    auto selected = std::make_shared<platform::UIView>(common->bounds());
    selected->layer().setBackgroundColor(themeColor(ThemeColor::Line));
    common->setSelectedBackgroundView(selected);
    cell = common;
  }
  cell->setLayoutMargins({});
  const auto last = static_cast<std::int64_t>(datas_.size()) - 1;
  if (indexPath.row == last) {
    // The inset equals the table's width, which pushes the last row's separator out of view.
    cell->setSeparatorInset({0, tableView.bounds().width(), 0, 0});
  } else {
    // Reading the next row is in range because the last one was handled above. Separators run the
    // full width around a note and are indented between ordinary rows: the plan in row 0 precedes
    // a note and gets a full line, while the stage in row 2 precedes the year and gets an indented
    // one.
    const bool nextIsNote =
        platform::integerValue(platform::fieldOf(datas_[static_cast<std::size_t>(indexPath.row + 1)], "style")) == kNoteRow;
    cell->setSeparatorInset(style == kNoteRow || nextIsNote ? platform::UIEdgeInsets{}
                                                            : platform::UIEdgeInsets{0, kSeparatorInset, 0, 0});
  }
  return cell;
}

// Configures a real cell through the data source method and measures it, so height and appearance
// follow from the same row data. Each height query therefore costs a full cell set-up.
double StudyInfoController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  auto cell = tableViewCellForRowAtIndexPath(tableView, indexPath);
  if (!cell) return 0;
  // A note measures its text at the table's width.
  cell->setFrame(CGRect::make(0, 0, tableView.bounds().width(), cell->frame().height()));
  return rowHeightOf(*cell);
}

// Maps a row's title to the page that edits it. Notes and unknown titles give null, and the tap
// then does nothing.
std::shared_ptr<platform::UIViewController> StudyInfoController::screenForRow(
    const std::string& title, std::int64_t row, const std::optional<std::string>& current) {
  auto picker = [&](std::vector<json> rows) {
    auto list = std::make_shared<ListSelectorController>();
    list->setDatas(std::move(rows));
    // Tag and position are the fields handleData looks for in an answer, where they select the
    // setting and the row to update.
    list->setTag(title);
    list->setPosition(row);
    list->setTitle(title);
    list->setPreviousSelected(current);
    return list;
  };
  auto choice = [](const std::string& text) { return json{{"style", 2}, {"title", text}}; };
  if (title == kPlan) {
    // The page is made by class name, so the name is checked before anything is built.
    if (!ScreenClasses::isScreenClass("MakingPlanController")) return nullptr;
    auto plan = ScreenClasses::make("MakingPlanController");
    plan->setTitle(title);
    return plan;
  }
  if (title == kStage) return picker({choice("高中"), choice("初中")});
  if (title == kYear) {
    const std::int64_t first = DateTool::getCurrentYearForCEE();
    std::vector<json> years;
    // Juniors are offered four years and seniors three. If the first is 2025, seniors see 2025 to
    // 2027 and juniors also 2028, which is why changeStage may have to pull a year back.
    for (std::int64_t i = 0; i < (isJunior() ? 4 : 3); ++i) years.push_back(choice(std::to_string(first + i)));
    return picker(std::move(years));
  }
  if (title == kProvince) return picker(cachedProvinceList_);
  if (title == kSchool) {
    // The factory returns a general controller, and the cast yields null if it is not a list
    // selector, so the setters below are reached only with a usable one.
    auto school = std::dynamic_pointer_cast<ListSelectorController>(ScreenClasses::make("ProfileSchoolController"));
    if (!school) return nullptr;
    school->setTag(title);
    school->setPosition(row);
    school->setTitle(title);
    school->setPreviousSelected(current);
    return school;
  }
  if (title == kStream) return picker({choice("文科"), choice("理科"), choice(kUndivided)});
  if (title == kTextbooks) {
    auto textbooks = std::make_shared<ChooseMaterialController>();
    textbooks->setTitleString(title);
    return textbooks;
  }
  return nullptr;
}

void StudyInfoController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  if (indexPath.row < 0 || indexPath.row >= static_cast<std::int64_t>(datas_.size())) return;
  auto title = platform::stringValue(platform::fieldOf(datas_[static_cast<std::size_t>(indexPath.row)], "title"));
  if (!title) return;
  auto screen = screenForRow(*title, indexPath.row, subTitleAt(indexPath.row));
  if (!screen) return;
  // Must precede the push, or the disappearance it causes would carry out a pending tab switch
  // while the user is still editing.
  shouldperformTabChange_ = false;
  startViewController(screen, true);
}

// Takes a picker's answer, an object with "tag", "position" and "selected". False means the data
// carried no tag; an unchanged choice, a missing choice or an unknown tag still returns true.
bool StudyInfoController::handleData(const json& data, const std::string&) {
  if (!data.is_object()) return false;
  auto tag = platform::stringValue(platform::fieldOf(data, "tag"));
  if (!tag) return false;
  const std::int64_t row = platform::integerValue(platform::fieldOf(data, "position"));
  const auto current = subTitleAt(row);
  const auto chosen = platform::stringValue(platform::fieldOf(data, "selected"));
  if (!chosen) return true;
  // Compared with the text the row shows. An unset year shows the prompt, so any year picked then
  // counts as a change.
  const bool changed = chosen != current;
  if (*tag == kStage) {
    if (!changed) return true;
    changeStage(*chosen);
    // The row number still holds after changeStage, which adds and removes rows only below the
    // stage row.
    setSubTitle(row, *chosen);
    tableView_->reloadData();
  } else if (*tag == kYear) {
    if (!changed) return true;
    json params = {{"stage", stageString()}, {"target_subject", currentUserInfo_.value_or(UserInfoEntity{}).subjectCategory()},
                   {"_method", "PUT"}};
    // The field name depends on the stage, and the year is sent as text while the record stores it
    // as a number.
    params[isJunior() ? "chuzhong_year" : "target_year"] = *chosen;
    const std::int64_t year = platform::integerValue(*chosen);
    save("/users/math/target", params, row, *chosen, [year](UserInfoEntity& record) { record.setTargetYear(year); });
  } else if (*tag == kProvince) {
    if (changed) answerProvince(*chosen, row);
  } else if (*tag == kSchool) {
    if (!changed) return true;
    save("/users/info", {{"school", *chosen}, {"_method", "POST"}}, row, *chosen,
         [school = *chosen](UserInfoEntity& record) { record.setSchool(school); });
  } else if (*tag == kStream) {
    // Called even for an unchanged choice, because answerStream may have a notice to show before
    // it compares.
    answerStream(*chosen, current, row);
  }
  return true;
}

// Applies a stage locally: the shared stage, the stored default, the pending tab type and the rows
// at the end of the list. It calls the server only when the target year has to be pulled back. A
// text that is neither stage changes nothing.
void StudyInfoController::changeStage(const std::string& chosen) {
  auto lastTitle = [this] {
    return datas_.empty() ? std::string() : platform::stringValue(platform::fieldOf(datas_.back(), "title")).value_or("");
  };
  if (chosen == "初中") {
    Stage::defaultStage().setCurrentZelvoStage(0);
    ZelvoUserDefaults::setStage(0);
    didChangeTab_ = true;
    currentTabType_ = 0;
    int removed = 0;
    // Walks backwards, so an erase does not shift the rows still to be visited, and stops once the
    // three senior rows are gone.
    for (std::int64_t i = static_cast<std::int64_t>(datas_.size()) - 1; i >= 0 && removed < 3; --i) {
      const std::string title = platform::stringValue(platform::fieldOf(datas_[static_cast<std::size_t>(i)], "title")).value_or("");
      if (title == kStream || title == kTextbooks || title == kSeniorNote) {
        datas_.erase(datas_.begin() + i);
        ++removed;
      }
    }
    datas_.push_back(textRow(kNoteRow, kJuniorNote, std::nullopt));
  } else if (chosen == "高中") {
    // Set before the year check, because pullBackTargetYear sends stageString(), which reads the
    // current stage.
    Stage::defaultStage().setCurrentZelvoStage(1);
    ZelvoUserDefaults::setStage(1);
    const std::int64_t month = DateTool::getCurrentMonthInt();
    const std::int64_t year = DateTool::getCurrentYearInt();
    const std::int64_t target = currentUserInfo_.value_or(UserInfoEntity{}).targetYear();
    didChangeTab_ = true;
    // Type 1 means the exam closes the running school year, which turns over after month 5. In
    // June 2025 that is a target of 2026, in May 2025 a target of 2025; other targets give type 2.
    if ((month > 5 && target == year + 1) || (month <= 5 && target == year)) {
      currentTabType_ = 1;
    } else {
      currentTabType_ = 2;
      const std::int64_t latest = DateTool::getCurrentYearForCEE() + 2;
      // The limit is the last year the senior picker offers. If getCurrentYearForCEE gives 2025,
      // the limit is 2027 and a junior's 2028 becomes 2027.
      if (target > latest) pullBackTargetYear(latest);
    }
    // The junior note has to go first, since the senior rows take its place at the end.
    if (lastTitle() == kJuniorNote) datas_.pop_back();
    // Skips the append when the senior rows are already there, so they cannot appear twice.
    if (lastTitle() != kSeniorNote) {
      const auto category = currentUserInfo_.value_or(UserInfoEntity{}).subjectCategory();
      datas_.push_back(textRow(kValueRow, kStream, SubjectEntity::getStringFromCategory(category)));
      datas_.push_back(textRow(kLinkRow, kTextbooks, std::nullopt));
      datas_.push_back(textRow(kNoteRow, kSeniorNote, std::nullopt));
    }
  }
}

// The record keeps its year until the server has taken the new one, so a refused year never
// reaches the database with a later save.
void StudyInfoController::pullBackTargetYear(std::int64_t year) {
  json params = {{"stage", stageString()},
                 {"target_year", year},
                 {"target_subject", currentUserInfo_.value_or(UserInfoEntity{}).subjectCategory()},
                 {"_method", "PUT"}};
  // No tap led here, so the row is given as the fixed kYearRow. The empty last argument means
  // there is nothing further to do on success.
  save("/users/math/target", std::move(params), kYearRow, std::to_string(year),
       [year](UserInfoEntity& record) { record.setTargetYear(year); }, {});
}

// Saves a new province, but asks first when a senior moves to an undivided one and the stored
// category is not yet 2, because accepting changes the stream as well.
void StudyInfoController::answerProvince(const std::string& chosen, std::int64_t row) {
  auto change = [chosen](UserInfoEntity& record) { record.setTargetRegion(chosen); };
  if (isUndividedProvince(chosen) && !isJunior() && ZelvoUserDefaults::getSubjectCategory() != 2) {
    // The alert's callback brings only a button index, so the pending choice is kept here until it
    // arrives.
    cachedData_ = {{"new_province", chosen},
                   {"current_position", row},
                   {"subject_category_position", row + 2}};
    if (currentUserInfo_ && currentUserInfo_->targetRegion()) cachedData_["old_province"] = *currentUserInfo_->targetRegion();
    auto alert = std::make_shared<platform::UIAlertView>(
        std::nullopt, std::string("根据教育部政策,你所参加高考试卷将不区分文理科,是否继续"),
        sharedAs<StudyInfoController>(), std::string("取消"), std::vector<std::string>{"确定"});
    // The handler checks this tag and ignores any other alert.
    alert->setTag(kProvinceAlertTag);
    alert->show();
    return;
  }
  json params = {{"stage", stageString()}, {"_method", "PUT"}};
  params[isJunior() ? "chuzhong_region" : "target_region"] = chosen;
  save("/users/math/target", params, row, chosen, change);
}

void StudyInfoController::answerStream(const std::string& chosen, const std::optional<std::string>& current,
                                       std::int64_t row) {
  // The province is read from the list, two rows above the stream. The notice has no delegate, so
  // it only informs, and the code below runs without waiting for its button.
  if (isUndividedProvince(subTitleAt(row - 2))) {
    auto notice = std::make_shared<platform::UIAlertView>(
        std::nullopt, std::string("根据教育部政策,你所参加高考试卷将不区分文理科"),
        std::weak_ptr<platform::UIAlertViewDelegate>(), std::string("确定"));
    notice->show();
  }
  if (chosen == current) return;
  const std::int32_t category = SubjectEntity::getCategoryFromString(chosen);
  // The stored default follows only after the server has accepted, as it is set in the confirmed
  // callback.
  save("/users/math/target", {{"stage", stageString()}, {"_method", "PUT"}, {"target_subject", category}}, row,
       chosen, [category](UserInfoEntity& record) { record.setSubjectCategory(category); },
       [category] { ZelvoUserDefaults::setSubjectCategory(category); });
}

void StudyInfoController::alertViewClickedButtonAtIndex(platform::UIAlertView& alertView, std::int64_t buttonIndex) {
  // Button 0 is cancel. Nothing has been sent or shown by then, so the old province simply stays.
  if (buttonIndex == 0 || alertView.tag() != kProvinceAlertTag) return;
  const std::string province = platform::stringValue(platform::fieldOf(cachedData_, "new_province")).value_or("");
  const std::int64_t row = platform::integerValue(platform::fieldOf(cachedData_, "current_position"));
  // Region and category 2 travel in one request, so the record takes both or neither.
  save("/users/math/target",
       {{"stage", stageString()}, {"target_region", province}, {"target_subject", 2}, {"_method", "PUT"}}, row,
       province,
       [province](UserInfoEntity& record) {
         record.setTargetRegion(province);
         record.setSubjectCategory(2);
       },
       [weak = weakAs<StudyInfoController>(), row] {
         // Runs before save reloads the table, so the new stream text appears together with the
         // new province.
         ZelvoUserDefaults::setSubjectCategory(2);
         if (auto self = weak.lock()) self->setSubTitle(row + 2, kUndivided);
       });
}

// Sends the fields and, once accepted, applies the change to the record, stores it, runs
// confirmed, updates the row and reloads, in that order. A failure only shows a message and leaves
// record, database and list as they were.
void StudyInfoController::save(const std::string& path, json params, std::int64_t row, std::string chosen,
                               RecordChange change, std::function<void()> confirmed) {
  showHUDProgressingBarWithTitle("正在保存");
  // Held weakly, so a running request does not keep the screen alive; an answer that arrives after
  // it has gone is dropped.
  auto weak = weakAs<StudyInfoController>();
  saveProfileFields(path, std::move(params),
                    [weak, row, chosen = std::move(chosen), change = std::move(change),
                     confirmed = std::move(confirmed)](bool saved) {
                      auto self = weak.lock();
                      if (!self) return;
                      if (!saved) {
                        self->dismissHUDProgressingBarWithFailure("保存失败");
                        return;
                      }
                      self->dismissHUDProgressingBarWithSuccess("保存成功");
                      // Without a loaded record nothing is written to the database, but the row
                      // still shows the accepted value.
                      if (self->currentUserInfo_) {
                        change(*self->currentUserInfo_);
                        self->storeRecord();
                      }
                      // Callers with no further step pass an empty function, which must not be
                      // called.
                      if (confirmed) confirmed();
                      self->setSubTitle(row, chosen);
                      self->tableView_->reloadData();
                    });
}

void StudyInfoController::storeRecord() {
  if (currentUserInfo_) ZelvoDB::defaultDatabase().insertUserInfo(*currentUserInfo_);
}

}  // namespace zelvo
