/*
 * Checks a popup that is just a column of tappable rows, with or without icons, centred over the
 * dimmed screen. The first test reads frames from selectors that are not shown; the other two show
 * one, let it settle for 0.2 seconds and tap it. A row tap reaches the delegate as sign and
 * position, while a tap on the cover closes the popup without a report. An empty list is allowed
 * and leaves no card at all.
 */
#include "src/controls/popup_list_selector.h"

#include <gtest/gtest.h>

#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

class PopupListRecorder : public PopupListSelectorDelegate, public CallLog {
 public:
  void popupList(PopupListSelector& selector, std::int32_t position) override {
    add(selector.sign() + ":" + std::to_string(position));
  }
};

using PopupListSelectorTest = testkit::PopupTest;

TEST_F(PopupListSelectorTest, RowsGetIconsOnlyWhenEveryTitleHasOne) {
  using Icons = std::optional<std::vector<std::string>>;
  struct Case {
    std::vector<std::string> titles;
    Icons icons;
    std::size_t iconCount;
    double titleX;
  };
  // Icons are used only if there are as many as titles; three titles with two icons get none, not
  // even on the first two rows. A title starts at 12, or after an icon at 12 + 16 + 12 = 40.
  const std::vector<Case> cases = {
      {{"编辑答案", "删除答案"}, Icons{{"icon_community_popup_edit", "icon_community_popup_delete"}}, 2, 40},
      {{"删除评论"}, std::nullopt, 0, 12},
      {{"一", "二", "三"}, Icons{{"icon_community_popup_at", "icon_community_popup_report"}}, 0, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.titles.front());
    PopupListSelector selector(c.titles, c.icons);
    EXPECT_EQ(selector.contentView()->frame().size, (platform::CGSize{230, 48.0 * c.titles.size()}));
    ASSERT_EQ(selector.controlContainers().size(), c.titles.size());
    EXPECT_EQ(selector.icons().size(), c.iconCount);
    for (std::size_t i = 0; i < c.titles.size(); ++i) {
      EXPECT_EQ(selector.controlContainers()[i]->frame(), CGRect::make(0, 48.0 * i, 230, 48));
      auto label = selector.titleLabels()[i]->frame();
      EXPECT_EQ(label.origin, (CGPoint{c.titleX, 16}));
      EXPECT_GT(label.width(), 0);
      EXPECT_LT(label.width(), 230);  // sized to its text
    }
    // The other cases have no icons, so index 1 would be out of range for them.
    if (c.iconCount) {
      EXPECT_EQ(selector.icons()[1]->frame(), CGRect::make(12, 16, 16, 16));
    }
  }
}

TEST_F(PopupListSelectorTest, ATapReportsItsRowAndTheCoverCloses) {
  auto recorder = std::make_shared<PopupListRecorder>();
  auto selector = std::make_shared<PopupListSelector>(
      std::vector<std::string>{"评论TA", "举报答案"},
      std::vector<std::string>{"icon_community_popup_at", "icon_community_popup_report"});
  selector->setDelegate(recorder);
  selector->setSign("other");
  selector->show();
  loop().advance(0.2);
  // Two rows of 48 make 96, centred at (667 - 96) / 2 = 285.5.
  EXPECT_EQ(selector->contentView()->frame(), CGRect::make(72.5, 285.5, 230, 96));
  testkit::tap(*selector->controlContainers()[1]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"other:1"}));
  EXPECT_TRUE(isOnWindow(*selector));
  // The card ends at 285.5 + 96 = 381.5, so y 600 lands on the cover.
  testkit::tap(window(), CGPoint{200, 600});
  loop().advance(0.2);
  EXPECT_FALSE(isOnWindow(*selector));
  EXPECT_TRUE(recorder->take().empty());
}

TEST_F(PopupListSelectorTest, WithoutTitlesOnlyTheBackgroundShows) {
  auto selector = std::make_shared<PopupListSelector>(std::vector<std::string>{}, std::nullopt);
  // There is no card view in this state, so code that uses contentView() has to allow for null.
  EXPECT_EQ(selector->contentView(), nullptr);
  selector->show();
  loop().advance(0.2);
  ASSERT_TRUE(isOnWindow(*selector));
  EXPECT_DOUBLE_EQ(shownAlpha(*selector->backgroundCover()), 0.3);
  // This is the middle of the screen, where a card would sit; with none there, the tap reaches the
  // cover and closes the popup.
  testkit::tap(window(), CGPoint{187, 333});
  loop().advance(0.2);
  EXPECT_FALSE(isOnWindow(*selector));
}

}  // namespace
}  // namespace zelvo
