/*
 * Drives the developer screen by taps, typed hosts, remote-control events and a clock moved by
 * hand, then looks at the stored defaults, the requests sent, the player and the history of
 * published artworks. Saving stores the two hosts; saving with relogin, or wiping, also asks the
 * server about the session, which leads to the login page or to a toast. Settings, saved hosts and
 * server replies are put in place before open(), and the screen's buttons are used after it.
 */
#include "src/account/screens/debug_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/foundation/credential_store.h"
#include "platform/ui/now_playing_info_center.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/core/model/system_tool.h"
#include "src/core/net/host_provider.h"
#include "tests/account/account_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::MPMoviePlaybackState;
using testing::tap;

constexpr const char* kDebugStatus = "/api/v1/users/status";

// The text an artwork image shows; "" for none.
std::string artworkText(const std::optional<platform::MPNowPlayingInfo>& info) {
  // No info, no artwork and an artwork without a recording all give the same empty text, so the
  // caller can't tell them apart.
  if (!info || !info->artwork || !info->artwork->recording()) return "";
  // The first text operation decides, so an artwork that draws several strings is known by its
  // first.
  for (const auto& op : info->artwork->recording()->ops) {
    if (op.kind == platform::DrawOp::Kind::Text) return op.text.string();
  }
  return "";
}

// One entry for each item of the centre's history, oldest first. Tests use the list both for the
// order of the artworks and, by its size, to count how many were published.
std::vector<std::string> shownArtworks() {
  std::vector<std::string> texts;
  for (const auto& info : platform::MPNowPlayingInfoCenter::defaultCenter().history()) texts.push_back(artworkText(info));
  return texts;
}

// The developer screen pushed by the personal centre's action, in the app's window.
class DebugControllerTest : public testing::AccountTest {
 protected:
  // The deployment names the developers' server.
  void withDevelopmentServer() {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before open() can read it.
    std::ofstream(home() / "settings.json")
        << json{{"development_server_address", "http://10.0.0.2/"}, {"development_server_first_port", 3000}}.dump();
  }
  // Goes the way a user does, from the personal centre's row to the pushed screen. It may be
  // called again within a test: each call builds a new stack and replaces navigation and screen.
  // It has to return void, because ASSERT_TRUE leaves the function with a plain return.
  void open() {
    ZelvoUserDefaults::insertBool(false, PersonalCenterController::kFirstVisitKey);
    auto centre = std::make_shared<PersonalCenterController>();
    navigation = std::make_shared<platform::UINavigationController>(centre);
    appWindow->setRootViewController(navigation);
    settle();
    centre->openRow("调试");
    settle();
    screen = std::dynamic_pointer_cast<DebugController>(navigation->topViewController());
    ASSERT_TRUE(screen);
  }
  void tapButton(const std::shared_ptr<platform::UIButton>& button) {
    tap(*button);
    settle();
  }
  void fill(const std::string& global, const std::string& exer) {
    screen->globalHostInput()->setText(global);
    screen->exerHostInput()->setText(exer);
  }
  // The session check's failure, with the hosts as typed and the screen still in place.
  void expectUnreachableToast() {
    FakeHost::settle();
    loop().advance(0.1);
    auto toast = toastOnScreen();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "这个域名无法连接");
    EXPECT_EQ(stored(DebugController::kCustomHostKey), "http://a.test");
    EXPECT_EQ(stored(DebugController::kCustomHostForExerKey), "http://b.test");
    // A finished relogin would have put the login page at the root, so the same root means the
    // failure changed nothing there.
    EXPECT_EQ(appWindow->rootViewController(), navigation);
  }
  // The default "absent" keeps a key that was never written apart from one that holds an empty
  // string, which is a legitimate saved host here.
  static json stored(const char* key) { return ZelvoUserDefaults::getValue(key, "absent"); }

  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<DebugController> screen;
};

