/*
 * Runs ProfileSchoolController with a simulated location and a scripted server, covering its two
 * searches and the choice it hands back. Opening the picker starts a search by position, and
 * pressing return in the search bar starts one by name; both use the same path and fill the same
 * list. The fixture prepares location and server before open(), and answered() must follow each
 * search before rows() is read. The last test starts from StudyInfoController instead, following a
 * choice through to the saved record.
 */
#include "src/account/screens/profile_school_controller.h"

#include <gtest/gtest.h>

#include "platform/services/location_service.h"
#include "platform/ui/navigation_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/curriculum/screens/study_info_controller.h"
#include "src/curriculum/stage.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using Titles = std::vector<std::string>;

// Both searches go here and differ only in their parameters: lat and lng for the nearby one, key
// for the one by name.
constexpr const char* kNearPath = "/api/v1/geo/near";

// The study information's part: it opens the picker and keeps what comes back.
class SchoolOpener : public BaseThemableController {
 public:
  bool handleData(const json& data, const std::string&) override {
    handedBack.push_back(data);
    return true;
  }
  std::vector<json> handedBack;
};

// The device in Beijing (WGS-84), the server answering the nearby search with two schools.
class ProfileSchoolTest : public testing::AppScreenTest {
 protected:
  ProfileSchoolTest() {
    // The location service is shared, so its state is set again for every test, before a picker
    // can ask for it.
    auto& location = platform::LocationService::shared();
    location.setAuthorizationStatus(platform::CLAuthorizationStatus::AuthorizedWhenInUse);
    location.setPosition(platform::CLLocationCoordinate2D{39.9, 116.4});
    location.addPlace({{39.9, 116.4}, "北京市", "北京市", "东城区"});
    server.on("GET", kNearPath).json({{"status", 200}, {"schools", {"北京一中", "北京二中"}}});
  }

  void open() {
    opener = std::make_shared<SchoolOpener>();
    navigation = showInNavigation(opener);
    picker = std::make_shared<ProfileSchoolController>();
    picker->setTag(std::string("学校"));
    // Tag and position are not used for searching; the picker returns them with the choice so that
    // the opener knows which row was answered.
    picker->setPosition(5);
    picker->setTitle("学校");
    picker->setPreviousSelected(std::string("北京二中"));
    opener->startViewController(picker, true);
    // Read before settling, because the nearby reply replaces this title with its result.
    overlayAtOpen = progressOverlay().title;
    settle();
  }
  // Lets the replies arrive, reads the overlay's result, then lets the overlay go.
  testing::ProgressOverlaySeen answered() {
    FakeHost::settle();
    loop().runPending();
    // Taken before the clock moves on, while the result is still shown. The whole overlay is
    // returned since some tests check its image as well as its title.
    auto seen = progressOverlay();
    loop().advance(3);
    settle();
    return seen;
  }
  Titles rows() const {
    Titles shown;
    for (const auto& row : picker->datas()) {
      // Only rows of style 2 count as schools. Rows of another style, or with none, are left out,
      // so an empty result means no school is listed even if datas() is not empty.
      if (row.value("style", 0) == 2) shown.push_back(row.value("title", ""));
    }
    return shown;
  }
  // Pressing return starts the search. Nothing is settled, so the caller can still see the overlay
  // of the running search.
  void searchFor(const std::string& text) {
    testing::focus(*picker->searchBar());
    testing::type(*picker->searchBar(), text);
    testing::pressReturn(*picker->searchBar());
  }

  std::shared_ptr<SchoolOpener> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<ProfileSchoolController> picker;
  std::string overlayAtOpen;
};

