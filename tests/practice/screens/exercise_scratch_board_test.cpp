/*
 * Drives the scratch boards over an exercise screen: opening them, drawing, moving between the
 * three, cleaning, saving and closing. Taps go through the real title icons, and each is followed
 * by enough loop time for its animation. On closing, the drawings move from the live boards into a
 * cache that the next opening reads, so the tests compare path sizes on both sides. The last tests
 * look at ink colour and at the rendered picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/ui/photo_album.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/theme/theme.h"
#include "tests/practice/screens/exercise_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGPoint;

// The values are the icons' positions in the boards' title row and are passed on as indexes.
enum Button : std::int64_t { kClose = 0, kSave = 1, kClean = 2, kPrevious = 3, kNext = 4 };

// Counts path elements, not strokes, so one drag adds several; no path counts as 0. Good for
// comparing amounts of ink only.
std::size_t strokesOf(const std::optional<platform::UIBezierPath>& path) {
  return path ? path->cgPath().elements().size() : 0;
}

class ExerciseScratchBoardTest : public testkit::ExerciseTest {
 protected:
  ExerciseScratchBoardTest() { ZelvoUserDefaults::insertBool(false, "first_visit_exercise_page"); }

  void openBoards() {
    testkit::tap(*screen->titleIconView()->getTitleIconByIndex(0));
    loop().advance(0.3);
  }
  // Lets 0.6 seconds pass, so that checks on frames see the boards at rest.
  void press(Button button) {
    testkit::tap(*screen->paintingTitleView()->getTitleIconByIndex(button));
    loop().advance(0.6);
  }
  bool enabled(Button button) { return screen->paintingTitleView()->getTitleIconByIndex(button)->isEnabled(); }
  // One level drag from x 40 to x 100 at height y, in the board's own coordinates.
  void draw(const PaintingBoardView& board, double y) {
    testkit::Finger finger(board, CGPoint{40, y});
    for (double x : {60.0, 80.0, 100.0}) finger.moveTo({x, y});
  }
};

TEST_F(ExerciseScratchBoardTest, ThreeBoardsKeepTheirDrawingsAcrossClosing) {
  open(launch(1, 4));
  settle();
  openBoards();
  auto row = screen->paintingTitleView();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->frame().origin.y, 20);
  EXPECT_EQ(row->icons().size(), 5u);
  // The current board is counted from 1, with 0 for closed, while paintingBoard() and
  // paintingBoardCache() count from 0.
  EXPECT_EQ(screen->currentPaintingBoard(), 1);
  auto first = screen->paintingBoard(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->alpha(), 1);
  EXPECT_EQ(first->color(), ColorTool::colorFromHex(0xFFFFFFFF));
  // The navigation's back swipe is off while boards are open, as a stroke from the left edge could
  // otherwise pop the screen. Closing has to switch it on again.
  EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
  EXPECT_FALSE(enabled(kPrevious));
  EXPECT_TRUE(enabled(kNext));
  draw(*first, 100);

  press(kNext);
  EXPECT_EQ(screen->currentPaintingBoard(), 2);
  EXPECT_TRUE(enabled(kPrevious));
  EXPECT_TRUE(enabled(kNext));
  EXPECT_EQ(screen->paintingBoard(1)->frame().origin.x, 0);
  // Board 1 has moved one full width to the left, and board 2 has taken its place at 0.
  EXPECT_EQ(first->frame().origin.x, -first->frame().width());
  press(kNext);
  EXPECT_EQ(screen->currentPaintingBoard(), 3);
  EXPECT_FALSE(enabled(kNext));
  // Pressing the disabled button on the last board neither moves on nor wraps round to board 1.
  press(kNext);
  EXPECT_EQ(screen->currentPaintingBoard(), 3);
  draw(*screen->paintingBoard(2), 200);
  press(kPrevious);
  press(kPrevious);
  EXPECT_EQ(screen->currentPaintingBoard(), 1);
  EXPECT_EQ(first->frame().origin.x, 0);

  press(kClose);
  EXPECT_EQ(screen->currentPaintingBoard(), 0);
  EXPECT_EQ(screen->paintingTitleView(), nullptr);
  // Board and row were fetched before closing, so it can be seen that both really left the view
  // tree.
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(row->superview(), nullptr);
  EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
  const auto kept = strokesOf(screen->paintingBoardCache(0));
  EXPECT_GT(kept, 0u);
  // Board 2 was visited but never drawn on, so its cache holds no path at all, not an empty one.
  EXPECT_FALSE(screen->paintingBoardCache(1));
  EXPECT_GT(strokesOf(screen->paintingBoardCache(2)), 0u);

  // Reopened, board 1 shows its drawing; strokes drawn now survive a visit to board 2.
  openBoards();
  EXPECT_EQ(strokesOf(screen->paintingBoard(0)->getPath()), kept);
  draw(*screen->paintingBoard(0), 300);
  const auto more = strokesOf(screen->paintingBoard(0)->getPath());
  EXPECT_GT(more, kept);
  press(kNext);
  press(kPrevious);
  press(kClose);
  // The cache holds the old drawing and the new stroke together, even though board 1 was left and
  // entered again in between.
  EXPECT_EQ(strokesOf(screen->paintingBoardCache(0)), more);

  // Cleaned, it opens empty.
  openBoards();
  press(kClean);
  press(kClose);
  // Cleaning has to reach the cache too, or the old drawing would be back at the next opening.
  EXPECT_FALSE(screen->paintingBoardCache(0));
  openBoards();
  EXPECT_FALSE(screen->paintingBoard(0)->getPath());
}

TEST_F(ExerciseScratchBoardTest, SavingPutsTheScreenInTheAlbumOrSaysItFailed) {
  open(launch(1, 4));
  settle();
  openBoards();
  press(kSave);
  loop().runPending();
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, std::int32_t>>{{"保存成功", 0}}));
  auto album = platform::photoAlbumDirectory();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(album), std::filesystem::directory_iterator()), 1);
  // Clears the success message, since toasts() also lists waiting ones and the next check expects
  // a single entry.
  dropToasts();

  std::filesystem::remove_all(album);
  // A plain file now stands where the album folder was, so nothing can be written into it and the
  // save fails.
  std::ofstream(album) << "not a folder";
  press(kSave);
  loop().runPending();
  EXPECT_EQ(toasts(), (std::vector<std::pair<std::string, std::int32_t>>{{"保存失败T_T", 1}}));
}

TEST_F(ExerciseScratchBoardTest, TheInkIsGreyAtNight) {
  // Comes before opening, so that ink and icons are made for the night theme.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  open(launch(1, 4));
  settle();
  openBoards();
  EXPECT_EQ(screen->paintingBoard(0)->color(), ColorTool::colorFromHex(0xFF888888));
  EXPECT_EQ(screen->paintingTitleView()->iconNames().front(), "paint_close_button_night");
}

TEST_F(ExerciseScratchBoardTest, TheOpenBoardShowsItsFiveButtonsInPlaceOfTheBar) {
  open(launch(1, 4));
  settle();
  openBoards();
  draw(*screen->paintingBoard(0), 300);
  testkit::updateUI();
  const auto shot = screenshot();
  const platform::CGRect bar{{0, 20}, {375, 44}};
  // Starts left of the screen, so any first button passes; after that each centre must lie further
  // right, which fixes the order.
  double lastX = -1;
  for (const char* name : {"paint_close_button_day", "paint_save_button_day", "paint_clean_button_day",
                           "paint_prev_button_day", "paint_next_button_day"}) {
    auto drawn = shot.image(name);
    ASSERT_TRUE(drawn) << name;
    EXPECT_TRUE(bar.contains(drawn->frame.center())) << name;
    EXPECT_GT(drawn->frame.midX(), lastX) << name;
    lastX = drawn->frame.midX();
  }
  // White ink over the dimmed page; the board lies below the bar.
  const double top = screen->paintingBoard(0)->frame().minY();
  // The stroke was drawn at board height 300 and spans x 40 to 100, so the pixel at x 80 is ink.
  // At height 200 nothing was drawn and the dimmed page shows.
  EXPECT_GT(shot.pixelAt({80, top + 300}).r, 200);
  EXPECT_LT(shot.pixelAt({80, top + 200}).r, 100);
}

}  // namespace
}  // namespace zelvo
