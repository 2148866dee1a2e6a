// The home screen's rows, their taps and the practice they open.
#include <algorithm>
#include <cstdio>

#include "platform/foundation/json_values.h"
#include "src/controls/common_cells.h"
#include "src/controls/ui_data_gesture_recognizer.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/curriculum/zelvo_kemu.h"
#include "src/outside/sns_share_grid.h"
#include "src/practice/daily_question_proxy.h"
#include "src/practice/exercise_stats.h"
#include "src/practice/screens/base_exercise_controller.h"
#include "src/practice/screens/home_controller.h"
#include "src/practice/screens/home_controller_cells.h"
#include "src/web/web_view_controller.h"

namespace zelvo {

using nlohmann::json;
using platform::NSIndexPath;
using platform::UITableView;

namespace {
constexpr std::uint32_t kSpacerColor = 0xFFF5F5F5;
constexpr double kEntrySeparatorInset = 60;
// Marks a knowledge point entry by the start of its title; tableViewDidSelectRowAtIndexPath looks
// for it when there are just two entries.
constexpr const char* kKnowledgePrefix = "知识点";
constexpr std::int32_t kHomeRowsShareGridStyle = 3;
// Stands in for a light talk without text, on the card and in what is shared, so both show the
// same words.
constexpr const char* kDefaultAnecdote =
    "《爱丽斯漫游仙境》的作者本是一位数学家，他把许多数学里的趣味与思考悄悄写进了这个童话故事。";

// The pattern must take exactly one double. A result longer than 63 characters is cut off.
std::string format(const char* pattern, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, value);
  return buffer;
}

// Gives an empty text when the value is no object, the key is missing or the field is not text, so
// callers can pass data of an unknown shape.
std::string text(const json& object, const char* key) {
  auto found = object.is_object() ? object.find(key) : object.end();
  return object.is_object() && found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

// A stored figure as the labels show it, "%@" of a number or a text.
std::string figure(const json& value) {
  // A null or a boolean falls through to an empty text, so a missing figure leaves its label blank
  // and does not read as 0.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number()) return platform::jsonText(value);
  return "";
}

// Stage 0 gets one subject and any other stage the second. dailyQuestionClick picks its "kemu"
// text by the same test, and the two must stay in step.
std::int64_t stageMaths(std::int32_t stage) { return stage == 0 ? KemuChuzhongShuxue : KemuGaozhongShuxue; }
}  // namespace

// The rows are the header, a spacer, the entries, a second spacer and the card. With three entries
// that makes seven: the entries are rows 2 to 4, the second spacer is row 5 and the card row 6.
std::int64_t HomeController::tableViewNumberOfRowsInSection(UITableView&, std::int64_t) { return entryCount() + 4; }

void HomeController::showStats(HomeControllerHeaderCell& header) {
  // Without stats an empty object takes their place, and the labels and the ring fall back to
  // their defaults.
  const json stats = currentExerciseStats_.value_or(json::object());
  const json total = platform::fieldOf(stats, "total_num");
  const json daily = platform::fieldOf(stats, "daily_num");
  if (auto label = header.defeatLabel()) {
    label->setText(std::string(platform::integerValue(total) > 0 ? "打败同考区考生" : "快来与同考区考生PK吧"));
  }
  if (auto label = header.accuracyPercentageLabel()) {
    // Shown without decimals: a ratio of 0.756 reads "76%".
    label->setText(format("%.f%%", platform::doubleValue(platform::fieldOf(stats, "total_ratio")) * 100));
  }
  // The count of all answers never shows less than today's.
  if (auto label = header.totalAnswerCountLabel()) {
    // The larger figure is shown in its stored form: a total of 10 beside 12 for today reads 12.
    label->setText(figure(platform::integerValue(total) < platform::integerValue(daily) ? daily : total));
  }
  if (auto label = header.todayAnswerCountLabel()) label->setText(figure(daily));
  if (auto ring = header.progressBar()) {
    const double rank = platform::doubleValue(platform::fieldOf(stats, "percentage_rank"));
    const double ratio = platform::doubleValue(platform::fieldOf(stats, "total_ratio"));
    // The delegate is set before the progress, so that the reports this progress causes reach
    // onProgress.
    ring->setDelegate(weakAs<CircularProgressBarDelegate>());
    // The rank wins unless it is 0; then a positive accuracy fills the ring. A rank of 0 with a
    // ratio of 0.4 gives 0.4.
    ring->setProgress(rank != 0 ? rank : ratio > 0 ? ratio : 0);
  }
}

void HomeController::onProgress(double progress, double) {
  // The ring reports while its cell is being made too, so the cell is not asked of the table.
  auto header = headerCell_.lock();
  if (!header || !header->percentageLabel()) return;
  // A progress of 0.4567 reads "45.67%", and a negative one is held at "0.00%".
  header->percentageLabel()->setText(format("%3.2f%%", std::max(progress * 100, 0.0)));
}

std::shared_ptr<platform::UITableViewCell> HomeController::tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                                         const NSIndexPath& indexPath) {
  return makeCell(tableView, indexPath, true);
}

