/*
 * Checks the learning-status page from its stored figures to its pixels. Three counts are written
 * to the user defaults, the page is opened on them, and its table rows are looked up again for
 * each reading, because the table can rebuild its cells. From there the tests follow the ways out
 * of the page: to the plan setting and back with a new target, through the share panel, and back
 * to the items with the continue bar. Time is advanced by hand where an animation is checked
 * midway.
 */
#include "src/practice/screens/plan_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/bar_items.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/theme/theme.h"
#include "src/practice/screens/making_plan_controller.h"
#include "src/controls/personal_center_common_cell.h"
#include "src/practice/screens/plan_controller_cells.h"
#include "tests/practice/screens/practice_screen_test.h"
#include "tests/support/fake_social_app.h"
#include "src/core/model/color_tool.h"
#include "tests/support/screens/table_cells.h"

namespace zelvo {
namespace {

using platform::NSIndexPath;
using testkit::tap;
using testkit::updateUI;

// The three figures are stored independently: in the case {0, 20, 99999} the missing count is
// shown as stored, not worked out as target minus answered.
struct Plan {
  std::int64_t answered, target, missing;
};

class PlanPageTest : public testkit::PracticeScreenTest {
 protected:
  // The defaults have to be written before the page opens, as it takes its figures from them.
  // exerciseMode decides whether the continue bar exists.
  void openPage(const Plan& plan, bool exerciseMode = true) {
    ZelvoUserDefaults::setPlanAnswerCount(plan.answered);
    ZelvoUserDefaults::setPlanTargetAnswerCount(plan.target);
    ZelvoUserDefaults::setPlanUnanswerCount(plan.missing);
    page = PlanController::newInstance();
    page->setTitle("学习状况");
    page->setInExerciseMode(exerciseMode);
    open(page);
  }
  // Looks the cell up in the table on every call. Tests should not keep the result across a reload
  // or a scroll, after which another cell may stand in the row.
  template <class Cell>
  std::shared_ptr<Cell> row(std::int64_t row) const {
    return testkit::cellAtRow<Cell>(*page->tableView(), row);
  }
  std::shared_ptr<PlanControllerHeaderCell> header() const {
    return row<PlanControllerHeaderCell>(PlanController::kHeaderRow);
  }
  std::shared_ptr<PlanControllerStateCell> state() const {
    return row<PlanControllerStateCell>(PlanController::kStateRow);
  }
  std::string linkTitle() const {
    return textOf(row<PersonalCenterCommonCell>(PlanController::kPlanLinkRow)->label());
  }
  // The offset alone is not enough for the checks that follow; updateUI() brings the frames up to
  // date with it.
  void scrollTo(double y) {
    page->tableView()->setContentOffset({0, y});
    updateUI();
  }

