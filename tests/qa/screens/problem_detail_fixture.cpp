/*
 * Builds the problem screen for a signed-in user and turns what it shows into short strings that
 * tests can compare. The constructor stores the user and installs hooks that keep each page host
 * and each common page message in the fixture's vectors; the destructor takes them down. The
 * record builders supply the server's data, while the reading helpers go through the screen's own
 * table methods and data, so they also cover rows outside the visible part.
 */
#include "tests/qa/screens/problem_detail_fixture.h"

#include "src/controls/common_cells.h"
#include "src/core/db/zelvo_db.h"
#include "src/qa/screens/problem_detail_cells.h"
#include "src/qa/screens/problem_detail_main_content_cell.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/screens/qa_subcomment_cell.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo::testing {

using nlohmann::json;
using platform::NSIndexPath;

// Keys in extra replace the defaults. A null stays in the record as null and does not remove the
// key: {"solutions_total", nullptr} is how tests make an id-only problem. For a key that is
// missing altogether, erase it afterwards.
json problemRecord(json extra) {
  json record = {{"problem_id", "p9"}, {"usercode", "u2"}, {"username", "小红"}, {"title", "这道题怎么做"},
                 {"content", "求函数的极值"}, {"tag", "数学"}, {"timestamp", 1780000000000}, {"status", 0},
                 {"solutions_total", 0}};
  record.update(extra);
  return record;
}

// The username is built from the id, so answer s1 is written by "答主s1" and dialogs that name the
// writer can be told apart.
json answerRecord(const std::string& id, const std::string& usercode, json extra) {
  json record = {{"solution_id", id}, {"usercode", usercode}, {"username", "答主" + id}, {"content", "先求导"},
                 {"favour", 3},       {"vote", false},        {"timestamp", 1780000000000}};
  record.update(extra);
  return record;
}

// A comment carries its answer's id beside its own. Code that sorts entries by kind has to look
// for comment_id first.
json commentRecord(const std::string& id, const std::string& solution, const std::string& usercode) {
  return {{"comment_id", id}, {"solution_id", solution}, {"usercode", usercode}, {"username", "小明" + id},
          {"content", "谢谢"}, {"timestamp", 1780000000000}};
}

ProblemDetailTest::ProblemDetailTest() {
  UserInfoEntity user;
  user.setUniqueId(std::string("u1"));
  // Stored before a test creates its screen, so the screen finds u1 signed in from the start.
  ZelvoDB::defaultDatabase().insertUserInfo(user);
  // Both hooks hold this fixture, so they must not outlive it. Each web view made asks for a host,
  // and the newest is at the back of hosts.
  platform::setPageHostFactory([this] {
    hosts.push_back(platform::ScriptedPageHost::make());
    return hosts.back();
  });
  ZelvoWebView::setCommonHandler([this](const json& message, const BridgeReply&) {
    common.push_back(message);
    return false;
  });
}

ProblemDetailTest::~ProblemDetailTest() {
  // The screen goes first, while the hooks it may still use are in place; then the hooks are
  // removed before the vectors they write to are destroyed.
  navigation.reset();
  screen.reset();
  platform::setPageHostFactory(nullptr);
  ZelvoWebView::setCommonHandler(nullptr);
}

