/*
 * Drives a text view and a search bar through simulated typing, clearing, pasting and the return
 * key, then checks the text, the delegate calls and the shared keyboard. The delegates record what
 * they are told, and the tests compare that record in order. One delegate also vetoes changes,
 * which shows that simulated input asks before it alters the text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/search_bar.h"
#include "platform/ui/text_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

// The community bar's rule: a reserved prefix ("回复 小明：") that typing cannot eat into.
class ReservedPrefix : public UITextViewDelegate {
 public:
  explicit ReservedPrefix(NSRange reserved) : reserved_(reserved) {}
  // A change is refused when its range starts inside the reserved one and ends no later than it.
  // With {0, 6}, a backspace over {5, 1} starts at 5 and ends at 6, so it is refused; typing at
  // {6, 0} starts past the prefix and goes through.
  bool textViewShouldChangeTextInRange(UITextView&, NSRange range, const std::string&) override {
    const bool startsInside = range.location >= reserved_.location && range.location < NSMaxRange(reserved_);
    return !startsInside || NSMaxRange(range) > NSMaxRange(reserved_);
  }
  void textViewDidBeginEditing(UITextView&) override { ++begun; }
  void textViewDidChange(UITextView& view) override { seen.push_back(view.text()); }
  int begun = 0;
  std::vector<std::string> seen;

 private:
  NSRange reserved_;
};

class TextViews : public WindowTest {};

TEST_F(TextViews, ProtectAReservedPrefixAndScrollToTheEnd) {
  auto view = std::make_shared<UITextView>(CGRect::make(0, 100, 200, 60));
  view->setFont(UIFont::systemFontOfSize(16));
  view->setText("回复 小明：");
  // The length counts characters, not UTF-8 bytes: two, a space, two more and the full-width colon
  // make 6.
  auto delegate = std::make_shared<ReservedPrefix>(NSRange{0, 6});
  view->setDelegate(delegate);
  show(view);

  testkit::type(*view, "好\n");
  EXPECT_EQ(delegate->begun, 1);
  EXPECT_EQ(view->text(), "回复 小明：好\n");
  // One entry for each typed character, the line break included, so input arrives step by step.
  EXPECT_EQ(delegate->seen, (std::vector<std::string>{"回复 小明：好", "回复 小明：好\n"}));
  testkit::clear(*view);
  EXPECT_EQ(view->text(), "回复 小明：");  // the backspace stops at the prefix
  EXPECT_TRUE(Keyboard::shared().isVisible());

  // Text past the bottom scrolls into sight as it is typed.
  testkit::paste(*view, "第一行\n第二行\n第三行\n第四行");
  EXPECT_GT(view->contentSize().height, 60);
  // The largest offset is the content height less the view's own 60. The check before it rules out
  // content that fits, where this difference would not be a scroll.
  EXPECT_EQ(view->contentOffset().y, view->contentSize().height - 60);
  // Not editable: no tap makes it first responder.
  view->setEditable(false);
  EXPECT_FALSE(view->isFirstResponder());
  EXPECT_FALSE(testkit::focus(*view));
}

TEST_F(TextViews, KeepAnAttributedPrefixWhileTheUserTypesInTheViewsOwnLook) {
  auto view = std::make_shared<UITextView>(CGRect::make(0, 100, 200, 60));
  view->setFont(UIFont::systemFontOfSize(16));
  const auto grey = UIColor::colorWithRGBA(0.36, 0.36, 0.36, 1);
  view->setTextColor(grey);
  const auto blue = UIColor::colorWithRGBA(0, 0.75, 1, 1);
  view->setAttributedText(NSAttributedString("@小明 ", TextAttributes{}.withForegroundColor(blue)));
  show(view);

  testkit::type(*view, "好");
  EXPECT_EQ(view->text(), "@小明 好");
  ASSERT_TRUE(view->attributedText());
  EXPECT_EQ(view->attributedText()->attributesAtIndex(1).foregroundColor, blue);
  // Index 1 lies in the four-character prefix and keeps its blue; index 4 is the typed character,
  // which takes the view's text colour.
  EXPECT_EQ(view->attributedText()->attributesAtIndex(4).foregroundColor, grey);
  testkit::clear(*view);
  EXPECT_EQ(view->text(), "");
  view->setAttributedText(NSAttributedString("@小明 "));
  // Setting plain text drops the attributed text just put in place.
  view->setText("答");
  EXPECT_FALSE(view->attributedText());
}

class Searcher : public UISearchBarDelegate {
 public:
  void searchBarTextDidChange(UISearchBar&, const std::string& text) override { log.push_back("change " + text); }
  void searchBarSearchButtonClicked(UISearchBar& bar) override {
    log.push_back("search " + bar.text());
    // Giving up first responder here is what hides the keyboard the test looks at after pressing
    // return.
    bar.resignFirstResponder();
  }
  void searchBarCancelButtonClicked(UISearchBar&) override { log.push_back("cancel"); }
  std::vector<std::string> log;
};

class SearchBars : public WindowTest {};

TEST_F(SearchBars, TellTheDelegateAndGiveUpTheKeyboard) {
  auto bar = std::make_shared<UISearchBar>(CGRect::make(0, 64, 375, UISearchBar::kHeight));
  bar->setPlaceholder("请输入学校名称");
  bar->setShowsCancelButton(true);
  auto searcher = std::make_shared<Searcher>();
  bar->setDelegate(searcher);
  show(bar);
  testkit::type(*bar, "一中");
  EXPECT_TRUE(bar->isFirstResponder());
  EXPECT_EQ(Keyboard::shared().returnKeyType(), UIReturnKeyType::Search);
  testkit::pressReturn(*bar);
  EXPECT_FALSE(bar->isFirstResponder());
  EXPECT_FALSE(Keyboard::shared().isVisible());
  testkit::tap(*bar->cancelButton());
  EXPECT_EQ(searcher->log, (std::vector<std::string>{"change 一", "change 一中", "search 一中", "cancel"}));
  EXPECT_LT(bar->searchField()->frame().maxX(), bar->cancelButton()->frame().minX());
}

}  // namespace
}  // namespace zelvo::platform
