/*
 * Follows a full screen selector of round tiles through showing, choosing and dismissing, step by
 * step on a simulated clock. The tiles come in one after another and leave in reverse, a small
 * mark sits on the chosen tile, and the delegate hears of the start and end of both runs. The
 * comments with seconds count from the show() or dismiss() before them; each advance moves that
 * shared clock on, so inserting one shifts the later checks. The chosen position is kept in the
 * selector and outlasts a dismissal.
 */
#include "src/controls/module_selector_view.h"

#include <gtest/gtest.h>

#include "src/frame/theme/theme.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using testkit::CallLog;

nlohmann::json modules() {
  nlohmann::json contents = nlohmann::json::array();
  for (const char* title : {"教材同步练习", "综合刷题", "知识点讲解"}) {
    // The tests look at frames, alphas and timing, so the path need not lead to a picture.
    contents.push_back({{ModuleSelectorView::kIconImageNameKey, "/no/such/icon.png"},
                        {ModuleSelectorView::kItemTitleKey, title}});
  }
  return contents;
}

class SelectorRecorder : public ModuleSelectorDelegate, public CallLog {
 public:
  void moduleSelector(ModuleSelectorView&, std::int32_t position) override { add("click" + std::to_string(position)); }
  void moduleSelectorWillDismiss(ModuleSelectorView&) override { add("willDismiss"); }
  void moduleSelectorDidDismiss(ModuleSelectorView& selector) override {
    // Notes whether the selector is still attached, so the plain entry proves that it left the
    // window before the callback.
    add(selector.window() ? "didDismiss on window" : "didDismiss");
  }
  void moduleSelectorWillShow(ModuleSelectorView&) override { add("willShow"); }
  void moduleSelectorDidShow(ModuleSelectorView&) override { add("didShow"); }
};

class ModuleSelectorViewTest : public testkit::PopupTest {
 protected:
  // The screen is set first because the selector takes its frame from it. The recorder already
  // exists here, since member initialisers run before the constructor's body.
  ModuleSelectorViewTest() {
    useScreen(320, 568);
    selector = std::make_shared<ModuleSelectorView>(std::string("选择学习方式"), modules());
    selector->setDelegate(recorder);
  }
  std::vector<bool> tilesShown() {
    std::vector<bool> shown;
    for (auto& tile : selector->allIconViews()) shown.push_back(!tile->isHidden());
    return shown;
  }
  // The largest scale the layer shows over the next seconds, sampled every 10 ms.
  double peakScale(const platform::UIView& view, double seconds) {
    double peak = 0;
    for (double t = 0; t < seconds; t += 0.01) {
      peak = std::max(peak, shownScale(view));
      loop().advance(0.01);
    }
    return peak;
  }

  std::shared_ptr<SelectorRecorder> recorder = std::make_shared<SelectorRecorder>();
  std::shared_ptr<ModuleSelectorView> selector;
};

TEST_F(ModuleSelectorViewTest, ThreeEntriesStandInACentredColumn) {
  EXPECT_EQ(selector->frame(), CGRect::make(0, 0, 320, 568));
  // The column is as wide as a tile and centred, (320 - 88) / 2 = 116. It is as high as its
  // content: the last title starts at 148 + 2 * 146 = 440 and is 16 high, giving 456.
  EXPECT_EQ(selector->contentView()->frame(), CGRect::make(116, 56, 88, 456));
  // Titles span the whole window, so inside the narrower column they begin at -116.
  EXPECT_EQ(selector->titleLabel()->frame(), CGRect::make(-116, 0, 320, 18));
  EXPECT_TRUE(selector->titleLabel()->font().isBold());
  ASSERT_EQ(selector->allIconViews().size(), 3u);
  for (std::size_t j = 0; j < 3; ++j) {
    auto& tile = *selector->allIconViews()[j];
    EXPECT_EQ(tile.frame(), CGRect::make(0, 50 + 146.0 * j, 88, 88));
    // Half the side of 88, which makes the tile a circle.
    EXPECT_EQ(tile.layer().cornerRadius(), 44);
    EXPECT_EQ(tile.subviews()[0]->frame(), CGRect::make(10, 0, 68, 88));
    EXPECT_EQ(selector->allTitleViews()[j]->frame(), CGRect::make(-116, 148 + 146.0 * j, 320, 16));
    EXPECT_EQ(selector->cachedBounds()[j], tile.frame());
  }
  EXPECT_EQ(*selector->allTitleViews()[2]->text(), "知识点讲解");
}

