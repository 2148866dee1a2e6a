/*
 * Takes a login reply from the sample server, hands it to the app's own completion and looks at
 * where the student ends up. The fixture wires the course tree, delegate, window and login page
 * together first, because the completion works on that page and the tests read the window
 * afterwards. One test goes on to the tabs, the session check and logout; the other opens the
 * first-run configuration. Both also search the app's files for the login code.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/cookie_storage.h"
#include "platform/foundation/file_locations.h"
#include "platform/ui/application.h"
#include "src/account/account_proxy.h"
#include "src/account/screens/phone_login_completion.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/course_proxy.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zelvo_app_delegate.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/tools/sample_server/sample_server_fixture.h"
#include "tools/sample_server/sample_call.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSHTTPCookieStorage;

// An empty screen of its own type, so that a cast can tell whether the first-run configuration was
// opened.
class FirstConfigScreen : public BaseThemableController {};
class LoginPage : public BaseThemableController {};

// A student's road from the login page's reply to the tabs, on the sample server, with the app's
// delegate and window.
class LoginRoadTest : public testkit::SampleServerTest {
 protected:
  testkit::ScreenStandIns standIns;

  LoginRoadTest() {
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    CourseProxy::getInstance().initCourseTree();
    standIns.replace("ZVFirstConfigController", [] { return std::make_shared<FirstConfigScreen>(); });
    delegate = std::make_shared<ZelvoAppDelegate>();
    platform::UIApplication::sharedApplication().setDelegate(delegate);
    window = std::make_shared<ZVSlidingMenuWindow>();
    window->makeKeyAndVisible();
    delegate->setWindow(window);
    page = std::make_shared<LoginPage>();
    // The delegate's welcome screen and the window's root are the same object, so the login starts
    // from the page on show.
    delegate->setWelcomeController(page);
    window->setRootViewController(page);
  }
  ~LoginRoadTest() override {
    // The application object is shared by the whole process, so the delegate is taken off it
    // before the next test. This body runs before the members and the base class are torn down.
    window->setRootViewController(nullptr);
    window->setHidden(true);
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
  }

  void complete(const json& loginReply) {
    // The tests look at the window as soon as this returns, so the transition must have run to its
    // end by then.
    completePhoneLogin(loginReply, page);
    settle();
    loop().advance(1);  // the flip or the push
  }

  static std::string sessionToken() {
    // Without a session cookie the result is empty, so a caller has to check for that before using
    // it.
    for (auto& cookie : NSHTTPCookieStorage::sharedHTTPCookieStorage().cookiesForHost("127.0.0.1")) {
      if (cookie.name == sample::kSessionCookie) return cookie.value;
    }
    return "";
  }

  // Whether any file of the data root holds the text.
  bool dataRootHolds(const std::string& text) const {
    // Walks every folder below the home and searches the raw bytes of each file. A file that
    // cannot be read counts as empty.
    for (auto& entry : std::filesystem::recursive_directory_iterator(home())) {
      if (!entry.is_regular_file()) continue;
      if (platform::readFile(entry.path()).value_or("").find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> window;
  std::shared_ptr<LoginPage> page;
};

TEST_F(LoginRoadTest, TheReadmeCodeLoginReachesTheTabsAndLogoutEndsTheSession) {
  const Heard login = logIn();
  ASSERT_EQ(login.reply["status"], 200);
  complete(login.reply);

  ASSERT_TRUE(delegate->rootController());
  EXPECT_EQ(window->rootViewController(), delegate->rootController());
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  const UserInfoEntity user = ZelvoDB::defaultDatabase().getUserInfo().value();
  EXPECT_EQ(user.uniqueId(), student()["code"].get<std::string>());
  EXPECT_EQ(user.nickName(), "林小泽");
  EXPECT_EQ(CourseProxy::getInstance().getCurrentMaterialNameByCourseNullable("gaozhongshuxue"), "人教A版");
  EXPECT_FALSE(dataRootHolds(smsCode()));

  // The next activation finds the session valid.
  std::vector<std::string> heard;
  // The handler writes into a local list by reference, so settle() must run before the list is
  // read. Comparing the whole list also shows that exactly one reply came.
  AccountProxy::sessionCheckWithHandler(std::make_shared<ZelvoAsyncJsonHandler>(
      [&heard](const json& reply) { heard.push_back(reply.value("result", "")); }, nullptr));
  settle();
  EXPECT_EQ(heard, std::vector<std::string>{"user"});

  // Read before the logout, which removes the cookie.
  const std::string session = sessionToken();
  ASSERT_FALSE(session.empty());
  AccountProxy::logout();
  settle();
  EXPECT_TRUE(NSHTTPCookieStorage::sharedHTTPCookieStorage().cookiesForHost("127.0.0.1").empty());
  // With no cookie left, this would say "guest" even if the server still kept the session. Hence
  // the old cookie is put back below and the question asked again.
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest");
  // The server no longer knows the session the app held.
  platform::NSHTTPCookie old;
  old.name = sample::kSessionCookie;
  old.value = session;
  old.domain = "127.0.0.1";
  NSHTTPCookieStorage::sharedHTTPCookieStorage().setCookie(old);
  EXPECT_EQ(get("/users/status", json::object()).reply["result"], "guest");
  // The user record can still be read after the logout, but it no longer carries an id.
  EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->uniqueId(), std::nullopt);
}

TEST_F(LoginRoadTest, ACodeLoginOfAnUnregisteredNumberOpensTheFirstRunConfiguration) {
  const Heard login = get("/users/verify_phone", {{"phone_number", unregistered()}, {"code", smsCode()}});
  // The server marks an account it has just made with "created", which sets this reply apart from
  // a known student's.
  ASSERT_EQ(login.reply["created"], true);
  complete(login.reply);
  // The window is asked for the visible screen, not for its root, as in the test above.
  EXPECT_TRUE(std::dynamic_pointer_cast<FirstConfigScreen>(window->visibleViewController()));
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_FALSE(dataRootHolds(smsCode()));
}

}  // namespace
}  // namespace zelvo