TEST_F(DebugControllerTest, TheActionOpensItWithTheAppsFactsAndTheServers) {
  // A host saved earlier appears in the selector's label, while the input field stays empty.
  ZelvoUserDefaults::insertValue("http://saved", DebugController::kCustomHostKey);
  open();
  EXPECT_EQ(screen->title(), "调试");
  EXPECT_EQ(screen->infoLabel()->text(), "包名:" + SystemTool::getBundleId() + "\n版本:" + SystemTool::getAppBuildVersion() +
                                             "\n服务器:" + server.baseURL());
  EXPECT_EQ(screen->hostSelectorLabel()->text(), "选择全局服务器:http://saved");
  EXPECT_TRUE(screen->globalHostInput()->text().empty());
  EXPECT_EQ(screen->datas(), (std::vector<std::string>{server.baseURL(), "https://m.zelvo.com"}))
      << "no development servers without the setting";
}

TEST_F(DebugControllerTest, TheThirdServerFillsLabelAndFieldOnly) {
  withDevelopmentServer();
  open();
  // Ten rows are two fixed servers, the development address alone and its ports from 3000 to 9000.
  // Row 3 is port 3000 and row 9 is port 9000, six steps of 1000 later, so 2 + 1 + 7 = 10. The
  // address is set with a trailing slash, which the rows no longer have.
  ASSERT_EQ(screen->datas().size(), 10u);
  EXPECT_EQ(screen->datas()[2], "http://10.0.0.2");
  EXPECT_EQ(screen->datas()[3], "http://10.0.0.2:3000");
  EXPECT_EQ(screen->datas()[9], "http://10.0.0.2:9000");

  tap(*screen->hostSelectorLabel());
  settle();
  auto picker = screen->picker();
  ASSERT_FALSE(picker->isHidden());
  ASSERT_EQ(picker->numberOfRowsInComponent(0), 10);
  // Rows count from 0, so row 2 is the third server, the development address without a port.
  tap(*picker->viewForRow(2, 0));
  settle();
  EXPECT_EQ(screen->currentHost(), "http://10.0.0.2");
  EXPECT_EQ(screen->hostSelectorLabel()->text(), "选择全局服务器:http://10.0.0.2");
  EXPECT_EQ(screen->globalHostInput()->text(), "http://10.0.0.2");
  // Picking a row only fills the screen; nothing reaches the defaults until a save button is
  // tapped.
  EXPECT_EQ(stored(DebugController::kCustomHostKey), "absent");

  // A tap outside the picker closes it, and the info label serves as such a place.
  tap(*screen->infoLabel());
  settle();
  EXPECT_TRUE(picker->isHidden());
}

TEST_F(DebugControllerTest, SavingStoresBothFieldsAsTyped) {
  open();
  // The second field is left empty on purpose: it must be stored as an empty string and not
  // skipped, which stored() would report as "absent".
  fill("http://a.test", "");
  tapButton(screen->saveButton());
  EXPECT_EQ(stored(DebugController::kCustomHostKey), "http://a.test");
  EXPECT_EQ(stored(DebugController::kCustomHostForExerKey), "");
  EXPECT_EQ(appWindow->rootViewController(), navigation);
}

TEST_F(DebugControllerTest, ReloginFlipsToTheLoginPageWhenTheServerKnowsNobody) {
  // The seeded account gives the relogin something to remove; without it the zero row count below
  // would prove nothing.
  testing::seedAccount("u1");
  FakeHost::settle();
  server.on(kDebugStatus).json({{"status", 200}, {"result", "guest"}});
  open();
  fill("http://a.test", "http://b.test");
  tapButton(screen->saveAndReloginButton());
  settleAll();
  EXPECT_EQ(testing::rowCount("user_info_table"), 0);
  EXPECT_EQ(requestsTo(kDebugStatus).size(), 1u);
  EXPECT_TRUE(showsLoginPage());
  EXPECT_EQ(stored(DebugController::kCustomHostForExerKey), "http://b.test");
}

TEST_F(DebugControllerTest, ASessionCheckThatFailsToastsAndKeepsTheHosts) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The last case has the same body that leads to the login page elsewhere, but with HTTP status
  // 202, so the body alone must not be enough for success.
  const Case cases[] = {
      {"http failure", 500, ""},
      {"unreadable", 200, "not json"},
      {"refused by the server", 202, R"({"status": 200, "result": "guest"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on(kDebugStatus).status(c.status).body(c.body);
    open();
    fill("http://a.test", "http://b.test");
    tapButton(screen->saveAndReloginButton());
    expectUnreachableToast();
    // Gives the toast time to go, so that the next case does not find this one's.
    loop().advance(3);
  }
}