std::shared_ptr<platform::UITableViewCell> HomeController::makeCell(UITableView& tableView, const NSIndexPath& indexPath,
                                                                    bool shown) {
  // Display and measuring share this method. With shown false it skips the header's data and the
  // card's taps, and still fills in the text a height depends on.
  const std::int64_t row = indexPath.row;
  const std::int64_t entries = entryCount();
  std::shared_ptr<platform::UITableViewCell> cell;
  if (row == 0) {
    auto header = dequeueCell<HomeControllerHeaderCell>(tableView);
    // Its height is fixed: a cell made to be measured needs none of its figures.
    if (!shown) return header;
    // Kept before showStats runs, because the ring's reports reach the percentage label through
    // this pointer.
    headerCell_ = header;
    // The figures are fetched when none are held and reused on later calls, until
    // currentExerciseStats_ is emptied.
    if (!currentExerciseStats_) {
      currentExerciseStats_ = ExerciseStats::getBasicStats(static_cast<std::int32_t>(ZelvoUserDefaults::getCurrentCourse()));
    }
    // Reset before showStats: done afterwards, it would wipe out a percentage the ring has already
    // reported.
    header->percentageLabel()->setText(std::string("0.00%"));
    showStats(*header);
    std::weak_ptr<HomeControllerHeaderCell> weakHeader = header;
    // The question itself is not used here; its arrival puts the title on the bar. The header is
    // held weakly, as it may be gone by then.
    DailyQuestionProxy::getTodayQuestionWithHandler([weakHeader](const json&) {
      if (auto shown = weakHeader.lock()) shown->dailyQuestionLabel()->setText(std::string("每日一题"));
    });
    UIDataGestureRecognizer::addGestureForView(*header->dailyQuestionLayout(), lifeToken(),
                                               [this](UIDataGestureRecognizer&) { dailyQuestionClick(); });
    header->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    header->setSeparatorInset({});
    cell = header;
  } else if (row == 1 || row == entries + 2) {
    auto spacer = dequeueCell<CommonEmptyCell>(tableView);
    spacer->setBackgroundColor(ColorTool::colorFromHex(kSpacerColor));
    spacer->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    spacer->setSeparatorInset({});
    cell = spacer;
  } else if (row <= entries + 1) {
    auto entry = dequeueCell<HomeControllerCommonCell>(tableView);
    // The header and first spacer are taken by the branches above, so row 2 is the first entry.
    // The index is not checked, so entryCount() must not exceed the size of datas_.
    const json& data = datas_[static_cast<std::size_t>(row - 2)];
    entry->icon()->setImage(platform::UIImage::imageNamed(text(data, "image")));
    entry->title()->setText(text(data, "title"));
    // The line under the last entry runs the full width. With three entries, rows 2 and 3 are
    // inset by 60 and row 4 by 0.
    entry->setSeparatorInset({0, row == entries + 1 ? 0 : kEntrySeparatorInset, 0, 0});
    cell = entry;
  } else {
    auto card = dequeueCell<HomeControllerFooterCell>(tableView);
    const json talk = talks_.value_or(json::object());
    // A "url" key is what tells an article from a light talk. footerContentClick and the share
    // handler use the same test, so the three have to change together.
    if (talk.contains("url")) {
      card->titleLabel()->setText(std::string("学习方法"));
      card->layoutWithTextContent(platform::fieldOf(talk, "desc"), platform::fieldOf(talk, "title"));
    } else {
      card->titleLabel()->setText(std::string("轻松一刻"));
      const std::string content = text(talk, "content");
      card->layoutWithTextContent(content.empty() ? json(kDefaultAnecdote) : json(content), json());
    }
    card->setSelectionStyle(platform::UITableViewCellSelectionStyle::None);
    // An inset as wide as the card leaves no room for a separator line.
    card->setSeparatorInset({0, card->frame().width(), 0, 0});
    // The text above is set in both cases because the card's height follows from it; a card made
    // for measuring needs no taps.
    if (shown) {
      for (const auto& label : {card->textContent(), card->textTitle()}) {
        UIDataGestureRecognizer::addGestureForView(*label, lifeToken(),
                                                   [this](UIDataGestureRecognizer&) { footerContentClick(); });
      }
    }
    cell = card;
  }
  cell->setLayoutMargins({});
  return cell;
}

