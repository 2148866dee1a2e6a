/*
 * Checks how a subcomment row builds its text, joins its neighbours into one block, loads further
 * comments and reports taps. Each test makes a record, lets the fixture configure and show a view
 * for it, and then reads the view's parts directly. A recording delegate notes the calls and holds
 * on to the load completions, so a test decides when a load ends and with what result. The last
 * test checks that the cell wraps the view without adding height.
 */
#include "src/qa/screens/qa_subcomment_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "src/core/model/color_tool.h"
#include "src/qa/screens/qa_subcomment_cell.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIColor;

constexpr double kWidth = 315;  // a 375-point table less 60

UIColor hex(std::uint32_t argb) { return ColorTool::colorFromHex(argb); }

// Builds a record whose comment and solution ids are fixed, so a load request can be recognised as
// "c1|s1". By default it has no further comments to link to.
std::shared_ptr<SubcommentContent> record(std::int32_t type, std::int64_t more = 0, std::string comment = "好的") {
  auto content = SubcommentContent::newContentWithUserName("小明", "u1", std::move(comment), {kWidth, 99999}, type, more);
  content->commentId = "c1";
  content->solutionId = "s1";
  return content;
}

// Stands in for the screen that owns the row. It answers nothing by itself: a load stays open
// until the test calls the stored completion.
class Recorder : public SubcommentViewDelegate {
 public:
  void subcommentDidClickAtComment(QASubcommentView&, const std::string& comment, const std::string& userId,
                                   const std::string& userName) override {
    taps.push_back(comment + "|" + userId + "|" + userName);
  }
  void subcommentDidClickAtMoreCommentLabel(QASubcommentView&, const std::optional<std::string>& commentId,
                                            const std::optional<std::string>& solutionId,
                                            std::function<void(bool)> complete) override {
    // An absent id is written as an empty string, so the log entry always has both sides of the
    // bar character.
    loads.push_back(commentId.value_or("") + "|" + solutionId.value_or(""));
    completions.push_back(std::move(complete));
  }
  std::vector<std::string> taps;
  std::vector<std::string> loads;
  std::vector<std::function<void(bool)>> completions;
};

