/*
 * Runs an exercise screen against scripted web pages. The constructor installs a process-wide page
 * host factory and a common command handler, so each web view made afterwards gets a scripted
 * host. A test opens a screen, then plays the page's part by sending commands over the bridge and
 * reading the replies. The destructor lets go of the screen first and then takes both hooks out,
 * so the next test starts without them.
 */
#include "tests/practice/screens/exercise_fixture.h"

#include "platform/web/page_host.h"
#include "src/core/model/zelvo_user_defaults.h"

namespace zelvo::testkit {

ExerciseTest::ExerciseTest() {
  ZelvoUserDefaults::setStage(1);
  platform::setPageHostFactory([] { return platform::ScriptedPageHost::make(); });
  // The handler captures this fixture, so it must not stay installed after the fixture is gone;
  // the destructor clears it.
  ZelvoWebView::setCommonHandler([this](const nlohmann::json& message, const BridgeReply&) {
    common.push_back(message);
    return false;
  });
}

ExerciseTest::~ExerciseTest() {
  // Both members hold the screen, navigation as its root controller, so dropping just one would
  // keep it alive past the hooks.
  navigation.reset();
  screen.reset();
  platform::setPageHostFactory(nullptr);
  ZelvoWebView::setCommonHandler(nullptr);
}

nlohmann::json ExerciseTest::launch(std::int64_t type, std::int64_t subtype, nlohmann::json config,
                                    nlohmann::json extra) {
  // Written after the caller's config arrives, so the two arguments win over a "type" or "subtype"
  // key already in it.
  config["type"] = type;
  config["subtype"] = subtype;
  extra["configParams"] = std::move(config);
  // Defaults go in only where the key is absent, which lets a test pass "page_id" 1 for the list
  // page.
  if (!extra.contains("kemu_id")) extra["kemu_id"] = 1;
  if (!extra.contains("page_id")) extra["page_id"] = 0;
  return extra;
}

std::shared_ptr<BaseExerciseController> ExerciseTest::open(nlohmann::json launch,
                                                           std::optional<std::vector<std::string>> questions) {
  screen = BaseExerciseController::initWithParams(std::move(launch));
  // The list has to be in place before the screen is shown. With nullopt no list is set at all,
  // which differs from setting an empty one.
  if (questions) screen->setQuestions(std::move(*questions));
  navigation = std::make_shared<platform::UINavigationController>(screen);
  showRoot(navigation);
  // The page's load starts on the next turn.
  loop().runPending();
  return screen;
}

platform::ScriptedPageHost& ExerciseTest::hostOf(const ZelvoWebView& view) {
  // A cast to a reference throws std::bad_cast when the view's host did not come from the scripted
  // factory.
  return dynamic_cast<platform::ScriptedPageHost&>(view.pageHost());
}

std::vector<nlohmann::json> ExerciseTest::send(const ZelvoWebView& view, const std::string& function,
                                               nlohmann::json params) {
  auto sent = hostOf(view).sendMessage(nlohmann::json{{"function", function}, {"params", std::move(params)}}.dump());
  EXPECT_NE(sent, nullptr) << "the page of " << function << " has no bridge";
  // A page without a bridge is reported as a failure but still gives an empty list, so the calling
  // test goes on without a null dereference.
  return sent ? sent->replies : std::vector<nlohmann::json>{};
}

std::string ExerciseTest::loadedPage(const ZelvoWebView& view) {
  const auto& loads = hostOf(view).loads();
  if (loads.empty()) return "";
  const auto& url = loads.back().request.url;
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole URL is
  // returned.
  return url.substr(url.find_last_of('/') + 1);
}

nlohmann::json ExerciseTest::nextQuestion(const ZelvoWebView& view) {
  auto replies = send(view, "getNextQuestionId");
  if (replies.empty() || !replies.front().is_string()) return nullptr;
  // The reply is a JSON string whose text is itself JSON, hence the second parse.
  return nlohmann::json::parse(replies.front().get<std::string>());
}

std::vector<std::pair<std::string, std::int32_t>> ExerciseTest::toasts() {
  std::vector<std::pair<std::string, std::int32_t>> all;
  if (auto shown = toastOnScreen()) all.emplace_back(shown->text, shown->context);
  for (auto& waiting : waitingToasts()) all.emplace_back(waiting.text, waiting.context);
  return all;
}

void ExerciseTest::dropToasts() {
  // At most 120 steps of half a second, 60 seconds of loop time, so a toast that never leaves
  // cannot hang the test.
  for (int i = 0; i < 120 && !toasts().empty(); ++i) loop().advance(0.5);
}

}  // namespace zelvo::testkit