TEST_F(ProfileSchoolTest, TheNearbySearchSendsThePositionAndShowsWhatTheReplyHolds) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    Titles rows;
    std::string title;
    std::string image;
  };
  // A readable, accepted reply without schools says 附近没有学校, whether the list is empty or missing.
  // A refusal, an unreadable body or an HTTP 500 says 定位失败, even when the body does hold schools.
  // Only the first case ends with the "finished" image.
  const Case cases[] = {
      {"schools", 200, R"({"status":200,"schools":["北京一中","北京二中"]})", {"北京一中", "北京二中"}, "定位完成", "finished"},
      {"no schools", 200, R"({"status":200,"schools":[]})", {}, "附近没有学校", "failure"},
      {"schools missing", 200, R"({"status":200})", {}, "附近没有学校", "failure"},
      {"refused by status", 200, R"({"status":403,"schools":["北京一中"]})", {}, "定位失败", "failure"},
      {"unreadable", 200, "<html>", {}, "定位失败", "failure"},
      {"server error", 500, R"({"status":200,"schools":["北京一中"]})", {}, "定位失败", "failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted before open(), as opening alone sends the request.
    server.on("GET", kNearPath).status(c.status).body(c.body);
    server.clearRequests();
    open();
    EXPECT_EQ(overlayAtOpen, "正在定位");
    auto seen = answered();
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.imageName, c.image);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(picker->schoolTip()->text(), "附近的学校");
    auto sent = requestsTo(kNearPath);
    ASSERT_EQ(sent.size(), 1u);
    // The position as the device gave it, not moved onto the national grid.
    EXPECT_EQ(paramsOf(sent[0]), (std::map<std::string, std::string>{{"lat", "39.9"}, {"lng", "116.4"}}));
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ProfileSchoolTest, ALocationFailureSendsNothing) {
  platform::LocationService::shared().setFailure(
      platform::NSError{platform::kCLErrorDomain, platform::kCLErrorDenied, "denied"});
  open();
  // The title is the same as for a failed request, so the empty request list is what shows that
  // the search stopped before the server.
  EXPECT_EQ(answered().title, "定位失败");
  EXPECT_TRUE(requestsTo(kNearPath).empty());
  EXPECT_TRUE(rows().empty());
}

