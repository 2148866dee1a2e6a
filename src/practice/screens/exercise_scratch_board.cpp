// The exercise screen's scratch boards: three boards over the dimmed page and a row of five
// buttons in place of the title bar.
#include "platform/ui/application.h"
#include "platform/ui/navigation_bar.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/screen_tool.h"
#include "src/frame/theme/theme.h"
#include "src/practice/screens/base_exercise_controller.h"

namespace zelvo {
namespace {

// These values are positions in the button row, so they must keep the order of the image names in
// openPaintingBoards.
enum BoardButton : std::int64_t { kClose = 0, kSave = 1, kClean = 2, kPrevious = 3, kNext = 4 };
constexpr double kOpenDuration = 0.2;
constexpr double kMoveDuration = 0.5;
constexpr double kRowTop = 20;
constexpr double kButtonSide = 38;
constexpr std::int64_t kButtonOffset = 8;

// The root view of the key window, not the screen's own view, so that the button row can lie over
// the navigation bar. Null without a window or root; callers then skip adding their view.
std::shared_ptr<platform::UIView> boardHost() {
  auto window = platform::UIApplication::sharedApplication().keyWindow();
  auto root = window ? window->rootViewController() : nullptr;
  return root ? root->view() : nullptr;
}

double barHeight(const platform::UIViewController& screen) {
  auto* navigation = screen.navigationController();
  return navigation ? navigation->navigationBar()->frame().height() : 44;
}

void moveX(platform::UIView& view, double x) {
  auto frame = view.frame();
  frame.origin.x = x;
  view.setFrame(frame);
}

}  // namespace

// Places a board below the bar: with a bar of 44 it starts at y = 64.
platform::CGRect BaseExerciseController::boardFrame() const {
  auto* navigation = navigationController();
  auto size = navigation ? navigation->view()->frame().size : platform::UIScreen::mainScreen().bounds().size;
  return {{0, barHeight(*this) + 20}, size};
}

// Builds the board for a slot counted from 0, restores the drawing kept for it and stores it in
// that slot. It does not remove a board already there from the host, so call it only for an empty
// slot.
std::shared_ptr<PaintingBoardView> BaseExerciseController::makeBoard(std::size_t index) {
  auto board = std::make_shared<PaintingBoardView>(boardFrame());
  board->setColor(ColorTool::colorFromHex(Theme::defaultThemeManager().currentMode() == ThemeModeNight ? 0xFF888888
                                                                                                        : 0xFFFFFFFF));
  // Clear, so the dimmed page shows through beneath the strokes.
  board->setBackgroundColor(platform::UIColor::clearColor());
  if (paintingBoardCaches_[index]) board->fillWithPath(*paintingBoardCaches_[index]);
  if (auto host = boardHost()) host->addSubview(board);
  paintingBoards_[index] = board;
  return board;
}

void BaseExerciseController::openPaintingBoards() {
  // currentPaintingBoard_ counts from 1, and 0 means closed. It returns to 0 only when the closing
  // animation ends, so a tap during that time opens nothing.
  if (currentPaintingBoard_ != 0) return;
  // The edge swipe that goes back would compete with strokes starting at the left;
  // closePaintingBoards turns it on again.
  if (auto* navigation = navigationController()) navigation->interactivePopGestureRecognizer()->setEnabled(false);
  showDimBackgroundAnimated(true, true);
  auto board = makeBoard(0);
  board->setAlpha(0);

  const double h = barHeight(*this);
  std::vector<std::string> names;
  for (const char* name : {"paint_close_button", "paint_save_button", "paint_clean_button", "paint_prev_button",
                           "paint_next_button"}) {
    names.push_back(getCurrentModeResourcesByName(name, "png"));
  }
  // Starts just above the top edge, at y = -h, and slides down to kRowTop in the animation below.
  paintingTitleView_ = std::make_shared<TitleIconView>(
      names, platform::CGRect{{0, -h}, {platform::UIScreen::mainScreen().bounds().width(), h}});
  paintingTitleView_->setIgnoreEdge(true);
  paintingTitleView_->setDelegate(sharedAs<BaseExerciseController>());
  auto res = Theme::defaultThemeManager().currentThemeRes();
  const auto savedMode = res->resMode();
  const bool night = Theme::defaultThemeManager().currentMode() == ThemeModeNight;
  // Night colours need the night resource mode, so it stays injected until both colour lookups are
  // done and is then put back.
  if (night) res->injectResMode(ThemeResModeNight);
  paintingTitleView_->setBackgroundColor(night ? res->colors()->mixedMainColor() : res->colors()->mainColor());
  paintingTitleView_->setTintColor(res->getGlobalColor(ThemeColor::BarText));
  paintingTitleView_->setItemSize({kButtonSide, kButtonSide});
  paintingTitleView_->setIconOffset(kButtonOffset);
  // The first board has nothing before it.
  paintingTitleView_->enableButton(false, kPrevious);
  if (night) res->injectResMode(savedMode);
  currentPaintingBoard_ = 1;
  if (auto host = boardHost()) host->addSubview(paintingTitleView_);

  auto row = paintingTitleView_;
  platform::UIView::animateWithDuration(kOpenDuration, 0, platform::UIViewAnimationOptionCurveEaseOut, [row, board] {
    auto frame = row->frame();
    frame.origin.y = kRowTop;
    row->setFrame(frame);
    board->setAlpha(1);
  });
}

// Closing returns at once because its row is on the way out; the other known buttons go on to
// refresh the arrows, which matters after a change of board.
void BaseExerciseController::paintingTitleViewClick(std::int64_t position) {
  switch (position) {
    case kClose: closePaintingBoards(); return;
    case kSave: ScreenTool::snapshotAndSaveForTarget(sharedAs<BaseExerciseController>()); break;
    case kClean:
      // Board 1 lives in slot 0, hence the subtraction.
      if (auto board = paintingBoards_.at(currentPaintingBoard_ - 1)) board->clean();
      break;
    case kPrevious: showPreviousBoard(); break;
    case kNext: showNextBoard(); break;
    default: return;
  }
  updateBoardButtons();
}

// Fades the boards and lifts the row away, then tears them down when the animation ends, since
// removing them now would cut the fade short. The drawings go into paintingBoardCaches_, from
// which makeBoard restores them at the next opening.
void BaseExerciseController::closePaintingBoards() {
  dismissDimBackgroundAnimated(true);
  if (auto* navigation = navigationController()) navigation->interactivePopGestureRecognizer()->setEnabled(true);
  auto row = paintingTitleView_;
  auto boards = paintingBoards_;
  const double h = barHeight(*this);
  auto weak = weakAs<BaseExerciseController>();
  platform::UIView::animateWithDuration(
      kOpenDuration,
      [row, boards, h] {
        for (const auto& board : boards) {
          if (board) board->setAlpha(0);
        }
        auto frame = row->frame();
        frame.origin.y = -h;
        row->setFrame(frame);
      },
      [weak, row](bool) {
        row->removeFromSuperview();
        auto screen = weak.lock();
        if (!screen) return;
        for (std::size_t index = 0; index < screen->paintingBoards_.size(); ++index) {
          // A reference, so the reset below empties the slot itself. The path has to be read
          // before that.
          auto& board = screen->paintingBoards_[index];
          if (!board) continue;
          screen->paintingBoardCaches_[index] = board->getPath();
          board->removeFromSuperview();
          board.reset();
        }
        // Dropped only if it is still the row this call was closing.
        if (screen->paintingTitleView_ == row) screen->paintingTitleView_.reset();
        screen->currentPaintingBoard_ = 0;
      });
}

// From board 2, index is 0: slot 0 comes in from the left and slot 1 leaves to the right. On board
// 1, or with the boards closed, nothing happens.
void BaseExerciseController::showPreviousBoard() {
  if (currentPaintingBoard_ < 2) return;
  const auto index = static_cast<std::size_t>(currentPaintingBoard_ - 2);
  // Only a board just made takes its kept drawing: a live one holds newer strokes.
  auto previous = paintingBoards_[index] ? paintingBoards_[index] : makeBoard(index);
  auto current = paintingBoards_[index + 1];
  const double width = previous->frame().width();
  moveX(*previous, -width);
  platform::UIView::animateWithDuration(kMoveDuration, [previous, current, width] {
    moveX(*previous, 0);
    if (current) moveX(*current, width);
  });
  // Changed at once and not when the animation ends, because updateBoardButtons runs right after
  // and reads it.
  --currentPaintingBoard_;
}

// From board 1, index is 1: slot 1 comes in from the right while slot 0 leaves to the left. Board
// 3 is the last. A slot is filled the first time it is reached.
void BaseExerciseController::showNextBoard() {
  if (currentPaintingBoard_ > 2) return;
  const auto index = static_cast<std::size_t>(currentPaintingBoard_);
  auto next = paintingBoards_[index] ? paintingBoards_[index] : makeBoard(index);
  auto current = paintingBoards_[index - 1];
  const double width = next->frame().width();
  moveX(*next, width);
  platform::UIView::animateWithDuration(kMoveDuration, [next, current, width] {
    moveX(*next, 0);
    if (current) moveX(*current, -width);
  });
  ++currentPaintingBoard_;
}

// Uses the same limits as the two move methods: board 1 allows only next, board 2 both, board 3
// only previous.
void BaseExerciseController::updateBoardButtons() {
  if (!paintingTitleView_) return;
  paintingTitleView_->enableButton(currentPaintingBoard_ >= 2, kPrevious);
  paintingTitleView_->enableButton(currentPaintingBoard_ <= 2, kNext);
}

// Receives the outcome of saving a picture; a present error means it failed, and the image and the
// context pointer are not used.
void BaseExerciseController::image(const std::shared_ptr<const platform::UIImage>&,
                                   const std::optional<platform::NSError>& error, void*) {
  if (error) {
    showNegativeToastWithMessage("保存失败T_T");
  } else {
    showPositiveToastWithMessage("保存成功");
  }
}

}  // namespace zelvo
