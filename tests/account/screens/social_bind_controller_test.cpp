/*
 * Checks the list in which accounts are bound: what a row shows for the stored tokens, which
 * channel its button asks the gateway for, and what the end of a login does to it. The tokens in
 * the database decide the button titles. A tap reaches the recording delegate and, for QQ, the
 * scripted channel, whose pending handler the test then completes. The delegate, the channel and
 * the server replies are set up before a test shows its list.
 */
#include "src/account/screens/social_bind_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "src/account/screens/social_bind_controller_common_cell.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/color_tool.h"
#include "src/outside/sns_proxy.h"
#include "tests/account/account_fixture.h"
#include "tests/account/screens/scripted_channel.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::NSIndexPath;

constexpr std::uint32_t kBlue = 0xFF0099FE;

// Makes an account bound without a login by writing its token straight to the database; type 2
// gets the user id u-2. The list sees it only when it next reads the states, so call this before
// showList() or viewWillAppear().
void storeToken(std::int32_t type) {
  TokenInfoEntity token;
  token.setSocialNetworkType(type);
  token.setUserId("u-" + std::to_string(type));
  ZelvoDB::defaultDatabase().insertTokenInfo(token);
}

// The binding list in a navigation controller, with the QQ platform scripted and the own server
// answering a sign-in.
class SocialBindTest : public testing::AccountTest {
 protected:
  SocialBindTest() {
    // The members are initialised before this body runs, so the proxy is given a delegate that
    // already exists.
    SnsProxy::defaultSnsProxy().setSnsDelegate(gateway);
    server.on("GET", "/api/v1/oauth/report").json({{"status", 200}});
    server.on("GET", "/api/v1/users/info").json({{"status", 200}, {"nick", "小明"}});
    server.on("GET", "/api/v1/users/status").json({{"status", 200}, {"code", "u-1"}});
  }

  void showList() {
    list = std::make_shared<SocialBindController>();
    showInNavigation(list);
    settle();
  }
  // Account 0 is the phone and sits in table row 1, because row 0 is a spacer. The cast gives null
  // for a cell of another type.
  std::shared_ptr<SocialBindControllerCommonCell> account(std::int64_t index) {
    return std::dynamic_pointer_cast<SocialBindControllerCommonCell>(
        list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index + 1, 0)));
  }
  std::vector<std::string> titles() {
    std::vector<std::string> all;
    for (std::int64_t i = 0; i < 4; ++i) all.push_back(account(i)->bindButton()->currentTitle().value_or(""));
    return all;
  }
  // Finds the first alert that lies directly in a window and does not search deeper. Null means
  // that none is up, which is how the loop that closes the alerts ends.
  static std::shared_ptr<platform::UIAlertView> shownAlert() {
    for (auto& window : platform::UIApplication::sharedApplication().windows()) {
      for (auto& view : window->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
      }
    }
    return nullptr;
  }
  // Lets the requests of the login run out, then allows for the animation of an alert that it may
  // have brought up.
  void finishLogin() {
    settleAll();
    loop().advance(platform::kAlertAnimationDuration);
  }

  std::shared_ptr<testing::RecordingGateWayDelegate> gateway = std::make_shared<testing::RecordingGateWayDelegate>();
  // Declared before the list, so the fixture lets go of its list before the default QQ channel is
  // registered again.
  testing::ScriptedQQ qq;
  std::shared_ptr<SocialBindController> list;
};

// In the order phone, QQ, Weixin, Weibo. The two spaces on either side are part of the button
// titles and count in the comparison.
const std::vector<std::string> kOnlyWeixinBound = {"  绑定  ", "  绑定  ", "  已绑定  ", "  绑定  "};

TEST_F(SocialBindTest, TheRowsShowTheStoredTokensAndABoundRowAsksNothing) {
  storeToken(TokenInfoEntity::kWeixin);
  showList();
  // The four accounts and a spacer row at either end.
  ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 6);
  EXPECT_EQ(titles(), kOnlyWeixinBound);
  const std::vector<std::string> labels = {"手机", "QQ", "微信", "微博"};
  const std::vector<std::string> icons = {"phone_login", "qq_login", "weixin_login", "sina_login"};
  for (std::int64_t i = 0; i < 4; ++i) {
    EXPECT_EQ(account(i)->label()->text(), labels[i]);
    ASSERT_TRUE(account(i)->icon()->image());
    EXPECT_EQ(account(i)->icon()->image()->name(), icons[i]);
  }
  auto bound = account(2)->bindButton();
  EXPECT_EQ(ColorTool::colorToInt(*bound->backgroundColor()), kBlue);
  EXPECT_EQ(ColorTool::colorToInt(bound->currentTitleColor()), 0xFFFFFFFF);
  auto unbound = account(1)->bindButton();
  // An unbound button is an outline: a clear fill with a blue border and a blue title. A bound one
  // is the reverse, white on solid blue.
  EXPECT_EQ(unbound->backgroundColor()->alpha(), 0);
  EXPECT_EQ(unbound->layer().borderWidth(), 1);
  EXPECT_EQ(ColorTool::colorToInt(unbound->layer().borderColor()), kBlue);
  EXPECT_EQ(ColorTool::colorToInt(unbound->currentTitleColor()), kBlue);
  EXPECT_EQ(bound->layer().cornerRadius(), 5);

  testing::tap(*bound);
  EXPECT_TRUE(gateway->told.empty());
}

