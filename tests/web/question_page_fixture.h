#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/web/zelvo_web_view.h"
#include "tests/support/api_test.h"

namespace zelvo::testkit {

// The question page of the web bundle in the real browser, with the fake server as the global
// host. A screen handler stands in for the exercise screen: it keeps every message and answers
// the commands of `screen`; every other command is taken silently, or, with `passOnOthers`,
// left to the common commands.
class QuestionPageTest : public ApiTest {
 protected:
  // What the screen replies to one message's params; nothing for no reply.
  using Answer = std::function<std::optional<nlohmann::json>(const nlohmann::json& params)>;

  QuestionPageTest();

  // An item of tests/web/fixtures.
  static nlohmann::json fixture(const std::string& name);

  // The exercise screen's page config for practice of a module of the subject.
  nlohmann::json practiceConfig(const std::string& kemu) const;
  // The screen answers the config, the item's qid with the eid given and the item's detail.
  void serve(const nlohmann::json& config, const nlohmann::json& item, const std::string& eid = "");
  // Loads the page and waits until it reports the item drawn; false when it never did.
  [[nodiscard]] bool open(const std::string& page = "test_light.html");

  bool waitFor(const std::function<bool()>& condition);
  // Waits for the count-th message of that command (counting from 1) and returns its params;
  // null, and a failure, when it never came.
  nlohmann::json waitForCommand(const std::string& function, std::size_t count = 1);
  std::size_t countOf(const std::string& function) const;
  std::vector<std::string> functions() const;

  // The page's answer to the script as text.
  std::string js(const std::string& script) { return view->invokeJSfunction(script); }
  // Clicks the index-th element the selector finds.
  void click(const std::string& selector, int index = 0);

  std::shared_ptr<ZelvoWebView> view =
      std::make_shared<ZelvoWebView>(platform::CGRect{{0, 0}, {375, 667}});
  std::map<std::string, Answer> screen;
  bool passOnOthers = false;
  std::vector<nlohmann::json> messages;
};

}  // namespace zelvo::testkit
