/*
 * Takes an application through launch, interruption, background, memory warnings, URLs and
 * termination, and checks what its delegate and the notification centre are told. Both write into
 * one log, where delegate lines also carry the application state during the call, so order and
 * state are checked together. take() empties that log, so each expectation covers just the steps
 * since the last one. Events come from AppEvents, apart from one test that goes through
 * UIApplicationMain.
 */
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/application_main.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/window.h"
#include "tests/support/app_test.h"
#include "tests/support/ui/app_events.h"

namespace zelvo::platform {
namespace {

using testkit::AppEvents;

// There is no default label, so a compiler that warns about unhandled enumerators can point here.
// A value outside the enumeration gives "?".
const char* stateName(UIApplicationState state) {
  switch (state) {
    case UIApplicationState::Active:
      return "active";
    case UIApplicationState::Inactive:
      return "inactive";
    case UIApplicationState::Background:
      return "background";
  }
  return "?";
}

// Writes each call down with the state the application was in during it, into one log shared
// with the notifications the test hears.
class RecordingDelegate : public UIApplicationDelegate {
 public:
  // Not owned, and null until a fixture sets it. A delegate made by name inside UIApplicationMain
  // therefore records nothing.
  std::vector<std::string>* log = nullptr;
  // The answer to didFinishLaunching; false keeps a launching URL from being handed on.
  bool finishesLaunching = true;
  // Chooses which of the two URL entries the application calls, through
  // implementsApplicationOpenURL.
  bool newerOpenURL = true;
  bool takesURLs = true;

  bool applicationWillFinishLaunchingWithOptions(UIApplication& app, const UIApplicationLaunchOptions&) override {
    note("willFinishLaunching", app);
    return true;
  }
  bool applicationDidFinishLaunchingWithOptions(UIApplication& app, const UIApplicationLaunchOptions& options) override {
    note("didFinishLaunching", app);
    return finishesLaunching;
  }
  void applicationWillResignActive(UIApplication& app) override { note("willResignActive", app); }
  void applicationDidEnterBackground(UIApplication& app) override { note("didEnterBackground", app); }
  void applicationWillEnterForeground(UIApplication& app) override { note("willEnterForeground", app); }
  void applicationDidBecomeActive(UIApplication& app) override { note("didBecomeActive", app); }
  void applicationWillTerminate(UIApplication& app) override { note("willTerminate", app); }
  void applicationDidReceiveMemoryWarning(UIApplication& app) override { note("didReceiveMemoryWarning", app); }
  bool implementsApplicationOpenURL() const override { return newerOpenURL; }
  bool applicationOpenURL(UIApplication& app, const std::string& url, const std::optional<std::string>& source,
                          const nlohmann::json& annotation) override {
    // A missing source is written as "nil" and an empty annotation as "null", so both show up in
    // the expected lines.
    note("openURL " + url + " from " + source.value_or("nil") + " " + annotation.dump(), app);
    return takesURLs;
  }
  bool applicationHandleOpenURL(UIApplication& app, const std::string& url) override {
    note("handleOpenURL " + url, app);
    return takesURLs;
  }

 private:
  // Reads the state at the moment of the call, which shows on which side of a state change the
  // delegate is told.
  void note(const std::string& call, UIApplication& app) {
    if (log) log->push_back(call + " @" + stateName(app.applicationState()));
  }
};

// Makes the class available under its name, which UIApplicationMain is given as a string.
ZELVO_APPLICATION_DELEGATE(RecordingDelegate)

class ApplicationTest : public testkit::AppTest {
 protected:
  ApplicationTest() {
    delegate->log = &log;
    for (const char* name :
         {UIApplicationDidFinishLaunchingNotification, UIApplicationWillResignActiveNotification,
          UIApplicationDidEnterBackgroundNotification, UIApplicationWillEnterForegroundNotification,
          UIApplicationDidBecomeActiveNotification, UIApplicationWillTerminateNotification,
          UIApplicationDidReceiveMemoryWarningNotification}) {
      // Notifications are logged by name alone, which tells them apart from delegate lines with
      // their "@" state.
      NSNotificationCenter::defaultCenter().addObserver(observer_, name,
                                                        [this](const NSNotification& n) { log.push_back(n.name); });
    }
  }

  // The log so far, emptied.
  std::vector<std::string> take() { return std::exchange(log, {}); }
  UIApplicationState state() const { return UIApplication::sharedApplication().applicationState(); }

  // Declared before the delegate, which gets a pointer to it. Members go in reverse order, so the
  // log outlives the fixture's hold on the delegate.
  std::vector<std::string> log;
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();

