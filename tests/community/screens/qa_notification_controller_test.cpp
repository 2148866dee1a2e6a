#include "src/community/screens/qa_notification_controller.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/community/screens/my_notification_cell.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/screen_classes.h"
#include "src/qa/problem_detail_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;
using testing::longPress;
using testing::tap;

constexpr const char* kConfirm = "/api/v1/message/confirm";
constexpr const char* kGroup = "/api/v1/wenda/group";

// The page that hosts the list, keeping its reports.
class ListHost : public BaseThemeController {
 public:
  void receiveData(const json& data, const std::string& fromClass) override {
    reports.push_back(data);
    fromClasses.push_back(fromClass);
  }
  std::vector<json> reports;
  std::vector<std::string> fromClasses;
};

// Stands in for the problem answer screen: a problem screen that loads nothing.
class ProblemAnswerStandIn : public ProblemDetailController {
 public:
  void viewDidLoad() override { BaseThemableController::viewDidLoad(); }
};

// The Q&A list pushed by its host page, over messages stored in a fresh database.
class QANotificationControllerTest : public testing::AppScreenTest {
 protected:
  QANotificationControllerTest() {
    ScreenClasses::registerClass("ProblemAnswerController", [] {
      return std::shared_ptr<platform::UIViewController>(std::make_shared<ProblemAnswerStandIn>());
    });
    server.on("GET", "/api/v1/message/get").json({{"status", 200}, {"messages", json::array()}});
    server.on("POST", kConfirm).json({{"status", 200}});
  }
  ~QANotificationControllerTest() override {
    for (auto alert = shownAlert(); alert; alert = shownAlert()) alert->dismissWithClickedButtonIndex(0, false);
  }

  static void store(const std::string& id, std::int64_t timestamp, json content, bool read = false,
                    std::int32_t type = MessageEntity::kWenda) {
    MessageEntity message;
    message.setMessageId(id);
    message.setType(type);
    message.setTimestamp(timestamp);
    message.setMessageContent(content.dump());
    message.setRead(read);
    MessageProxy::addMessage(message);
  }
  static json answered(const std::string& problemId) {
    return {{"kind", "solution"}, {"username", "学霸小王"}, {"content", "先解出A"}, {"problem_id", problemId}};
  }

  void open() {
    host = std::make_shared<ListHost>();
    navigation = showInNavigation(host);
    list = std::make_shared<QANotificationController>();
    host->pushViewController(list);
    settleAll();
    list->loadData();
    settleAll();
  }
  void settleAll() {
    FakeHost::settle();
    AppScreenTest::settle();
  }
  std::vector<std::string> listedIds() const {
    std::vector<std::string> ids;
    for (const auto& message : list->messages()) ids.push_back(message.messageId().value_or(""));
    return ids;
  }
  std::shared_ptr<MyNotificationCell> cellAt(std::int64_t row) const {
    return std::dynamic_pointer_cast<MyNotificationCell>(list->tableView()->cellForRowAtIndexPath({0, row}));
  }
  void tapRow(std::int64_t row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    tap(*cell);
    settleAll();
  }
  void back() {
    navigation->popToViewController(list.get(), false);
    settle();
  }
  void pressRow(std::int64_t row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    longPress(*cell, QANotificationController::kLongPressDuration + 0.2);
    settle();
  }
  static std::shared_ptr<platform::UIAlertView> shownAlert() {
    for (auto& window : platform::UIApplication::sharedApplication().windows()) {
      for (auto& view : window->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
      }
    }
    return nullptr;
  }
  void answerAlert(std::int64_t button) {
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "是否删除?");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    tap(*alert->buttonViewAtIndex(button));
    loop().advance(0.5);
    settleAll();
  }
  void refresh() {
    list->refreshControlAction();
    loop().advance(QANotificationController::kRefreshDelay);
    settleAll();
  }
  std::shared_ptr<platform::UIViewController> pushed() const {
    auto top = navigation->topViewController();
    return top == list ? nullptr : top;
  }

  std::shared_ptr<ListHost> host;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<QANotificationController> list;
};

TEST_F(QANotificationControllerTest, ReadsReportUnreadUntilTheLastAndAReadMessageReportsNothing) {
  store("a", 1, answered("p1"));
  store("b", 2, answered("p2"));
  store("c", 3, answered("p3"));
  store("d", 4, answered("p4"), true);
  open();
  ASSERT_EQ(host->reports, (std::vector<json>{{{"unread", true}, {"qa_notification_list_count", 4}}}));
  EXPECT_EQ(host->fromClasses, Ids{"QANotificationController"});

  host->reports.clear();
  for (std::int64_t row : {0, 1, 2, 3}) {
    tapRow(row);
    back();
  }
  EXPECT_EQ(host->reports, (std::vector<json>{{{"unread", true}, {"state_change", true}},
                                               {{"unread", true}, {"state_change", true}},
                                               {{"unread", false}, {"state_change", true}}}));
  std::vector<std::string> confirmed;
  for (const auto& request : requestsTo(kConfirm)) confirmed.push_back(paramsOf(request)["id"]);
  EXPECT_EQ(confirmed, (Ids{"a", "b", "c"}));
}