TEST_F(ModuleSelectorViewTest, TilesSpinInOneAfterAnotherAndTheMarkComesWithTheLast) {
  selector->setSelectedPosition(1);
  selector->show();
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willShow"}));
  ASSERT_TRUE(isOnWindow(*selector));
  EXPECT_NE(selector->backgroundView()->image(), nullptr);
  // The first tile starts with show() itself and the next ones follow 0.1 s apart.
  EXPECT_EQ(tilesShown(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(selector->allIconViews()[0]->layer().animationKeys(), (std::vector<std::string>{"scaling", "rotating"}));
  loop().advance(0.1);
  EXPECT_EQ(tilesShown(), (std::vector<bool>{true, true, false}));
  // With two of three tiles in, the mark does not exist yet.
  EXPECT_EQ(selector->selectedView(), nullptr);
  loop().advance(0.1);
  EXPECT_EQ(tilesShown(), (std::vector<bool>{true, true, true}));
  // The mark grows on tile 1's corner, past its size before it settles.
  auto mark = selector->selectedView();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->superview(), selector->contentView());
  // At the tile's top right corner: x is 88 - 20 and y is tile 1's top, 50 + 146.
  EXPECT_EQ(mark->frame(), CGRect::make(68, 196, 20, 20));
  // Sampling takes 0.2 s, so the clock stands at 0.4 s afterwards and the next step reaches 0.5.
  EXPECT_GT(peakScale(*mark, 0.2), 1.05);
  EXPECT_DOUBLE_EQ(shownScale(*mark), 1);
  EXPECT_DOUBLE_EQ(shownAlpha(*selector->backgroundCover()), 0.5);
  EXPECT_TRUE(recorder->take().empty());
  loop().advance(0.1);  // 0.5 s
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didShow"}));
  EXPECT_DOUBLE_EQ(shownAlpha(*selector->allTitleViews()[2]), 1);
  EXPECT_DOUBLE_EQ(shownScale(*selector->allIconViews()[2]), 1);

  // A tap on a tile reports it and changes nothing else.
  testkit::tap(*selector->allIconViews()[2]);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"click2"}));
  EXPECT_EQ(mark->frame().minY(), 196);

  // Moving the choice while shown: the mark shrinks away and grows on the new tile 0.2 s later.
  selector->setSelectedPosition(2);
  loop().advance(0.1);
  // Halfway through, the mark is shrinking but still on the old tile; it moves only when it is
  // gone.
  EXPECT_LT(shownScale(*mark), 1);
  EXPECT_EQ(mark->frame().minY(), 196);
  loop().advance(0.1);
  EXPECT_EQ(mark->frame(), CGRect::make(68, 342, 20, 20));
  EXPECT_EQ(mark->layer().animationKeys(), (std::vector<std::string>{"show"}));
  // There is no tile 7, so the call is ignored and the stored choice remains 2.
  selector->setSelectedPosition(7);
  EXPECT_EQ(selector->cacheSelectedPosition(), 2);
  selector->dismiss();
  loop().advance(0.5);
}

