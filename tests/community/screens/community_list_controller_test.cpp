/*
 * Drives a community list through paging, pulling, row filling, opening a problem, deletion and
 * editing. The fixture's blocks record what the list asks for, and a test plays the other side by
 * calling the kept completion, so it decides when an answer lands and what happens before it. The
 * results are then read back from the table, the list's start and the recorded asks. The load-more
 * row counts as a table row in these checks: n records make n + 1 rows, while an empty list makes
 * none.
 */
#include "src/community/screens/community_list_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "src/community/screens/my_qa_cell.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/themable_extension.h"
#include "src/qa/screens/problem_answer_controller.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/screens/qa_list_cells.h"
#include "tests/community/screens/community_list_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::problemRecord;
using testing::problemRecords;
using testing::tap;
using testing::updateUI;
using Ids = std::vector<std::string>;

class CommunityListControllerTest : public testing::CommunityListTest {
 protected:
  // (more, start, amount) of every ask.
  std::vector<std::tuple<bool, std::int64_t, std::int64_t>> askedPages() const {
    // Leaves the completion out, so that a whole history of asks can be compared with one
    // expectation.
    std::vector<std::tuple<bool, std::int64_t, std::int64_t>> pages;
    for (const auto& ask : asks) pages.emplace_back(ask.more, ask.start, ask.amount);
    return pages;
  }
  using Pages = std::vector<std::tuple<bool, std::int64_t, std::int64_t>>;
};

TEST_F(CommunityListControllerTest, PagesFromOffset0Then10UntilAShortPageEndsThem) {
  open(CommunityListController::kCommunityStyle);
  EXPECT_EQ(askedPages(), (Pages{{false, 0, 10}}));
  // Go by the values, not the name: the flag is false while the first answer is awaited and true
  // once it has come, even if that answer was a failure.
  EXPECT_FALSE(list->isFirstTimeLoading());
  answer(problemRecords(0, 10));
  EXPECT_TRUE(list->isFirstTimeLoading());
  EXPECT_EQ(rows(), 11) << "ten records and the load-more row";

  scrollToEnd();
  EXPECT_EQ(askedPages(), (Pages{{false, 0, 10}, {true, 10, 10}}));
  // Three records against the ten asked for end the paging. The load-more row stays, with an empty
  // text: 10 + 3 + 1 = 14 rows.
  answer(problemRecords(10, 3));
  EXPECT_EQ(rows(), 14);
  EXPECT_EQ(listedIds().back(), "p12");
  EXPECT_EQ(footerText(), "");
  EXPECT_TRUE(list->loadingComplete());
  loop().advance(1);
  scrollToEnd();
  EXPECT_EQ(asks.size(), 2u) << "a short page ends the paging";
}

TEST_F(CommunityListControllerTest, AFailedNextPageOffersARetryOfTheSameOffset) {
  open(CommunityListController::kCommunityStyle);
  answer(problemRecords(0, 10));
  scrollToEnd();
  // A failed page adds no rows and leaves start at 10, which is why the retry below asks for the
  // same offset and skips no records.
  answer(std::nullopt, false);
  EXPECT_EQ(rows(), 11);
  EXPECT_EQ(footerText(), "点击重试");
  EXPECT_EQ(list->start(), 10);
  table().reloadData();
  updateUI();
  EXPECT_EQ(footerText(), "点击重试") << "the retry survives a reload";
  tapFooter();
  EXPECT_EQ(askedPages().back(), (std::tuple<bool, std::int64_t, std::int64_t>{true, 10, 10}));
  answer(problemRecords(10, 10));
  // The retried page is appended as usual: 10 + 10 + 1 = 21 rows, and start moves on to 20.
  EXPECT_EQ(rows(), 21);
  EXPECT_EQ(list->start(), 20);
}

TEST_F(CommunityListControllerTest, AFailedFirstPageLeavesAnEmptyTableWithoutTheLoadMoreRow) {
  open(CommunityListController::kCommunityStyle);
  answer(std::nullopt, false);
  // With no records there is no load-more row to tap, so a pull is the way used here to ask again
  // from 0.
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(list->isFirstTimeLoading());
  pull();
  EXPECT_EQ(askedPages().back(), (std::tuple<bool, std::int64_t, std::int64_t>{false, 0, 10}));
}