TEST_F(ProfileSchoolTest, TheNameSearchSendsTheTextAndShowsWhatTheReplyHolds) {
  struct Case {
    const char* name;
    std::string text;
    int status;
    std::string body;
    Titles rows;
    std::string title;
    std::string tip;
  };
  // What the list holds before the name search, and must still hold after one that finds nothing.
  const Titles nearby = {"北京一中", "北京二中"};
  // Failures fall into three titles: a reply that was read but gave no schools says 没有找到, a 201 or
  // an unreadable body says 查找失败, and a 500 says 网络错误. An empty text is no failure: it is sent as
  // an empty key and its results are shown.
  const Case cases[] = {
      {"found", "四中", 200, R"({"status":200,"schools":["北京四中"]})", {"北京四中"}, "完成", "搜索结果"},
      {"an empty text", "", 200, R"({"status":200,"schools":["北京四中"]})", {"北京四中"}, "完成", "搜索结果"},
      {"none found", "四中", 200, R"({"status":200,"schools":[]})", nearby, "没有找到", "附近的学校"},
      {"refused by status", "四中", 200, R"({"status":403})", nearby, "没有找到", "附近的学校"},
      {"not an object", "四中", 200, R"(["北京四中"])", nearby, "没有找到", "附近的学校"},
      {"rest failure", "四中", 201, R"({"status":200,"schools":["北京四中"]})", nearby, "查找失败", "附近的学校"},
      {"unreadable", "四中", 200, "<html>", nearby, "查找失败", "附近的学校"},
      {"server error", "四中", 500, R"({"status":200,"schools":["北京四中"]})", nearby, "网络错误", "附近的学校"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("GET", kNearPath).json({{"status", 200}, {"schools", nearby}});
    open();
    // The nearby search must finish before the path is scripted again, otherwise it would receive
    // the reply meant for the name search.
    answered();
    server.on("GET", kNearPath).status(c.status).body(c.body);
    // Removes the request made on opening, so exactly one is left to count.
    server.clearRequests();
    searchFor(c.text);
    EXPECT_FALSE(picker->searchBar()->isFirstResponder());
    // Checked between the return key and the reply, the only time this title is up.
    EXPECT_EQ(progressOverlay().title, "正在搜索");
    EXPECT_EQ(answered().title, c.title);
    EXPECT_EQ(rows(), c.rows);
    // Rows and tip change together: 北京四中 comes with 搜索结果, while every failing case keeps the two
    // nearby schools and 附近的学校.
    EXPECT_EQ(picker->schoolTip()->text(), c.tip);
    auto sent = requestsTo(kNearPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(paramsOf(sent[0]), (std::map<std::string, std::string>{{"key", c.text}}));
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
}

TEST_F(ProfileSchoolTest, ANearbyReplyArrivingLastReplacesTheFoundSchoolsUnderTheFoundTip) {
  open();
  answered();
  server.on("GET", kNearPath).json({{"status", 200}, {"schools", {"北京四中"}}});
  searchFor("四中");
  answered();
  ASSERT_EQ(rows(), Titles{"北京四中"});
  // A later position, as the location service may still deliver one.
  server.on("GET", kNearPath).json({{"status", 200}, {"schools", {"北京一中"}}});
  // Calls the location callback directly, which starts a second nearby search after the name
  // search has ended. Its reply puts 北京一中 in place of 北京四中, but the tip is not set back.
  picker->locationManagerDidUpdateLocations(nullptr, {std::make_shared<platform::CLLocation>(39.91, 116.41)});
  answered();
  EXPECT_EQ(rows(), Titles{"北京一中"});
  EXPECT_EQ(picker->schoolTip()->text(), "搜索结果");
}

TEST_F(ProfileSchoolTest, ATappedSchoolGoesBackToTheOpenerAndDraggingHidesTheKeyboard) {
  open();
  answered();
  // Asserted, because the check after the drag would pass without meaning if the bar had never had
  // the focus.
  ASSERT_TRUE(testing::focus(*picker->searchBar()));
  const auto list = picker->tableView();
  // An upward drag of 80 points on the list, without touching a row.
  testing::pan(*list, {100, 120}, {100, 40});
  settle();
  EXPECT_FALSE(picker->searchBar()->isFirstResponder());

  auto cell = list->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
  ASSERT_NE(cell, nullptr);
  testing::tap(*cell);
  settle();
  // One answer only, with the tag and position given in open() and the title of row 1.
  EXPECT_EQ(opener->handedBack, (std::vector<json>{{{"tag", "学校"}, {"position", 5}, {"selected", "北京二中"}}}));
  EXPECT_EQ(navigation->topViewController(), opener);
}

// The study information's "学校" row opens the picker, whose choice is saved and shown.
class SchoolRoadTest : public ProfileSchoolTest {};

TEST_F(SchoolRoadTest, ASchoolPickedFromTheStudyInformationIsSavedAndShown) {
  server.on("POST", "/api/v1/users/info").json({{"status", 200}});
  UserInfoEntity user;
  user.setUniqueId(std::string("u-1"));
  // Differs from the school picked later, so the save is a real change and the picker has an
  // earlier choice to receive.
  user.setSchool(std::string("北京一中"));
  ZelvoDB::defaultDatabase().insertUserInfo(user);
  Stage::defaultStage().setCurrentZelvoStage(0);
  auto info = std::make_shared<StudyInfoController>();
  info->setTitle("学习信息");
  navigation = showInNavigation(info);
  // Row 5 is the 学校 row; the same index is read again at the end to see the new value.
  testing::tap(*info->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(5, 0)));
  settle();
  // Stored in the fixture's member, taking the place of the picker that open() would have made.
  picker = std::dynamic_pointer_cast<ProfileSchoolController>(navigation->topViewController());
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->previousSelected(), "北京一中");
  // Lets the nearby schools arrive, since row 1 has to be 北京二中 before it is tapped. The second
  // answered() further down waits for the reply to the save.
  answered();
  testing::tap(*picker->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
  settle();
  EXPECT_EQ(navigation->topViewController(), info);
  answered();
  auto saves = requestsTo("/api/v1/users/info");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(paramsOf(saves[0]), (std::map<std::string, std::string>{{"_method", "POST"}, {"school", "北京二中"}}));
  EXPECT_EQ(info->datas()[5].value("subTitle", ""), "北京二中");
  // The choice must reach the stored record as well as the row, so a screen opened later would
  // read the new school.
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->school(), "北京二中");
}

}  // namespace
}  // namespace zelvo