TEST_F(ModuleSelectorViewTest, DismissingSpinsTheTilesOutFromTheLast) {
  selector->setSelectedPosition(0);
  selector->show();
  loop().advance(0.5);
  recorder->take();

  // The tap beside the column starts the dismissal; the explicit call then meets dismissLock, so
  // willDismiss is logged once.
  testkit::tap(window(), CGPoint{30, 30});
  selector->dismiss();  // a second one while the first runs
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
  EXPECT_TRUE(selector->dismissLock());
  auto& tiles = selector->allIconViews();
  // The exit starts at the last tile, and the first one has to wait for its turn.
  EXPECT_TRUE(tiles[2]->layer().animationForKey("scaling"));
  EXPECT_FALSE(tiles[0]->layer().animationForKey("scaling"));
  loop().advance(0.15);
  // The mark leaves early, before the tile under it starts to spin.
  EXPECT_FALSE(selector->selectedView()->superview());
  loop().advance(0.05);  // 0.2 s
  EXPECT_TRUE(tiles[0]->layer().animationForKey("scaling"));
  // The cover keeps its full darkness until the first tile is on its way and fades after that.
  EXPECT_DOUBLE_EQ(shownAlpha(*selector->backgroundCover()), 0.5);
  loop().advance(0.1);  // 0.3 s: the last tile went at 0.25 s
  EXPECT_EQ(tilesShown(), (std::vector<bool>{true, true, false}));
  EXPECT_LT(shownAlpha(*selector->backgroundCover()), 0.5);
  // Reaches 0.45 s. Tile 0 was spinning at 0.2 s, and a spin lasts 0.25 s as the last tile showed.
  loop().advance(0.15);
  EXPECT_EQ(tilesShown(), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(isOnWindow(*selector));
  loop().advance(0.05);  // 0.5 s
  EXPECT_FALSE(isOnWindow(*selector));
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
  EXPECT_FALSE(selector->isShow());
  EXPECT_FALSE(selector->dismissLock());

  // The choice survives: the next show puts the mark back on tile 0.
  selector->show();
  loop().advance(0.2);
  // On tile 0, whose top is at 50, though the position was not set again.
  EXPECT_EQ(selector->selectedView()->frame(), CGRect::make(68, 50, 20, 20));
  EXPECT_EQ(tilesShown(), (std::vector<bool>{true, true, true}));
  selector->dismiss();
  loop().advance(0.5);
}

TEST_F(ModuleSelectorViewTest, AtNightEveryIconShowsAtTheMixedAlpha) {
  // Switched before show(), so the icons are expected to take the alpha when they appear.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  auto res = Theme::defaultThemeManager().currentThemeRes();
  res->injectMixedAlpha(0.6);
  selector->show();
  loop().advance(0.5);
  for (auto& tile : selector->allIconViews()) EXPECT_DOUBLE_EQ(tile->subviews().back()->alpha(), 0.6);
  selector->dismiss();
  loop().advance(0.5);
}

TEST_F(ModuleSelectorViewTest, WithoutEntriesOnlyTheDarkBackgroundShows) {
  // Missing contents, a JSON null, and an empty array must behave alike.
  for (auto contents : {nlohmann::json(), nlohmann::json::array()}) {
    auto empty = std::make_shared<ModuleSelectorView>(std::string("选择学习方式"), contents);
    empty->setDelegate(recorder);
    EXPECT_EQ(empty->contentView(), nullptr);
    // Without entries even 0 is out of range, so the position stays at -1.
    empty->setSelectedPosition(0);
    EXPECT_EQ(empty->cacheSelectedPosition(), -1);
    empty->show();
    // With no tiles to wait for, the run takes 0.3 s instead of 0.5; the two steps pin its end
    // from both sides.
    loop().advance(0.29);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willShow"}));
    loop().advance(0.01);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didShow"}));
    // The middle of the screen would hit the tile column if there were one; here it closes the
    // selector.
    testkit::tap(window(), CGPoint{160, 284});
    loop().advance(0.3);
    EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss", "didDismiss"}));
    EXPECT_FALSE(isOnWindow(*empty));
  }
}

TEST_F(ModuleSelectorViewTest, NothingHoldsTheSelectorAfterItsDismissal) {
  std::weak_ptr<ModuleSelectorView> watched = selector;
  selector->show();
  // Drops the fixture's reference while the selector is on the window, which from now on keeps it
  // alive.
  selector.reset();
  loop().advance(0.5);
  ASSERT_FALSE(watched.expired());
  // The locked pointer lives only for this statement, so it cannot be what keeps the selector
  // alive afterwards.
  watched.lock()->dismiss();
  loop().advance(0.5);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zelvo
