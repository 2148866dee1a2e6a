#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ui/navigation_controller.h"
#include "src/community/screens/community_controller.h"
#include "src/curriculum/stage.h"
#include "tests/community/screens/community_list_fixture.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::testkit {

inline constexpr const char* kCommunityQuery = "/api/v1/wenda/problems/query";

// The community home in a navigation controller on the senior stage, every query answered with
// the same page of problems unless a test says otherwise.
class CommunityHomeTest : public AppScreenTest {
 protected:
  using Params = std::map<std::string, std::string>;
  // The result's showing and the fading of the progress overlay.
  static constexpr double kOverlayEnding = 2;
  // More than the paging view's animated scrolling takes.
  static constexpr double kScrolling = 1;

  CommunityHomeTest() {
    Stage::defaultStage().setCurrentZelvoStage(StageSenior);
    answerWith(problemRecords(1, 10));
  }
  ~CommunityHomeTest() override {
    if (auto menu = screen ? screen->studyRollDown() : nullptr) menu->removeFromSuperview();
    navigation.reset();
  }

  void answerWith(const std::vector<nlohmann::json>& problems) {
    server.on("GET", kCommunityQuery).json({{"status", 200}, {"problems", problems}});
  }

  // Shown, with nothing run after it yet.
  void show() {
    screen = std::make_shared<CommunityController>();
    navigation = std::make_shared<platform::UINavigationController>(screen);
    showRoot(navigation);
  }
  // Shown and its featured page loaded.
  void open() {
    show();
    settleRefetch();
  }
  // Past the delayed refresh of a re-fetch, its answer and the overlay's ending.
  void settleRefetch() {
    loop().advance(CommunityController::kRefetchDelay + 0.1);
    FakeHost::settle();
    loop().advance(kOverlayEnding);
    FakeHost::settle();
    AppScreenTest::settle();
  }

  std::vector<RecordedRequest> queries() const { return requestsTo(kCommunityQuery); }
  Params lastQuery() const {
    auto all = queries();
    return all.empty() ? Params{} : paramsOf(all.back());
  }
  // A strip tap, its scrolling and what landing asks.
  void land(std::int64_t page) {
    tap(*screen->titlePageControl()->titleViews().at(static_cast<std::size_t>(page)));
    loop().advance(kScrolling);
    settleRefetch();
  }
  // Opens the subject menu and taps one of its items.
  void choose(const std::string& item) {
    tap(*screen->customTitleView());
    settle();
    auto menu = screen->studyRollDown();
    ASSERT_TRUE(menu);
    for (const auto& label : menu->cachedItemViews()) {
      if (label->text() != item) continue;
      tap(*label);
      settleRefetch();
      return;
    }
    FAIL() << "no menu item " << item;
  }
  std::size_t listed(const std::shared_ptr<CommunityListController>& list) const {
    return list->datas() ? list->datas()->size() : 0;
  }
  // Scrolls the list past its end, as a finger does, and lets the next page come.
  void scrollToEnd(const std::shared_ptr<CommunityListController>& list) {
    auto& table = *list->tableView();
    updateUI();
    const double end = table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
    table.setContentOffset({0, std::max(0.0, end - 100)}, false);
    table.delegate()->scrollViewWillBeginDragging(table);
    table.setContentOffset({0, end + 10}, false);
    updateUI();
    settleRefetch();
  }

  std::shared_ptr<CommunityController> screen;
  std::shared_ptr<platform::UINavigationController> navigation;
};

}  // namespace zelvo::testkit
