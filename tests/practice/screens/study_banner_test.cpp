/*
 * Checks the study tab's banner carousel: the order of the daily question's card and the banners,
 * what a later reply or a stage change does to them, how the row draws its pages, where a tap
 * leads and when the pages turn. A test scripts the server's replies first and then shows the tab,
 * because showing it sends the requests. Results are read either as the tab's page list, through
 * pages(), or from the cell in row 0, through bannerRow(). A held reply stays back until
 * release(), which lets a test fix the order in which the two requests are answered.
 */
#include <gtest/gtest.h>

#include "platform/ui/label.h"
#include "src/core/net/host_provider.h"
#include "src/practice/screens/study_banner_cell.h"
#include "src/web/progress_web_view_controller.h"
#include "tests/practice/screens/study_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::kBannersPath;
using testkit::kDailyPath;
using testkit::tap;

const json kQuestion = {{"id", "q-today"}, {"description", "今日一题"}};

class StudyBannerTest : public testkit::StudyTabTest {
 protected:
  // The id is repeated in both addresses, so a test can tell from an address which banner it came
  // from: banner("b1") links to /page/b1.
  json banner(const std::string& id) const {
    return {{"id", id}, {"detail", {{"pic_url", server.url("/pic/" + id + ".png")}, {"link", server.url("/page/" + id)}}}};
  }
  // Calling this again during a test changes what the next request gets; banners the tab already
  // holds stay until it asks again.
  void serveBanners(const std::vector<std::string>& ids) {
    json messages = json::array();
    for (const auto& id : ids) messages.push_back(banner(id));
    server.on("GET", kBannersPath).json({{"status", 200}, {"messages", messages}});
  }
  // The results are keyed by day, and the tab keeps only the value under the key, which is why
  // dailyQuestionResponse() can be compared with kQuestion directly.
  void serveQuestion() { server.on("GET", kDailyPath).json({{"status", 200}, {"results", {{"20260606", kQuestion}}}}); }
  // Shows the tab without waiting for its requests.
  void openWithoutWaiting() {
    tab = StudyController::newInstance();
    navigation = showInNavigation(tab);
  }
  // The carousel's pages: "card" for the daily question, else the banner's id.
  std::vector<std::string> pages() const {
    std::vector<std::string> names;
    // Before the first reply there may be no array yet; an empty list lets waitForPages() poll
    // from the very start.
    if (!tab->bannerArray().is_array()) return names;
    // The card is stored as a plain string among banner objects, so the entry's type tells them
    // apart. A banner without an id shows up as "?".
    for (const auto& entry : tab->bannerArray()) names.push_back(entry.is_string() ? "card" : entry.value("id", "?"));
    return names;
  }
  // Waits for the number of pages only, so callers compare the order themselves afterwards. The
  // failure message gives the count that was reached.
  void waitForPages(std::size_t count) {
    EXPECT_TRUE(loop().runUntil([&] { return pages().size() == count; })) << "pages: " << pages().size();
  }
  std::shared_ptr<StudyBannerCell> bannerRow() {
    testkit::updateUI();
    auto cell = std::dynamic_pointer_cast<StudyBannerCell>(tab->treeView()->cellForItem(tab->treeView()->itemForRow(0)));
    EXPECT_TRUE(cell);
    return cell;
  }
};

TEST_F(StudyBannerTest, TheQuestionsCardComesFirstWhicheverArrivesFirst) {
  serveBanners({"b1", "b2"});
  server.on("GET", kDailyPath).json({{"status", 200}, {"results", {{"20260606", kQuestion}}}}).holdAfter(0);
  openWithoutWaiting();
  // Reaching two pages while the question is still held shows that the banners don't wait for it.
  waitForPages(2);
  EXPECT_EQ(pages(), (std::vector<std::string>{"b1", "b2"}));
  server.release();
  waitForPages(3);
  EXPECT_EQ(pages(), (std::vector<std::string>{"card", "b1", "b2"}));
  EXPECT_EQ(tab->dailyQuestionResponse(), kQuestion);
  // banners() leaves the card out: two entries here, against three in bannerArray().
  EXPECT_EQ(tab->banners().size(), 2u);
}

TEST_F(StudyBannerTest, BannersArrivingAfterTheQuestionFollowItsCard) {
  serveQuestion();
  server.on("GET", kBannersPath).json({{"status", 200}, {"messages", {banner("b1"), banner("b2")}}}).holdAfter(0);
  openWithoutWaiting();
  waitForPages(1);
  EXPECT_EQ(pages(), std::vector<std::string>{"card"});
  server.release();
  waitForPages(3);
  EXPECT_EQ(pages(), (std::vector<std::string>{"card", "b1", "b2"}));
}

// No daily question is scripted, so the first list has no card. The card in the expected pages
// arrives with a good second banner reply, while a failed or incomplete one leaves the first list
// as it was.
TEST_F(StudyBannerTest, ALaterReplyReplacesTheBannersBehindTheCard) {
  struct Case {
    const char* name;
    std::vector<std::string> first;
    std::function<void(testkit::FakeServer&)> second;  // scripts the second reply
    std::vector<std::string> pages;
  };
  auto json2 = [this](std::vector<std::string> ids) {
    // The server argument goes unused because serveBanners() scripts the fixture's own server. The
    // ids are captured by copy since the callback runs after json2 has returned.
    return [this, ids](testkit::FakeServer&) { serveBanners(ids); };
  };
  const Case cases[] = {
      {"two banners then a new list", {"b1", "b2"}, json2({"b3"}), {"card", "b3"}},
      {"one banner then a new list", {"b1"}, json2({"b2", "b3"}), {"card", "b2", "b3"}},
      {"a failed reply", {"b1", "b2"},
       [](testkit::FakeServer& s) { s.on("GET", kBannersPath).status(500).json({{"messages", json::array()}}); },
       {"b1", "b2"}},
      {"a reply without messages", {"b1", "b2"},
       [](testkit::FakeServer& s) { s.on("GET", kBannersPath).json({{"status", 200}}); },
       {"b1", "b2"}},
  };
  for (const Case& c : cases) {
    serveBanners(c.first);
    open();
    ASSERT_EQ(pages(), c.first) << c.name;
    c.second(server);
    // The login change makes the same tab ask again; opening a new one would lose the banners that
    // the second reply has to replace or keep.
    UserDataProxy::defaultProxy().announceChange(UserDataKeyLogin, true, false);
    answered();
    EXPECT_EQ(pages(), c.pages) << c.name;
  }
}