TEST_F(QANotificationControllerTest, AnEmptyStoreReportsNoRows) {
  open();
  EXPECT_EQ(host->reports, (std::vector<json>{{{"unread", false}, {"qa_notification_list_count", 0}}}));
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(QANotificationControllerTest, RowsShowTheNameTheTimeAndThePhraseOfTheirKind) {
  const std::pair<const char*, const char*> kinds[] = {
      {"comment", "「评论了你」 "}, {"solution", "「回答了你」 "}, {"favour", "「称赞了你」 "}, {"report", ""}};
  std::int64_t time = 1;
  for (const auto& [kind, phrase] : kinds) {
    store(kind, time++, {{"kind", kind}, {"username", "小明"}, {"content", "讲得真清楚"}, {"timestamp", 0}});
  }
  store("no-text", time, {{"kind", "favour"}, {"username", "小红"}, {"content", 12}});
  open();
  for (std::int64_t row = 0; row < 4; ++row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->userNameLabel()->text(), "小明");
    EXPECT_FALSE(cell->timestampLabel()->text().value_or("").empty());
    EXPECT_EQ(cell->listContentView()->cachedContent(), std::string(kinds[row].second) + "讲得真清楚") << row;
    EXPECT_EQ(cell->getCellHeight(), cell->listContentView()->intrinsicContentSize().height + 60);
  }
  EXPECT_EQ(cellAt(4)->listContentView()->cachedContent(), "「称赞了你」 ") << "a content that is no text";
  EXPECT_EQ(cellAt(0)->separatorInset(), (platform::UIEdgeInsets{0, 12, 0, 12}));
}

TEST_F(QANotificationControllerTest, ARowOpensItsProblemOrLooksItUpByItsAnswer) {
  const json problem = {{"problem_id", "p9"}, {"title", "交集里为什么没有3？"}};
  struct Case {
    const char* name;
    json content;
    std::optional<json> reply;  // of "/wenda/group"; none: the request is refused
    int replyStatus;
    const char* openedClass;  // "" for nothing
    json openedParams;
    const char* overlay;  // "" for none
  };
  const Case cases[] = {
      {"problem", {{"problem_id", "p1"}, {"question_id", "q1"}}, json(), 200, "ProblemAnswerStandIn",
       {{"problem_id", "p1"}, {"question_id", "q1"}}, ""},
      {"problem alone", {{"problem_id", "p1"}}, json(), 200, "ProblemAnswerStandIn", {{"problem_id", "p1"}}, ""},
      {"group problem", {{"problem_id", ""}, {"solution_id", "s1"}}, json{{"status", 200}, {"problem", problem}}, 200,
       "ProblemDetailController", problem, "获取成功"},
      {"group solution", {{"solution_id", "s1"}}, json{{"status", 200}, {"solution", {{"problem_id", "p2"}}}}, 200,
       "ProblemAnswerStandIn", {{"problem_id", "p2"}}, "获取成功"},
      {"group neither", {{"solution_id", "s1"}}, json{{"status", 200}}, 200, "", json(), "获取成功"},
      {"group 500", {{"solution_id", "s1"}}, json{{"status", 500}, {"problem", problem}}, 200, "", json(), "获取失败"},
      {"http 500", {{"solution_id", "s1"}}, json{{"status", 200}, {"problem", problem}}, 500, "", json(), "获取失败"},
      {"refused", {{"solution_id", "s1"}}, std::nullopt, 0, "", json(), "获取失败"},
      {"nothing", {{"kind", "favour"}}, json(), 200, "", json(), ""},
  };
  std::int64_t time = 1;
  for (const Case& c : cases) store(c.name, time++, c.content, true);
  open();
  ASSERT_EQ(list->messages().size(), std::size(cases));

  for (std::size_t row = 0; row < std::size(cases); ++row) {
    const Case& c = cases[row];
    SCOPED_TRACE(c.name);
    server.clearRequests();
    if (c.reply) server.on("GET", kGroup).status(c.replyStatus).json(*c.reply);
    if (!c.reply) setenv("ZELVO_GLOBAL_HOST", testing::FakeServer::refusedURL().c_str(), 1);
    tap(*cellAt(static_cast<std::int64_t>(row)));
    if (c.reply) {
      FakeHost::settle();
    } else {
      EXPECT_TRUE(loop().runUntil([] { return progressOverlay().imageName == "failure"; }));
      setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
    }
    // The overlay's ending shows until the clock moves on.
    if (c.overlay[0]) {
      EXPECT_EQ(progressOverlay().title, c.overlay);
    } else {
      EXPECT_FALSE(progressOverlay().shown);
    }
    AppScreenTest::settle();
    const bool looksUp = c.content.contains("solution_id") && c.content.value("problem_id", "").empty();
    if (looksUp && c.reply) {
      ASSERT_EQ(requestsTo(kGroup).size(), 1u);
      EXPECT_EQ(paramsOf(requestsTo(kGroup)[0]),
                (std::map<std::string, std::string>{{"solution_id", "s1"}, {"limit", "1"}}));
    } else if (!looksUp) {
      EXPECT_TRUE(requestsTo(kGroup).empty());
    }
    auto screen = std::dynamic_pointer_cast<ProblemDetailController>(pushed());
    if (c.openedClass[0]) {
      ASSERT_TRUE(screen);
      EXPECT_EQ(classNameOf(*screen), c.openedClass);
      EXPECT_EQ(screen->params(), c.openedParams);
    } else {
      EXPECT_FALSE(pushed());
    }
    back();
  }
}

