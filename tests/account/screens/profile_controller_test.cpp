/*
 * Opens ProfileController in a navigation stack against a scripted server and checks what each
 * edit sends, stores, announces, shows and hands back. The fixture stores a user record first,
 * then open() builds opener, navigation and profile in that order and forgets the announcements
 * made while loading. An edit enters either by tapping through the real pickers or through
 * answer(), which delivers a picker's result straight to receiveData(). After either, answered()
 * must run before the results are checked, because it lets the replies arrive and returns the
 * overlay's title. The last two tests replace the login delegate and follow the bind icons.
 */
#include "src/account/screens/profile_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/photo_album.h"
#include "src/account/screens/edit_nick_name_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/user_data_proxy.h"
#include "src/curriculum/stage.h"
#include "src/frame/list_selector_controller.h"
#include "src/outside/sns_proxy.h"
#include "src/outside/sns_weixin.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using Source = platform::UIImagePickerControllerSourceType;

constexpr const char* kUploadPath = "/api/v1/users/upload_head";
constexpr const char* kInfoPath = "/api/v1/users/info";
// Row indexes count the untitled rows too: the titles are 头像, blank, 昵称, 性别, blank, so the
// nickname sits at 2 and not at 1.
constexpr std::int64_t kNickRow = 2;
constexpr std::int64_t kGenderRow = 3;

// The personal centre's part: it opens the profile and keeps what comes back.
class ProfileOpener : public BaseThemableController {
 public:
  bool handleData(const json& data, const std::string&) override {
    handedBack.push_back(data);
    return true;
  }
  // open() makes a new opener, so the list covers one visit to the profile.
  std::vector<json> handedBack;
};

// What the user-data hub announced. Reading the stored record announces its values too, so a
// test asks whether one key was told one new value.
class ChangeRecorder : public UserDataDelegate {
 public:
  void userDataDidChange(const json& change) override { changes.push_back(change); }
  // Both the key and the new value must match within one change. A change without a key reads as
  // -1 and one without a value as null, so neither matches a real question. value() throws on JSON
  // that is no object, so each recorded change has to be one.
  bool heard(int key, const json& value) const {
    return std::any_of(changes.begin(), changes.end(), [&](const json& change) {
      return change.value("user_data_changed_key", -1) == key && change.value("user_data_changed_new_value", json()) == value;
    });
  }
  std::vector<json> changes;
};

// A stored record of a nicknamed boy, the server taking every save.
class ProfileTest : public testing::AppScreenTest {
 protected:
  ProfileTest() {
    // Default replies that accept everything. A test scripts the same path again when it needs
    // another answer and relies on the later script winning.
    server.on("POST", kUploadPath).json({{"status", 200}, {"head", "http://pictures.example/head.jpg"}});
    server.on("POST", kInfoPath).json({{"status", 200}});
    storeRecord(1);
    // The keys as the tests use them: 6 carries the nickname, 7 the avatar address, 8 the gender.
    // The destructor has to name the same three to undo this registration.
    UserDataProxy::defaultProxy().registerDelegate(announced, {6, 7, 8});
  }
  ~ProfileTest() override {
    UserDataProxy::defaultProxy().unregisterDelegate(announced, {6, 7, 8});
    // The camera image is static and would outlive the test, while the camera test begins by
    // expecting that there is no camera.
    platform::UIImagePickerController::setCameraImage(nullptr);
  }

