/*
 * Exercises what a user can do to the rows of the problem screen: open menus, reply, report, like,
 * delete, load further comments and open a picture. A test stubs the server, opens the screen,
 * taps a cell or calls the delegate method a popup would call, then lets the reply and the
 * animation run before it reads records, cells, toasts or requests. Two indexes run side by side:
 * table rows count the problem as row 0, while entries of datas() start below it, so entry = row -
 * 1. Input bar mode 1 is at rest and 2 is writing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/utf16_text.h"
#include "platform/ui/animation.h"
#include "platform/ui/layer.h"
#include "src/controls/expandable_image_browser.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/screens/qa_subcomment_cell.h"
#include "tests/qa/screens/problem_detail_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::answerRecord;
using testing::commentRecord;
using testing::ProblemDetailTest;
using testing::problemRecord;

// Comments c<first>… of an answer.
json comments(const std::string& solution, int first, int count, const std::string& usercode = "u3") {
  json all = json::array();
  for (int i = first; i < first + count; ++i) all.push_back(commentRecord("c" + std::to_string(i), solution, usercode));
  return all;
}

class ProblemDetailActionsTest : public ProblemDetailTest {
 protected:
  // The problem with the marker, answers of u2 (s1) and u1 (s2), and two comments under s1.
  void openTwoAnswers(json firstExtra = json::object()) {
    json first = answerRecord("s1", "u2", {{"comments_total", 2}, {"comments", comments("s1", 1, 2)}});
    first.update(firstExtra);
    open(problemRecord({{"solutions_total", 2}}), {{"solutions", json::array({first, answerRecord("s2", "u1")})}});
  }
  // Null when the row holds another kind of cell. The pointer stays with the cell and not with the
  // answer, so after scrolling it may show a different record.
  std::shared_ptr<QACommentCell> answerCell(std::int64_t row) {
    return std::dynamic_pointer_cast<QACommentCell>(cellAt(row));
  }
  std::shared_ptr<QASubcommentView> commentView(std::int64_t row) {
    auto cell = std::dynamic_pointer_cast<QASubcommentCell>(cellAt(row));
    return cell ? cell->subcommentView() : nullptr;
  }
  // Open menus would be counted again by the next menuTitles(), so they are dismissed and given
  // time to go.
  void dismissPopups() {
    for (const auto& menu : popups<PopupView>()) menu->dismiss();
    loop().advance(0.3);
  }
};

// The user is u1, so s1 of u2 gets the menu for others and s2 the one for own answers. The
// problem, the title, a comment row and the spacer open none when selected.
TEST_F(ProblemDetailActionsTest, OnlyAnswerRowsOpenMenusOwnAndOthers) {
  openTwoAnswers();
  // problem, title, s1, c1, c2, s2, spacer
  struct Case {
    std::int64_t row;
    std::vector<std::string> menus;
  } cases[] = {
      {0, {}},
      {1, {}},
      {2, {"other: 评论TA 举报答案"}},
      {3, {}},
      {5, {"me: 编辑答案 删除答案"}},
      {6, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    select(c.row);
    loop().advance(0.3);
    EXPECT_EQ(menuTitles(), c.menus);
    dismissPopups();
  }
  select(2);
  auto menu = popups<PopupListSelector>().at(0);
  // The menu carries both indexes: table row 2 is entry 1 of the list, since the problem's row is
  // not part of it.
  EXPECT_EQ(menu->extraData().value("indexPathRow", -1), 2);
  EXPECT_EQ(menu->extraData().value("indexInList", -1), 1);
  ASSERT_EQ(menu->icons().size(), 2u);
  EXPECT_EQ(menu->icons()[0]->image()->name(), "icon_community_popup_at");
  EXPECT_EQ(menu->icons()[1]->image()->name(), "icon_community_popup_report");
}

TEST_F(ProblemDetailActionsTest, AnIdOnlyProblemsFirstAnswerOpensItsMenuAndTheEmptyRowNone) {
  // Without "solutions_total" the list has no title row: the first answer is the list's first row.
  open(problemRecord({{"solutions_total", nullptr}}), {{"solutions", json::array({answerRecord("s1", "u2")})}});
  select(1);
  EXPECT_EQ(menuTitles(), std::vector<std::string>{"other: 评论TA 举报答案"});
  dismissPopups();

  // A problem without answers has the empty notice in row 1, the same row that held an answer
  // above.
  open(problemRecord());
  select(1);
  EXPECT_TRUE(menuTitles().empty());
}

// The prefix names whom the reply is for, and the extra data says where it goes. Both have to stay
// together while the text is being written, so other reply targets are ignored until the bar is
// back at rest.
TEST_F(ProblemDetailActionsTest, ARepliesPrefixIsLockedAndASecondTapChangesNothing) {
  openTwoAnswers();
  auto bar = screen->inputBarView();
  testing::tap(*answerCell(2)->atCover());
  EXPECT_EQ(bar->getInputText(), "@答主s1 ");
  EXPECT_EQ(bar->reserveRange().location, 0u);
  // The locked part is the name plus "@" and the trailing space. "答主s1" has 4 UTF-16 units, which
  // makes a range of 6 starting at 0.
  EXPECT_EQ(bar->reserveRange().length, platform::utf16Length("答主s1") + 2);
  EXPECT_EQ(bar->confirmButtonTitle(), "回复");
  EXPECT_EQ(bar->currentInputViewMode(), 2);
  EXPECT_TRUE(bar->leftButton()->isHidden());
  EXPECT_EQ(bar->cachedExtraData(),
            (json{{"currentClickedPosition", 2}, {"currentPositionInList", 1}, {"solution_id", "s1"}, {"usercode", "u2"}}));

  // While the reply is written, a comment tap and "评论TA" start nothing.
  testing::tap(*commentView(3)->clickContainer());
  select(2);
  // Calls the menu's delegate with index 0, the "评论TA" entry, as choosing it would.
  popups<PopupListSelector>().at(0)->delegate()->popupList(*popups<PopupListSelector>().at(0), 0);
  EXPECT_EQ(bar->getInputText(), "@答主s1 ");
  EXPECT_EQ(bar->cachedExtraData().value("solution_id", ""), "s1");
  // A reply to a comment would have added this key; its absence shows the tapped comment did not
  // take over.
  EXPECT_FALSE(bar->cachedExtraData().contains("comment_id"));

  // Once the bar rests, another user's comment takes the reply.
  dismissPopups();
  // Puts the bar back to rest; without it the next tap would be ignored like the ones above.
  screen->retrieveInputBar();
  testing::tap(*commentView(4)->clickContainer());
  EXPECT_EQ(bar->getInputText(), "@小明c2 ");
  // The user code is now that of the comment's author, u3, while "solution_id" still names the
  // answer the comment belongs to. Row 4 is entry 3.
  EXPECT_EQ(bar->cachedExtraData(), (json{{"currentClickedPosition", 4}, {"currentPositionInList", 3},
                                          {"comment_id", "c2"}, {"solution_id", "s1"}, {"usercode", "u3"}}));
}

TEST_F(ProblemDetailActionsTest, OwnCommentsOfferDeletionAndOwnAnswersNoReply) {
  open(problemRecord({{"solutions_total", 1}}),
       {{"solutions", json::array({answerRecord("s1", "u2", {{"comments_total", 1}, {"comments", comments("s1", 1, 1, "u1")}})})}});
  // Rows are the problem, the title, s1 and then its comment, so c1 is row 3 and entry 2.
  testing::tap(*commentView(3)->clickContainer());
  EXPECT_EQ(menuTitles(), std::vector<std::string>{"me_comment: 删除评论"});
  auto menu = popups<PopupListSelector>().at(0);
  EXPECT_EQ(menu->extraData().value("currentClickedPosition", -1), 3);
  EXPECT_EQ(menu->extraData().value("currentPositionInDataList", -1), 2);
  // The tap on an own comment opened a menu and left the bar at rest, so no reply was begun.
  EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 1);

  // The own answer's reply button is hidden and its like area does nothing.
  openTwoAnswers();
  EXPECT_TRUE(answerCell(5)->atCover()->isHidden());
  testing::tap(*answerCell(5)->likeCover());
  // Gives a request the time to arrive, so that the empty list below means none was sent.
  FakeHost::settle();
  EXPECT_TRUE(requestsTo("/api/v1/wenda/solutions/s2/favour").empty());
}

TEST_F(ProblemDetailActionsTest, AReportedAnswerOrProblemShowsTheRepeatToastAndNoDialog) {
  openTwoAnswers();
  // The key joins the user's code and the id of what was reported. With both entries in place
  // before the menus open, the answer s1 and the problem p9 count as reported by u1.
  ZelvoUserDefaults::insertValue(100, "u1_s1");
  ZelvoUserDefaults::insertValue(100, "u1_p9");
  select(2);
  auto menu = popups<PopupListSelector>().at(0);
  // Index 1 is the report entry of the menu for others' answers.
  screen->popupList(*menu, 1);
  loop().advance(0.3);
  EXPECT_TRUE(popups<PopupDialogSelector>().empty());

  screen->rightMenuButtonClick();
  auto popover = popups<PopoverView>();
  ASSERT_FALSE(popover.empty());
  screen->popoverView(*popover.at(0), 0);
  loop().advance(0.3);
  EXPECT_TRUE(popups<PopupDialogSelector>().empty());
  // Two equal toasts, one from the answer's menu and one from the screen's own menu.
  EXPECT_EQ(toasts(), (std::vector<std::string>{"请不要重复举报", "请不要重复举报"}));
}

// Loading a page inserts rows in the middle of the list, which shifts s2 and its comment. The test
// loads 12 comments above them and then likes and deletes below, so an index remembered from
// before would hit the wrong record.
TEST_F(ProblemDetailActionsTest, FurtherCommentsComeInPagesAndLaterActionsFindTheirRecords) {
  // s1 shows 2 of 14 comments; s2 below has the user's own comment c90.
  json first = answerRecord("s1", "u2", {{"comments_total", 14}, {"comments", comments("s1", 1, 2)}});
  json second = answerRecord("s2", "u2", {{"comments_total", 1}, {"comments", comments("s2", 90, 1, "u1")}});
  open(problemRecord({{"solutions_total", 2}}), {{"solutions", json::array({first, second})}});
  // 14 in total less 2 shown. Row 4 is c2, the last comment of s1 and so the one with the link.
  ASSERT_EQ(commentView(4)->moreCommentLabel()->text(), "更多12条评论");
  const std::string page = "/api/v1/wenda/solutions/s1/comments";

  // The offset follows the comments shown. An empty page adds none, so the next tap asks from 2
  // again. Ten more move the last comment from row 4 to 14 and leave 14 - 12 = 2, and the final
  // two end at row 16 without a link.
  struct Step {
    const char* name;
    json reply;
    std::int64_t tapRow;   // the comment showing the link
    const char* offset;
    std::int64_t linkRow;  // the last comment of s1 afterwards
    std::string link;      // "" when it shows none
  } steps[] = {
      {"an empty page", {{"comments", json::array()}}, 4, "2", 4, "更多12条评论"},
      {"ten of twelve", {{"comments", comments("s1", 3, 10)}}, 4, "2", 14, "更多2条评论"},
      {"the last two", {{"comments", comments("s1", 13, 2)}}, 14, "12", 16, ""},
  };
  std::size_t asked = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    server.on("GET", page).json(step.reply);
    commentView(step.tapRow)->moreCommentLabelClick();
    FakeHost::settle();
    loop().advance(0.5);
    auto requests = requestsTo(page);
    // One more request per tap, including the tap that repeats an offset.
    ASSERT_EQ(requests.size(), ++asked);
    EXPECT_EQ(paramsOf(requests.back())["offset"], step.offset);
    EXPECT_EQ(paramsOf(requests.back())["limit"], "10");
    EXPECT_EQ(paramsOf(requests.back())["order"], "asc");
    auto last = commentView(step.linkRow);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->commentContent()->solutionId, "s1");
    // The label may be absent or merely hidden; both count as no link.
    const bool shows = last->moreCommentLabel() && !last->moreCommentLabel()->isHidden();
    EXPECT_EQ(shows ? last->moreCommentLabel()->text().value_or("") : "", step.link);
  }
  // The title, s1, its 14 comments, s2 and c90 make 18 entries.
  EXPECT_EQ(screen->datas().size(), 1u + 1 + 14 + 1 + 1);

  // Rows came in above s2 and its comment; a like and a deletion still reach them.
  server.on("POST", "/api/v1/wenda/solutions/s2/favour").json({{"status", 200}, {"result", 8}});
  server.on("DELETE", "/api/v1/wenda/comments/c90").json({{"status", 200}});
  // Twelve rows came in, so s2 moved from row 5 to row 17, which is entry 16.
  auto answer = answerCell(17);
  ASSERT_TRUE(answer);
  testing::tap(*answer->likeCover());
  FakeHost::settle();
  loop().advance(0.5);
  const auto& liked = screen->datas()[16];
  EXPECT_EQ(liked.value("solution_id", ""), "s2");
  EXPECT_EQ(liked.value("vote", false), true);
  EXPECT_EQ(liked.value("favour", 0), 8);

  testing::tap(*commentView(18)->clickContainer());
  screen->popupList(*popups<PopupListSelector>().at(0), 0);
  loop().advance(0.3);
  auto dialog = popups<PopupDialog>().at(0);
  EXPECT_EQ(dialog->titleLabel()->text(), "确定删除你的评论?");
  // Index 1 confirms the dialog.
  screen->popupDialog(*dialog, 1);
  FakeHost::settle();
  loop().advance(0.5);
  EXPECT_EQ(requestsTo("/api/v1/wenda/comments/c90").size(), 1u);
  // With c90 gone, s2 is the last of 17 entries.
  EXPECT_EQ(entryIds().back(), "s2");
  EXPECT_EQ(entryIds().size(), 17u);
}

// The steps build on one another, as a tap likes or unlikes depending on the record left by the
// step before. A like is confirmed with an animation before the cell changes; an unlike changes
// the cell at once.
TEST_F(ProblemDetailActionsTest, ALikeGrowsTheMarkThenShowsTheCountAndFailuresToast) {
  server.on("POST", "/api/v1/wenda/solutions/s1/favour").json({{"status", 200}, {"result", 4}});
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answerRecord("s1", "u2")})}});
  auto cell = answerCell(2);
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  // The presentation layer holds the value on screen during an animation, whereas the layer itself
  // would already report the end value.
  const auto scale = [&] { return screen->likeSign()->layer().presentationLayer()->transform().scaleX(); };
  ASSERT_NE(screen->likeSign()->superview(), nullptr);
  loop().advance(0.2);
  EXPECT_NEAR(scale(), 1.6, 0.02);
  // At the peak of the growth the icon is still the old one. It changes after the mark has shrunk
  // back and left its superview, shortly after 0.4 seconds.
  EXPECT_EQ(cell->likeIcon()->image()->name(), "like_normal");
  loop().advance(0.2);
  EXPECT_NEAR(scale(), 1.0, 0.02);
  loop().advance(0.05);
  EXPECT_EQ(screen->likeSign()->superview(), nullptr);
  EXPECT_EQ(cell->likeIcon()->image()->name(), "like_highlight");
  // The count comes from "result" in the reply.
  EXPECT_EQ(cell->likeCount()->text(), "4");
  EXPECT_EQ(cell->likeCount()->textColor(), ColorTool::colorFromHex(0xFF00BFFF));

  // Now liked: the next tap unlikes, and the icon changes as soon as the reply is in.
  server.on("DELETE", "/api/v1/wenda/solutions/s1/favour").json({{"status", 200}, {"result", 3}});
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  EXPECT_EQ(cell->likeIcon()->image()->name(), "like_normal");
  EXPECT_EQ(cell->likeCount()->text(), "3");

  // Failures leave the record as it was.
  server.on("POST", "/api/v1/wenda/solutions/s1/favour").status(500).json({{"status", 500}});
  // The whole record is kept for comparison, so a change to the vote or to the count would show.
  const json unliked = screen->datas()[1];
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  EXPECT_EQ(toasts().back(), "点赞失败");
  EXPECT_EQ(screen->datas()[1], unliked);

  // Likes the answer again, because a failing unlike needs a liked record to start from.
  server.on("POST", "/api/v1/wenda/solutions/s1/favour").json({{"status", 200}, {"result", 4}});
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  loop().advance(0.5);
  server.on("DELETE", "/api/v1/wenda/solutions/s1/favour").status(500).json({{"status", 500}});
  const json liked = screen->datas()[1];
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  EXPECT_EQ(toasts().back(), "取消点赞失败");
  EXPECT_EQ(screen->datas()[1], liked);

  // A reply that cannot be read confirms nothing: no count of 0.
  server.on("DELETE", "/api/v1/wenda/solutions/s1/favour").status(200).contentType("text/html").body("<p>");
  // The expected text equals that of the previous toast, so the number of toasts is what proves a
  // new one appeared.
  const auto shown = toasts().size();
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  ASSERT_EQ(toasts().size(), shown + 1);
  EXPECT_EQ(toasts().back(), "取消点赞失败");
  EXPECT_EQ(screen->datas()[1], liked);
  EXPECT_EQ(cell->likeCount()->text(), "4");
}

// A reply has to find its cell by the answer's id and not by the cell that was tapped. Sixteen
// answers make the list long enough for the cell of row 2 to be reused further down.
TEST_F(ProblemDetailActionsTest, ALikeLandingAfterItsRowWasReusedPaintsOnlyTheRowOfItsAnswer) {
  json answers = json::array();
  for (int i = 1; i <= 16; ++i) answers.push_back(answerRecord("s" + std::to_string(i), "u2"));
  open(problemRecord({{"solutions_total", 16}}), {{"solutions", answers}});
  server.on("POST", "/api/v1/wenda/solutions/s1/favour").json({{"status", 200}, {"result", 4}});
  auto cell = answerCell(2);
  ASSERT_EQ(cell->userNameLabel()->text(), "答主s1");
  testing::tap(*cell->likeCover());
  // The list moves on before the reply is in: the row drawn for s1 now shows another answer.
  cellAt(17);
  // Makes sure the cell really was reused; otherwise the checks below would not test what they are
  // meant to.
  ASSERT_NE(cell->userNameLabel()->text(), "答主s1");
  FakeHost::settle();
  loop().advance(0.5);
  EXPECT_EQ(cell->likeIcon()->image()->name(), "like_normal");
  // The cell now belongs to another answer and keeps that answer's count of 3, not the 4 from the
  // reply.
  EXPECT_EQ(cell->likeCount()->text(), "3");

  // Scrolling back draws s1 from its record, which took the result although its cell was gone.
  auto again = answerCell(2);
  EXPECT_EQ(again->userNameLabel()->text(), "答主s1");
  EXPECT_EQ(again->likeIcon()->image()->name(), "like_highlight");
  EXPECT_EQ(again->likeCount()->text(), "4");
}

TEST_F(ProblemDetailActionsTest, AnAnswersPictureOpensTheSharedBrowser) {
  // The picture's address points at the test server, and its presence gives the answer's cell an
  // image view to tap.
  open(problemRecord({{"solutions_total", 1}}),
       {{"solutions", json::array({answerRecord("s1", "u2", {{"img_url", server.url("/p.png")}})})}});
  auto picture = answerCell(2)->listContentView()->imageView();
  ASSERT_TRUE(picture);
  // The tag marks the view as an answer's picture.
  EXPECT_EQ(picture->tag(), ProblemDetailController::kPictureTag);
  testing::tap(*picture);
  EXPECT_EQ(popups<ExpandableImageBrowser>().size(), 1u);
}

}  // namespace
}  // namespace zelvo