 private:
  // Serves as the identity under which the observers are added; its number is not used.
  std::shared_ptr<int> observer_ = std::make_shared<int>();
};

TEST_F(ApplicationTest, LaunchesInactiveThenBecomesActiveTellingTheDelegateBeforeEachNotification) {
  EXPECT_EQ(state(), UIApplicationState::Inactive);
  ASSERT_TRUE(AppEvents::launch(delegate));
  // Each delegate call precedes its notification. The state is still inactive through both
  // launching calls and is active by the time didBecomeActive is told.
  EXPECT_EQ(take(), (std::vector<std::string>{
                        "willFinishLaunching @inactive", "didFinishLaunching @inactive",
                        UIApplicationDidFinishLaunchingNotification, "didBecomeActive @active",
                        UIApplicationDidBecomeActiveNotification}));
  EXPECT_EQ(UIApplication::sharedApplication().delegate(), delegate);
  // A process launches once.
  EXPECT_FALSE(AppEvents::launch(std::make_shared<RecordingDelegate>()));
  // The refused second launch must also leave the first delegate in place.
  EXPECT_EQ(UIApplication::sharedApplication().delegate(), delegate);
}

TEST_F(ApplicationTest, GoesToTheBackgroundAndComesBackInOrder) {
  AppEvents::launch(delegate);
  take();
  AppEvents::pressHome();
  // Leaving has two steps: resigning is told while still active, entering the background once the
  // state has changed.
  EXPECT_EQ(take(), (std::vector<std::string>{"willResignActive @active", UIApplicationWillResignActiveNotification,
                                              "didEnterBackground @background",
                                              UIApplicationDidEnterBackgroundNotification}));
  EXPECT_EQ(state(), UIApplicationState::Background);
  AppEvents::returnToApp();
  // Coming back mirrors that: willEnterForeground is told while still in the background.
  EXPECT_EQ(take(), (std::vector<std::string>{"willEnterForeground @background",
                                              UIApplicationWillEnterForegroundNotification,
                                              "didBecomeActive @active", UIApplicationDidBecomeActiveNotification}));
  AppEvents::interrupt();
  // An interruption stops at inactive, so ending it brings no foreground calls.
  EXPECT_EQ(state(), UIApplicationState::Inactive);
  AppEvents::endInterruption();
  EXPECT_EQ(take(), (std::vector<std::string>{"willResignActive @active", UIApplicationWillResignActiveNotification,
                                              "didBecomeActive @active", UIApplicationDidBecomeActiveNotification}));
}

TEST_F(ApplicationTest, StepsTakenAlreadyOrOutOfTurnDoNothingTwice) {
  // Nothing happens to an app that has not launched.
  AppEvents::pressHome();
  AppEvents::receiveMemoryWarning();
  EXPECT_TRUE(take().empty());

  AppEvents::launch(delegate);
  take();
  // The application is already active, so this adds nothing to the four lines counted below.
  AppEvents::returnToApp();
  AppEvents::pressHome();
  AppEvents::pressHome();
  AppEvents::interrupt();
  EXPECT_EQ(take().size(), 4u);  // one resign and one background, each told and posted
  AppEvents::receiveMemoryWarning();
  // A memory warning is delivered in the background too, unlike before launch.
  EXPECT_EQ(take(), (std::vector<std::string>{"didReceiveMemoryWarning @background",
                                              UIApplicationDidReceiveMemoryWarningNotification}));
  AppEvents::returnToApp();
  take();
  AppEvents::terminate();
  // Terminating an active application first takes it through resigning and the background, so the
  // delegate hears those steps before the last one.
  EXPECT_EQ(take(), (std::vector<std::string>{"willResignActive @active", UIApplicationWillResignActiveNotification,
                                              "didEnterBackground @background",
                                              UIApplicationDidEnterBackgroundNotification,
                                              "willTerminate @background", UIApplicationWillTerminateNotification}));
  // Termination is final: returning, terminating again and opening a URL all leave the log empty.
  AppEvents::returnToApp();
  AppEvents::terminate();
  EXPECT_FALSE(AppEvents::openURL("zelvo://again"));
  EXPECT_TRUE(take().empty());
}

// Counts warnings, so a screen that is reached twice would also fail the test.
struct WarnedScreen : UIViewController {
  int warnings = 0;
  void didReceiveMemoryWarning() override { ++warnings; }
};

TEST_F(ApplicationTest, AMemoryWarningReachesEveryLoadedScreenOfTheWindows) {
  auto shown = std::make_shared<WarnedScreen>();
  auto below = std::make_shared<WarnedScreen>();
  auto presented = std::make_shared<WarnedScreen>();
  auto navigation = std::make_shared<UINavigationController>(below);
  // Covers the first screen, which stays in the navigation stack without being shown.
  navigation->pushViewController(shown, false);
  auto window = std::make_shared<UIWindow>(CGRect{{0, 0}, {375, 667}});
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // This screen is outside the navigation stack and has to be reached through the one presenting
  // it.
  shown->presentViewController(presented, false);
  // The launch has to come first, since an application that has not launched ignores the warning.
  AppEvents::launch(delegate);
  AppEvents::receiveMemoryWarning();
  EXPECT_EQ(shown->warnings, 1);
  EXPECT_EQ(presented->warnings, 1);
  // Whether the covered screen's view was loaded is left open. It must be warned once if it was
  // and not at all if it was not.
  EXPECT_EQ(below->warnings, below->isViewLoaded() ? 1 : 0);
  window->setHidden(true);
}

TEST_F(ApplicationTest, AURLLaunchingTheAppReachesItAfterLaunchWhenLaunchingAgreed) {
  UIApplicationLaunchOptions options;
  options.url = "pingpp://pay?result=success";
  options.sourceApplication = "com.example.wallet";
  options.annotation = {{"k", 1}};
  AppEvents::launch(delegate, options);
  // The URL comes after the launch notification and before the application becomes active, hence
  // "@inactive".
  EXPECT_EQ(take(), (std::vector<std::string>{
                        "willFinishLaunching @inactive", "didFinishLaunching @inactive",
                        UIApplicationDidFinishLaunchingNotification,
                        "openURL pingpp://pay?result=success from com.example.wallet {\"k\":1} @inactive",
                        "didBecomeActive @active", UIApplicationDidBecomeActiveNotification}));
}

TEST_F(ApplicationTest, AURLIsNotHandedOnWhenLaunchingAnswersNo) {
  delegate->finishesLaunching = false;
  UIApplicationLaunchOptions options;
  options.url = "zelvo://open";
  AppEvents::launch(delegate, options);
  // "URL" occurs in the lines of both entries, so neither may have been called.
  for (const auto& line : take()) EXPECT_EQ(line.find("URL"), std::string::npos) << line;
}

TEST_F(ApplicationTest, AURLFromAnotherAppBringsTheAppForwardAndReachesOneEntry) {
  AppEvents::launch(delegate);
  AppEvents::pressHome();
  take();
  EXPECT_TRUE(AppEvents::openURL("wx123://oauth?code=1", "com.tencent.xin"));
  // The application leaves the background first, gets the URL while inactive and only then becomes
  // active.
  EXPECT_EQ(take(), (std::vector<std::string>{"willEnterForeground @background",
                                              UIApplicationWillEnterForegroundNotification,
                                              "openURL wx123://oauth?code=1 from com.tencent.xin null @inactive",
                                              "didBecomeActive @active", UIApplicationDidBecomeActiveNotification}));

  // Without the newer entry the older one answers, and its no is the answer.
  delegate->newerOpenURL = false;
  delegate->takesURLs = false;
  // It is already active, so no lifecycle lines are added. The older entry is given no source, and
  // its false comes back to the caller.
  EXPECT_FALSE(AppEvents::openURL("tencent1://qzapp"));
  EXPECT_EQ(take(), (std::vector<std::string>{"handleOpenURL tencent1://qzapp @active"}));
}

TEST_F(ApplicationTest, TheProcessEntryMakesTheNamedDelegateAndTerminatesWhenTheLoopEnds) {
  char name[] = "zelvo";
  // Shaped like the arguments of main(): one name, then a null pointer.
  char* argv[] = {name, nullptr};
  EXPECT_EQ(UIApplicationMain(1, argv, std::nullopt, "NoSuchDelegate"), 1);
  // The delegate's name is known here, but naming an application class also makes the call answer
  // 1.
  EXPECT_EQ(UIApplicationMain(1, argv, "ZelvoApplication", "RecordingDelegate"), 1);
  // Neither failed start may leave a delegate behind, or the real start below would not begin from
  // a clean state.
  EXPECT_EQ(UIApplication::sharedApplication().delegate(), nullptr);

  // Queued beforehand because UIApplicationMain does not return until the loop ends. This block
  // both checks the running state and stops the loop.
  loop().dispatchAsync([this] {
    EXPECT_EQ(state(), UIApplicationState::Active);
    log.push_back("loop runs");
    loop().stop();
  });
  EXPECT_EQ(UIApplicationMain(1, argv, std::nullopt, "RecordingDelegate"), 0);
  // The delegate was made from its name, so the test can know its type but not the object.
  EXPECT_NE(std::dynamic_pointer_cast<RecordingDelegate>(UIApplication::sharedApplication().delegate()), nullptr);
  auto heard = take();
  // back() on an empty vector is undefined, so the test stops here if nothing was heard.
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), UIApplicationWillTerminateNotification);
  EXPECT_NE(std::find(heard.begin(), heard.end(), "loop runs"), heard.end());
}

TEST_F(ApplicationTest, CanOpenOnlyTheSchemesTheDeploymentRegisters) {
  // The number and the empty string stand among the real schemes to show that such entries do no
  // harm and match nothing.
  ASSERT_TRUE(writeFileAtomically(home() / "settings.json", R"({"url_schemes": ["weixin", "MQQ", 7, ""]})"));
  auto& app = UIApplication::sharedApplication();
  struct Case {
    const char* url;
    // Case is ignored on both sides: "WeiXin" matches "weixin", and "mqq" matches the registered
    // "MQQ". A bare "weixin" without a colon has no scheme and is refused, as is the empty string.
    bool opens;
  } cases[] = {{"weixin://", true},  {"WeiXin://app/wx1", true}, {"mqq://im", true},
               {"sinaweibo://", false}, {"https://example.com", false}, {"weixin", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(app.canOpenURL(c.url), c.opens) << c.url;
}

}  // namespace
}  // namespace zelvo::platform