TEST_F(SocialBindTest, ABindingMarksItsRowOnlyWhenItSucceeds) {
  showList();
  testing::tap(*account(1)->bindButton());
  ASSERT_EQ(gateway->told, std::vector<std::int32_t>{TokenInfoEntity::kQQ});
  // Ends the first login as cancelled; the row has to stay unbound and its button has to work
  // again.
  qq->pending->onFailure(SnsHandler::kCancelled, std::nullopt);
  finishLogin();
  EXPECT_EQ(account(1)->bindButton()->currentTitle(), "  绑定  ");

  testing::tap(*account(1)->bindButton());
  // pending now holds the handler of the second tap. Its success may change the row at index 1
  // only, which is why all four titles are compared.
  qq->pending->onSuccess(nullptr);
  finishLogin();
  EXPECT_EQ(titles(), (std::vector<std::string>{"  绑定  ", "  已绑定  ", "  绑定  ", "  绑定  "}));
}

TEST_F(SocialBindTest, EachButtonAsksForItsChannelAndAnIndexPastTheAccountsForNone) {
  showList();
  // The method is called directly because indexes 4 and 7 have no button to tap. Indexes 0, 2 and
  // 3 ask for types 9, 6 and 2, and both indexes past the end ask for 4. QQ at index 1 has its own
  // test above.
  for (std::int64_t index : {0, 2, 3, 4, 7}) list->bindButtonClick(index);
  EXPECT_EQ(gateway->told, (std::vector<std::int32_t>{9, 6, 2, 4, 4}));
  finishLogin();
  EXPECT_EQ(list->datas()->size(), 4u);
  EXPECT_EQ(titles(), std::vector<std::string>(4, "  绑定  "));
  // WeChat and Weibo, without their apps here, failed at once with the gateway's alert.
  std::vector<std::optional<std::string>> failures;
  while (auto failed = shownAlert()) {
    failures.push_back(failed->title());
    testing::tap(*failed->buttonViewAtIndex(0));
    // The closing animation has to end before the next look, or the same alert could be found and
    // counted again.
    loop().advance(platform::kAlertAnimationDuration);
  }
  EXPECT_EQ(failures, std::vector<std::optional<std::string>>(2, "登录失败"));
}

TEST_F(SocialBindTest, RowHeightsAndSeparators) {
  showList();
  auto& table = *list->tableView();
  const double width = table.bounds().width();
  struct Row {
    double height;
    double separatorLeft;
  };
  // The line starts at 75 between two accounts and at 0 below the last one. Below the closing
  // spacer the inset is the full table width, so no line is left to see.
  const Row rows[] = {{10, 0}, {72, 75}, {72, 75}, {72, 75}, {72, 0}, {10, width}};
  for (std::int64_t row = 0; row < 6; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(table.rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)).height(), rows[row].height);
    auto cell = table.cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->separatorInset().left, rows[row].separatorLeft);
    EXPECT_EQ(cell->layoutMargins().left, 0);
    EXPECT_EQ(cell->selectionStyle(), platform::UITableViewCellSelectionStyle::None);
  }
}

TEST_F(SocialBindTest, TheStatesAreReadAgainWhenTheListComesBackAndShownAtTheNextReload) {
  showList();
  storeToken(TokenInfoEntity::kSinaWeibo);
  // Called by hand in place of a real return to the list. It reads the states again but leaves the
  // visible cells alone, so the old title is still there until the reload.
  list->viewWillAppear(false);
  EXPECT_EQ(account(3)->bindButton()->currentTitle(), "  绑定  ");
  list->tableView()->reloadData();
  settle();
  EXPECT_EQ(account(3)->bindButton()->currentTitle(), "  已绑定  ");
}

class SocialBindLook : public SocialBindTest {};

TEST_F(SocialBindLook, FourAccountsOneBoundOnBlue) {
  storeToken(TokenInfoEntity::kWeixin);
  showList();
  auto shot = screenshot();
  for (std::int64_t i = 0; i < 4; ++i) {
    const auto row = testing::frameOnScreen(*account(i));
    EXPECT_TRUE(shot.textInside(account(i)->label()->text().value_or(""), row)) << i;
    const auto button = testing::frameOnScreen(*account(i)->bindButton());
    const std::string title = i == 2 ? "  已绑定  " : "  绑定  ";
    // The unbound title is drawn three times on this screen, so finding the text is not enough:
    // one drawing of it must have its centre inside the button of this very row.
    EXPECT_TRUE(std::any_of(shot.texts().begin(), shot.texts().end(), [&](const platform::DrawnText& drawn) {
      return drawn.text == title && drawn.frame.midX() > button.minX() && drawn.frame.midX() < button.maxX() &&
             drawn.frame.midY() > button.minY() && drawn.frame.midY() < button.maxY();
    })) << i;
    auto icon = shot.image(account(i)->icon()->image()->name());
    ASSERT_TRUE(icon) << i;
    EXPECT_LT(icon->frame.maxX(), testing::frameOnScreen(*account(i)->label()).minX());
  }
  const auto bound = testing::frameOnScreen(*account(2)->bindButton());
  // Three points in from the left edge at half height, on the fill and ahead of the title. The
  // three bytes checked are those of kBlue.
  const auto pixel = shot.pixelAt({bound.minX() + 3, bound.midY()});
  EXPECT_EQ(pixel.r, 0x00);
  EXPECT_EQ(pixel.g, 0x99);
  EXPECT_EQ(pixel.b, 0xFE);
  EXPECT_GT(bound.minX(), testing::frameOnScreen(*account(2)->label()).minX());
}

}  // namespace
}  // namespace zelvo