  std::shared_ptr<PlanController> page;
};

TEST_F(PlanPageTest, RowsShowTheRingTheQuoteAndTheCounts) {
  struct Case {
    Plan plan;
    const char* percentage;
    const char* quote;
    const char* link;
    const char* answered;
    const char* missing;
    const char* target;
  };
  // The percentage depends on the answered count alone: 10 answered gives 20% with a target of 10
  // and of 1000000. It is padded to four characters. A missing count of 0 switches both quote and
  // link to their done wording, and a target of 1000000 turns the target and the missing count
  // into ∞.
  const Case cases[] = {
      {{0, 10, 10}, "  0%", "继续刷题将超过996人", "今日学习计划", "0", "10", "10"},
      {{10, 10, 0}, " 20%", "你已经100%完成今日学习计划", "今日计划已完成", "10", "0", "10"},
      // Unlimited is never done.
      {{10, 1000000, 999990}, " 20%", "继续刷题将超过939人", "今日学习计划", "10", "∞", "∞"},
      {{50, 50, 0}, " 76%", "你已经100%完成今日学习计划", "今日计划已完成", "50", "0", "50"},
      {{0, 20, 99999}, "  0%", "继续刷题将超过996人", "今日学习计划", "0", "99999", "20"},
  };
  for (const Case& c : cases) {
    openPage(c.plan);
    settle();
    SCOPED_TRACE(c.quote);
    EXPECT_EQ(textOf(header()->percentageLabel()), c.percentage);
    EXPECT_EQ(textOf(page->totalPercentageLabel()), c.percentage);
    EXPECT_EQ(textOf(header()->beatenLabel()), "本次超过同考区\n竞争对手");
    const auto& quote = header()->bottomQuoteLabel();
    // The done quote is set as attributed text and the others may be plain, so whichever the label
    // holds is compared.
    const std::string shown = quote->attributedText() ? quote->attributedText()->string() : textOf(quote);
    EXPECT_EQ(shown, c.quote);
    EXPECT_EQ(linkTitle(), c.link);
    // With a target stored, the counts are shown and the tips hidden; a target of 0 swaps the two,
    // as a later test checks.
    EXPECT_FALSE(state()->stateLayout()->isHidden());
    EXPECT_TRUE(state()->tipsLayout()->isHidden());
    EXPECT_EQ(textOf(state()->answerCount()), c.answered);
    EXPECT_EQ(textOf(state()->unanswerCount()), c.missing);
    EXPECT_EQ(textOf(state()->totalCount()), c.target);
  }
}

TEST_F(PlanPageTest, TheDoneQuoteSetsOffTheFigureAndTheBoldWord) {
  openPage({10, 10, 0});
  const auto& quote = header()->bottomQuoteLabel()->attributedText();
  ASSERT_TRUE(quote);
  // Counting from 0, the quote's first three characters are plain, the figure 100% takes positions
  // 3 to 6, and the bold word starts at 7.
  const auto figure = quote->attributesAtIndex(3).font;
  const auto word = quote->attributesAtIndex(7).font;
  ASSERT_TRUE(figure && word);
  EXPECT_EQ(figure->pointSize(), 18);
  EXPECT_FALSE(figure->isBold());
  EXPECT_EQ(word->pointSize(), 18);
  EXPECT_TRUE(word->isBold());
  // Text outside the two emphasised runs carries no font of its own, which leaves it to the
  // label's font.
  EXPECT_FALSE(quote->attributesAtIndex(0).font);
}

TEST_F(PlanPageTest, ThePercentageCountsUpWithTheRing) {
  openPage({50, 50, 0});
  // Building the header row again starts the ring from nothing.
  page->tableView()->reloadData();
  std::vector<std::string> seen;
  // Forty steps of 0.025 cover one second, enough for the ring to finish. Only changes of text are
  // kept, so seen lists the distinct figures in the order they appeared.
  for (int frame = 0; frame < 40; ++frame) {
    loop().advance(0.025);
    updateUI();
    const auto text = textOf(header()->percentageLabel());
    if (seen.empty() || seen.back() != text) seen.push_back(text);
  }
  // Three different texts mean at least one figure between the first and the last, so the label
  // counts up and does not jump.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.back(), " 76%");
  // stoi skips the padding and stops at the percent sign, so " 76%" is compared as 76.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(std::stoi(seen[i - 1]), std::stoi(seen[i]));
}

TEST_F(PlanPageTest, WithoutAPlanTheTipsLinkOpensThePlanSetting) {
  // With a target of 0 the missing count is 0 as well, yet this must count as having no plan and
  // not as a plan completed.
  openPage({0, 0, 0});
  EXPECT_FALSE(state()->tipsLayout()->isHidden());
  EXPECT_TRUE(state()->stateLayout()->isHidden());
  tap(*state()->settingButton());
  settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<MakingPlanController>(topScreen()));
}

TEST_F(PlanPageTest, ANewTargetFromThePlanSettingRecountsTheMissingItems) {
  // Starts beyond the target, 12 answered out of 10 with none missing, so the page first shows the
  // plan as done.
  openPage({12, 10, 0});
  tap(*row<PersonalCenterCommonCell>(PlanController::kPlanLinkRow));
  settle();
  auto setting = std::dynamic_pointer_cast<MakingPlanController>(topScreen());
  ASSERT_TRUE(setting);
  auto& slider = *setting->filterControl();
  // The x comes from the slider's own position for index 2, which stands for a target of 30; the y
  // is simply the middle of the control.
  tap(slider, platform::CGPoint{slider.getCenterPointForIndex(2).x, slider.bounds().height() / 2});
  tap(*setting->buttonBar()->titleButtonViews().front());
  settle();
  ASSERT_EQ(topScreen(), page);
  EXPECT_EQ(ZelvoUserDefaults::getPlanTargetAnswerCount(), 30);
  // The new target of 30 less the 12 already answered leaves 18, and this is written back to the
  // defaults as well as shown.
  EXPECT_EQ(ZelvoUserDefaults::getPlanUnanswerCount(), 18);
  EXPECT_EQ(textOf(state()->unanswerCount()), "18");
  EXPECT_EQ(textOf(state()->totalCount()), "30");
  // With 18 items missing again, the link returns from its done wording to the usual one.
  EXPECT_EQ(linkTitle(), "今日学习计划");
  // Other hand-backs are not the page's.
  EXPECT_FALSE(page->handleData({{"state_change", 1}}, "MakingPlanController"));
}

TEST_F(PlanPageTest, TheBackdropAndTheRippleFollowTheList) {
  openPage({0, 10, 10});
  // Taken at offset 0 as the base for the checks below, where the ripple moves by the negative of
  // the scroll offset.
  const double rippleTop = page->rippleView()->frame().minY();
  EXPECT_EQ(page->circularBackground()->frame().height(), 240);
  scrollTo(-50);
  // The backdrop is 240 high minus the offset: pulling down by 50 stretches it to 290, scrolling
  // up by 100 leaves 140.
  EXPECT_EQ(page->circularBackground()->frame().height(), 290);
  EXPECT_EQ(page->rippleView()->frame().minY(), rippleTop + 50);
  scrollTo(100);
  EXPECT_EQ(page->circularBackground()->frame().height(), 140);
  EXPECT_EQ(page->rippleView()->frame().minY(), rippleTop - 100);
  // The ripple stands centred on the ring.
  auto ring = header() ? header()->circularProgressBar() : nullptr;
  scrollTo(0);
  // The header is fetched again after scrolling back, so the ring measured is the one now in the
  // row.
  ring = header()->circularProgressBar();
  // The ring lies inside a table cell, so its bounds are converted to the page's coordinates
  // before its centre is compared with the ripple's.
  const auto ringOnPage = ring->convertRectToView(ring->bounds(), page->view().get());
  EXPECT_NEAR(page->rippleView()->frame().midY(), ringOnPage.midY(), 1);
  EXPECT_NEAR(page->rippleView()->frame().midX(), ringOnPage.midX(), 1);
  EXPECT_TRUE(page->rippleLayer()->animationForKey("transform"));
}

TEST_F(PlanPageTest, ContinuingSlidesThePageOutAndReturnsToTheItems) {
  openPage({5, 10, 5});
  ASSERT_TRUE(page->continueBar());
  // The table gives up 68 points at the bottom to the continue bar; without the bar it fills the
  // whole view.
  EXPECT_EQ(page->tableView()->frame().height(), page->view()->bounds().height() - 68);
  tap(*page->continueBar()->titleButtonViews().front());
  // At 0.15 seconds the page has begun to move left but is still on top. Only after the further
  // 0.2 seconds is the opener back, so the return waits for the slide.
  loop().advance(0.15);
  EXPECT_LT(page->view()->frame().minX(), 0);
  EXPECT_EQ(topScreen(), page);
  loop().advance(0.2);
  updateUI();
  EXPECT_EQ(topScreen(), opener);
}

TEST_F(PlanPageTest, OutsideExerciseModeThereIsNoContinueBar) {
  openPage({5, 10, 5}, false);
  EXPECT_FALSE(page->continueBar());
  EXPECT_EQ(page->tableView()->frame().height(), page->view()->bounds().height());
}

TEST_F(PlanPageTest, SharingSendsTheSnapshotThroughTheChosenChannel) {
  // Both the key and the fake app are in place before the page opens, and the fake keeps what it
  // receives for the checks at the end.
  testkit::giveServiceKeys({{"weixin_app_id", "wx-test"}});
  auto weChat = testkit::FakeSocialApp::installOn(platform::SocialClient::weChat());
  openPage({5, 10, 5});
  auto share = page->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(share);
  share->performAction();
  settle();
  // The snapshot is already held when the panel appears, before a channel is chosen.
  EXPECT_TRUE(page->shareImageCache());
  ASSERT_TRUE(page->sharePanel());
  std::vector<std::string> labels;
  for (const auto& item : page->sharePanel()->items()) labels.push_back(*item.labelText());
  // The order matters as well as the names, since the tap below picks the item at position 0.
  EXPECT_EQ(labels, (std::vector<std::string>{"微信", "朋友圈", "短信"}));
  EXPECT_EQ(page->sharePanel()->items()[0].iconName(), "weixin_login");

  tap(*page->sharePanel()->itemViews().at(0));
  settle();
  ASSERT_EQ(weChat->received.size(), 1u);
  const auto& sent = weChat->received[0];
  // Scene 0 is WeChat's chat session, which fits the first item; the timeline would be another
  // scene.
  EXPECT_EQ(sent["scene"], 0);
  EXPECT_EQ(sent["media"]["kind"], "image");
  EXPECT_EQ(sent["title"], "学习计划");
  EXPECT_EQ(sent["description"], "我的学习计划");
  EXPECT_EQ(testkit::outboxOf("wechat").size(), 1u);
  EXPECT_FALSE(page->sharePanel()->superview()) << "the panel closes after the choice";
}

TEST_F(PlanPageTest, LooksDoneAndNotDone) {
  // Within each plan the missing count differs from the other two figures (0 beside 10 and 10, 7
  // beside 3 and 10), so its text finds the right label.
  for (const Plan& plan : {Plan{10, 10, 0}, Plan{3, 10, 7}}) {
    openPage(plan);
    settle();
    const bool done = plan.missing == 0;
    auto shot = screenshot(done ? "done" : "not-done");
    auto figure = shot.text(done ? " 20%" : "  6%");
    auto link = shot.text(done ? "今日计划已完成" : "今日学习计划");
    auto missing = shot.text(done ? "0" : "7");
    ASSERT_TRUE(figure && link && missing);
    // The bar takes 64 points and the header row 240, so their shared edge lies at 304: the
    // percentage stays above it and the link below.
    EXPECT_LT(figure->frame.maxY(), 64 + 240);
    EXPECT_GT(link->frame.minY(), 64 + 240);
    EXPECT_GT(missing->frame.minY(), link->frame.maxY());
    EXPECT_TRUE(shot.text("继续刷题"));
    // The backdrop shows behind the ring's row.
    const auto backdrop = shot.pixelAt({10, 64 + 120});
    EXPECT_GT(backdrop.b, 200);
    EXPECT_LT(backdrop.r, 60);
  }
}

class PlanPageLookTest : public PlanPageTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(PlanPageLookTest, TheRingsDotCastsItsShadowOnTheBackdrop) {
  // The button is white on the primary yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  // Ten answered items give 20%, which places the dot clear of the top of the ring.
  openPage({10, 10, 0});
  settle();
  auto shot = screenshot();
  ASSERT_TRUE(shot.text(" 20%"));

