/*
 * Draws the profile, its avatar grid and the school picker, then checks where texts and images
 * land on the screen. Data has to be in place before push() shows a screen, and the screenshot is
 * taken only after the loop has settled. Most checks compare frames with each other, so they hold
 * the order and alignment of the parts and leave exact distances free. Lookups in a shot may come
 * back empty and are asserted before their frames are read.
 */
#include <gtest/gtest.h>

#include "platform/services/location_service.h"
#include "platform/ui/navigation_controller.h"
#include "src/account/screens/profile_controller.h"
#include "src/account/screens/profile_controller_image_cell.h"
#include "src/account/screens/profile_school_controller.h"
#include "src/core/db/zelvo_db.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

class ProfileLookTest : public testing::AppScreenTest {
 protected:
  // The screen is started from a plain root controller, so it appears pushed, under a navigation
  // bar, as it would in use.
  void push(const std::shared_ptr<platform::UIViewController>& screen) {
    auto opener = std::make_shared<BaseThemableController>();
    showInNavigation(opener);
    opener->startViewController(screen, true);
    settle();
  }
  // The record is stored before the screen exists because the rows are filled from it. Gender 2 is
  // what makes the row read 女.
  std::shared_ptr<ProfileController> openProfile() {
    UserInfoEntity user;
    user.setNickName(std::string("小明"));
    user.setGender(2);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
    auto profile = std::make_shared<ProfileController>();
    profile->setTitle("个人信息");
    push(profile);
    return profile;
  }
};

TEST_F(ProfileLookTest, TheProfileShowsTheRoundAvatarAboveTheNameAndGender) {
  auto profile = openProfile();
  auto shot = screenshot();
  auto avatar = shot.text("头像"), nick = shot.text("昵称"), gender = shot.text("性别");
  ASSERT_TRUE(avatar && nick && gender);
  // One frame's bottom against the next one's top, so the rows may not overlap even partly.
  EXPECT_LT(avatar->frame.maxY(), nick->frame.minY());
  EXPECT_LT(nick->frame.maxY(), gender->frame.minY());
  for (const auto& [title, value] : {std::pair{"昵称", "小明"}, std::pair{"性别", "女"}}) {
    auto drawn = shot.text(value);
    ASSERT_TRUE(drawn) << value;
    EXPECT_NEAR(drawn->frame.midY(), shot.text(title)->frame.midY(), 2);
    // The screen is 375 wide, so a left edge beyond 187 puts the value in the right half, away
    // from its title.
    EXPECT_GT(drawn->frame.minX(), 187) << value;
  }
  auto cell = std::dynamic_pointer_cast<ProfileControllerImageCell>(
      profile->tableView()->cellForRowAtIndexPath(platform::NSIndexPath::indexPathForRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  // Converted to screen coordinates, the space the screenshot's frames use; the cell's own
  // coordinates could not be compared with them.
  const CGRect image = testing::frameOnScreen(*cell->image());
  EXPECT_EQ(image.width(), ProfileControllerImageCell::kImageSide);
  EXPECT_NEAR(image.midY(), avatar->frame.midY(), 2);
  EXPECT_GT(image.minX(), 250);
  // A radius of half the side turns a square into a circle: a side of 60 would need 30.
  EXPECT_EQ(cell->image()->layer().cornerRadius(), image.height() / 2);
  EXPECT_EQ(testing::frameOnScreen(*cell).height(), ProfileControllerImageCell::kHeight);
}

TEST_F(ProfileLookTest, TheAvatarGridShowsTheSixPresetsOverTheirButtons) {
  auto profile = openProfile();
  // Calls the table's delegate method directly, which opens the grid without a simulated touch.
  profile->tableViewDidSelectRowAtIndexPath(*profile->tableView(), platform::NSIndexPath::indexPathForRow(0, 0));
  loop().advance(1);
  auto shot = screenshot();
  const CGRect panel = testing::frameOnScreen(*profile->avatarGrid()->gridLayoutBackgroundView());
  double lowestCaption = 0;
  for (const char* caption : {"何弃疗", "懒得理你", "脑洞大开", "内牛满面", "咆哮帝", "如花sang"}) {
    EXPECT_TRUE(shot.textInside(caption, panel)) << caption;
    // Y grows downwards, so the largest bottom edge belongs to the lowest caption. A missing
    // caption fails its own check and is left out here, and the comparison with the buttons still
    // runs.
    if (auto drawn = shot.text(caption)) lowestCaption = std::max(lowestCaption, drawn->frame.maxY());
  }
  for (const char* image : {"avatar_1.png", "avatar_32.png"}) {
    auto drawn = shot.image(image);
    ASSERT_TRUE(drawn) << image;
    EXPECT_TRUE(panel.contains(drawn->frame.center())) << image;
  }
  auto album = shot.text("相册"), camera = shot.text("拍照");
  ASSERT_TRUE(album && camera);
  EXPECT_GT(album->frame.minY(), lowestCaption);
  EXPECT_LT(album->frame.midX(), camera->frame.midX());
  // While shown, the grid and its container hold each other.
  profile->avatarGrid()->dismiss();
  // Gives the dismissal time to finish, so that the two let go of each other before the test ends.
  loop().advance(1);
}

TEST_F(ProfileLookTest, TheSchoolPickerShowsItsSearchBarAndTipAboveTheSchools) {
  auto& location = platform::LocationService::shared();
  // Permission and position come before push(), because the picker starts locating as soon as it
  // opens.
  location.setAuthorizationStatus(platform::CLAuthorizationStatus::AuthorizedWhenInUse);
  location.setPosition(platform::CLLocationCoordinate2D{39.9, 116.4});
  server.on("GET", "/api/v1/geo/near").json({{"status", 200}, {"schools", {"北京一中", "北京二中"}}});
  auto picker = std::make_shared<ProfileSchoolController>();
  picker->setTitle("学校");
  picker->setPreviousSelected(std::string("北京二中"));
  push(picker);
  FakeHost::settle();
  // The reply has to arrive first; then the clock runs on until the overlay is gone, so it does
  // not appear in the shot.
  loop().advance(3);
  settle();
  auto shot = screenshot();
  const CGRect bar = testing::frameOnScreen(*picker->searchBar());
  // Directly below the top 64 points and across the full width. With a height of 44 it ends at
  // 108, where the tip's strip begins.
  EXPECT_EQ(bar, CGRect::make(0, 64, 375, 44));
  EXPECT_TRUE(shot.textInside("请输入学校名称", bar));
  auto tip = shot.text("附近的学校");
  ASSERT_TRUE(tip);
  EXPECT_GE(tip->frame.minY(), bar.maxY());
  EXPECT_LT(tip->frame.maxY(), bar.maxY() + ProfileSchoolController::kTipHeight);
  EXPECT_GE(tip->frame.minX(), 10);
  auto first = shot.text("北京一中"), second = shot.text("北京二中");
  ASSERT_TRUE(first && second);
  EXPECT_GT(first->frame.minY(), tip->frame.maxY());
  EXPECT_GT(second->frame.minY(), first->frame.maxY());
}

}  // namespace
}  // namespace zelvo
