/*
 * Drives the question form from opening to the closed or kept screen, against a fake server that
 * receives both the picture upload and the question. The fixture points the hosts at test
 * addresses, opens the form over another controller and offers helpers to fill, submit and pick a
 * photo. Submitting checks the fields first, uploads a chosen photo next and posts the question
 * last, so a failure at one step must leave the later requests unsent. Server replies have to be
 * set before the submit that needs them.
 */
#include "src/qa/screens/raise_question_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/image_picker_controller.h"
#include "platform/ui/photo_album.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/stage.h"
#include "src/frame/screen_classes.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

constexpr const char* kPath = "/api/v1/wenda/exp-problems";
constexpr const char* kRaiseQuestionPictureHost = "http://pictures.test";
// Exactly ten characters, the shortest title the form accepts.
constexpr const char* kTenCharacters = "斜面上的物块受力分析";

// The form opened by a screen of the newer family, by its class name as the community home
// opens it, with the upload host on the fake server.
class RaiseQuestionTest : public testing::AppScreenTest {
 protected:
  // Environment and defaults are set here, before any test opens a form. The upload host leads to
  // the fake server under /qn, while the picture host only supplies the start of the address sent
  // with the question.
  RaiseQuestionTest() {
    setenv("ZELVO_UPLOAD_HOST", server.url("/qn").c_str(), 1);
    setenv("ZELVO_PICTURE_HOST", kRaiseQuestionPictureHost, 1);
    ZelvoUserDefaults::setQiniuUpToken("up-token");
    Stage::defaultStage().setCurrentZelvoStage(StageSenior);
  }
  // Environment variables and the camera image are shared by the whole process, so they are
  // cleared to keep them from reaching other tests.
  ~RaiseQuestionTest() override {
    unsetenv("ZELVO_UPLOAD_HOST");
    unsetenv("ZELVO_PICTURE_HOST");
    platform::UIImagePickerController::setCameraImage(nullptr);
  }