  // The seeker dot at the arc's end, a fifth of a turn from 12 o'clock.
  auto ring = header()->circularProgressBar();
  const auto frame = testkit::frameOnScreen(*ring);
  const double turn = ring->arcLayer()->endAngle() / (2 * M_PI);
  ASSERT_NEAR(turn, 0.2, 0.01);
  const double radius = std::min(frame.width(), frame.height()) / 2 - 5 - 5;
  // The angle runs clockwise from the top while y grows downwards, hence sine for x and minus
  // cosine for y. At 0.2 of a turn, 72 degrees, the dot lies far right of the centre and slightly
  // above it.
  const platform::CGPoint dot{frame.midX() + radius * std::sin(turn * 2 * M_PI),
                              frame.midY() - radius * std::cos(turn * 2 * M_PI)};
  // Just past the dot's rim (radius 4, line 4.5) towards the lower right, where its shadow falls,
  // the backdrop shows darker than beside the ring.
  const double past = 4 + 4.5 / 2 + 0.75;
  const auto shaded = shot.pixelAt({dot.x + past / M_SQRT2, dot.y + past / M_SQRT2});
  // Sampled at the dot's height, so a change of colour down the backdrop hardly affects the
  // comparison.
  const auto backdrop = shot.pixelAt({10, dot.y});
  EXPECT_LT(shaded.r + shaded.g + shaded.b, backdrop.r + backdrop.g + backdrop.b);
  EXPECT_GT(shaded.r + shaded.g + shaded.b + 60, backdrop.r + backdrop.g + backdrop.b) << "a soft shadow, not the dot";
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, PlanPageLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