TEST_F(CommunityListControllerTest, APullAsksFromZeroReplacesTheRowsAndScrollsToTheTop) {
  open(CommunityListController::kCommunityStyle);
  answer(problemRecords(0, 10));
  scrollToEnd();
  answer(problemRecords(10, 10));
  ASSERT_EQ(list->start(), 20);

  table().setContentOffset({0, 0}, false);
  pull();
  EXPECT_EQ(askedPages().back(), (std::tuple<bool, std::int64_t, std::int64_t>{false, 0, 10}));
  // Moves the table away from the top while the answer is awaited. Without this the offset would
  // be 0 already and the check below would prove nothing about the scrolling.
  table().setContentOffset({0, 300}, false);
  answer(problemRecords(100, 10));
  EXPECT_EQ(listedIds().front(), "p100");
  EXPECT_EQ(list->datas()->size(), 10u);
  EXPECT_EQ(table().contentOffset().y, 0);
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
  // Start falls from 20 to 10, so the next page follows the new first page and not the two old
  // ones.
  EXPECT_EQ(list->start(), 10);
  scrollToEnd();
  EXPECT_EQ(askedPages().back(), (std::tuple<bool, std::int64_t, std::int64_t>{true, 10, 10}));
}

TEST_F(CommunityListControllerTest, APullDuringANextPageEndsAtOnceAndThePageKeepsItsStart) {
  open(CommunityListController::kCommunityStyle);
  answer(problemRecords(0, 10));
  scrollToEnd();
  ASSERT_EQ(asks.size(), 2u);
  // Taken before the pull, so the next page can still be answered by its own completion whatever
  // the pull does to the asks.
  auto page = asks.back().completion;

  pull();
  EXPECT_EQ(asks.size(), 2u) << "no first page while a next page is on its way";
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
  // The ended pull must not reset start to 0: the page still to come adds its ten to this 10,
  // giving the 20 checked below.
  EXPECT_EQ(list->start(), 10);
  page(problemRecords(10, 10), true);
  settle();
  EXPECT_EQ(rows(), 21);
  EXPECT_EQ(list->start(), 20);
  scrollToEnd();
  EXPECT_EQ(askedPages().back(), (std::tuple<bool, std::int64_t, std::int64_t>{true, 20, 10}));
}

TEST_F(CommunityListControllerTest, ANextPageAskedDuringAFirstPageIsDropped) {
  open(CommunityListController::kCommunityStyle);
  answer(problemRecords(0, 10));
  pull();
  ASSERT_EQ(asks.size(), 2u);
  scrollToEnd();
  EXPECT_EQ(asks.size(), 2u);
  // The dropped ask must not leave the list marked as loading more, or the scroll after the answer
  // could not ask for offset 10.
  EXPECT_FALSE(list->isLoadingMore());
  answer(problemRecords(0, 10));
  scrollToEnd();
  EXPECT_EQ(askedPages().back(), (std::tuple<bool, std::int64_t, std::int64_t>{true, 10, 10}));
}

TEST_F(CommunityListControllerTest, OnAnOldModelANextPageShowsAnOverlayAndStepsHalfASecondLater) {
  auto& profile = platform::DeviceProfile::current();
  // The profile is reached through a static call and is not owned by this test, so the model is
  // remembered here and put back at the end.
  const std::string model = profile.model();
  profile.setModel("iPhone3,1");
  open(CommunityListController::kCommunityStyle);
  answer(problemRecords(0, 10));
  scrollToEnd();
  EXPECT_EQ(progressOverlay().title, "加载更多");
  // Called directly, because answer() also settles, and start has to be read before anything runs
  // the loop: it is still 10 here and becomes 20 only after the step delay.
  asks.back().completion(problemRecords(10, 10), true);
  EXPECT_EQ(list->start(), 10);
  loop().advance(CommunityListController::kOldModelStepDelay);
  EXPECT_EQ(list->start(), 20);
  EXPECT_EQ(progressOverlay().title, "加载完毕");
  profile.setModel(model);
}