  // Starts the form above an opener, so that a successful submit has a screen to return to. It may
  // be called again within a test; the members then refer to the newest form.
  void open(const json& params = json::object()) {
    opener = std::make_shared<BaseThemableController>();
    navigation = showInNavigation(opener);
    form = std::dynamic_pointer_cast<RaiseQuestionController>(ScreenClasses::make("RaiseQuestionController", params));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(form);
    opener->startViewController(form, false);
    settle();
  }
  void fill(const std::string& title, const std::string& content) {
    form->titleInputField()->setText(title);
    form->contentInputTextView()->setText(content);
  }
  // Taps the submit button; the overlay's last title as the reply lands.
  std::string submit() {
    testing::tap(*form->bottomBarConfirm()->titleButtonViews().at(0));
    FakeHost::settle();
    // The title is read before the clock moves on, while the overlay still shows the outcome. The
    // extra second afterwards lets the overlay and the closing of the form run their course.
    const std::string title = progressOverlay().title;
    loop().advance(1);
    return title;
  }
  // Opens the picture menu and keeps the dialog for choose(), so choose() must follow a menu()
  // that found one. Without a dialog the result is an empty list.
  std::vector<std::string> menu() {
    testing::tap(*form->imageSelectButtonContainer());
    loop().advance(0.3);
    dialog = collect(*platform::UIApplication::sharedApplication().keyWindow());
    std::vector<std::string> items = dialog ? dialog->items() : std::vector<std::string>{};
    return items;
  }
  void choose(std::size_t row) {
    testing::tap(*dialog->rows().at(row));
    loop().advance(0.5);
  }
  // Saves a small picture to the album first, so that index 0 exists in the picker, then goes
  // through the menu's first row as a user would.
  void pickPhoto() {
    platform::UIImageWriteToSavedPhotosAlbum(std::make_shared<platform::UIImage>(platform::CGSize{30, 20}), {}, nullptr);
    loop().advance(0.1);
    menu();
    choose(0);
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(navigation->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    EXPECT_EQ(picker->sourceType(), platform::UIImagePickerControllerSourceType::PhotoLibrary);
    ASSERT_TRUE(picker->pickImageAtIndex(0));
    loop().advance(1);
  }
  // Searches the view tree depth first and returns the first list dialog, or null if there is
  // none.
  static std::shared_ptr<ListDialogView> collect(const platform::UIView& view) {
    for (const auto& child : view.subviews()) {
      if (auto found = std::dynamic_pointer_cast<ListDialogView>(child)) return found;
      if (auto inside = collect(*child)) return inside;
    }
    return nullptr;
  }
  std::vector<testing::RecordedRequest> posts() const { return requestsTo(kPath); }
  // Toasts can queue, so the newest is the last one waiting. Only with an empty queue is it the
  // one on screen.
  std::string lastToast() const {
    auto waiting = waitingToasts();
    if (!waiting.empty()) return waiting.back().text;
    auto shown = toastOnScreen();
    return shown ? shown->text : "";
  }

  std::shared_ptr<BaseThemableController> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<RaiseQuestionController> form;
  std::shared_ptr<ListDialogView> dialog;
};

TEST_F(RaiseQuestionTest, TheFormFillsTheScreenAboveItsBottomBarWithTheChosenSubject) {
  open();
  EXPECT_EQ(form->title(), "提问");
  // 667 high: 20 status bar, 44 navigation bar, 64 bottom bar.
  EXPECT_EQ(form->scrollView()->frame(), CGRect::make(0, 0, 375, 539));
  EXPECT_EQ(form->bottomBarConfirm()->frame(), CGRect::make(0, 539, 375, 64));
  EXPECT_EQ(form->inputTextCounter()->text(), "0/800");
  EXPECT_EQ(form->contentInputTextView()->frame(), CGRect::make(12, 55, 351, 160));
  EXPECT_EQ(form->imageSelectButtonContainer()->frame(), CGRect::make(12, 255, 54, 54));
  const CGRect block = form->categoriesSelectorContainer()->frame();
  // The picture button ends at 255 + 54 = 309, and the subject block follows 20 below it.
  EXPECT_EQ(block.minY(), 329);
  EXPECT_EQ(block.height(), form->categoriesSelector()->frame().height() + 43);
  // When the block ends above 539, the content is still made 549 high, 10 more than the visible
  // area, so the form can be scrolled even when everything fits.
  EXPECT_EQ(form->scrollView()->contentSize().height, block.maxY() < 539 ? 549 : block.maxY());
  EXPECT_EQ(form->currentCategoryLabel()->text(), "数学");
  EXPECT_EQ(form->categoriesSelector()->currentSelectedTitle(), "数学");

  // A second form, opened with a tag, must start on that subject and send it without any tap on
  // the grid.
  open({{"tag", "物理"}});
  EXPECT_EQ(form->currentCategoryLabel()->text(), "物理");
  EXPECT_EQ(form->categoriesSelector()->currentSelectedTitle(), "物理");
  fill(kTenCharacters, "物块沿斜面下滑");
  server.on("POST", kPath).json({{"status", 200}});
  submit();
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(paramsOf(posts()[0])["tag"], "物理");
}

// The first title is one character short of the limit, with nine. The title is checked before the
// text, and each failing case must stop before a request is made.
TEST_F(RaiseQuestionTest, TheTitleAndTheTextAreCheckedBeforeAnythingIsSent) {
  struct Case {
    const char* title;
    const char* content;
    const char* toast;
  } cases[] = {
      {"斜面上的物块受力分", "物块沿斜面下滑", "标题不能少于10个字哦"},
      {"", "物块沿斜面下滑", "标题不能少于10个字哦"},
      {kTenCharacters, "", "需要填写问题补充哦"},
  };
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fill(c.title, c.content);
    testing::tap(*form->bottomBarConfirm()->titleButtonViews().at(0));
    EXPECT_EQ(lastToast(), c.toast);
    // Three seconds let this toast go, so the next case can't read it as its own.
    loop().advance(3);
  }
  EXPECT_TRUE(posts().empty());
}