TEST_F(DebugControllerTest, ARefusedConnectionToastsAndKeepsTheHosts) {
  const auto refused = testing::FakeServer::refusedURL();
  // Here no HTTP response arrives at all, unlike the cases above. The last argument replaces a
  // value that is already set, and the assertion after open() makes sure the host provider really
  // uses this address.
  setenv("ZELVO_GLOBAL_HOST", refused.c_str(), 1);
  open();
  ASSERT_EQ(HostProvider::globalHost(), refused);
  fill("http://a.test", "http://b.test");
  tapButton(screen->saveAndReloginButton());
  expectUnreachableToast();
}

TEST_F(DebugControllerTest, TheWipeTakesEveryDefaultAndBothCredentialsAndWritesTheHostsBack) {
  // Each value is written before the wipe, so that finding it gone afterwards means something. The
  // hosts are the exception: they must be written after the wipe, or they would read "absent" at
  // the end.
  ZelvoUserDefaults::setIsLogin(true);
  ZelvoUserDefaults::setTheme(1);
  ZelvoUserDefaults::setStage(0);
  ZelvoUserDefaults::setQiniuUpToken("up-token");
  auto& credentials = platform::CredentialStore::defaultStore();
  credentials.setSecret("social_network_token_info", "{}");
  server.on(kDebugStatus).json({{"status", 200}, {"result", "guest"}});
  open();
  fill("http://a.test", "");
  tapButton(screen->clearButton());
  settleAll();
  EXPECT_EQ(stored("is_login"), false) << "the logout after the wipe writes it";
  for (const char* key : {"theme_mode", "stage"}) EXPECT_EQ(stored(key), "absent") << key;
  EXPECT_FALSE(ZelvoUserDefaults::getQiniuUpToken());
  EXPECT_FALSE(credentials.secret("social_network_token_info"));
  EXPECT_EQ(stored(DebugController::kCustomHostKey), "http://a.test");
  EXPECT_EQ(stored(DebugController::kCustomHostForExerKey), "");
}

TEST_F(DebugControllerTest, RemoteEventsDriveThePlayer) {
  open();
  auto& events = platform::RemoteControlEvents::shared();
  const auto& player = *screen->audioPlayer();
  EXPECT_EQ(player.playbackState(), MPMoviePlaybackState::Playing) << "the silence starts at load";
  EXPECT_EQ(player.repeatMode(), platform::MPMovieRepeatMode::One);
  EXPECT_TRUE(player.contentURL().ends_with("empty.mp3"));
  struct Case {
    platform::UIEventSubtype event;
    MPMoviePlaybackState after;
  };
  // The order matters, since each case starts from the state the one before left. From Playing,
  // the first toggle pauses and the second resumes; then pause and play each have a state to
  // change.
  const Case cases[] = {
      {platform::UIEventSubtypeRemoteControlTogglePlayPause, MPMoviePlaybackState::Paused},
      {platform::UIEventSubtypeRemoteControlTogglePlayPause, MPMoviePlaybackState::Playing},
      {platform::UIEventSubtypeRemoteControlPause, MPMoviePlaybackState::Paused},
      {platform::UIEventSubtypeRemoteControlPlay, MPMoviePlaybackState::Playing},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(events.send(c.event));
    EXPECT_EQ(player.playbackState(), c.after) << c.event;
  }

  // Stop, next and previous restart the rotation where the cursor stands.
  tapButton(screen->albumShowButton());
  // The artwork changes every 1.5 seconds, so three seconds give two ticks and bring the cursor to
  // 2.
  loop().advance(3);
  ASSERT_EQ(screen->cursor(), 2);
  for (auto event : {platform::UIEventSubtypeRemoteControlNextTrack, platform::UIEventSubtypeRemoteControlStop,
                     platform::UIEventSubtypeRemoteControlPreviousTrack}) {
    // The count is taken anew for each event, because every restart publishes one artwork at once,
    // without waiting for a tick.
    const auto before = shownArtworks().size();
    ASSERT_TRUE(events.send(event));
    EXPECT_EQ(player.playbackState(), MPMoviePlaybackState::Playing) << event;
    EXPECT_EQ(shownArtworks().size(), before + 1) << event;
  }
  // One more tick shows "ccccc", the name that follows the two shown before the events. The three
  // restarts therefore left the cursor at 2.
  loop().advance(1.5);
  EXPECT_EQ(shownArtworks().back(), "ccccc");
}

