/*
 * Stands between the page's JavaScript and a test: the constructor hooks a handler to the view
 * that logs each message and looks its command up in `screen`. Tests fill that map, usually
 * through serve, then load a page and check what it sent and what it shows. The waiting methods
 * run the loop until a condition holds, and those that wait for a command count over the whole
 * log. A test that wants counts from 1 again must clear `messages` first.
 */
#include "tests/web/question_page_fixture.h"

#include "platform/foundation/file_locations.h"
#include "zelvo/build_paths.h"

namespace zelvo::testkit {

QuestionPageTest::QuestionPageTest() {
  view->initJSBridgewithHandler(std::make_shared<ZelvoJavascriptHandler>(
      [this](const nlohmann::json& message, const BridgeReply& reply) {
        // Logged before the answer runs, so an answer that calls countOf already sees its own
        // message.
        messages.push_back(message);
        auto answer = screen.find(message.value("function", ""));
        if (answer == screen.end()) return !passOnOthers;
        // An empty optional sends no reply, yet the message still counts as taken; an optional
        // holding JSON null does reply.
        if (auto value = answer->second(message.value("params", nlohmann::json::array()))) {
          reply(*value);
        }
        return true;
      }));
}

nlohmann::json QuestionPageTest::fixture(const std::string& name) {
  auto text = platform::readFile(std::filesystem::path(ZELVO_WEB_FIXTURES_DIR) / (name + ".json"));
  EXPECT_TRUE(text) << name;
  return nlohmann::json::parse(text.value_or("{}"));
}

nlohmann::json QuestionPageTest::practiceConfig(const std::string& kemu) const {
  return {{"type", 1},        {"subtype", 4},       {"tasktype", 287},
          {"kemu", kemu},     {"title", "集合"},    {"module_name", "集合与常用逻辑用语"},
          {"host", server.baseURL()}, {"current", 1}, {"total", 0}};
}

void QuestionPageTest::serve(const nlohmann::json& config, const nlohmann::json& item,
                             const std::string& eid) {
  screen["getPageConfig"] = [config](const nlohmann::json&) { return config.dump(); };
  screen["getNextQuestionId"] = [qid = item["id"], eid](const nlohmann::json&) {
    return nlohmann::json{{"qid", qid}, {"eid", eid}}.dump();
  };
  screen["getQuestionDetail"] = [item](const nlohmann::json&) { return item.dump(); };
}

bool QuestionPageTest::open(const std::string& page) {
  // Counted before the load, so a report left from an earlier page does not end the wait: with 1
  // in the log, it takes a second.
  const auto drawn = countOf("onPageLoadComplete");
  view->loadHtmlFromLocal(page, server.baseURL());
  return waitFor([&] { return countOf("onPageLoadComplete") > drawn; });
}

bool QuestionPageTest::waitFor(const std::function<bool()>& condition) {
  return loop().runUntil(condition, kBrowserWait);
}

nlohmann::json QuestionPageTest::waitForCommand(const std::string& function, std::size_t count) {
  EXPECT_TRUE(waitFor([&] { return countOf(function) >= count; }))
      << "no message " << count << " of " << function;
  std::size_t seen = 0;
  for (const auto& message : messages) {
    if (message.value("function", "") == function && ++seen == count) {
      return message.value("params", nlohmann::json());
    }
  }
  return nullptr;
}

std::size_t QuestionPageTest::countOf(const std::string& function) const {
  std::size_t count = 0;
  for (const auto& message : messages) count += message.value("function", "") == function;
  return count;
}

std::vector<std::string> QuestionPageTest::functions() const {
  std::vector<std::string> names;
  for (const auto& message : messages) names.push_back(message.value("function", ""));
  return names;
}

void QuestionPageTest::click(const std::string& selector, int index) {
  // Dumping the selector as JSON quotes and escapes it into a valid JavaScript string.
  js("document.querySelectorAll(" + nlohmann::json(selector).dump() + ")[" +
     std::to_string(index) + "].click()");
}

}  // namespace zelvo::testkit