std::vector<std::string> ProblemDetailTest::rows() {
  auto& table = *screen->tableView();
  std::vector<std::string> out;
  // Asks the screen for each cell directly instead of the table, so the result does not depend on
  // scrolling or on row updates the table has been told of.
  for (std::int64_t row = 0; row < screen->tableViewNumberOfRowsInSection(table, 0); ++row) {
    auto cell = screen->tableViewCellForRowAtIndexPath(table, NSIndexPath{0, row});
    // The first matching cast decides, so a cell class derived from another one listed here has to
    // be tried before its base. A cell of no listed kind becomes "?", which makes a comparison
    // fail visibly.
    if (std::dynamic_pointer_cast<QAListCell>(cell)) {
      out.push_back("problem");
    } else if (auto indicator = std::dynamic_pointer_cast<ProblemDetailIndicatorCell>(cell)) {
      out.push_back("indicator " + indicator->indicatorLabel()->text().value_or(""));
    } else if (std::dynamic_pointer_cast<ProblemDetailMainContentCell>(cell)) {
      out.push_back("page");
    } else if (auto empty = std::dynamic_pointer_cast<CommonEmptyIndicatorCell>(cell)) {
      out.push_back("empty " + empty->emptyIndicatorLabel()->text().value_or(""));
    } else if (auto title = std::dynamic_pointer_cast<QASolutionTitleCell>(cell)) {
      out.push_back("title " + title->solutionCountLabel()->text().value_or(""));
    } else if (auto answerCell = std::dynamic_pointer_cast<QACommentCell>(cell)) {
      // The words follow a fixed order, each added when its view is not hidden. An accepted answer
      // that can be replied to and has no comments reads "answer at accepted".
      std::string text = "answer";
      if (!answerCell->arrowImage()->isHidden()) text += " arrow";
      if (!answerCell->atIcon()->isHidden()) text += " at";
      if (!answerCell->acceptButtonContainer()->isHidden()) text += " accept";
      if (!answerCell->acceptedIcon()->isHidden()) text += " accepted";
      out.push_back(text);
    } else if (auto commentCell = std::dynamic_pointer_cast<QASubcommentCell>(cell)) {
      const auto& content = *commentCell->subcommentView()->commentContent();
      out.push_back("comment type " + std::to_string(content.type) + " more " + std::to_string(content.moreCommentCount) +
                    " shown " + std::to_string(content.cachedShowCommentCount));
    } else if (std::dynamic_pointer_cast<CommonEmptyCell>(cell)) {
      out.push_back("spacer");
    } else {
      out.push_back("?");
    }
  }
  return out;
}

std::shared_ptr<platform::UITableViewCell> ProblemDetailTest::cellAt(std::int64_t row) {
  auto& table = *screen->tableView();
  // A table hands out cells for rows on screen only, so the row is scrolled in without animation
  // and laid out before it is asked for.
  table.scrollToRowAtIndexPath({0, row}, platform::UITableViewScrollPosition::Middle, false);
  table.layoutIfNeeded();
  return table.cellForRowAtIndexPath({0, row});
}

void ProblemDetailTest::select(std::int64_t row) {
  auto& table = *screen->tableView();
  // Makes the two calls a touch would cause, in their order. The table's own selection is not
  // changed, and what the first call returns is not used.
  screen->tableViewWillSelectRowAtIndexPath(table, {0, row});
  screen->tableViewDidSelectRowAtIndexPath(table, {0, row});
}

std::vector<std::string> ProblemDetailTest::menuTitles() const {
  std::vector<std::string> titles;
  for (const auto& menu : popups<PopupListSelector>()) {
    // One string per open menu: its sign, a colon, then each entry's title after a space.
    std::string text = menu->sign() + ":";
    for (const auto& label : menu->titleLabels()) text += " " + label->text().value_or("");
    titles.push_back(text);
  }
  return titles;
}

std::vector<std::string> ProblemDetailTest::entryIds() const {
  std::vector<std::string> ids;
  for (const auto& entry : screen->datas()) {
    if (entry.is_string()) {
      ids.push_back(entry.get<std::string>());
    } else {
      // Testing comment_id first keeps a comment from being listed under its answer's id. An
      // object with neither id gives "?".
      ids.push_back(entry.value(entry.contains("comment_id") ? "comment_id" : "solution_id", "?"));
    }
  }
  return ids;
}

// The host of the page made last. When a test opens several screens this is the current one's; at
// least one page must have been made.
platform::ScriptedPageHost& ProblemDetailTest::pageHost() { return *hosts.back(); }

std::vector<std::string> ProblemDetailTest::toasts() const {
  std::vector<std::string> all;
  // The toast on screen comes first and the waiting ones after it, so back() is the latest one
  // raised. With none at all the list is empty and back() must not be called.
  if (auto shown = toastOnScreen()) all.push_back(shown->text);
  for (auto& waiting : waitingToasts()) all.push_back(waiting.text);
  return all;
}

}  // namespace zelvo::testing
