#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/foundation/json_values.h"
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/graphics/bezier_path.h"
#include "platform/ui/gestures.h"
#include "platform/ui/photo_album.h"
#include "platform/ui/scroll_view.h"
#include "src/controls/grid_layout_view.h"
#include "src/controls/hint_view.h"
#include "src/controls/popover_view.h"
#include "src/controls/title_icon_view.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/practice/offline_url_protocol.h"
#include "src/practice/screens/painting_board_view.h"
#include "src/web/javascript_handler.h"
#include "src/web/zelvo_web_view.h"

namespace zelvo {

// The exercise screen: one item at a time in the web bundle's question page, which drives the
// practice through page messages. The screen's own commands answer first and the rest go to
// the common commands. Two web views take turns, so the next or previous item loads in the
// hidden one and slides in; the title bar holds the scratch board, ask and favourite icons.
//
// Every opener makes it with one launch dictionary: "configParams" (the page configuration,
// with "type", "subtype", "tasktype", "kemu", "title", "host", "current", "total" ...),
// "kemu_id", "kemu_subject_string", "page_id", "next_qid" and "exercise_type".
class BaseExerciseController : public BaseThemeController,
                               public GridLayoutViewDelegate,
                               public PopoverViewDelegate,
                               public TitleIconViewDelegate,
                               public platform::UIImageSavingTarget {
 public:
  // Launch "type" values.
  enum ExerciseKind : std::int64_t { kPractice = 1, kFixedList = 2, kNotebookReview = 3 };
  // Notebook list subtypes.
  enum NotebookList : std::int64_t { kHistoryList = 1, kFavoriteList = 2, kWrongList = 3 };
  static constexpr double kHintDelay = 1;
  static constexpr double kSlideDuration = 0.4;
  static constexpr double kThemeCheckInterval = 60;

  // A "configParams" that is not an object becomes an empty one.
  explicit BaseExerciseController(nlohmann::json params);
  static std::shared_ptr<BaseExerciseController> initWithParams(nlohmann::json params) {
    return std::make_shared<BaseExerciseController>(std::move(params));
  }

  // The opener's fixed list of item ids; set it before the screen loads.
  void setQuestions(std::vector<std::string> questions) { questions_ = std::move(questions); }
  const std::optional<std::vector<std::string>>& questions() const { return questions_; }

  // The launch dictionary as the screen keeps it, and its page configuration.
  nlohmann::json& params() { return params_; }
  const nlohmann::json& params() const { return params_; }
  nlohmann::json& configParams() { return params_["configParams"]; }
  const nlohmann::json& configParams() const { return platform::fieldOf(params_, "configParams"); }

  bool usingOfflineMode() const { return usingOfflineMode_; }
  void setUsingOfflineMode(bool offline) { usingOfflineMode_ = offline; }
  std::int64_t exerciseType() const { return exerciseType_; }
  void setExerciseType(std::int64_t type) { exerciseType_ = type; }

  const std::shared_ptr<TitleIconView>& titleIconView() const { return titleIconView_; }
  const std::shared_ptr<platform::UISwipeGestureRecognizer>& swipeLeftGestureRecognizer() const { return swipeLeft_; }
  const std::shared_ptr<platform::UISwipeGestureRecognizer>& swipeRightGestureRecognizer() const { return swipeRight_; }
  bool inSwipeProcess() const { return inSwipeProcess_; }
  const std::shared_ptr<ZelvoWebView>& webView() const { return webView_; }
  const std::shared_ptr<ZelvoWebView>& cachedWebView() const { return cachedWebView_; }
  bool isMainWebViewAsCurrent() const { return isMainWebViewAsCurrent_; }
  bool isCacheFirstTimeLoading() const { return isCacheFirstTimeLoading_; }
  const std::shared_ptr<platform::UIView>& nextButton() const { return nextButton_; }
  const std::optional<std::string>& currentQid() const { return currentQid_; }
  std::int32_t currentCourse() const { return currentCourse_; }
  std::int64_t currentQuestion() const { return currentQuestion_; }
  std::int64_t currentAnswerCount() const { return currentAnswerCount_; }
  std::int64_t currentType() const { return currentType_; }
  std::int64_t currentSubType() const { return currentSubType_; }
  std::int32_t currentTaskType() const { return currentTaskType_; }
  bool isFavorited() const { return isFavorited_; }
  const std::shared_ptr<BaseJavascriptHandler>& javascriptHandler() const { return jsHandler_; }
  const std::shared_ptr<HintView>& hintView() const { return hintView_; }
  const std::shared_ptr<platform::Timer>& themeChangeTimer() const { return themeChangeTimer_; }

  // The scratch board: the button row while open, boards 0 to 2 (nullptr until made), their
  // kept drawings, and the board shown (1 to 3; 0 closed).
  const std::shared_ptr<TitleIconView>& paintingTitleView() const { return paintingTitleView_; }
  std::shared_ptr<PaintingBoardView> paintingBoard(std::size_t index) const { return paintingBoards_.at(index); }
  const std::optional<platform::UIBezierPath>& paintingBoardCache(std::size_t index) const {
    return paintingBoardCaches_.at(index);
  }
  std::int64_t currentPaintingBoard() const { return currentPaintingBoard_; }

  // Makes the screen that the plan push opens every fifth counted answer in place of the plan
  // page in exercise mode; an empty one puts the plan page back.
  using ScreenMaker = std::function<std::shared_ptr<platform::UIViewController>()>;
  static void setPlanScreenMaker(ScreenMaker maker);

  // The page this screen shows: the list page for "page_id" 1, else the question page of the
  // theme's mode.
  std::string pageFileName() const;
  // The question page of the theme's mode.
  static std::string questionPageFileName();

  std::optional<std::string> getTitleForNavigationBar() const override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void reloadThemeableResources() override;

  // The screen's page commands: true when it took the message.
  bool handleJavascriptMessage(const nlohmann::json& message, const BridgeReply& callback);
  // One item forward or back in the list.
  void fetchNext();
  void fetchLast();
  void nextButtonClick();

  void titleIconView(TitleIconView& view, std::int64_t position) override;
  void rightMenuButtonClick();
  void popoverView(PopoverView& popover, std::int64_t index) override;
  void popoverViewWillDismiss(PopoverView& popover) override;
  void popoverViewDidDismiss(PopoverView& popover) override {}
  void handleSwipeLeftGestureRecognizer();
  void handleSwipeRightGestureRecognizer();
  // Shares the item's page; no grid of the screen calls it.
  void gridLayoutViewDidClickItemAtPosition(GridLayoutView& grid, std::int64_t position) override;
  // The photo album's answer to the scratch board's save.
  void image(const std::shared_ptr<const platform::UIImage>& image, const std::optional<platform::NSError>& error,
             void* contextInfo) override;

 private:
  bool isListMode() const;
  bool isSingleItem() const;
  void showFirstVisitHint();
  void startThemeTimer();
  void themeTimerTick();
  void makeIconRow();
  void updateFavoriteIcon(TitleIconView& row);
  void toggleFavorite(TitleIconView& row);
  void askAboutItem();
  void pushPlanPageIfDue();
  void slideIn(bool forward);

  // Page commands.
  void getNextQuestionId(const BridgeReply& callback);
  std::optional<std::string> chooseListedQid() const;
  void fetchDailyQuestion();
  void reloadQuestionPage();
  void openDetail(const nlohmann::json& message);
  void getFavorite(const nlohmann::json& message, const BridgeReply& callback);
  void showSimilarQuestions();
  void finishQuestion();
  bool getQuestionDetail(const nlohmann::json& message, const BridgeReply& callback);
  std::optional<std::string> subjectTopic() const;

  // The scratch board.
  void paintingTitleViewClick(std::int64_t position);
  void openPaintingBoards();
  void closePaintingBoards();
  void showPreviousBoard();
  void showNextBoard();
  std::shared_ptr<PaintingBoardView> makeBoard(std::size_t index);
  void updateBoardButtons();
  platform::CGRect boardFrame() const;

  nlohmann::json params_;
  std::optional<std::vector<std::string>> questions_;
  bool usingOfflineMode_ = false;
  std::int64_t exerciseType_ = 0;
  std::shared_ptr<TitleIconView> titleIconView_;
  std::shared_ptr<platform::UISwipeGestureRecognizer> swipeLeft_;
  std::shared_ptr<platform::UISwipeGestureRecognizer> swipeRight_;
  bool inSwipeProcess_ = false;
  std::shared_ptr<ZelvoWebView> webView_;
  std::shared_ptr<ZelvoWebView> cachedWebView_;
  bool isMainWebViewAsCurrent_ = true;
  bool isCacheFirstTimeLoading_ = false;
  std::shared_ptr<platform::UIView> nextButton_;
  std::optional<std::string> currentQid_;
  std::int32_t currentCourse_ = 0;
  std::int64_t currentQuestion_ = 1;
  std::int64_t currentAnswerCount_ = 0;
  // The count at this screen's last plan push, so one count pushes once.
  std::int64_t planPushedAtCount_ = 0;
  std::int64_t currentType_ = 0;
  std::int64_t currentSubType_ = 0;
  std::int32_t currentTaskType_ = 0;
  bool isFavorited_ = false;
  std::shared_ptr<BaseJavascriptHandler> jsHandler_;
  std::shared_ptr<OfflineURLProtocol> offlineProtocol_;
  std::shared_ptr<platform::Timer> themeChangeTimer_;
  std::int64_t currentThemeMode_ = 0;
  std::shared_ptr<HintView> hintView_;

  std::shared_ptr<TitleIconView> paintingTitleView_;
  std::array<std::shared_ptr<PaintingBoardView>, 3> paintingBoards_;
  std::array<std::optional<platform::UIBezierPath>, 3> paintingBoardCaches_;
  std::int64_t currentPaintingBoard_ = 0;
};

}  // namespace zelvo
