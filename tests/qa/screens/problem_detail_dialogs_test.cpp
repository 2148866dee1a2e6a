/*
 * Drives the problem screen's report, delete and accept dialogs as a user would: a row's menu or
 * the bar opens a dialog, a tap on its second button sends the request, and the scripted server
 * answers. Each test opens a fresh screen through the fixture, then compares the screen's data
 * entries, the drawn rows, the input bar and the parameters that reached the server. Replies are
 * scripted before the tap that asks for them. The clock moves only when a test advances it, so
 * dialogs and overlays come and go between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/http_form.h"
#include "platform/ui/image_picker_controller.h"
#include "platform/ui/photo_album.h"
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

// Row numbers here are table rows: row 0 is the problem and the entry at index i of datas() is row
// i + 1. With the answer title at index 0, the first answer is therefore row 2.
class ProblemDetailDialogsTest : public ProblemDetailTest {
 protected:
  // Chooses the answer menu's entry at the row and lets its dialog open.
  void choose(std::int64_t row, std::int32_t position) {
    select(row);
    // What a position means depends on the row: on another user's answer 1 reports it, on the
    // user's own answer 0 edits and 1 deletes. The at(0) throws when no menu opened, so a missing
    // menu fails the test here.
    screen->popupList(*popups<PopupListSelector>().at(0), position);
    loop().advance(0.3);
  }
  // A photo from the album through the bar's photo button, as for an edit.
  void pickPhoto() {
    // The picker chooses by index from the album, so the photo is saved before the picker opens.
    // Row 0 of the photo dialog is the album.
    platform::UIImageWriteToSavedPhotosAlbum(std::make_shared<platform::UIImage>(platform::CGSize{30, 20}), {}, nullptr);
    loop().advance(0.1);
    testing::tap(*screen->inputBarView()->leftButton());
    loop().advance(0.3);
    testing::tap(*popups<ListDialogView>().at(0)->rows().at(0));
    loop().advance(0.5);
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(navigation->presentedViewController());
    // A failed ASSERT leaves just this helper, not the test that called it; callers check
    // cacheImage() before they rely on the photo.
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->pickImageAtIndex(0));
    loop().advance(1);
  }
  // Confirms the one dialog shown and lets the reply arrive.
  void confirm() {
    auto dialog = popups<PopupDialog>().at(0);
    testing::tap(*dialog->buttonContainers().at(1));
    FakeHost::settle();
    loop().advance(0.5);
  }
};

// The same dialog goes through three presses of its confirm button: without a reason, with a
// reason the server refuses, and with the same reason accepted. It runs once for an answer and
// once for the problem, which differ in how the dialog opens and in the object named.
TEST_F(ProblemDetailDialogsTest, ReportsNeedAReasonKeepTheDialogOnFailureAndMarkTheObject) {
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answerRecord("s1", "u2")})}});
  struct Case {
    const char* name;
    std::function<void()> openDialog;
    const char* objType;
    const char* objId;
  } cases[] = {
      {"an answer", [&] { choose(2, 1); }, "wendasolution", "s1"},
      {"the problem",
       [&] {
         screen->rightMenuButtonClick();
         screen->popoverView(*popups<PopoverView>().at(0), 0);
         loop().advance(0.3);
       },
       "wendaproblem", "p9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the dialog opens, so the count of 0 below covers both opening it and
    // confirming without a reason.
    server.clearRequests();
    c.openDialog();
    auto dialog = popups<PopupDialogSelector>().at(0);
    EXPECT_EQ(dialog->titleLabel()->text(), "请选择举报类型");

    testing::tap(*dialog->buttonContainers().at(1));
    EXPECT_EQ(toasts().back(), "请选择类型");
    EXPECT_EQ(server.requestCount(), 0u);

    testing::tap(*dialog->listItemContainers().at(1));
    // The HTTP status is 200 and the refusal stands in the body alone, so a screen that looked
    // just at the HTTP status would take this for a success.
    server.on("POST", "/api/v1/feedback/report/issue").status(200).json({{"status", 500}});
    testing::tap(*dialog->buttonContainers().at(1));
    FakeHost::settle();
    EXPECT_EQ(progressOverlay().title, "举报失败");
    EXPECT_NE(dialog->superview(), nullptr);
    // The report mark is kept under user and object, "u1_s1" or "u1_p9". The default of -1 coming
    // back means that nothing was stored after the failure.
    EXPECT_EQ(ZelvoUserDefaults::getValue(std::string("u1_") + c.objId, -1), -1);
    loop().advance(2);

    server.on("POST", "/api/v1/feedback/report/issue").json({{"status", 200}});
    // The reason is not tapped again: the dialog must have kept the selection through the failure
    // for this second try to carry it.
    testing::tap(*dialog->buttonContainers().at(1));
    FakeHost::settle();
    EXPECT_EQ(progressOverlay().title, "完成");
    EXPECT_EQ(toasts().back(), "你的举报已经受理");
    EXPECT_EQ(ZelvoUserDefaults::getValue(std::string("u1_") + c.objId, -1), 100);
    loop().advance(3);
    // The dialog leaves after the success has been shown, so its superview is checked once the
    // clock has moved on.
    EXPECT_EQ(dialog->superview(), nullptr);

    auto sent = paramsOf(server.lastRequest());
    // The values read back are still percent-escaped, and tag and comment carry the same text,
    // that of the list item at index 1.
    const std::string escaped = platform::percentEscape("人身攻击", "-._~");
    EXPECT_EQ(sent["tag"], escaped);
    EXPECT_EQ(sent["comment"], escaped);
    EXPECT_EQ(sent["obj_type"], c.objType);
    EXPECT_EQ(sent["obj_id"], c.objId);
  }
}

// Each case deletes the own answer s1 and names what must remain. In the first, s1 takes c1 and c2
// with it, and the title still reads 2, the total the problem came with. When the only answer
// goes, its title goes too and the empty row appears. A null solutions_total gives a list without
// a title, so "one of two there" keeps just s2.
TEST_F(ProblemDetailDialogsTest, DeletionsTakeTheRightRowsWithTheirComments) {
  const json mine = answerRecord("s1", "u1", {{"comments_total", 2}, {"comments", json::array({commentRecord("c1", "s1"),
                                                                                                commentRecord("c2", "s1")})}});
  struct Case {
    const char* name;
    json params;
    json solutions;
    std::vector<std::string> ids;
    std::vector<std::string> rows;
  } cases[] = {
      {"an answer with comments", problemRecord({{"solutions_total", 2}}),
       json::array({answerRecord("s0", "u2"), mine, answerRecord("s2", "u2")}),
       {"answer_title", "s0", "s2"},
       {"problem", "title 回答（2）", "answer at", "answer at", "spacer"}},
      {"the only answer, with its title", problemRecord({{"solutions_total", 1}}), json::array({answerRecord("s1", "u1")}),
       {}, {"problem", "empty 学霸们都去哪了？这道题还没有人来解惑", "spacer"}},
      {"the only answer of an id-only problem", problemRecord({{"solutions_total", nullptr}}), json::array({mine}),
       {}, {"problem", "empty 学霸们都去哪了？这道题还没有人来解惑", "spacer"}},
      {"one of two there", problemRecord({{"solutions_total", nullptr}}),
       json::array({mine, answerRecord("s2", "u2")}), {"s2"}, {"problem", "answer at", "spacer"}},
  };
  // The menu's dialog asks the server here; the own-answer screen did so itself and hands back
  // {0: YES}. Either way the screen is left the same, without the photo picked for the edit.
  for (const bool fromOwnAnswerScreen : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (fromOwnAnswerScreen ? ", from the own-answer screen" : ", from the menu"));
      server.on("DELETE", "/api/v1/wenda/solutions/s1").json({{"status", 200}});
      open(c.params, {{"solutions", c.solutions}, {"my_solution", answerRecord("s1", "u1")}});
      loop().advance(1.5);
      // Mode 0 is the bar of a user who has an answer, 1 the hint line and 2 the open text input.
      // Mode 0 shows up only after the load, hence the wait before it.
      ASSERT_EQ(screen->inputBarView()->currentInputViewMode(), 0);
      // The own-answer screen's result is handed over first and acted on when the screen appears,
      // so the two calls belong together in this order. Key "1" asks for an edit, key "0" reports
      // a deletion.
      screen->handleData({{"1", true}}, "MyAnswerController");
      screen->viewDidAppear(false);
      loop().advance(0.3);
      pickPhoto();
      // Makes sure there is a photo to lose; without it the checks for no photo after the deletion
      // would pass for nothing.
      ASSERT_TRUE(screen->cacheImage());
      screen->retrieveInputBar();
      loop().advance(0.5);
      if (fromOwnAnswerScreen) {
        screen->handleData({{"0", true}}, "MyAnswerController");
        screen->viewDidAppear(false);
        loop().advance(0.5);
      } else {
        // Searches the entries for s1, starting at row 1 for index 0. The title marker is a
        // string, on which value() would throw, so is_object() comes first. Comments name s1 as
        // their solution too, but stand below the answer, so the first match is the answer. In the
        // first case the title and s0 are passed and the loop stops at row 3.
        std::int64_t row = 1;
        while (!screen->datas()[static_cast<std::size_t>(row - 1)].is_object() ||
               screen->datas()[static_cast<std::size_t>(row - 1)].value("solution_id", "") != "s1") {
          ++row;
        }
        choose(row, 1);
        EXPECT_EQ(popups<PopupDialog>().at(0)->titleLabel()->text(), "确定删除你的答案?");
        confirm();
        EXPECT_EQ(progressOverlay().title, "已删除");
      }
      EXPECT_EQ(entryIds(), c.ids);
      EXPECT_EQ(rows(), c.rows);
      // rows() asks the screen, this asks the table. They differ when entries were removed without
      // the table being told of the same rows.
      EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(c.rows.size()));
      // With the own answer gone the bar must offer to answer again: no own answer, no photo, the
      // hint line and the plain button title.
      EXPECT_FALSE(screen->mySolution());
      EXPECT_FALSE(screen->cacheImage());
      EXPECT_FALSE(screen->inputBarView()->leftImage());
      EXPECT_EQ(screen->inputBarView()->currentInputViewMode(), 1);
      EXPECT_EQ(screen->inputBarView()->confirmButtonTitle(), "回答");
      // Leaves the overlay and the closing dialog time to go before the next case looks for popups
      // by index.
      loop().advance(3);
    }
  }
}

// Nothing may be taken from the list before the server agrees: after the refusal the title and the
// answer both stand.
TEST_F(ProblemDetailDialogsTest, AFailedDeletionChangesNothing) {
  server.on("DELETE", "/api/v1/wenda/solutions/s1").status(500).json({{"status", 500}});
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answerRecord("s1", "u1")})}});
  choose(2, 1);
  confirm();
  EXPECT_EQ(progressOverlay().title, "删除失败");
  EXPECT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s1"}));
}

TEST_F(ProblemDetailDialogsTest, DeletingTheLastShownCommentMovesTheLinkAndTheOffset) {
  // Two of five shown: deleting the own second one leaves c1 as the last, with the link to the
  // three others and the next page from offset 1.
  const json answer = answerRecord("s1", "u2", {{"comments_total", 5},
                                                {"comments", json::array({commentRecord("c1", "s1"), commentRecord("c2", "s1", "u1")})}});
  server.on("DELETE", "/api/v1/wenda/comments/c2").json({{"status", 200}});
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answer})}});
  // Rows here are the problem, the title, s1, c1 and c2, so c2 is row 4. It belongs to u1, which
  // is why entry 0 of its menu deletes it.
  auto own = std::dynamic_pointer_cast<QASubcommentCell>(cellAt(4));
  testing::tap(*own->subcommentView()->clickContainer());
  screen->popupList(*popups<PopupListSelector>().at(0), 0);
  loop().advance(0.3);
  confirm();

  EXPECT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s1", "c1"}));
  // The total drops from 5 to 4 with the deletion and one comment is left on screen, which gives 3
  // more. c1 now stands alone under its answer and takes type 3, the look of a single comment.
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "title 回答（1）", "answer arrow at", "comment type 3 more 3 shown 1",
                                              "spacer"}));
  auto last = std::dynamic_pointer_cast<QASubcommentCell>(cellAt(3))->subcommentView();
  EXPECT_EQ(last->moreCommentLabel()->text(), "更多3条评论");
  EXPECT_FALSE(last->moreCommentLabel()->isHidden());
  // An empty page is enough, as the request is what counts: an offset still at 2 would skip a
  // comment that moved up by one.
  server.on("GET", "/api/v1/wenda/solutions/s1/comments").json({{"comments", json::array()}});
  last->moreCommentLabelClick();
  FakeHost::settle();
  EXPECT_EQ(paramsOf(requestsTo("/api/v1/wenda/solutions/s1/comments").at(0))["offset"], "1");
}

// The problem belongs to u1, so its answers offer the accept control. After one is accepted
// neither row may draw "accept" any more, and only s1 draws "accepted".
TEST_F(ProblemDetailDialogsTest, AcceptingAfterALikeMarksTheAnswerAndHidesEveryAcceptControl) {
  server.on("POST", "/api/v1/wenda/solutions/s1/favour").json({{"status", 200}, {"result", 4}});
  server.on("POST", "/api/v1/wenda/solutions/accepteds").json({{"status", 200}});
  open(problemRecord({{"usercode", "u1"}, {"solutions_total", 2}}),
       {{"solutions", json::array({answerRecord("s1", "u2"), answerRecord("s2", "u3")})}});
  auto cell = std::dynamic_pointer_cast<QACommentCell>(cellAt(2));
  // The like changes s1's record before the acceptance changes it again; the last line checks that
  // the second change did not bring back the record from before the like.
  testing::tap(*cell->likeCover());
  FakeHost::settle();
  loop().advance(0.5);

  testing::tap(*cell->acceptButtonContainer());
  EXPECT_EQ(popups<PopupDialog>().at(0)->titleLabel()->text(), "确定要采纳答主s1的回答么?");
  confirm();
  EXPECT_EQ(progressOverlay().title, "已采纳");
  EXPECT_EQ(rows(), (std::vector<std::string>{"problem", "title 回答（2）", "answer at accepted", "answer at", "spacer"}));
  const auto accepted = server.lastRequest();
  EXPECT_EQ(accepted.path, "/api/v1/wenda/solutions/accepteds");
  // The answer's id travels in the query as well as in the body, and both are checked.
  EXPECT_EQ(accepted.query, "solution_id=s1");
  EXPECT_EQ(paramsOf(accepted)["solution_id"], "s1");
  EXPECT_EQ(screen->datas()[1].value("vote", false), true);
}

}  // namespace
}  // namespace zelvo