TEST_F(DebugControllerTest, TheArtworkRotatesUntilCancelledAndTheAudioPlaysOn) {
  open();
  tapButton(screen->albumShowButton());
  loop().advance(7.5);
  // One artwork comes with the tap and 7.5 / 1.5 = 5 more with the ticks, six in all. The opening
  // text is shown once; after that the four names repeat, so the fifth tick is back at "aaaaa".
  EXPECT_EQ(shownArtworks(), (std::vector<std::string>{"泽沃", "aaaaa", "bbbbb", "ccccc", "ddddd", "aaaaa"}));
  const auto& now = platform::MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->title, "发票抬头");
  EXPECT_EQ(now->artwork->size(), (platform::CGSize{375, 375}));

  tapButton(screen->cancelAlbumButton());
  EXPECT_FALSE(platform::MPNowPlayingInfoCenter::defaultCenter().nowPlayingInfo());
  // Counted after the cancel, so whatever the cancel itself adds to the history is not taken for a
  // tick. The three seconds that follow would hold two ticks if the timer still ran.
  const auto count = shownArtworks().size();
  loop().advance(3);
  EXPECT_EQ(shownArtworks().size(), count);
  EXPECT_EQ(screen->audioPlayer()->playbackState(), MPMoviePlaybackState::Playing);
}

TEST_F(DebugControllerTest, AFreedScreenStopsItsTimer) {
  open();
  tapButton(screen->albumShowButton());
  // The weak pointer watches the screen without keeping it alive. The fixture's pointer and the
  // navigation stack must both let go; if the running timer owned the screen too, it would never
  // expire.
  std::weak_ptr<DebugController> gone = screen;
  screen = nullptr;
  navigation->popViewControllerAnimated(false);
  settle();
  ASSERT_TRUE(gone.expired());
  const auto count = shownArtworks().size();
  loop().advance(3);
  EXPECT_EQ(shownArtworks().size(), count);
}

class DebugControllerLook : public DebugControllerTest {};

TEST_F(DebugControllerLook, FactsSelectorFieldsButtonsAndThePickerAlongTheBottom) {
  withDevelopmentServer();
  open();
  tap(*screen->hostSelectorLabel());
  settle();
  auto shot = screenshot();
  const auto info = shot.text(screen->infoLabel()->text().value_or(""));
  ASSERT_TRUE(info);
  EXPECT_GE(info->frame.minY(), 64) << "below the navigation bar";
  EXPECT_LT(info->frame.minY(), 100);
  EXPECT_TRUE(shot.textInside("选择全局服务器:", testing::frameOnScreen(*screen->hostSelectorLabel())));
  // A null view converts the point to window coordinates, the ones pixelAt reads. Four points in
  // from the corner lands on the label's background.
  const auto selector = screen->hostSelectorLabel()->convertPointToView({4, 4}, nullptr);
  EXPECT_EQ(shot.pixelAt(selector).b, 0xCC) << "the selector's blue";
  for (const auto& field : {screen->globalHostInput(), screen->exerHostInput()}) {
    EXPECT_GT(testing::frameOnScreen(*field).minY(), testing::frameOnScreen(*screen->hostSelectorLabel()).maxY());
  }
  for (const auto& button : {screen->saveButton(), screen->saveAndReloginButton(), screen->clearButton()}) {
    EXPECT_TRUE(shot.textInside(button->currentTitle().value_or(""), testing::frameOnScreen(*button)));
  }
  const auto picker = testing::frameOnScreen(*screen->picker());
  // The screen is 667 points high, so the picker's lower edge touches its bottom.
  EXPECT_EQ(picker.maxY(), 667);
  EXPECT_TRUE(shot.textInside("http://10.0.0.2:3000", picker));
}

}  // namespace
}  // namespace zelvo
