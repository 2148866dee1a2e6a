/*
 * Gathers addresses of pages from fixed routes, from the banner, article and message lists and
 * from the pages folder, fetches them, and searches the HTML for the viewport tag and the
 * stylesheet link. Text messages carry their HTML in the reply itself, so they join the fetched
 * bodies for the same search. The stylesheet is fetched last and must hold a rule for dark mode.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/tools/sample_server/sample_server_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;

// Searched for as plain text, so a page whose tag has other spacing or another order of attributes
// fails.
constexpr const char* kViewport = R"(<meta name="viewport" content="width=device-width, initial-scale=1">)";
constexpr const char* kStyle = R"(<link rel="stylesheet" href="/pages/style.css">)";

class SamplePagesTest : public testkit::SampleServerTest {};

TEST_F(SamplePagesTest, EveryPageTheServerHandsOutHasAPhoneViewportAndThePagesStyle) {
  logIn();
  // Addresses of pages, from every list that hands one out, and the pages folder itself.
  std::set<std::string> addresses = {server->baseURL() + "/campaign/prize/show",
                                     server->baseURL() + "/course/show/101",
                                     server->baseURL() + "/course/show/101?mode=light",
                                     server->baseURL() + "/course/paid?course=101"};
  for (const char* stage : {"a_gaozhongzhai", "a_chuzhongzhai"}) {
    const json banners = get("/stream/top", {{"sender", stage}}).reply["messages"];
    for (const auto& banner : banners) addresses.insert(banner["detail"]["link"].get<std::string>());
  }
  const json articles = get("/users/talk", json::object()).reply["articles"];
  for (const auto& article : articles) addresses.insert(article["link"].get<std::string>());
  std::vector<std::string> texts;
  const json messages = get("/message/get", {{"types", "text|link"}}).reply["messages"];
  for (const auto& message : messages) {
    // A link message names a page still to be fetched, while a text message is itself the HTML to
    // be searched.
    if (message["type"] == "link") addresses.insert(message["content"]["link"].get<std::string>());
    if (message["type"] == "text") texts.push_back(message["content"]["content"]);
  }
  for (const auto& entry : std::filesystem::directory_iterator(server->content().folder / "pages")) {
    // This finds pages that no list links to. The extension keeps style.css out, which would fail
    // the HTML checks.
    if (entry.path().extension() == ".html") addresses.insert(server->baseURL() + "/pages/" + entry.path().filename().string());
  }
  // Without these two checks, empty lists would let the loops below pass with nothing examined.
  ASSERT_GE(addresses.size(), 8u);
  ASSERT_FALSE(texts.empty());

  for (const auto& address : addresses) {
    const auto page = fetch(address);
    EXPECT_EQ(page.statusCode, 200) << address;
    EXPECT_EQ(page.mimeType(), "text/html") << address;
    texts.push_back(page.body);
  }
  for (const auto& html : texts) {
    EXPECT_NE(html.find(kViewport), std::string::npos) << html.substr(0, 300);
    EXPECT_NE(html.find(kStyle), std::string::npos) << html.substr(0, 300);
  }

  const auto style = fetch(server->baseURL() + "/pages/style.css");
  EXPECT_EQ(style.statusCode, 200);
  EXPECT_EQ(style.mimeType(), "text/css");
  EXPECT_NE(style.body.find("@media (prefers-color-scheme: dark)"), std::string::npos);
}

}  // namespace
}  // namespace zelvo