  // The entity is built afresh without an avatar, and the case loops rely on the insert replacing
  // the whole record. If the address from an accepted upload survived, the next refused case would
  // not find the avatar empty.
  static void storeRecord(std::int32_t gender) {
    UserInfoEntity user;
    user.setUniqueId(std::string("u-1"));
    user.setNickName(std::string("小明"));
    user.setGender(gender);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  void open(bool preSetting = false) {
    opener = std::make_shared<ProfileOpener>();
    navigation = showInNavigation(opener);
    profile = std::make_shared<ProfileController>();
    profile->setTitle("个人信息");
    // Set before the screen starts, because the finish bar is expected as soon as open(true)
    // returns.
    profile->setInPreSettingMode(preSetting);
    opener->startViewController(profile, true);
    settle();
    // Comes last, since loading the record announces its values too. After this, heard() answers
    // only for changes made once the screen was open.
    announced->changes.clear();
  }
  // Builds a new profile instead of returning to the old one, so the rows come from the stored
  // record and not from what the previous screen still displayed.
  void reopen() {
    navigation->popToRootViewControllerAnimated(false);
    settle();
    open();
  }
  // Reads the row's data, not the drawn cell. A row without a value gives an empty string; the
  // index is not checked, so it must lie within datas().
  std::string subTitle(std::int64_t row) const {
    return profile->datas()[static_cast<std::size_t>(row)].value("subTitle", "");
  }
  void tapRow(std::int64_t row) {
    // The cell is dereferenced at once, so the table must have one for this row.
    testing::tap(*profile->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    settle();
  }
  // Stands in for a picker with the three fields a picker hands back. The sender's name is the
  // same for nickname and gender, so it is the tag that tells them apart. Nothing is settled here:
  // the caller runs answered() to let the save finish.
  void answer(const std::string& tag, std::int64_t row, const std::string& chosen) {
    profile->receiveData({{"tag", tag}, {"position", row}, {"selected", chosen}}, "ListSelectorController");
  }
  // Lets the replies arrive, reads the overlay's result, then lets the overlay go.
  std::string answered() {
    FakeHost::settle();
    // An upload is sent on a later turn, once its picture is encoded.
    EXPECT_TRUE(loop().runUntil([] {
      auto overlay = progressOverlay();
      // The overlay has no image while work is in progress and gets one with the result. The first
      // half covers edits that send nothing: no overlay appears then, and waiting for an image
      // alone would never succeed.
      return !overlay.shown || !overlay.imageName.empty();
    }));
    const std::string title = progressOverlay().title;
    loop().advance(3);
    settle();
    return title;
  }
  // Searches only the direct subviews of each window and returns the first alert found, or null.
  // With several alerts up, a caller has to close one to reach the next.
  static std::shared_ptr<platform::UIAlertView> shownAlert() {
    for (auto& window : platform::UIApplication::sharedApplication().windows()) {
      for (auto& view : window->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
      }
    }
    return nullptr;
  }

  // Initialised before the constructor's body runs, which is what allows the body to register it.
  // It lives for the whole test, across every open().
  std::shared_ptr<ChangeRecorder> announced = std::make_shared<ChangeRecorder>();
  // These three stay null until open(), which replaces them all on each call.
  std::shared_ptr<ProfileOpener> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<ProfileController> profile;
};

TEST_F(ProfileTest, TheRowsShowTheRecordsNicknameAndGender) {
  // The values 3 and 4 share the word 未知, while 0 and 5 leave the row's value empty.
  const std::pair<std::int32_t, const char*> genders[] = {{0, ""}, {1, "男"}, {2, "女"}, {3, "未知"}, {4, "未知"}, {5, ""}};
  for (const auto& [gender, shown] : genders) {
    SCOPED_TRACE(gender);
    storeRecord(gender);
    open();
    std::vector<std::string> titles;
    for (const auto& row : profile->datas()) titles.push_back(row.value("title", ""));
    EXPECT_EQ(titles, (std::vector<std::string>{"头像", "", "昵称", "性别", ""}));
    EXPECT_EQ(subTitle(kNickRow), "小明");
    EXPECT_EQ(subTitle(kGenderRow), shown);
    // The screen is left before the next pass stores another gender, so each pass reads its own
    // record in a new profile.
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ProfileTest, APresetAvatarIsUploadedAsItsOwnFileAndTheReplyDecides) {
  struct Case {
    const char* name;
    // The HTTP status, separate from the "status" inside the body. Success needs both to be 200: a
    // 201 whose body says 200 still ends in 保存失败, and a 500 gets the network message instead.
    int status;
    std::string body;
    std::string overlay;
    // Decides three checks at once: the stored avatar, the announcement under key 7 and the
    // hand-back to the opener happen together or not at all.
    bool stored;
  };
  const Case cases[] = {
      {"accepted", 200, R"({"status":200,"head":"http://pictures.example/20.jpg"})", "保存成功", true},
      {"refused", 200, R"({"status":403})", "保存失败", false},
      {"rest failure", 201, R"({"status":200,"head":"x"})", "保存失败", false},
      {"unreadable", 200, "<html>", "保存失败", false},
      {"server error", 500, R"({"status":200,"head":"x"})", "网络不给力", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeRecord(1);
    server.on("POST", kUploadPath).status(c.status).body(c.body);
    // Drops the earlier cases' uploads, so the count of one below belongs to this case.
    server.clearRequests();
    open();
    tapRow(0);
    ASSERT_NE(profile->avatarGrid(), nullptr);
    // The third preset is the one whose file is avatar_20.png, the name the upload must carry.
    testing::tap(*profile->avatarGrid()->itemViews().at(2));
    // Checked before anything settles, because the reply replaces this title with the result.
    EXPECT_EQ(progressOverlay().title, "正在保存");
    settle();
    EXPECT_EQ(answered(), c.overlay);

    auto uploads = requestsTo(kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].parts.size(), 1u);
    EXPECT_EQ(uploads[0].parts[0].name, "head");
    EXPECT_EQ(uploads[0].parts[0].fileName, "avatar_20.png");
    EXPECT_EQ(uploads[0].parts[0].contentType, "image/jpeg");
    // The address kept is the one the server returned, not the preset's file name. In the failing
    // cases a "head" of "x" in the body must leave the record without an avatar.
    EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->avatarUri(),
              c.stored ? std::optional<std::string>("http://pictures.example/20.jpg") : std::nullopt);
    EXPECT_EQ(announced->heard(7, "http://pictures.example/20.jpg"), c.stored);
    const std::vector<json> handedBack = c.stored ? std::vector<json>{{{"state_change", true}}} : std::vector<json>{};
    EXPECT_EQ(opener->handedBack, handedBack);
    // A preset is no counted save.
    EXPECT_EQ(profile->preSettingCount(), 0);
    opener->handedBack.clear();
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ProfileTest, AnAlbumPhotoIsUploadedAsTheCapturedImage) {
  platform::UIImageWriteToSavedPhotosAlbum(std::make_shared<platform::UIImage>(platform::CGSize{30, 20}), {}, nullptr);
  // Lets the write to the album finish, since the picker is later asked for the picture at index
  // 0.
  loop().runPending();
  open();
  tapRow(0);
  testing::tap(*profile->avatarGrid()->buttonViews().at(0));  // 相册
  settle();
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(navigation->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), Source::PhotoLibrary);
  EXPECT_TRUE(picker->allowsEditing());
  ASSERT_TRUE(picker->pickImageAtIndex(0));
  settle();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(answered(), "保存成功");
  auto uploads = requestsTo(kUploadPath);
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].part("head")->fileName, "captured_image.png");
  // A photo counts as a save, unlike a preset, which leaves the count at 0.
  EXPECT_EQ(profile->preSettingCount(), 1);
}

TEST_F(ProfileTest, TheCameraOpensOnlyWhereThereIsOne) {
  open();
  tapRow(0);
  testing::tap(*profile->avatarGrid()->buttonViews().at(1));  // 拍照
  settle();
  // Without a camera the button does nothing visible: no picker is presented and no overlay
  // reports an error.
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(progressOverlay().shown, false);

  // Supplying an image is what gives the host a camera, so the same button now presents the
  // picker.
  platform::UIImagePickerController::setCameraImage(std::make_shared<platform::UIImage>(platform::CGSize{30, 20}));
  tapRow(0);
  testing::tap(*profile->avatarGrid()->buttonViews().at(1));
  settle();
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(navigation->presentedViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->sourceType(), Source::Camera);
  picker->cancel();
  settle();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  // Cancelling must not upload, and neither must the earlier attempt without a camera, as the
  // requests were not cleared in between.
  EXPECT_TRUE(requestsTo(kUploadPath).empty());
}

TEST_F(ProfileTest, GenderAndNicknameSavesGoToTheServerFirst) {
  struct Case {
    const char* name;
    const char* tag;
    std::int64_t row;
    const char* chosen;
    // The status inside the reply's body, so 403 here is a refusal in a readable reply.
    int replyStatus;
    // The exact parameters expected, or nullopt when no request may leave at all.
    std::optional<std::map<std::string, std::string>> sent;
    bool saved;
    // Separate from saved because an accepted nickname is handed to the opener while an accepted
    // gender is not.
    bool handsBack;
  };
  // With the stored gender 1 shown as 男, choosing 男 sends nothing and counts nothing. Choosing 其他
  // sends it as "sex" and, once accepted, stores 4, announces 4 under key 8 and raises the count
  // to 1. Refused, the same choice leaves 男 and 1 in place.
  const Case cases[] = {
      {"same gender", "性别", kGenderRow, "男", 200, std::nullopt, false, false},
      {"same name", "昵称", kNickRow, "小明", 200, std::nullopt, false, false},
      {"other gender", "性别", kGenderRow, "其他", 200, {{{"_method", "POST"}, {"sex", "其他"}}}, true, false},
      {"new name", "昵称", kNickRow, "小红", 200, {{{"nick", "小红"}}}, true, true},
      {"refused gender", "性别", kGenderRow, "其他", 403, {{{"_method", "POST"}, {"sex", "其他"}}}, false, false},
      {"refused name", "昵称", kNickRow, "小红", 403, {{{"nick", "小红"}}}, false, false},
      {"unknown tag", "学校", kNickRow, "一中", 200, std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    storeRecord(1);
    server.on("POST", kInfoPath).json({{"status", c.replyStatus}});
    server.clearRequests();
    open();
    answer(c.tag, c.row, c.chosen);
    const std::string overlay = answered();
    auto saves = requestsTo(kInfoPath);
    // Stops the test on a wrong count, as saves[0] is read next.
    ASSERT_EQ(saves.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(paramsOf(saves[0]), *c.sent);
      EXPECT_EQ(overlay, c.saved ? "保存成功" : "保存失败");
    }
    EXPECT_EQ(opener->handedBack.empty(), !c.handsBack);
    const auto stored = ZelvoDB::defaultDatabase().getUserInfo();
    // Converted to std::string because comparing two const char* would compare addresses, not
    // text. The unknown tag enters neither branch; for it the absent request, the empty hand-back
    // and the count of 0 are the checks.
    if (std::string(c.tag) == "性别") {
      EXPECT_EQ(subTitle(kGenderRow), c.saved ? c.chosen : "男");
      EXPECT_EQ(stored->gender(), c.saved ? 4 : 1);
      if (c.sent) {
        EXPECT_EQ(announced->heard(8, 4), c.saved);
      }
    } else if (std::string(c.tag) == "昵称") {
      EXPECT_EQ(subTitle(kNickRow), c.saved ? c.chosen : "小明");
      EXPECT_EQ(stored->nickName(), c.saved ? c.chosen : "小明");
      if (c.sent) {
        EXPECT_EQ(announced->heard(6, c.chosen), c.saved);
      }
    }
    // Every case opens a new profile, so the count starts again from 0.
    EXPECT_EQ(profile->preSettingCount(), c.saved ? 1 : 0);
    opener->handedBack.clear();
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  // "其他" reads back as the record's gender 4.
  storeRecord(1);
  open();
  answer("性别", kGenderRow, "其他");
  answered();
  EXPECT_EQ(subTitle(kGenderRow), "其他");
  // The open screen keeps the chosen word, but a new one derives it from the stored number, and 4
  // is shown as 未知.
  reopen();
  EXPECT_EQ(subTitle(kGenderRow), "未知");
}

TEST_F(ProfileTest, EachPickerHandsItsAnswerBackOnce) {
  // Goes through the real pickers instead of answer(), so their tags and result fields must fit
  // what the profile expects.
  open();
  tapRow(kGenderRow);
  auto list = std::dynamic_pointer_cast<ListSelectorController>(navigation->topViewController());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->previousSelected(), "男");
  testing::tap(*list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));  // 女
  settle();
  EXPECT_EQ(navigation->topViewController(), profile);
  EXPECT_EQ(answered(), "保存成功");

  tapRow(kNickRow);
  auto editor = std::dynamic_pointer_cast<EditNickNameController>(navigation->topViewController());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->previousName(), "小明");
  // Typing adds to the field's text, so the old name has to go first for 小红 to be sent alone.
  testing::clear(*editor->inputBar()->inputText());
  testing::type(*editor->inputBar()->inputText(), "小红");
  editor->rightButtonClick();
  settle();
  answered();
  auto saves = requestsTo(kInfoPath);
  // One save for each picker, in the order they were used. An answer delivered twice would show up
  // here as a third request.
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(paramsOf(saves[0]), (std::map<std::string, std::string>{{"_method", "POST"}, {"sex", "女"}}));
  EXPECT_EQ(paramsOf(saves[1]), (std::map<std::string, std::string>{{"nick", "小红"}}));
  EXPECT_EQ(subTitle(kGenderRow), "女");
  EXPECT_EQ(subTitle(kNickRow), "小红");
}

