/*
 * Covers writing on the problem screen: new answers, answers with a photo, replies to answers and
 * comments, and edits of the own answer. A test opens the screen, brings the input bar into a
 * state by tapping or by handing over another screen's result, types, and confirms. What was sent
 * is compared with the parameters expected, then the entries, rows and bar with the state that
 * must follow. The bar carries text, photo and target between these steps, so many tests check
 * that it is emptied after a success and left alone after a failure. Uploads go to the same
 * scripted server under their own path.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "platform/ui/image_picker_controller.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/photo_album.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/qa/screens/qa_list_cells.h"
#include "src/qa/screens/qa_subcomment_cell.h"
#include "tests/qa/screens/problem_detail_fixture.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::answerRecord;
using testing::commentRecord;
using testing::problemRecord;

// One path for two requests: the screen's load is a GET and a new answer a POST, which is why
// postsTo() filters by method.
constexpr const char* kAnswerPath = "/api/v1/wenda/problems/p9/solutions";
constexpr const char* kPictureHost = "http://pictures.test";

// Numbers the comments from first: first 1 and count 2 give c1 and c2.
json postedComments(const std::string& solution, int first, int count) {
  json all = json::array();
  for (int i = first; i < first + count; ++i) all.push_back(commentRecord("c" + std::to_string(i), solution));
  return all;
}

// The server's reply to a comment it took. Its id c99 is not among the listed ones, so the new
// entry can be recognised in entryIds().
json takenComment(const std::string& solution) {
  return {{"status", 200},
          {"comment", {{"comment_id", "c99"}, {"solution_id", solution}, {"usercode", "u1"}, {"username", "我"},
                       {"content", "谢谢你"}, {"timestamp", 1780000000000}}}};
}

class ProblemDetailPostingTest : public testing::ProblemDetailTest {
 protected:
  ProblemDetailPostingTest() {
    // The base class has been built by now, so the server's address is known, and no screen exists
    // yet that could have read the old values.
    setenv("ZELVO_UPLOAD_HOST", server.url("/qn").c_str(), 1);
    setenv("ZELVO_PICTURE_HOST", kPictureHost, 1);
    ZelvoUserDefaults::setQiniuUpToken("up-token");
  }
  ~ProblemDetailPostingTest() override {
    // The environment belongs to the whole process, so values left behind would reach the tests
    // that run after this one.
    unsetenv("ZELVO_UPLOAD_HOST");
    unsetenv("ZELVO_PICTURE_HOST");
    platform::UIImagePickerController::setCameraImage(nullptr);
  }

  ZVCommunityInputView& bar() { return *screen->inputBarView(); }
  std::string outcome;
  // Opens the text input from the hint line when it is not open, and types.
  void write(const std::string& text) {
    if (bar().currentInputViewMode() != 2) {
      testing::tap(*bar().inputHintLabel());
      loop().advance(0.3);
    }
    // Typing adds to what the input holds. After a reply's prefix or an answer opened for editing
    // the new text follows the old, so tests that want to replace it clear the input first.
    testing::type(*bar().inputTextView(), text);
  }
  // Sends and lets the bar settle. The overlay lies on the last window, the keyboard's while it
  // is up, and goes with it: its last title is read as the reply lands.
  void confirm() {
    testing::tap(*bar().confirmButton());
    FakeHost::settle();
    outcome = progressOverlay().title;
    loop().advance(0.5);
  }
  void replyToAnswer(std::int64_t row) {
    testing::tap(*std::dynamic_pointer_cast<QACommentCell>(cellAt(row))->atCover());
    loop().advance(0.3);
  }
  void replyToComment(std::int64_t row) {
    testing::tap(*std::dynamic_pointer_cast<QASubcommentCell>(cellAt(row))->subcommentView()->clickContainer());
    loop().advance(0.3);
  }
  // The photo button's dialog, the row chosen, and the picker it opened (nullptr: none).
  std::shared_ptr<platform::UIImagePickerController> choosePhotoSource(std::int64_t position) {
    // Row 0 is the album and row 1 the camera. A null result means that nothing was presented or
    // that it was no image picker.
    testing::tap(*bar().leftButton());
    loop().advance(0.3);
    auto dialog = popups<ListDialogView>().at(0);
    EXPECT_EQ(dialog->titleLabel()->text(), "上传图片");
    testing::tap(*dialog->rows().at(static_cast<std::size_t>(position)));
    loop().advance(0.5);
    return std::dynamic_pointer_cast<platform::UIImagePickerController>(navigation->presentedViewController());
  }
  void pickPhoto() {
    platform::UIImageWriteToSavedPhotosAlbum(std::make_shared<platform::UIImage>(platform::CGSize{30, 20}), {}, nullptr);
    loop().advance(0.1);
    auto picker = choosePhotoSource(0);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    ASSERT_TRUE(picker->pickImageAtIndex(0));
    loop().advance(1);
  }
  // The POSTs that reached the path (the answers' path also takes the load's GET).
  std::vector<testing::RecordedRequest> postsTo(const std::string& path) const {
    std::vector<testing::RecordedRequest> posts;
    for (auto& request : requestsTo(path)) {
      if (request.method == "POST") posts.push_back(request);
    }
    return posts;
  }
  std::map<std::string, std::string> sent(const std::string& path) {
    const auto posts = postsTo(path);
    // An empty map when nothing was posted makes the comparison fail plainly instead of reading
    // from an empty list. With several posts the last one counts.
    return posts.empty() ? std::map<std::string, std::string>{} : paramsOf(posts.back());
  }
  // The rows as drawn and as the table counts them agree.
  void expectTableConsistent() {
    // rows() takes its count from the screen, numberOfRowsInSection() from the table. An entry
    // inserted without the matching table update shows up here.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<std::int64_t>(rows().size()));
  }
};

// Text counts only when something besides blanks is left, the full-width space among them, and a
// reply's prefix does not count as the user's words.
TEST_F(ProblemDetailPostingTest, NothingButBlanksOrTheReplyPrefixSendsNothing) {
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answerRecord("s1", "u2")})}});
  struct Case {
    const char* name;
    std::function<void()> prepare;
  } cases[] = {
      {"the hint line, never written in", [] {}},
      {"spaces and line breaks", [&] { write("  \n \n"); }},
      {"full-width spaces", [&] { write("\u3000\u3000"); }},
      {"a reply's prefix alone", [&] { replyToAnswer(2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    const auto text = bar().getInputText();
    testing::tap(*bar().confirmButton());
    FakeHost::settle();
    EXPECT_EQ(toasts().back(), "请不要灌水");
    // The refusal leaves the input as it was, so the user can go on writing.
    EXPECT_EQ(bar().getInputText(), text);
    // The screen is opened once for all four cases and requests are not cleared, so the count must
    // still be 1 after the last of them.
    EXPECT_EQ(server.requestCount(), 1u);  // the load alone
    // Empties the bar, and with the wait lets the toast go, so the next case sees its own toast.
    screen->retrieveInputBar();
    loop().advance(3);
  }
}

// The first answer brings the title with it: an empty list becomes title and s9. With a title
// present s9 goes right below it, and an id-only list, having none, takes it at the top. The
// number in the title is still the total the problem came with, so it reads 0 in the first case.
TEST_F(ProblemDetailPostingTest, ANewAnswerLandsAfterTheTitleOrFirstOnAnIdOnlyList) {
  const json taken = {{"status", 200}, {"solution", answerRecord("s9", "u1", {{"content", "先求导"}})}};
  struct Case {
    const char* name;
    json solutionsTotal;
    json solutions;
    std::vector<std::string> ids;
    std::vector<std::string> rows;
  } cases[] = {
      {"the first answer", 0, json::array(), {"answer_title", "s9"}, {"problem", "title 回答（0）", "answer", "spacer"}},
      {"after the title", 1, json::array({answerRecord("s1", "u2")}), {"answer_title", "s9", "s1"},
       {"problem", "title 回答（1）", "answer", "answer at", "spacer"}},
      {"an id-only list", nullptr, json::array({answerRecord("s1", "u2")}), {"s9", "s1"},
       {"problem", "answer", "answer at", "spacer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The post is counted below, so those of the earlier cases are dropped.
    server.clearRequests();
    server.on("POST", kAnswerPath).json(taken);
    open(problemRecord({{"solutions_total", c.solutionsTotal}}), {{"solutions", c.solutions}});
    write("先求导");
    confirm();
    EXPECT_EQ(outcome, "回答成功");
    const auto posted = postsTo(kAnswerPath);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(paramsOf(posted[0]), (std::map<std::string, std::string>{{"content", "先求导"}}));
    // The text is sent in the query as well as in the body.
    EXPECT_NE(posted[0].query.find("content="), std::string::npos);
    EXPECT_EQ(entryIds(), c.ids);
    EXPECT_EQ(rows(), c.rows);
    expectTableConsistent();
    ASSERT_TRUE(screen->mySolution());
    EXPECT_EQ(screen->mySolution()->value("solution_id", ""), "s9");
    // The own answer is held in two places, as the user's answer and as the entry in the list.
    // Both must name the new one, as later edits start from them.
    EXPECT_EQ(screen->mySolutionInList()->value("solution_id", ""), "s9");
    EXPECT_EQ(bar().currentInputViewMode(), 0);
    EXPECT_EQ(bar().getInputText(), "");
  }
}

TEST_F(ProblemDetailPostingTest, APhotoIsUploadedFirstAndTravelsAsItsPictureAddress) {
  // The delay keeps the upload running long enough for its progress to be seen before the answer
  // is posted.
  server.on("POST", "/qn/").json({{"key", "FqAnswerKey"}}).delay(std::chrono::milliseconds(300));
  server.on("POST", kAnswerPath).json({{"status", 200}, {"solution", answerRecord("s9", "u1")}});
  open(problemRecord());
  pickPhoto();
  ASSERT_TRUE(screen->cacheImage());
  EXPECT_EQ(bar().leftImage(), screen->cacheImage());
  // Nothing was written: the bar stays in its hint line, at the bottom.
  EXPECT_EQ(bar().currentInputViewMode(), 1);
  EXPECT_EQ(bar().frame().maxY(), screen->view()->bounds().height());

  testing::tap(*bar().confirmButton());
  EXPECT_EQ(progressOverlay().title, "正在上传图片");
  // The overlay first carries a plain title and then changes to a ring with a percentage, so the
  // test waits for the ring before it reads the number.
  ASSERT_TRUE(loop().runUntil([&] { return progressOverlay().ring; }));
  EXPECT_TRUE(std::regex_match(progressOverlay().title, std::regex("[0-9]+%"))) << progressOverlay().title;
  FakeHost::settle();
  loop().advance(0.5);
  EXPECT_EQ(progressOverlay().title, "回答成功");

  const auto upload = requestsTo("/qn/").at(0);
  ASSERT_TRUE(upload.part("token"));
  EXPECT_EQ(upload.part("token")->content, "up-token");
  // The upload names no key. The server chooses one and returns it, and the picture's address is
  // the picture host, a slash and that key.
  EXPECT_EQ(upload.part("key"), nullptr);
  ASSERT_TRUE(upload.part("file"));
  EXPECT_EQ(upload.part("file")->content.substr(0, 2), "\xFF\xD8");
  // No text input was ever shown: the answer has no "content".
  EXPECT_EQ(sent(kAnswerPath), (std::map<std::string, std::string>{{"img_url", std::string(kPictureHost) + "/FqAnswerKey"}}));
  // Once the answer is taken the photo must leave both the screen and the bar, or the next post
  // would carry it again.
  EXPECT_FALSE(screen->cacheImage());
  EXPECT_FALSE(bar().leftImage());
}

// Row 2 is s1 and row 3 its comment c1, written by u3. Both replies go to s1's comments; only the
// second adds at_usercode. The prefix shown in the input is not part of the content sent.
TEST_F(ProblemDetailPostingTest, OnlyARepliedCommentNamesItsWriterAndThePrefixIsCut) {
  const json first = answerRecord("s1", "u2", {{"comments_total", 1}, {"comments", postedComments("s1", 1, 1)}});
  struct Case {
    const char* name;
    std::function<void()> begin;
    std::map<std::string, std::string> params;
  } cases[] = {
      {"to an answer", [&] { replyToAnswer(2); }, {{"content", "谢谢你"}}},
      {"to a comment", [&] { replyToComment(3); }, {{"content", "谢谢你"}, {"at_usercode", "u3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    server.on("POST", "/api/v1/wenda/solutions/s1/comments").json(takenComment("s1"));
    open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({first})}});
    c.begin();
    write("谢谢你");
    confirm();
    EXPECT_EQ(outcome, "回复成功");
    EXPECT_EQ(sent("/api/v1/wenda/solutions/s1/comments"), c.params);
    EXPECT_EQ(bar().confirmButtonTitle(), "回答");
    // The reserved range is the part of the input the prefix takes up. Its length must be back at
    // 0, or a later text would be cut by it.
    EXPECT_EQ(bar().reserveRange().length, 0u);
    EXPECT_EQ(bar().currentInputViewMode(), 1);
  }
}

TEST_F(ProblemDetailPostingTest, ANewCommentGoesBelowTheAnswersLastShownCommentOrRightAfterItsTarget) {
  // The four places a reply can end up. With 2 of 2 comments shown, c99 goes below c2 as the new
  // last one. With 2 of 5 shown it is not inserted: the total becomes 6, so c2's link counts 4
  // more. An answer without comments gets it as its single one, type 3. With 14 comments the last
  // is off screen, so c99 goes right below c1, the comment replied to, and is drawn as a middle
  // one, type 2.
  struct Case {
    const char* name;
    json solutions;
    std::function<void()> begin;
    const char* solution;
    std::vector<std::string> ids;
    std::string changedRow;  // as rows() draws the entry that changed
    std::int64_t changedIndex;
  } cases[] = {
      {"below the last comment, none hidden",
       json::array({answerRecord("s1", "u2", {{"comments_total", 2}, {"comments", postedComments("s1", 1, 2)}})}),
       [this] { replyToAnswer(2); }, "s1", {"answer_title", "s1", "c1", "c2", "c99"},
       "comment type 1 more 0 shown 0", 4},
      {"only counted while further comments are hidden",
       json::array({answerRecord("s1", "u2", {{"comments_total", 5}, {"comments", postedComments("s1", 1, 2)}})}),
       [this] { replyToComment(3); }, "s1", {"answer_title", "s1", "c1", "c2"}, "comment type 1 more 4 shown 2", 3},
      {"an answer without comments",
       json::array({answerRecord("s1", "u2", {{"comments_total", 1}, {"comments", postedComments("s1", 1, 1)}}),
                    answerRecord("s2", "u3")}),
       [this] { replyToAnswer(4); }, "s2", {"answer_title", "s1", "c1", "s2", "c99"},
       "comment type 3 more 0 shown 0", 4},
      {"the last comment off screen",
       json::array({answerRecord("s1", "u2", {{"comments_total", 14}, {"comments", postedComments("s1", 1, 14)}})}),
       [this] { replyToComment(3); }, "s1",
       {"answer_title", "s1", "c1", "c99", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10", "c11", "c12", "c13", "c14"},
       "comment type 2 more 0 shown 0", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("/api/v1/wenda/solutions/") + c.solution + "/comments";
    server.on("POST", path).json(takenComment(c.solution));
    open(problemRecord({{"solutions_total", static_cast<int>(c.solutions.size())}}), {{"solutions", c.solutions}});
    c.begin();
    write("谢谢你");
    confirm();
    ASSERT_EQ(outcome, "回复成功");
    EXPECT_EQ(entryIds(), c.ids);
    expectTableConsistent();
    // changedIndex counts entries; the problem's row above them adds 1.
    EXPECT_EQ(rows().at(static_cast<std::size_t>(1 + c.changedIndex)), c.changedRow);
  }
}

// An edit has to find the own answer by what it is and not by where it once stood. It starts at
// index 3, the reply put above it moves it to 4, and the second edit must change index 4.
TEST_F(ProblemDetailPostingTest, TwoEditsFindTheOwnAnswerWhereItStandsNow) {
  const std::string picture = server.url("/pictures/old.jpg");
  const json mine = answerRecord("s2", "u1", {{"content", "我的答案"}, {"img_url", picture}});
  const json other = answerRecord("s1", "u2", {{"comments_total", 1}, {"comments", postedComments("s1", 1, 1)}});
  open(problemRecord({{"solutions_total", 2}}), {{"solutions", json::array({other, mine})}, {"my_solution", mine}});
  loop().advance(1.5);
  ASSERT_EQ(bar().currentInputViewMode(), 0);
  const std::string editPath = "/api/v1/wenda/solutions/s2";

  // From the row menu.
  server.on("POST", editPath).json({{"status", 200}, {"solution", answerRecord("s2", "u1", {{"content", "改过一次"}})}});
  // The entries are the title, s1, c1 and s2, so s2 is row 4.
  select(4);
  screen->popupList(*popups<PopupListSelector>().at(0), 0);
  loop().advance(0.3);
  testing::clear(*bar().inputTextView());
  write("改过一次");
  confirm();
  EXPECT_EQ(outcome, "修改成功");
  // An edit is a POST that names PUT as its method. The old picture's address is sent along
  // although no photo was picked; without it the edit would not mention the picture.
  EXPECT_EQ(sent(editPath), (std::map<std::string, std::string>{{"content", "改过一次"}, {"img_url", picture}, {"_method", "PUT"}}));
  EXPECT_EQ(screen->datas()[3].value("content", ""), "改过一次");
  EXPECT_EQ(bar().currentInputViewMode(), 0);
  loop().advance(2);

  // A reply lands above it; then the own-answer screen asks for the edit.
  server.on("POST", "/api/v1/wenda/solutions/s1/comments").json(takenComment("s1"));
  replyToAnswer(2);
  write("谢谢你");
  confirm();
  ASSERT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s1", "c1", "c99", "s2"}));
  loop().advance(2);
  server.on("POST", editPath).json({{"status", 200}, {"solution", answerRecord("s2", "u1", {{"content", "改过两次"}})}});
  screen->handleData({{"1", true}}, "MyAnswerController");
  screen->viewDidAppear(false);
  loop().advance(0.3);
  // The second edit starts from the text the first one left, so the own answer was replaced along
  // with the list's entry.
  EXPECT_EQ(bar().getInputText(), "改过一次");
  testing::clear(*bar().inputTextView());
  write("改过两次");
  confirm();
  EXPECT_EQ(outcome, "修改成功");
  EXPECT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s1", "c1", "c99", "s2"}));
  EXPECT_EQ(screen->datas()[4].value("content", ""), "改过两次");
  // Index 3 is where the answer stood before the reply. Had the edit used the old position, the
  // reply would have been overwritten.
  EXPECT_EQ(screen->datas()[3].value("content", ""), "谢谢你");
  EXPECT_EQ(screen->mySolution()->value("content", ""), "改过两次");
  expectTableConsistent();
}

// The bar holds a reply's target, prefix and button title when the edit begins. Each of them has
// to go, or the edit would be sent as a reply, or with its first characters cut as a prefix.
TEST_F(ProblemDetailPostingTest, AnEditChosenWhileAReplyIsWrittenStartsFromACleanBar) {
  const json mine = answerRecord("s2", "u1", {{"content", "我的答案"}});
  const std::string editPath = "/api/v1/wenda/solutions/s2";
  struct Case {
    const char* name;
    std::function<void()> startEdit;
  } cases[] = {
      {"from the row menu",
       [&] {
         select(3);
         screen->popupList(*popups<PopupListSelector>().at(0), 0);
       }},
      {"from the own-answer screen",
       [&] {
         screen->handleData({{"1", true}}, "MyAnswerController");
         screen->viewDidAppear(false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(problemRecord({{"solutions_total", 2}}),
         {{"solutions", json::array({answerRecord("s1", "u2"), mine})}, {"my_solution", mine}});
    loop().advance(1.5);
    // Row 2 is s1, another user's answer, so the bar now points at it; the edit then concerns s2
    // in row 3.
    replyToAnswer(2);
    write("谢谢");
    c.startEdit();
    loop().advance(0.3);
    EXPECT_EQ(bar().getInputText(), "我的答案");
    EXPECT_EQ(bar().reserveRange().length, 0u);
    EXPECT_EQ(bar().confirmButtonTitle(), "回答");
    // The target now names s2, and the clicked position that marks a reply is gone.
    EXPECT_EQ(bar().cachedExtraData().value("solution_id", ""), "s2");
    EXPECT_FALSE(bar().cachedExtraData().contains("currentClickedPosition"));

    // The whole answer is the user's to change, and all of it is sent.
    testing::type(*bar().inputTextView(), "，再检验");
    server.on("POST", editPath).json({{"status", 200}, {"solution", answerRecord("s2", "u1", {{"content", "我的答案，再检验"}})}});
    confirm();
    EXPECT_EQ(outcome, "修改成功");
    EXPECT_EQ(sent(editPath), (std::map<std::string, std::string>{{"content", "我的答案，再检验"}, {"_method", "PUT"}}));
    // A reply's target left behind would have led the text here.
    EXPECT_TRUE(postsTo("/api/v1/wenda/solutions/s1/comments").empty());
    loop().advance(3);
  }
}

// The old picture arrives after the edit has begun. In the meantime the user may have picked a
// photo or left the edit, and a late picture must then change nothing.
TEST_F(ProblemDetailPostingTest, TheEditsOldPictureLandsOnlyWhileTheBarStillEditsWithoutAnotherPhoto) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    bool oldPictureShown;
  } cases[] = {
      {"nothing else", [] {}, true},
      {"a new photo picked", [&] { pickPhoto(); }, false},
      {"the bar reset", [&] { screen->retrieveInputBar(); }, false},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Its own address each time, so no cached copy answers at once; held until released. Only
    // the own answer the edit starts from names it, so the list's row asks nothing.
    const std::string path = "/pictures/old" + std::to_string(++round) + ".png";
    server.on("GET", path).contentType("image/png").body(testing::solidPng(40, 40, 0xFF3366CC)).holdAfter(10);
    const json listed = answerRecord("s1", "u1", {{"content", "我的答案"}});
    // The own answer is the listed one plus the picture's address, so this request can come only
    // from the edit.
    json mine = listed;
    mine["img_url"] = server.url(path);
    open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({listed})}, {"my_solution", mine}});
    loop().advance(1.5);
    screen->handleData({{"1", true}}, "MyAnswerController");
    screen->viewDidAppear(false);
    loop().advance(0.3);
    // Released only once it has arrived: a request that comes after the release stays held.
    ASSERT_TRUE(loop().runUntil([&] { return !requestsTo(path).empty(); }));
    c.meanwhile();
    // Taken after the step in between: the new photo in the second case, no picture in the third.
    // The late arrival must leave exactly this.
    const auto before = bar().leftImage();
    server.release();
    FakeHost::settle();
    loop().advance(0.5);
    if (c.oldPictureShown) {
      // The download and its decoding take their time on a busy machine.
      EXPECT_TRUE(loop().runUntil([&] { return bar().leftImage() != nullptr; }));
      // The old picture is shown in the bar but is not kept as a picked photo; cacheImage() stands
      // for a new one that would need uploading.
      EXPECT_FALSE(screen->cacheImage());
    } else {
      EXPECT_EQ(bar().leftImage(), before);
      EXPECT_EQ(bar().leftImage(), screen->cacheImage());
    }
    screen->retrieveInputBar();
    loop().advance(3);
  }
}

// Nothing the user made may be lost when a post fails. The cases cover an HTTP error, a refusal
// inside a 200 reply, a failed upload, where no answer can follow, and a refused reply.
TEST_F(ProblemDetailPostingTest, FailuresKeepTextPhotoAndTarget) {
  const json first = answerRecord("s1", "u2", {{"comments_total", 1}, {"comments", postedComments("s1", 1, 1)}});
  struct Case {
    const char* name;
    const char* path;
    int httpStatus;
    json reply;
    bool reply_;  // a reply to the answer, else an answer with a photo
    const char* overlay;
  } cases[] = {
      {"an answer refused", kAnswerPath, 500, {{"status", 500}}, false, "回答失败"},
      {"an answer not taken", kAnswerPath, 200, {{"status", 500}}, false, "回答失败"},
      {"the upload", "/qn/", 401, {{"error", "invalid upload token"}}, false, "图片上传失败"},
      {"a reply not taken", "/api/v1/wenda/solutions/s1/comments", 200, {{"status", 403}}, true, "回复失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A good upload is scripted first. In the upload case the next line sets the same path again
    // and its failure takes over; in the answer cases the photo gets through and the answer fails.
    server.on("POST", "/qn/").json({{"key", "FqKey"}});
    server.on("POST", c.path).status(c.httpStatus).json(c.reply);
    open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({first})}});
    if (c.reply_) {
      replyToAnswer(2);
    } else {
      pickPhoto();
    }
    write("我的想法");
    // Text and target are noted before sending. The text of a reply includes its prefix, which has
    // to survive too, so that a second try still goes to the same answer.
    const json target = bar().cachedExtraData();
    const auto text = bar().getInputText();
    confirm();
    EXPECT_EQ(outcome, c.overlay);
    EXPECT_EQ(bar().getInputText(), text);
    EXPECT_EQ(bar().cachedExtraData(), target);
    EXPECT_EQ(bar().currentInputViewMode(), 2);
    // The answer cases picked a photo and must still hold it; the reply case never had one.
    EXPECT_EQ(static_cast<bool>(screen->cacheImage()), !c.reply_);
    EXPECT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s1", "c1"}));
    EXPECT_FALSE(screen->mySolution());
    loop().advance(3);
  }
}

// The server took the answer but did not send it back, so there is nothing to put into the list.
// The success is shown and the text emptied, while the bar returns to the hint line, mode 1,
// because no own answer is known.
TEST_F(ProblemDetailPostingTest, ATakenPostWithoutItsRecordLeavesListAndOwnAnswer) {
  server.on("POST", kAnswerPath).json({{"status", 200}});
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answerRecord("s1", "u2")})}});
  write("先求导");
  confirm();
  EXPECT_EQ(outcome, "回答成功");
  EXPECT_EQ(entryIds(), (std::vector<std::string>{"answer_title", "s1"}));
  EXPECT_FALSE(screen->mySolution());
  EXPECT_EQ(bar().getInputText(), "");
  EXPECT_EQ(bar().currentInputViewMode(), 1);
}

// Two ways back from the photo dialog without a photo: the album opened and cancelled, and a
// camera that is not there. In both the edit returns with the words already typed.
TEST_F(ProblemDetailPostingTest, AfterThePickerAnEditComesBackWithItsTextHalfASecondLater) {
  const json mine = answerRecord("s1", "u1", {{"content", "我的答案"}});
  struct Case {
    const char* name;
    std::int64_t source;
    bool camera;
  } cases[] = {
      {"the album, cancelled", 0, false},
      {"a device without a camera", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({mine})}, {"my_solution", mine}});
    loop().advance(1.5);
    screen->handleData({{"1", true}}, "MyAnswerController");
    screen->viewDidAppear(false);
    loop().advance(0.3);
    testing::type(*bar().inputTextView(), "，再检验");
    testing::tap(*bar().leftButton());
    loop().advance(0.3);
    // No camera image has been set, so row 1 presents no picker, while row 0 opens the photo
    // library.
    testing::tap(*popups<ListDialogView>().at(0)->rows().at(static_cast<std::size_t>(c.source)));
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(navigation->presentedViewController());
    if (c.source == 0) {
      ASSERT_TRUE(picker);
      EXPECT_EQ(picker->sourceType(), platform::UIImagePickerControllerSourceType::PhotoLibrary);
      loop().advance(0.5);
      screen->retrieveInputBar();  // the picker covered the screen; the bar rests meanwhile
      picker->cancel();
    } else {
      EXPECT_FALSE(picker);
      screen->retrieveInputBar();
    }
    // The bar is still at rest after 0.4 seconds and open after 0.6, which brackets the half
    // second on both sides.
    loop().advance(0.4);
    EXPECT_EQ(bar().currentInputViewMode(), 0);
    loop().advance(0.2);
    EXPECT_EQ(bar().currentInputViewMode(), 2);
    EXPECT_EQ(bar().getInputText(), "我的答案，再检验");
    // The input has to take the keyboard again, so that the user can type on without another tap.
    EXPECT_TRUE(bar().inputTextView()->isFirstResponder());
    EXPECT_FALSE(screen->cacheImage());
  }
}

// A user with an answer normally sees mode 0. The hint line is forced here to check that its
// button does nothing then: no request, no toast, no overlay and no other screen.
TEST_F(ProblemDetailPostingTest, WithAnOwnAnswerTheHintLineSendsNothing) {
  const json mine = answerRecord("s1", "u1");
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({mine})}, {"my_solution", mine}});
  loop().advance(1.5);
  bar().setCurrentInputViewMode(1);
  loop().advance(0.3);
  // Cleared after the load, so the count below belongs to the tap.
  server.clearRequests();
  testing::tap(*bar().confirmButton());
  settle();
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(toasts().empty());
  EXPECT_FALSE(progressOverlay().shown);
  EXPECT_EQ(navigation->topViewController(), screen);
}

TEST_F(ProblemDetailPostingTest, TheBarRidesOnTheKeyboard) {
  open(problemRecord({{"solutions_total", 1}}), {{"solutions", json::array({answerRecord("s1", "u2")})}});
  // Measured before the keyboard comes up: the bar's lower edge must lie at this height less the
  // keyboard's, and return to it when the keyboard goes.
  const double bottom = screen->view()->bounds().height();
  replyToAnswer(2);
  loop().advance(0.5);
  ASSERT_TRUE(platform::Keyboard::shared().isVisible());
  EXPECT_EQ(bar().frame().height(), 126);
  EXPECT_EQ(bar().frame().maxY(), bottom - platform::Keyboard::shared().frame().height());

  testing::tap(*bar().keyboardButtonContainer());
  loop().advance(0.5);
  EXPECT_FALSE(platform::Keyboard::shared().isVisible());
  EXPECT_EQ(bar().frame().maxY(), bottom);
  // The same button hides the keyboard and brings it back.
  testing::tap(*bar().keyboardButtonContainer());
  loop().advance(0.5);
  EXPECT_TRUE(platform::Keyboard::shared().isVisible());
}

// An id is data and must not change the shape of the path. In "p/../x?y" each slash becomes %2F
// and the question mark %3F, while the dots stay, so the server sees one segment. Unescaped, the
// slashes would split it and the question mark would start a query. A missing id stops the post
// before any request or overlay.
TEST_F(ProblemDetailPostingTest, IdsGoIntoThePathsAsOneEscapedSegmentAndAMissingOneSendsNothing) {
  const json target = {{"currentClickedPosition", 2}, {"currentPositionInList", 1}, {"usercode", "u2"}};
  struct Case {
    const char* name;
    json problemId;
    json solutionId;  // null: an answer, else a reply to that answer
    const char* path;  // nullptr: nothing sent
  } cases[] = {
      {"an answer", "p/../x?y", nullptr, "/api/v1/wenda/problems/p%2F..%2Fx%3Fy/solutions"},
      {"an answer without a problem id", nullptr, nullptr, nullptr},
      {"a reply", "p9", "s/../1#", "/api/v1/wenda/solutions/s%2F..%2F1%23/comments"},
      {"a reply without an answer id", "p9", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json params = problemRecord();
    // Removes the key itself, since problemRecord() gives each problem an id.
    if (c.problemId.is_null()) {
      params.erase("problem_id");
    } else {
      params["problem_id"] = c.problemId;
    }
    show(params);
    settle();
    if (!c.solutionId.is_null()) {
      json reply = target;
      reply["solution_id"] = c.solutionId;
      // No listed answer has such an id, so the reply's target is put into the bar directly,
      // together with the button title a reply shows.
      bar().setCachedExtraData(reply);
      bar().setConfirmButtonTitle("回复");
    }
    write("好的");
    // The load is dropped from the count, which leaves what the tap sends.
    server.clearRequests();
    testing::tap(*bar().confirmButton());
    FakeHost::settle();
    if (c.path) {
      ASSERT_EQ(server.requestCount(), 1u);
      EXPECT_EQ(server.lastRequest().path, c.path);
    } else {
      EXPECT_EQ(server.requestCount(), 0u);
      EXPECT_FALSE(progressOverlay().shown);
    }
    loop().advance(3);
  }
}

}  // namespace
}  // namespace zelvo