// Success needs both an HTTP status of 200 and a body whose status is 200. The second case has a
// good body under HTTP 500 and the third an unreadable body under HTTP 200; both count as refused.
TEST_F(RaiseQuestionTest, AnAcceptedQuestionClosesTheFormAndARefusedOneKeepsIt) {
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* title;
    bool closes;
  } cases[] = {
      {"status 500", 200, R"({"status": 500})", "提问失败", false},
      {"HTTP failure", 500, R"({"status": 200})", "提问失败", false},
      {"unreadable", 200, "<html>", "提问失败", false},
      {"accepted", 200, R"({"status": 200})", "提问成功", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::int32_t stage : {StageJunior, StageSenior}) {
      Stage::defaultStage().setCurrentZelvoStage(stage);
      // Earlier rounds have already posted, so the log is emptied to let the count below be
      // exactly one per round.
      server.clearRequests();
      server.on("POST", kPath).status(c.status).body(c.body);
      open();
      fill(kTenCharacters, "物块沿斜面下滑");
      EXPECT_EQ(submit(), c.title);
      ASSERT_EQ(posts().size(), 1u);
      // The whole map is compared, so an additional parameter, such as an img_url without a photo,
      // would fail here too.
      EXPECT_EQ(paramsOf(posts()[0]), (std::map<std::string, std::string>{
                                          {"title", kTenCharacters},
                                          {"content", "物块沿斜面下滑"},
                                          {"tag", "数学"},
                                          {"stage", stage == StageJunior ? "chuzhong" : "gaozhong"}}));
      EXPECT_EQ(navigation->topViewController() == form, !c.closes);
      // The text must survive a refusal, so the user can submit again without retyping.
      EXPECT_EQ(form->titleInputField()->text(), kTenCharacters);
    }
  }
}

TEST_F(RaiseQuestionTest, TheCounterReadsTypedAndRemainingAndTheTextStopsAt800) {
  open();
  auto& text = *form->contentInputTextView();
  // Twelve characters including the comma, which leaves 788 of 800.
  testing::type(text, "物块沿斜面下滑，求加速度");
  EXPECT_EQ(form->inputTextCounter()->text(), "12/788");
  // Counted in UTF-16 units, as the limit.
  testing::type(text, "😀");
  EXPECT_EQ(form->inputTextCounter()->text(), "14/786");

  const std::string upTo800(786, 'a');
  // 14 + 787 would be 801. The paste is refused as a whole, not cut to fit, so the length stays
  // 14. The next paste of 786 lands exactly on 800.
  testing::paste(text, upTo800 + "a");
  EXPECT_EQ(platform::utf16Length(text.text()), 14u);
  testing::paste(text, upTo800);
  EXPECT_EQ(platform::utf16Length(text.text()), 800u);
  EXPECT_EQ(form->inputTextCounter()->text(), "800/0");
  testing::type(text, "a");
  EXPECT_EQ(platform::utf16Length(text.text()), 800u);
}

TEST_F(RaiseQuestionTest, APhotoIsUploadedFirstAndTheQuestionCarriesItsAddress) {
  open();
  EXPECT_EQ(menu(), (std::vector<std::string>{"相册", "拍照"}));
  choose(1);
  // No camera here: nothing opens.
  EXPECT_FALSE(navigation->presentedViewController());
  pickPhoto();
  ASSERT_TRUE(form->cacheSelectedImage());
  EXPECT_EQ(form->imageSelectButton()->image(), form->cacheSelectedImage());

  server.on("POST", "/qn/").json({{"key", "FqQuestionKey"}});
  server.on("POST", kPath).json({{"status", 200}});
  fill(kTenCharacters, "物块沿斜面下滑");
  // Tapped directly, without submit(), because the upload title has to be seen before the server's
  // replies are processed.
  testing::tap(*form->bottomBarConfirm()->titleButtonViews().at(0));
  EXPECT_EQ(progressOverlay().title, "正在上传图片");
  FakeHost::settle();
  EXPECT_EQ(progressOverlay().title, "提问成功");
  const auto uploads = requestsTo("/qn/");
  ASSERT_EQ(uploads.size(), 1u);
  ASSERT_TRUE(uploads[0].part("file"));
  // FF D8 opens a JPEG file, so the picture was encoded as JPEG for the upload.
  EXPECT_EQ(uploads[0].part("file")->content.substr(0, 2), "\xFF\xD8");
  ASSERT_EQ(posts().size(), 1u);
  // The address is the picture host, a slash and the key from the upload reply, which is why the
  // upload has to finish first.
  EXPECT_EQ(paramsOf(posts()[0])["img_url"], std::string(kRaiseQuestionPictureHost) + "/FqQuestionKey");
}