double HomeController::tableViewHeightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  // Fills a cell just to ask its height, so the card's row fits its present text. A cell that does
  // not follow CellProtocol gets height 0.
  auto cell = makeCell(tableView, indexPath, false);
  auto* measured = dynamic_cast<CellProtocol*>(cell.get());
  return measured ? measured->getCellHeight() : 0;
}

void HomeController::tableViewDidEndDisplayingCell(UITableView& tableView, platform::UITableViewCell&, const NSIndexPath&) {
  if (auto selected = tableView.indexPathForSelectedRow()) tableView.deselectRowAtIndexPath(*selected, true);
}

json HomeController::entryLaunch(std::int64_t subtype, std::int64_t tasktype) const {
  const std::int64_t subject = subjectAt(currentKemuInt_);
  // The group's title serves twice, as the exercise's "title" and as "kemu_subject_string"; it is
  // empty when the group has none.
  const std::string group = text(groupOf(subject, currentsubjectId_), "subject_title");
  // The JSON library reads a braced list of pairs that start with a text as an object, so
  // "configParams" becomes a nested object. An element of another shape would turn its list into
  // an array.
  return {{"configParams",
           {{"type", 1},
            {"subtype", subtype},
            {"tasktype", tasktype},
            {"kemu", ZelvoKemu::getStringKemu(static_cast<std::int32_t>(subject))},
            {"title", group},
            {"host", HostProvider::globalHost()}}},
          {"kemu_id", subject},
          {"kemu_subject_string", group},
          {"page_id", 0}};
}

void HomeController::openExercise(json params) { pushViewController(BaseExerciseController::initWithParams(std::move(params))); }

void HomeController::tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, false);
  const std::int64_t row = indexPath.row;
  const std::int64_t entries = entryCount();
  // The header, the spacers and the card stop here; the header's bar and the card's labels have
  // gestures of their own. With three entries, rows 2 to 4 go on.
  if (row < 2 || row > entries + 1) return;
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // title begins with the prefix. With two entries the last one is row 3.
  const bool knowledgeLast = entries == 2 && text(datas_.back(), "title").rfind(kKnowledgePrefix, 0) == 0;
  // Tested before the plain row 3 below, which would otherwise open an exercise in place of the
  // list of knowledge points.
  if (row == 4 || (row == 3 && knowledgeLast)) {
    const json group = groupOf(subjectAt(currentKemuInt_), currentsubjectId_);
    std::vector<std::string> sections;
    if (auto found = group.is_object() ? group.find("subject_sections") : group.end();
        group.is_object() && found != group.end() && found->is_array()) {
      for (const auto& section : *found) {
        // Values that are not text are left out, so a position in the dialog can differ from the
        // one in the JSON. listDialog reads the name from the dialog's own items for that reason.
        if (section.is_string()) sections.push_back(section.get<std::string>());
      }
    }
    auto dialog = std::make_shared<ListDialogView>(sections, std::string("请选择知识点"));
    dialog->setDelegate(weakAs<ListDialogViewDelegate>());
    dialog->show();
  } else if (row == 2) {
    openExercise(entryLaunch(1, 31));
  } else if (row == 3) {
    openExercise(entryLaunch(2, 4));
  }
}