TEST_F(ProfileTest, AJuniorInPreSettingLeavesAfterTheSixthCountedSave) {
  // Set before the profile opens, as the rule tested here concerns stage 0 together with the
  // pre-setting mode.
  Stage::defaultStage().setCurrentZelvoStage(0);
  open(true);
  ASSERT_NE(profile->finishBar(), nullptr);
  EXPECT_EQ(profile->finishBar()->frame().maxY(), profile->view()->bounds().height());
  // The table must end where the bar begins, otherwise the bar would cover its last rows.
  EXPECT_EQ(profile->tableView()->frame().maxY(), profile->finishBar()->frame().minY());
  for (int save = 1; save <= 6; ++save) {
    // Each pass needs a new name, 小明1 to 小明6, because an unchanged name sends nothing and would
    // not be counted.
    answer("昵称", kNickRow, "小明" + std::to_string(save));
    answered();
    // After saves 1 to 5 the finish button only raises the alert and the profile stays on top. The
    // sixth save is followed by the tap after the loop, which leaves.
    if (save < 6) {
      testing::tap(*profile->finishBar()->titleButtonViews().at(0));
      settle();
      auto alert = shownAlert();
      ASSERT_NE(alert, nullptr) << save;
      EXPECT_EQ(alert->message(), "亲,资料必须填完整哦");
      // The alert is closed in each pass; otherwise the next shownAlert() could find this one and
      // pass without a new alert.
      testing::tap(*alert->buttonViewAtIndex(0));
      settle();
      EXPECT_EQ(navigation->topViewController(), profile);
    }
  }
  testing::tap(*profile->finishBar()->titleButtonViews().at(0));
  settle();
  EXPECT_EQ(navigation->topViewController(), opener);
}