// No reply is set for the question itself: after a refused upload it must not be posted, and the
// form stays open.
TEST_F(RaiseQuestionTest, AFailedUploadSendsNothing) {
  open();
  pickPhoto();
  server.on("POST", "/qn/").status(401).json({{"error", "invalid upload token"}});
  fill(kTenCharacters, "物块沿斜面下滑");
  EXPECT_EQ(submit(), "图片上传失败");
  EXPECT_TRUE(posts().empty());
  EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(RaiseQuestionTest, RemovingThePhotoBringsTheCameraBackAndSendsNoAddress) {
  open();
  pickPhoto();
  // The third row is offered only while a photo is chosen; choosing it must drop the photo and
  // with it the row.
  EXPECT_EQ(menu(), (std::vector<std::string>{"相册", "拍照", "删除图片"}));
  choose(2);
  EXPECT_FALSE(form->cacheSelectedImage());
  EXPECT_EQ(form->imageSelectButton()->image()->name(), "icon_community_raise_question_camera");
  EXPECT_EQ(menu(), (std::vector<std::string>{"相册", "拍照"}));
  // The title button only closes the menu.
  testing::tap(*dialog->closeButton());
  loop().advance(0.5);
  EXPECT_FALSE(collect(*platform::UIApplication::sharedApplication().keyWindow()));

  server.on("POST", kPath).json({{"status", 200}});
  fill(kTenCharacters, "物块沿斜面下滑");
  submit();
  ASSERT_EQ(posts().size(), 1u);
  // The parameter is left out entirely, not sent empty, and no upload takes place either.
  EXPECT_FALSE(paramsOf(posts()[0]).contains("img_url"));
  EXPECT_TRUE(requestsTo("/qn/").empty());
}

TEST_F(RaiseQuestionTest, ATappedSubjectBecomesTheQuestionsTag) {
  open();
  auto& grid = *form->categoriesSelector();
  // Position 3 in the grid is 物理, as the next line confirms; the grid starts on 数学.
  testing::tap(*grid.labels().at(3));
  EXPECT_EQ(form->currentCategoryLabel()->text(), "物理");
  server.on("POST", kPath).json({{"status", 200}});
  fill(kTenCharacters, "物块沿斜面下滑");
  submit();
  ASSERT_EQ(posts().size(), 1u);
  EXPECT_EQ(paramsOf(posts()[0])["tag"], "物理");
}

TEST_F(RaiseQuestionTest, ScrollingTheFormPutsTheKeyboardAwayButTypingALongTextDoesNot) {
  open();
  auto& text = *form->contentInputTextView();
  // Thirty line breaks overflow the 160-point text area, so it scrolls by itself to keep the caret
  // in view. That inner scroll must not dismiss the keyboard.
  testing::type(text, std::string(30, '\n') + "末行");
  EXPECT_TRUE(text.isFirstResponder());
  EXPECT_GT(text.contentOffset().y, 0);

  auto& scroll = *form->scrollView();
  // Moving the outer form by only 5 points is enough to end editing.
  scroll.setContentOffset({0, 5}, false);
  EXPECT_FALSE(text.isFirstResponder());
}

}  // namespace
}  // namespace zelvo