void HomeController::listDialog(ListDialogView& dialog, std::int64_t position) {
  dialog.dismiss();
  // A position outside the items closes the dialog and opens nothing.
  if (position < 0 || position >= static_cast<std::int64_t>(dialog.items().size())) return;
  const std::string section = dialog.items()[static_cast<std::size_t>(position)];
  // The course is the stored one here, where entryLaunch goes by the screen's own currentKemuInt_.
  const std::int64_t course = ZelvoUserDefaults::getCurrentCourse();
  openExercise({{"configParams",
                 {{"type", 1},
                  {"subtype", 3},
                  {"tasktype", 287},
                  {"kemu", ZelvoKemu::getStringKemu(static_cast<std::int32_t>(course))},
                  {"title", section},
                  {"host", HostProvider::globalHost()}}},
                {"kemu_id", course},
                {"kemu_subject_string", section},
                {"page_id", 0}});
}

void HomeController::listDialogDidClickTitleButton(ListDialogView& dialog) { dialog.dismiss(); }

void HomeController::dailyQuestionClick() {
  // The question may arrive after the screen has gone, so the handler holds it weakly and then
  // opens nothing.
  auto weak = weakAs<HomeController>();
  DailyQuestionProxy::getTodayQuestionWithHandler([weak](const json& question) {
    auto screen = weak.lock();
    if (!screen) return;
    // The stage is read when the question arrives, not at the tap.
    const std::int32_t stage = Stage::defaultStage().currentZelvoStage();
    // The day's entry is the server's: a text, a number or null holds neither field.
    const bool record = question.is_object();
    json launch = {{"configParams",
                    {{"type", 1},
                     {"subtype", 2},
                     {"tasktype", 4},
                     {"kemu", stage != 0 ? "gaozhongshuxue" : "chuzhongshuxue"},
                     {"description", record ? platform::fieldOf(question, "description") : json()},
                     {"title", "每日一题"},
                     {"total", 0},
                     {"current", 0},
                     {"host", HostProvider::globalHost()}}},
                   {"kemu_id", stageMaths(stage)},
                   {"page_id", 0},
                   {"exercise_type", "single"}};
    // Without an id the exercise screen fetches today's question itself.
    if (auto id = record ? platform::stringValue(platform::fieldOf(question, "id")) : std::nullopt) {
      // Set just when the id reads as text; otherwise the key is absent and not null.
      launch["next_qid"] = *id;
    }
    screen->openExercise(std::move(launch));
  });
}

void HomeController::footerContentClick() {
  // A light talk has no page, so a tap on its text does nothing.
  if (!talks_ || !talks_->contains("url")) return;
  auto page = std::make_shared<WebViewController>();
  page->setType(WebViewController::kPageType);
  page->setUrl(text(*talks_, "url"));
  page->setUrlTitle(text(*talks_, "title"));
  page->setShouldEnableShareButton(true);
  pushViewController(page);
}

void HomeController::shareButtonClick() {
  // A new panel is made for each tap and kept in the member, so it outlives this call.
  sharePanel_ = std::make_shared<GridLayoutView>(SnsShareGrid::items(), kHomeRowsShareGridStyle);
  sharePanel_->setDelegate(sharedAs<HomeController>());
  sharePanel_->show();
}

// An article shares as its page, a light talk as its text.
void HomeController::gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) {
  // A copy of the talk, or an empty object when there is none, which then shares as a light talk
  // with the default text.
  const json talk = talks_.value_or(json::object());
  auto entity = std::make_shared<SnsShareEntity>();
  std::string content;
  if (talk.contains("url")) {
    entity->setCategory(SnsShareEntity::kWebPage);
    entity->setTitle(text(talk, "title"));
    entity->setImageName(std::string("icon.png"));
    content = text(talk, "desc");
    entity->setUrlContent(text(talk, "url"));
  } else {
    entity->setCategory(SnsShareEntity::kText);
    entity->setTitle(std::string("分享"));
    entity->setImageContent(platform::UIImage::imageNamed("icon.png"));
    entity->setImageName(std::string("message_login"));
    content = text(talk, "content");
    // The same fallback as on the card, so what is shared matches what is read there.
    if (content.empty()) content = kDefaultAnecdote;
    entity->setUrlContent(HostProvider::globalHost() + "/api/v1");
  }
  entity->setTextContent(content);
  entity->setDesc(content);
  // The panel was filled from SnsShareGrid::items(), so the position goes back to SnsShareGrid
  // unchanged.
  SnsShareGrid::shareAtPosition(position, entity);
  grid.dismiss();
}

}  // namespace zelvo
