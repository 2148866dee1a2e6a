/*
 * Checks that a text view shows its placeholder label exactly while it holds no text, and places
 * it where typed text would begin. Text arrives in two ways, typed through the test driver and set
 * by the program, and both have to update the label. One view on a real window serves each test,
 * with updateUI() called after program changes so that layout has run before anything is read.
 */
#include "src/controls/placeholder_text_view.h"

#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;

class PlaceholderTextViewTest : public testkit::WindowTest {
 protected:
  PlaceholderTextViewTest() {
    view = std::make_shared<PlaceholderTextView>(CGRect::make(12, 100, 300, 160));
    view->setPlaceholder("添加问题的补充说明(最多800字)");
    window().addSubview(view);
    testkit::updateUI();
  }
  // Reads the hidden flag, so the label may keep its text while out of sight.
  bool hintShown() const { return !view->placeholderLabel()->isHidden(); }

  std::shared_ptr<PlaceholderTextView> view;
};

TEST_F(PlaceholderTextViewTest, TheHintShowsExactlyWhileThereIsNoText) {
  EXPECT_TRUE(hintShown());
  EXPECT_EQ(ColorTool::colorToInt(view->placeholderColor()), 0xFFA0A0A0u);
  testkit::type(*view, "物");
  EXPECT_FALSE(hintShown());
  testkit::clear(*view);
  EXPECT_EQ(view->text(), "");
  EXPECT_TRUE(hintShown());

  // Text the program sets hides it as well.
  view->setText("物块沿斜面下滑");
  testkit::updateUI();
  EXPECT_FALSE(hintShown());
  // An absent text counts as empty, just like the cleared one above.
  view->setText(std::nullopt);
  testkit::updateUI();
  EXPECT_TRUE(hintShown());
}

TEST_F(PlaceholderTextViewTest, TheHintStandsWhereTheTextStartsInTheViewsFont) {
  struct Case {
    platform::UIEdgeInsets inset;
    double fontSize;
  } cases[] = {{{8, 0, 8, 0}, 12}, {{0, 0, 0, 0}, 16}, {{4, 10, 4, 6}, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fontSize);
    // The same view takes each case in turn, so the label must follow later changes, not only the
    // first setup. With insets of 10 left and 6 right, the width is 300 - 16 less the line padding
    // on both sides.
    view->setTextContainerInset(c.inset);
    view->setFont(platform::UIFont::systemFontOfSize(c.fontSize));
    testkit::updateUI();
    const auto hint = view->placeholderLabel();
    EXPECT_EQ(hint->font().pointSize(), c.fontSize);
    EXPECT_EQ(hint->frame().minX(), c.inset.left + PlaceholderTextView::kLinePadding);
    EXPECT_EQ(hint->frame().minY(), c.inset.top);
    EXPECT_EQ(hint->frame().width(), 300 - c.inset.left - c.inset.right - 2 * PlaceholderTextView::kLinePadding);
    EXPECT_GT(hint->frame().height(), 0);
  }
  // The hint takes no touches: a tap on it starts editing.
  testkit::tap(*view->placeholderLabel());
  // The tap lands on the label's place, yet the text view becomes first responder.
  EXPECT_TRUE(view->isFirstResponder());
}

}  // namespace
}  // namespace zelvo