TEST_F(CommunityListControllerTest, CommunityRowsShowTheAskerTagTimeAndAnswerCount) {
  open(CommunityListController::kCommunityStyle);
  json record = problemRecord(7);
  // Status 1 is what makes the row solved; problemRecord() gives 0. The expected answer count is
  // the record's number, as solutions_total is 7 for record 7.
  record["status"] = 1;
  answer(std::vector<json>{record});
  auto cell = std::dynamic_pointer_cast<QAListCell>(table().cellForRowAtIndexPath({0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tagLabel()->text(), "数学");
  EXPECT_EQ(cell->userNameLabel()->text(), "同学7");
  EXPECT_EQ(cell->answerCountLabel()->text(), "7");
  EXPECT_FALSE(cell->timestampLabel()->text().value_or("").empty());
  EXPECT_EQ(cell->listContentView()->cachedTitle(), "题目7");
  EXPECT_TRUE(cell->listContentView()->cachedSolved());
  EXPECT_EQ(cell->tagLabel()->textColor(), ColorTool::colorFromHex(0xFF00BFFF));
}

TEST_F(CommunityListControllerTest, OwnRowsTagBySubjectAndCountCommentsOfAnswers) {
  struct Case {
    json record;
    const char* tag;
    const char* count;
  };
  // A filled tag wins over the subject, an empty one falls back to it, and an unknown or absent
  // subject gives 其他. The count is solutions_total, or blank when that is absent; a record with a
  // solution_id shows comments_total instead, so the last case expects 4 and not 9.
  const std::vector<Case> cases = {
      {{{"tag", "物理"}, {"kemu", "gaozhongshuxue"}, {"solutions_total", 2}}, "物理", "2"},
      {{{"tag", ""}, {"kemu", "gaozhongshuxue"}, {"solutions_total", 0}}, "数学", "0"},
      {{{"kemu", "no_such_subject"}}, "其他", ""},
      {{{"solutions_total", 5}}, "其他", "5"},
      {{{"solution_id", "s1"}, {"comments_total", 4}, {"solutions_total", 9}}, "其他", "4"},
  };
  open(CommunityListController::kOwnStyle);
  std::vector<json> records;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The title and time are added to each record alike, so the cases list just the fields that
    // decide the tag and the count.
    json record = cases[i].record;
    record["title"] = "记录" + std::to_string(i);
    record["timestamp"] = 1'500'000'000'000LL;
    records.push_back(record);
  }
  answer(records);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto cell = std::dynamic_pointer_cast<MyQACell>(table().cellForRowAtIndexPath({0, static_cast<std::int64_t>(i)}));
    ASSERT_TRUE(cell) << i;
    EXPECT_EQ(cell->tagLabel()->text(), cases[i].tag) << i;
    EXPECT_EQ(cell->commentCountLabel()->text().value_or(""), cases[i].count) << i;
  }
}

TEST_F(CommunityListControllerTest, RowHeightsAreTheHeightsOfTheFilledCells) {
  json withPicture = problemRecord(1);
  withPicture["img_url"] = "http://127.0.0.1:1/none.png";
  json longText = problemRecord(2);
  longText["content"] = std::string(60, 'x') + "一道很长很长的题目，写了好几行，看看行高是不是跟着内容变化的";
  for (std::int32_t style : {CommunityListController::kCommunityStyle, CommunityListController::kOwnStyle}) {
    open(style);
    answer(std::vector<json>{problemRecord(0), withPicture, longText});
    for (std::int64_t row = 0; row < 3; ++row) {
      auto cell = table().cellForRowAtIndexPath({0, row});
      ASSERT_TRUE(cell) << style << " " << row;
      // The height the list reports must equal the one measured on the filled cell, or the row's
      // content would not fit its place.
      EXPECT_EQ(list->tableViewHeightForRowAtIndexPath(table(), {0, row}), rowHeightOf(*cell)) << style << " " << row;
    }
    // Community rows show the picture; own rows only mark it.
    const double pictureRoom = style == CommunityListController::kCommunityStyle ? QAListContentView::kPictureHeight : 0;
    // Records 0 and 1 differ in their texts by one digit, so the picture accounts for the extra
    // height. For own rows the room is 0 and equal heights pass.
    EXPECT_GE(list->tableViewHeightForRowAtIndexPath(table(), {0, 1}),
              list->tableViewHeightForRowAtIndexPath(table(), {0, 0}) + pictureRoom)
        << style;
    EXPECT_GT(list->tableViewHeightForRowAtIndexPath(table(), {0, 2}),
              list->tableViewHeightForRowAtIndexPath(table(), {0, 0}))
        << style;
  }
}

TEST_F(CommunityListControllerTest, ATappedRowOpensTheProblemScreenWithItsRecord) {
  struct Case {
    bool original;
    bool answerScreen;
  };
  for (const Case& c : {Case{false, false}, Case{true, true}}) {
    open(CommunityListController::kOwnStyle, [&](CommunityListController& l) { l.setShouldFetchOriginalQuestion(c.original); });
    answer(problemRecords(0, 2));
    tap(*table().cellForRowAtIndexPath({0, 1}));
    settle();
    auto problem = std::dynamic_pointer_cast<ProblemDetailController>(navigation->topViewController());
    ASSERT_TRUE(problem) << c.original;
    // The answer screen also passes the cast to ProblemDetailController above, so this second cast
    // is what tells the two screens apart.
    EXPECT_EQ(dynamic_cast<ProblemAnswerController*>(problem.get()) != nullptr, c.answerScreen);
    EXPECT_EQ(problem->params(), problemRecord(1));
  }
}