TEST_F(StudyBannerTest, AStageChangeFetchesTheNewStagesBannersAndRebuilds) {
  serveBanners({"b1", "b2"});
  open();
  serveBanners({"j1"});
  // The stage changes while another screen covers the tab, so the new request is due to the
  // return. Clearing the requests just before back() makes the count of one cover that return
  // alone.
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  setStage(0);
  server.clearRequests();
  back();
  answered();
  auto sent = requestsTo(kBannersPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(paramsOf(sent[0]).at("sender"), "a_chuzhongzhai");
  EXPECT_EQ(pages(), (std::vector<std::string>{"card", "j1"}));
  EXPECT_EQ(tab->cachedKemuString(), "chuzhongshuxue");
}

TEST_F(StudyBannerTest, TheRowShowsItsPagesWithDotsFromTwoOn) {
  open();
  auto row = bannerRow();
  EXPECT_EQ(rowNames().front(), "[banner]");
  // Without pages the row still stands at its full height, and the dots stay hidden until there
  // are two pages.
  EXPECT_EQ(row->cycleScrollView()->totalPageCount(), 0);
  EXPECT_TRUE(row->pageControl()->isHidden());
  EXPECT_DOUBLE_EQ(tab->treeView()->tableView()->rectForRowAtIndexPath({0, 0}).height(), StudyBannerCell::bannerHeight());
  EXPECT_GT(StudyBannerCell::bannerHeight(), 100);

  serveBanners({"b1"});
  UserDataProxy::defaultProxy().announceChange(UserDataKeyLogin, true, false);
  answered();
  row = bannerRow();
  EXPECT_EQ(row->cycleScrollView()->totalPageCount(), 1);
  EXPECT_TRUE(row->pageControl()->isHidden());

  serveQuestion();
  UserDataProxy::defaultProxy().announceChange(UserDataKeyLogin, true, false);
  answered();
  row = bannerRow();
  EXPECT_EQ(row->cycleScrollView()->totalPageCount(), 2);
  EXPECT_FALSE(row->pageControl()->isHidden());
  EXPECT_EQ(row->pageControl()->numberOfPages(), 2);
  // The card carries the device's date, not the question's.
  std::vector<std::string> texts;
  // Only labels lying directly in the card's view are collected, and the exact comparison also
  // fails if the question's description is shown beside the date.
  for (const auto& view : row->cycleScrollView()->contentViews()[1]->subviews()) {
    if (auto label = std::dynamic_pointer_cast<platform::UILabel>(view)) texts.push_back(label->text().value_or(""));
  }
  EXPECT_EQ(texts, std::vector<std::string>{"06月06日已更新"});
}

TEST_F(StudyBannerTest, ABannerOpensItsLink) {
  serveBanners({"b1"});
  open();
  tap(*bannerRow()->cycleScrollView());
  settle();
  auto page = std::dynamic_pointer_cast<ProgressWebViewController>(pushed());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->url(), server.url("/page/b1"));
  EXPECT_FALSE(page->title());
}

TEST_F(StudyBannerTest, TheCardLaunchesTodaysQuestionOfTheStage) {
  const std::pair<std::int32_t, const char*> cases[] = {{0, "chuzhongshuxue"}, {1, "gaozhongshuxue"}, {2, "gaozhongshuxue"}};
  serveQuestion();
  // The stage is set before each open(), so every round starts a new tab with that stage. With no
  // banners scripted the card is the only page, and the tap must hit it.
  for (auto [stage, key] : cases) {
    setStage(stage);
    open();
    tap(*bannerRow()->cycleScrollView());
    answered();
    ASSERT_TRUE(pushed()) << stage;
    const json expected = {{"configParams",
                            {{"type", 1},
                             {"subtype", 2},
                             {"tasktype", 4},
                             {"kemu", key},
                             {"description", "今日一题"},
                             {"title", "每日一题"},
                             {"total", 0},
                             {"current", 0},
                             {"host", HostProvider::globalHost()}}},
                           {"kemu_id", stage == 0 ? 2 : 1},
                           {"page_id", 0},
                           {"exercise_type", "single"}};
    EXPECT_EQ(launched(), expected) << stage;
  }
}

TEST_F(StudyBannerTest, TheCarouselWaitsWhileTheTabIsAway) {
  serveBanners({"b1", "b2"});
  open();
  auto carousel = bannerRow()->cycleScrollView();
  const auto start = carousel->currentPageIndex();
  loop().advance(StudyController::kBannerInterval + 1);
  EXPECT_NE(carousel->currentPageIndex(), start);
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  const auto away = carousel->currentPageIndex();
  // Three intervals rather than two: with two pages an even number of turns would end on the same
  // index and hide a timer that kept running.
  loop().advance(3 * StudyController::kBannerInterval);
  EXPECT_EQ(carousel->currentPageIndex(), away);
  back();
  loop().advance(StudyController::kBannerInterval + 1);
  EXPECT_NE(carousel->currentPageIndex(), away);
}

}  // namespace
}  // namespace zelvo