// Records the login types the gateway is asked for.
struct LoginTypes : SnsGateWayDelegate {
  void switchToRequestLoginType(std::int32_t type) override { told.push_back(type); }
  // Gives a plain zero for every type, so no login object is available to any channel.
  OAuth getSpecificOAuthForType(std::int32_t) override { return std::int64_t{0}; }
  std::vector<std::int32_t> told;
};

TEST_F(ProfileTest, EachBindIconStartsTheLoginOfItsChannel) {
  auto types = std::make_shared<LoginTypes>();
  SnsProxy::defaultSnsProxy().setSnsDelegate(types);
  open();
  // Indexes 0 to 3 are the icons and ask for types 9, 1, 6 and 2. Index 4 lies past the four bind
  // flags and still has to be handled, asking for type 4.
  for (std::int64_t index = 0; index <= 4; ++index) profile->bindButtonClick(index);
  settle();
  EXPECT_EQ(types->told, (std::vector<std::int32_t>{9, 1, 6, 2, 4})) << "past the four icons a type of no channel";
  EXPECT_EQ(profile->bindInfos(), (std::array<bool, 4>{false, false, false, false}));
  // QQ without its authorisation object here, and WeChat and Weibo without their apps, failed
  // at once.
  std::vector<std::optional<std::string>> failures;
  // Each pass takes one alert, keeps its title and dismisses it, so the loop ends when none is
  // left. The five starts must leave exactly three failures.
  while (auto failed = shownAlert()) {
    failures.push_back(failed->title());
    failed->dismissWithClickedButtonIndex(0, false);
    settle();
  }
  EXPECT_EQ(failures, std::vector<std::optional<std::string>>(3, "登录失败"));
}