TEST_F(CommunityListControllerTest, ATapOnTheLoadMoreRowOpensNothing) {
  open(CommunityListController::kCommunityStyle);
  answer(problemRecords(0, 3));
  tapFooter();
  settle();
  EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(CommunityListControllerTest, DeletingTheOnlyRecordLeavesAnEmptyTable) {
  open(CommunityListController::kOwnStyle);
  answer(problemRecords(0, 1));
  ASSERT_EQ(rows(), 2);
  pressRow(0);
  ASSERT_TRUE(testing::shownAlert());
  EXPECT_EQ(testing::shownAlert()->title(), "确定删除？");
  // Button 1 confirms and button 0 cancels. Confirming only hands the record to the deletion
  // block; the row goes when the completion reports the outcome.
  answerAlert(1);
  ASSERT_EQ(deletions.size(), 1u);
  EXPECT_EQ(deletions[0].record, problemRecord(0));
  EXPECT_EQ(deletions[0].row, 0);
  // The first argument is the outcome, where 0 means deleted, and the second is the row. The
  // load-more row goes together with the last record.
  deletions[0].completion(0, 0);
  settle();
  EXPECT_EQ(rows(), 0);
  EXPECT_TRUE(table().visibleCells().empty());
}

TEST_F(CommunityListControllerTest, AnUnconfirmedDeletionOrACancelKeepsTheRow) {
  open(CommunityListController::kOwnStyle);
  answer(problemRecords(0, 2));
  pressRow(1);
  answerAlert(0);
  EXPECT_TRUE(deletions.empty()) << "取消 deletes nothing";
  pressRow(1);
  answerAlert(1);
  ASSERT_EQ(deletions.size(), 1u);
  // A first argument other than 0, here 1, means the deletion did not happen, so both records
  // stay.
  deletions[0].completion(1, 1);
  settle();
  EXPECT_EQ(listedIds(), (Ids{"p0", "p1"}));
}

TEST_F(CommunityListControllerTest, ALongPressOnTheLoadMoreRowShowsNoDialog) {
  open(CommunityListController::kOwnStyle);
  answer(problemRecords(0, 2));
  // Two records fill rows 0 and 1, which makes row 2 the load-more row.
  pressRow(2);
  EXPECT_FALSE(testing::shownAlert());
}

TEST_F(CommunityListControllerTest, TheDeletionActsOnThePressedRecordWhereverARefreshMovedIt) {
  open(CommunityListController::kOwnStyle);
  answer(problemRecords(0, 3));
  pressRow(1);
  // A refresh lands under the dialog: a new record comes first.
  list->fetchingData();
  // The pressed p1 moves from row 1 to row 2, and the deletion must carry that new row with the
  // same record.
  answer(std::vector<json>{problemRecord(9), problemRecord(0), problemRecord(1), problemRecord(2)});
  answerAlert(1);
  ASSERT_EQ(deletions.size(), 1u);
  EXPECT_EQ(deletions[0].record, problemRecord(1));
  EXPECT_EQ(deletions[0].row, 2);
  // And another before the server answers.
  list->fetchingData();
  answer(std::vector<json>{problemRecord(1), problemRecord(2)});
  // The completion still names row 2, but p1 now sits in row 0 of two. The record is looked up
  // afresh, so p1 goes and p2 stays.
  deletions[0].completion(0, 2);
  settle();
  EXPECT_EQ(listedIds(), (Ids{"p2"}));
}

TEST_F(CommunityListControllerTest, ARecordGoneBeforeTheConfirmationIsNotDeleted) {
  open(CommunityListController::kOwnStyle);
  answer(problemRecords(0, 3));
  pressRow(1);
  list->fetchingData();
  answer(std::vector<json>{problemRecord(0), problemRecord(2)});
  // p1 is gone and p2 has taken its row 1. Confirming by row number would delete p2, so nothing
  // may be asked for.
  answerAlert(1);
  EXPECT_TRUE(deletions.empty());
  EXPECT_EQ(listedIds(), (Ids{"p0", "p2"}));
}

TEST_F(CommunityListControllerTest, EditingTogglesFromTheSecondRecordWithoutTheLoadMoreRow) {
  open(CommunityListController::kOwnStyle, [](CommunityListController& l) { l.setShouldEnableEditing(true); });
  answer(problemRecords(0, 3));
  ASSERT_TRUE(list->navigationItem().rightBarButtonItem());
  EXPECT_EQ(list->navigationItem().rightBarButtonItem()->title(), "编辑");
  list->rightBarButtonClick();
  EXPECT_TRUE(table().isEditing());
  EXPECT_EQ(list->navigationItem().rightBarButtonItem()->title(), "完成");
  // Rows 0 to 2 are the records and row 3 is the load-more row; the first record and the load-more
  // row cannot be edited.
  const bool editable[] = {false, true, true, false};
  for (std::int64_t row = 0; row < 4; ++row)
    EXPECT_EQ(list->tableViewCanEditRowAtIndexPath(table(), {0, row}), editable[row]) << row;
  list->rightBarButtonClick();
  EXPECT_FALSE(table().isEditing());
  EXPECT_EQ(list->navigationItem().rightBarButtonItem()->title(), "编辑");
}

}  // namespace
}  // namespace zelvo
