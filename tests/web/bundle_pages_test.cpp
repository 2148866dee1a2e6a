/*
 * Loads the bundle's HTML pages in a web view and checks the messages they send and the state they
 * end in. A page message goes to a handler that records it in messages and replies with the text
 * stored under its function name in answers. A test therefore fills answers before it loads a
 * page, then waits on the messages or on page script before it checks.
 */
#include <gtest/gtest.h>

#include "src/web/zelvo_web_view.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

// The pages of our web bundle in the real browser, answered by a screen handler that keeps
// every message and replies from its table.
class BundlePagesTest : public testkit::AppTest {
 protected:
  BundlePagesTest() { answerFrom(*view); }

  void answerFrom(ZelvoWebView& page) {
    page.initJSBridgewithHandler(std::make_shared<ZelvoJavascriptHandler>(
        [this](const nlohmann::json& message, const BridgeReply& reply) {
          messages.push_back(message);
          // A function without an entry gets no reply, yet the message still counts as handled.
          auto answer = answers.find(message.value("function", ""));
          if (answer != answers.end()) reply(answer->second);
          return true;
        }));
  }

  bool waitFor(const std::function<bool()>& condition) {
    return loop().runUntil(condition, kBrowserWait);
  }
  bool waitForMessages(std::size_t count) {
    return waitFor([&] { return messages.size() >= count; });
  }
  std::vector<std::string> functions() const {
    std::vector<std::string> names;
    for (const auto& message : messages) names.push_back(message.value("function", ""));
    return names;
  }

  // Member initialisers run before the constructor body, so the view exists when answerFrom()
  // takes it.
  std::shared_ptr<ZelvoWebView> view =
      std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {375, 667}});
  std::map<std::string, std::string> answers;
  std::vector<nlohmann::json> messages;
};

TEST_F(BundlePagesTest, ListPageAsksForPagesOfItsListAndOpensATappedEntry) {
  answers = {{"getPageConfig", R"({"type":2})"},
             {"getFavorite", R"([{"qid":"a","timestamp":"2026-06-01 08:00:00"},{"qid":"b","timestamp":"2026-06-02 09:00:00"}])"}};
  view->loadHtmlFromLocal("favorite.html");
  ASSERT_TRUE(waitForMessages(3));
  EXPECT_EQ(functions(), (std::vector<std::string>{"isNightMode", "getPageConfig", "getFavorite"}));
  EXPECT_EQ(messages[2]["params"], (nlohmann::json{nullptr, 20, 0}));
  // The message count shows only that the page asked. The list must hold both entries before the
  // next request, which continues from the last one: null and 0 become b's timestamp and 2.
  ASSERT_TRUE(waitFor([&] { return view->invokeJSfunction("list.items.length") == "2"; }));

  view->invokeJSfunction("config.loadItem()");
  ASSERT_TRUE(waitForMessages(4));
  EXPECT_EQ(messages[3]["params"], (nlohmann::json{"2026-06-02 09:00:00", 20, 2}));

  view->invokeJSfunction("document.querySelectorAll('li')[1].click()");
  ASSERT_TRUE(waitForMessages(5));
  EXPECT_EQ(messages[4], (nlohmann::json{{"function", "openDetail"}, {"params", {"b", 1}}}));
}

// Every page takes the theme the app answers, and keeps day colours without an answer.
TEST_F(BundlePagesTest, EveryPageTakesTheNightColoursTheAppAnswers) {
  const char* background = "getComputedStyle(document.body).backgroundColor";
  for (const char* page : {"favorite.html", "test_light.html", "test_night.html"}) {
    for (const char* night : {"1", "0"}) {
      // Cleared in each round, or the isNightMode message of the page before would satisfy the
      // wait below at once.
      messages.clear();
      answers = {{"isNightMode", night}, {"getPageConfig", "{}"}, {"getFavorite", "[]"}, {"getNextQuestionId", "{}"}};
      view = std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {375, 667}});
      answerFrom(*view);
      view->loadHtmlFromLocal(page);
      ASSERT_TRUE(waitFor([&] { return functions().size() >= 2 && functions()[0] == "isNightMode"; })) << page << night;
      const std::string mode = night == std::string("1") ? "night" : "day";
      ASSERT_TRUE(waitFor([&] { return view->invokeJSfunction("document.body.className") == mode; })) << page;
      EXPECT_EQ(view->invokeJSfunction(background), mode == "night" ? "rgb(43, 43, 43)" : "rgb(255, 255, 255)") << page;
    }
  }
}

}  // namespace
}  // namespace zelvo