class SubcommentViewTest : public testing::WindowTest {
 protected:
  // Configures first and sizes second, because intrinsicContentSize depends on the record. The
  // initial height of 10 is only a placeholder; the width is what the text wraps to.
  std::shared_ptr<QASubcommentView> configured(const std::shared_ptr<SubcommentContent>& content) {
    auto view = std::make_shared<QASubcommentView>(CGRect::make(48, 100, kWidth, 10));
    view->configWithSubcommentContent(content);
    view->setFrame(CGRect::make(48, 100, kWidth, view->intrinsicContentSize().height));
    view->setDelegate(recorder);
    show(view);
    return view;
  }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

// The texts follow one pattern: name, colon, optional reply target in brackets, comment, then a
// space and the time if there is one. With an empty comment the time follows the colon directly,
// as in "小明: 刚刚".
TEST_F(SubcommentViewTest, TheNameAndColonTakeTheTintTheCommentItsColourAndTheTimeItsOwnLook) {
  struct Case {
    const char* name;
    std::optional<std::string> atName, date;
    std::string comment;
    const char* text;
  } cases[] = {
      {"plain", std::nullopt, std::nullopt, "好的", "小明:好的"},
      {"reply with time", "小红", "3分钟前", "谢谢", "小明:「回复小红」谢谢 3分钟前"},
      {"empty comment", std::nullopt, "刚刚", "", "小明: 刚刚"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto content = record(SubcommentContent::Single, 0, c.comment);
    if (c.atName) {
      content->atUserName = c.atName;
      content->atUserId = "u2";
    }
    content->relativeDateString = c.date;
    auto view = configured(content);
    const auto& text = *view->contentLabel()->attributedText();
    EXPECT_EQ(text.string(), c.text);
    EXPECT_EQ(text.attributesAtIndex(0).foregroundColor, hex(0xFF00BFFF));
    // The name takes indexes 0 and 1, so the colon is at 2 and the comment or the reply bracket
    // starts at 3.
    EXPECT_EQ(text.attributesAtIndex(2).foregroundColor, hex(0xFF00BFFF));  // the colon
    // With an empty comment, index 3 already belongs to the time part, so the comment colour can't
    // be checked there.
    if (!c.comment.empty()) {
      EXPECT_EQ(text.attributesAtIndex(3).foregroundColor, hex(0xFF5C5C5C));
    }
    EXPECT_EQ(text.attributesAtIndex(0).lineSpacing, 8);
    if (c.atName) {
      // In "小明:「回复小红」" the bracket is at 3 and the two characters of 回复 at 4 and 5, which puts the
      // target's name at 6.
      EXPECT_NE(text.attributesAtIndex(6).foregroundColor, hex(0xFF00BFFF));  // the target's name
    }
    if (c.date) {
      // The time closes the text, so the last character carries its attributes.
      const auto date = text.attributesAtIndex(text.length() - 1);
      EXPECT_EQ(date.foregroundColor, hex(0xFFA0A0A0));
      EXPECT_EQ(date.font->pointSize(), 12);
      EXPECT_EQ(date.headIndent, 8);
      EXPECT_EQ(date.hyphenationFactor, 0);
    }
    EXPECT_EQ(view->contentLabel()->frame().origin, (platform::CGPoint{12, 12}));
    view->removeFromSuperview();
  }

  // Another tint redraws the same record at once.
  auto view = configured(record(SubcommentContent::Single));
  // The same blue with a lower alpha. The view must rebuild its text from the record it holds,
  // without being configured again.
  view->setMainTintColor(hex(0x9900BFFF));
  EXPECT_EQ(view->contentLabel()->attributedText()->attributesAtIndex(0).foregroundColor, hex(0x9900BFFF));
}

// The rounding works by clipping. Except for a single row, the background is 20 taller than its
// container, and its offset decides which rounded corners are cut off. At 0 the bottom corners are
// hidden, at -10 both ends are, and at -20 the background ends level with the container, so only
// the bottom corners show.
TEST_F(SubcommentViewTest, RowsOfOneAnswerJoinIntoOneRoundedBlock) {
  struct Case {
    const char* name;
    std::int32_t type;
    double backgroundTop;
    bool hairline;
    double below;  // empty room under the block
  } cases[] = {
      {"first", SubcommentContent::First, 0, true, 0},
      {"middle", SubcommentContent::Middle, -10, true, 0},
      {"last", SubcommentContent::Last, -20, false, 12},
      {"single", SubcommentContent::Single, 0, false, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = configured(record(c.type));
    // The block is the label's height plus 12 above and 12 below.
    const double text = view->contentLabel()->frame().height() + 24;
    EXPECT_EQ(view->backgroundContainer()->frame(), CGRect::make(0, 0, kWidth, text));
    EXPECT_TRUE(view->backgroundContainer()->clipsToBounds());
    EXPECT_EQ(view->background()->frame().minY(), c.backgroundTop);
    // A single row's background is the container: all four corners show.
    EXPECT_EQ(view->background()->frame().height(), c.type == SubcommentContent::Single ? text : text + 20);
    EXPECT_EQ(view->background()->layer().cornerRadius(), 4);
    EXPECT_EQ(view->separator()->layer().backgroundColor(),
              c.hairline ? hex(0xFFE4E4E4) : UIColor::clearColor());
    EXPECT_EQ(view->separator()->frame(), CGRect::make(12, text - 0.5, kWidth - 24, 0.5));
    // Only the rows that end a block add 12 of empty room. First and middle rows add none, or a
    // gap would split the block.
    EXPECT_EQ(view->intrinsicContentSize().height, text + c.below);
    EXPECT_EQ(view->clickContainer()->frame(), view->backgroundContainer()->frame());
    view->removeFromSuperview();
  }
}

TEST_F(SubcommentViewTest, TheLastRowLinksToFurtherCommentsAndTwoQuickTapsLoadOnce) {
  // The height of the same row without a link, as the baseline for what the link adds.
  const double plain = configured(record(SubcommentContent::Last, 0))->intrinsicContentSize().height;
  auto view = configured(record(SubcommentContent::Last, 5));
  auto link = view->moreCommentLabel();
  ASSERT_FALSE(link->isHidden());
  EXPECT_EQ(link->text(), "更多5条评论");
  EXPECT_EQ(link->frame().maxX(), kWidth - 12);
  EXPECT_EQ(link->frame().minY(), view->contentLabel()->frame().maxY() + 12);
  EXPECT_EQ(view->intrinsicContentSize().height, plain + link->frame().height() + 12);

  // The tap starts the load and hides the link. The direct call then plays a second tap arriving
  // before the completion, and the log must still hold one entry.
  testing::tap(*link);
  view->moreCommentLabelClick();
  EXPECT_EQ(recorder->loads, (std::vector<std::string>{"c1|s1"}));
  EXPECT_TRUE(link->isHidden());
  EXPECT_FALSE(view->spinner()->isHidden());
  // The spinner is 14 wide and starts at kWidth - 26, so its right edge is at kWidth - 12, where
  // the link's was.
  EXPECT_EQ(view->spinner()->frame(), CGRect::make(kWidth - 26, link->frame().minY(), 14, 14));
  // A failed load hides the spinner and brings the link back, so the user can try again.
  recorder->completions.front()(false);
  EXPECT_TRUE(view->spinner()->isHidden());
  EXPECT_FALSE(link->isHidden());

  // Reused for a middle row while the load runs: its completion shows no link there.
  loop().advance(1);
  testing::tap(*link);
  ASSERT_EQ(recorder->loads.size(), 2u);
  // The view now shows another record while the old completion is still held. Calling it must end
  // the load without changing what the new row displays.
  view->configWithSubcommentContent(record(SubcommentContent::Middle));
  recorder->completions.back()(true);
  EXPECT_TRUE(link->isHidden());
  EXPECT_TRUE(view->spinner()->isHidden());
  view->configWithSubcommentContent(record(SubcommentContent::Last, 2));
  // The new record has a link again and so needs another height. The frame is refitted before the
  // link is tapped.
  view->setFrame(CGRect::make(48, 100, kWidth, view->intrinsicContentSize().height));
  loop().advance(1);
  testing::tap(*link);
  EXPECT_EQ(recorder->loads.size(), 3u);  // the lock went with the completion
}

TEST_F(SubcommentViewTest, ATapOnTheRowShowsThePressedColourAndTellsTheWriter) {
  auto view = configured(record(SubcommentContent::Single));
  {
    // The finger stays down for as long as this object lives. Leaving the scope lifts it, which
    // ends the pressed colour and delivers the tap.
    testing::Finger finger(*view->clickContainer());
    EXPECT_EQ(view->background()->layer().backgroundColor(), hex(0xFFE4E4E4));
  }
  EXPECT_EQ(view->background()->layer().backgroundColor(), hex(0xFFF5F5F5));
  EXPECT_EQ(recorder->taps, (std::vector<std::string>{"好的|u1|小明"}));

  // A record without a writer's id leaves the view as it was.
  auto incomplete = record(SubcommentContent::First);
  incomplete->userId.reset();
  view->configWithSubcommentContent(incomplete);
  // The refused record was a First one, so a type that is still Single shows that the earlier
  // record was kept whole.
  EXPECT_EQ(view->commentContent()->type, SubcommentContent::Single);
}

TEST_F(SubcommentViewTest, TheCellIsAsHighAsItsView) {
  auto cell = ZVTableViewCell::cellForDefId<QASubcommentCell>();
  cell->setFrame(CGRect::make(0, 0, 375, 44));
  cell->subcommentView()->configWithSubcommentContent(record(SubcommentContent::Last, 3));
  cell->layoutIfNeeded();
  // The cell adds no height of its own, so a table can use getCellHeight once the view is
  // configured.
  EXPECT_EQ(cell->getCellHeight(), cell->subcommentView()->intrinsicContentSize().height);
  EXPECT_EQ(cell->subcommentView()->frame().minX(), 48);
  // The cell is 375 wide and the view starts at 48, so a width of 315 leaves 12 on the right.
  EXPECT_EQ(cell->subcommentView()->frame().width(), kWidth);
}

}  // namespace
}  // namespace zelvo