TEST_F(QANotificationControllerTest, APressOutsideTheRowsOrACancelDeletesNothing) {
  store("a", 1, answered("p1"));
  open();
  longPress(*list->tableView(), QANotificationController::kLongPressDuration + 0.2, platform::CGPoint{100, 500});
  settle();
  EXPECT_FALSE(shownAlert());
  pressRow(0);
  answerAlert(0);
  EXPECT_EQ(listedIds(), Ids{"a"});
}

TEST_F(QANotificationControllerTest, DeletingTheLastRowReportsNoRowsAndTheMessageStaysHiddenUntold) {
  store("a", 1, answered("p1"));
  open();
  host->reports.clear();
  pressRow(0);
  answerAlert(1);
  EXPECT_TRUE(listedIds().empty());
  EXPECT_EQ(host->reports, (std::vector<json>{{{"unread", false}, {"state_change", true}},
                                               {{"qa_notification_list_count", 0}}}));
  EXPECT_TRUE(requestsTo(kConfirm).empty());
  EXPECT_EQ(MessageProxy::getCountByType(MessageEntity::kWenda), 1) << "the row stays, marked deleted";

  // The server sends it again on the pull that an empty list makes: it stays away.
  server.on("GET", "/api/v1/message/get")
      .json({{"status", 200},
             {"messages", json::array({{{"id", "a"}, {"type", "wenda"}, {"timestamp", 1}, {"content", answered("p1")}}})}});
  refresh();
  EXPECT_TRUE(listedIds().empty());
  EXPECT_FALSE(list->refreshControl()->isRefreshing());
}

TEST_F(QANotificationControllerTest, TheDialogDeletesThePressedMessageAfterARefreshMovedTheRows) {
  store("pressed", 20, answered("p1"), true);
  store("other", 30, answered("p2"), true);
  open();
  pressRow(0);
  store("older", 10, answered("p3"), true);
  refresh();
  ASSERT_EQ(listedIds(), (Ids{"older", "pressed", "other"}));
  answerAlert(1);
  EXPECT_EQ(listedIds(), (Ids{"older", "other"}));
  auto left = MessageProxy::Messages{};
  MessageProxy::getMessageForType(MessageEntity::kWenda, [&](const auto& messages) { left = messages.value_or(left); });
  EXPECT_EQ(left.size(), 2u);
}

TEST_F(QANotificationControllerTest, ARefreshReportsAChangeAndAnEmptyOneKeepsTheRows) {
  store("a", 1, answered("p1"));
  open();
  host->reports.clear();
  refresh();
  EXPECT_EQ(host->reports, (std::vector<json>{{{"unread", true}, {"qa_notification_list_count", 1}, {"state_change", true}}}));
  host->reports.clear();
  MessageProxy::wipeAllMessage();
  refresh();
  EXPECT_EQ(host->reports, (std::vector<json>{{{"qa_notification_list_count", 0}}}));
  EXPECT_EQ(listedIds(), Ids{"a"});
}

TEST_F(QANotificationControllerTest, DeleteAllHidesSystemMessagesTooAndConfirmsTheQAOnesOnce) {
  store("a", 1, answered("p1"));
  store("sys", 2, {{"title", "欢迎"}}, false, MessageEntity::kText);
  open();
  host->reports.clear();
  list->deleteAll();
  settleAll();
  EXPECT_TRUE(listedIds().empty());
  EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
  EXPECT_EQ(host->reports, (std::vector<json>{{{"qa_notification_list_count", 0}}}));
  ASSERT_EQ(requestsTo(kConfirm).size(), 1u);
  const auto params = paramsOf(requestsTo(kConfirm)[0]);
  EXPECT_EQ(params.at("way"), "all");
  EXPECT_EQ(params.at("type"), "wenda");
  EXPECT_EQ(MessageProxy::getUnreadCount(), 0) << "the system message is marked deleted too";
}

}  // namespace
}  // namespace zelvo