TEST_F(ProfileTest, ABindingThatEndsOnTheServerMarksItsIcon) {
  server.on("GET", "/api/v1/oauth/report").json({{"status", 200}});
  server.on("GET", kInfoPath).json({{"status", 200}, {"nick", "小明"}});
  server.on("GET", "/api/v1/users/status").json({{"status", 200}, {"code", "u-1"}});
  auto types = std::make_shared<LoginTypes>();
  SnsProxy::defaultSnsProxy().setSnsDelegate(types);
  // Installed before the icon is tapped, so the login reaches a fake app instead of failing at
  // once as in the test above.
  auto weChat = testing::FakeSocialApp::installOn(platform::SocialClient::weChat());
  open();
  profile->bindButtonClick(2);
  ASSERT_EQ(weChat->received.size(), 1u);
  // Plays the app's successful return. The state is copied from the request the app received, so
  // the response belongs to this login.
  SnsWeixin::defaultSns().handleResponse(
      {{"kind", "auth"}, {"errCode", 0}, {"code", "wx-code"}, {"state", weChat->received[0].value("state", "")}});
  // Binding passes through server replies over several turns, so the test waits for the flag and
  // does not expect it straight after the app's return.
  ASSERT_TRUE(loop().runUntil([&] { return profile->bindInfos()[2]; }));
  EXPECT_EQ(profile->bindInfos(), (std::array<bool, 4>{false, false, true, false}));
  ASSERT_EQ(requestsTo("/api/v1/oauth/report").size(), 1u);

  loop().advance(1);  // the alert's dismissal
  profile->bindButtonClick(2);
  // The list still holds the single 6 from the first tap; a second login would have added another.
  EXPECT_EQ(types->told, std::vector<std::int32_t>{6}) << "a bound channel starts nothing";
}

}  // namespace
}  // namespace zelvo
