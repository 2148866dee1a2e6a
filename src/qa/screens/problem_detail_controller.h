#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/ui/image_picker_controller.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view.h"
#include "platform/web_view/web_view.h"
#include "src/controls/control_container.h"
#include "src/controls/img_scroll_view.h"
#include "src/controls/list_dialog_view.h"
#include "src/controls/popover_view.h"
#include "src/controls/popup_dialog.h"
#include "src/controls/popup_dialog_selector.h"
#include "src/controls/popup_list_selector.h"
#include "src/controls/tap_image_view.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/base/keyboard_hooks.h"
#include "src/qa/qa_requests.h"
#include "src/qa/screens/qa_subcomment_view.h"
#include "src/qa/screens/zv_community_input_view.h"

namespace zelvo {

class ProblemDetailMainContentCell;
class QAListContentView;

// One problem of the Q&A community: the problem, for a problem on an exam item the row that
// opens its page, the answers each followed by its comments, and the input bar at the bottom.
// Opened with the problem record as `params`.
//
// `datas` holds the rows below the header rows: the text "answer_title" when the problem had
// answers when the screen loaded, then each answer record followed by its comment records (a
// record with "comment_id"). Rows come and go above cells that are not drawn again, so every
// action finds its answer or comment by id when it acts, never by a position kept from before.
class ProblemDetailController : public BaseThemableController,
                                public platform::UITableViewDataSource,
                                public platform::UITableViewDelegate,
                                public platform::UIWebViewDelegate,
                                public CommInputViewDelegate,
                                public SubcommentViewDelegate,
                                public PopoverViewDelegate,
                                public PopupListSelectorDelegate,
                                public PopupDialogDelegate,
                                public PopupDialogSelectorDelegate,
                                public ControlContainerDelegate,
                                public TapImageViewDelegate,
                                public ImgScrollViewDelegate,
                                public ListDialogViewDelegate,
                                public platform::UIImagePickerControllerDelegate,
                                public KeyboardInvoke {
 public:
  static constexpr const char* kAnswerTitle = "answer_title";
  static constexpr double kLoadSettleDelay = 1.5;
  // Between a menu's choice and the dialog it opens.
  static constexpr double kDialogDelay = 0.19;
  // The user default a report leaves under "%@_%@" of the user's code and the object's id.
  static constexpr std::int64_t kReportedMark = 100;
  static constexpr std::int64_t kPagerTag = 10240;
  static constexpr std::int64_t kPictureTag = 256;
  // After the image picker closes, before the bar comes back.
  static constexpr double kPickerSettleDelay = 0.5;

  ProblemDetailController();
  ~ProblemDetailController() override;

  const nlohmann::json& params() const { return params_; }
  void setParams(nlohmann::json params) { params_ = std::move(params); }
  const std::vector<nlohmann::json>& datas() const { return datas_; }
  bool shouldShowProblem() const { return shouldShowProblem_; }
  const std::optional<nlohmann::json>& mySolution() const { return mySolution_; }
  // The own answer as listed; found by its id, so it follows the list's changes.
  std::optional<nlohmann::json> mySolutionInList() const;
  const std::string& myUserCode() const { return myUserCode_; }
  bool originProblemExpanded() const { return originProblemExpanded_; }
  const std::shared_ptr<platform::UITableView>& tableView() const { return tableView_; }
  const std::shared_ptr<ZVCommunityInputView>& inputBarView() const { return inputBarView_; }
  const std::shared_ptr<platform::UIImageView>& likeSign() const { return likeSign_; }
  const std::shared_ptr<const platform::UIImage>& cacheImage() const { return cacheImage_; }
  const std::shared_ptr<ProblemDetailMainContentCell>& mainContentCell() const { return mainContentCell_; }

  virtual bool isOwnedQuestion() const { return ownedQuestion_; }
  virtual bool shouldShowAcceptButton() const { return shouldShowAcceptButton_; }

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void reloadThemableResource(ThemeRes& res) override;
  // {1: YES} from the own-answer screen asks to edit the answer, {0: YES} tells it was deleted;
  // both are acted on when the screen is shown again.
  bool handleData(const nlohmann::json& data, const std::string& fromController) override;
  // The bar at rest: the single button when the user has answered, else the hint line.
  void retrieveInputBar();

  // The rows: the problem, the item's indicator and page rows, the list (or the empty-list row)
  // and a spacer.
  std::int64_t listStart() const;
  std::int64_t tableViewNumberOfRowsInSection(platform::UITableView& tableView, std::int64_t section) override;
  std::shared_ptr<platform::UITableViewCell> tableViewCellForRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  double tableViewHeightForRowAtIndexPath(platform::UITableView& tableView,
                                          const platform::NSIndexPath& indexPath) override;
  std::optional<platform::NSIndexPath> tableViewWillSelectRowAtIndexPath(
      platform::UITableView& tableView, const platform::NSIndexPath& indexPath) override;
  void tableViewDidSelectRowAtIndexPath(platform::UITableView& tableView,
                                        const platform::NSIndexPath& indexPath) override;
  void scrollViewWillBeginDragging(platform::UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override;

  // The problem's menu at the right of the navigation bar: "举报".
  void rightMenuButtonClick();
  void popoverView(PopoverView& popover, std::int64_t index) override;

  // Row actions.
  void popupList(PopupListSelector& selector, std::int32_t position) override;
  // The reply button of another user's answer: "评论TA" without the menu.
  void commentButtonClick(const nlohmann::json& menuRecord);
  // The like area of another user's answer, with its icon, where the like's mark starts.
  void likeButtonClick(const std::string& solutionId, const std::weak_ptr<platform::UIImageView>& likeIcon);
  void subcommentDidClickAtComment(QASubcommentView& view, const std::string& comment, const std::string& userId,
                                   const std::string& userName) override;
  void subcommentDidClickAtMoreCommentLabel(QASubcommentView& view, const std::optional<std::string>& commentId,
                                            const std::optional<std::string>& solutionId,
                                            std::function<void(bool)> complete) override;
  // An answer's picture opens the shared full-screen browser.
  void cellImageClick(const std::shared_ptr<platform::UIImageView>& picture);
  void controlContainerDidClick(ControlContainer& container) override;

  // The screen's own zooming picture pager.
  void tappedWithObject(TapImageView& sender) override;
  void tapImageViewTappedWithObject(ImgScrollView& view) override;
  const std::shared_ptr<platform::UIView>& scrollPanel() const { return scrollPanel_; }
  const std::shared_ptr<platform::UIScrollView>& myScrollView() const { return myScrollView_; }
  std::int64_t currentIndex() const { return currentIndex_; }

  // Dialogs: reports, deletions and acceptance.
  void popupDialogSelectorDidClickButtonAtPosition(PopupDialogSelector& dialog, std::int32_t position) override;
  void popupDialog(PopupDialog& dialog, std::int32_t position) override;

  // The input bar: answers, replies and edits posted by its confirm button, the photo chosen
  // through its photo button, and the bar following the keyboard.
  void communityInputViewDidClickedConfirmButton(ZVCommunityInputView& view) override;
  void communityInputViewDidClickedLeftButton(ZVCommunityInputView& view) override;
  void communityInputViewDidClickedKeyboardButton(ZVCommunityInputView& view) override;
  void communityInputViewDidClickedInputHint(ZVCommunityInputView& view) override;
  void listDialog(ListDialogView& dialog, std::int64_t position) override;
  void imagePickerControllerDidFinishPickingMediaWithInfo(platform::UIImagePickerController& picker,
                                                          const platform::UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(platform::UIImagePickerController& picker) override;
  void keyboardWillShowWithFrame(const platform::CGRect& frame) override;
  void keyboardWillChangeWithFrame(const platform::CGRect& frame) override;
  void keyboardWillHideWithFrame(const platform::CGRect& frame) override;
  void keyboardDidHideWithFrame(const platform::CGRect& frame) override;

 protected:
  // Sends the answers request; a problem without an id sends nothing.
  void loadSolutions();
  void showSolutions(const ProblemSolutions& answers);
  // The page row's cell, set up for drawing; the first one asks the page to load.
  std::shared_ptr<ProblemDetailMainContentCell> mainContentCell(platform::UITableView& tableView);

  nlohmann::json params_;
  std::vector<nlohmann::json> datas_;
  std::optional<nlohmann::json> mySolution_;
  std::optional<std::string> mySolutionId_;
  std::string myUserCode_;
  bool ownedQuestion_ = false;
  bool shouldShowAcceptButton_ = false;
  bool shouldShowProblem_ = false;
  bool originProblemExpanded_ = false;
  bool loadingWebViewTag_ = true;
  bool editWhenAppear_ = false;
  bool deleteWhenAppear_ = false;
  std::shared_ptr<ProblemDetailMainContentCell> mainContentCell_;

 private:
  void makeTableView();
  void makeInputBar();
  void makePicturePager();
  void makePageCell();
  std::shared_ptr<platform::UITableViewCell> problemCell(platform::UITableView& tableView);
  std::shared_ptr<platform::UITableViewCell> answerCell(platform::UITableView& tableView, std::int64_t row,
                                                        const nlohmann::json& answer);
  std::shared_ptr<platform::UITableViewCell> commentCell(platform::UITableView& tableView, std::int64_t row,
                                                         const nlohmann::json& comment);
  void preparePicture(QAListContentView& block, platform::UITableViewCell& cell);
  // Takes the answer out of `datas` with the comments that follow it: where it stood and how
  // many entries left.
  std::optional<std::pair<std::size_t, std::size_t>> removeAnswer(const std::string& solutionId);

  // Actions.
  void toggleOriginProblem();
  void showAnswerMenu(const nlohmann::json& answer);
  nlohmann::json menuRecord(const nlohmann::json& answer) const;
  void startReply(const nlohmann::json& target, const std::string& userName);
  void startEditingAnswer(const nlohmann::json& answer);
  // The bar's text, its style and its reserved prefix as at rest.
  void clearBarText();
  // The bar still edits that answer, and no photo was picked for it since.
  bool editsAnswerWithoutPhoto(const std::optional<std::string>& solutionId) const;
  void reportAnswer(const nlohmann::json& menuRecord);
  void showReportDialog(const nlohmann::json& record);
  void showConfirmDialog(const std::string& title, const std::string& sign, nlohmann::json record);
  bool reportedAlready(const std::string& objectId) const;
  // Puts a page of comments after the tapped one, found by its id; false when nothing was put.
  bool insertFurtherComments(const std::string& commentId, const nlohmann::json& comments,
                             const std::function<void(bool)>& complete);
  void likeReplied(const std::string& solutionId, bool liked, std::int64_t favour);
  // Repaints the like of the row showing that answer now, if one is on screen.
  void showLikeOnRow(const std::string& solutionId, bool liked, std::int64_t favour);
  // Every visible comment row takes its positions and shown count from `datas` again.
  void refreshVisibleCommentPositions();

  // Dialog replies.
  void sendReport(PopupDialogSelector& dialog, const std::string& reason);
  void deleteAnswer(const nlohmann::json& record);
  void deleteComment(const nlohmann::json& record);
  // Deletes the record of that id key at the path under an overlay; `deleted` takes the id after
  // the server agreed.
  void deleteOnServer(const nlohmann::json& record, const char* idKey, const char* path,
                      void (ProblemDetailController::*deleted)(const std::string&));
  void acceptAnswer(const nlohmann::json& record);
  void answerDeleted(const std::string& solutionId);
  void removeAnswerRows(const std::string& solutionId);
  // The user may answer again: no own answer, no photo, the hint line.
  void ownAnswerGone();
  void commentDeleted(const std::string& commentId);
  void answerAccepted(const std::string& solutionId);

  // The page row.
  void observePage(ProblemDetailMainContentCell& cell);
  void pageContentSizeChanged();
  bool handlePageMessage(const nlohmann::json& message, const platform::BridgeReply& reply,
                         const std::weak_ptr<ProblemDetailMainContentCell>& cell);

  // Posts of the bar.
  struct BarPost {
    std::string path;
    nlohmann::json params;
    // The bar's target when the post was asked for.
    nlohmann::json target;
    std::string busyTitle;
    std::string busyTitleAfterUpload;
    std::string doneTitle;
    std::string failedTitle;
    // The reply's record that `merge` takes.
    const char* recordKey;
    void (ProblemDetailController::*merge)(const nlohmann::json& record, const nlohmann::json& target);
  };
  void openMyAnswer();
  void postAnswer();
  void postReply();
  void postEdit();
  // The bar's text as posted, in "content": the reply prefix cut off, left out while the bar has
  // no text input. Nothing, after the toast, when there is neither text nor a photo to send.
  std::optional<nlohmann::json> contentParams();
  // Uploads the photo first when there is one, then posts.
  void sendBarPost(BarPost post);
  void submitBarPost(const BarPost& post, bool uploaded);
  void answerPosted(const nlohmann::json& solution, const nlohmann::json& target);
  void commentPosted(const nlohmann::json& comment, const nlohmann::json& target);
  void answerEdited(const nlohmann::json& solution, const nlohmann::json& target);
  void openPicker(platform::UIImagePickerControllerSourceType source);
  // The bar after the picker: back to writing when there was text or an own answer, else where it was.
  void restoreBarAfterPicker();
  void moveInputBarTo(double y);

  // The own pager.
  void addSubImgView();
  void setOriginFrame(const std::shared_ptr<ImgScrollView>& view);

  std::shared_ptr<platform::UITableView> tableView_;
  std::shared_ptr<ZVCommunityInputView> inputBarView_;
  std::shared_ptr<platform::UIImageView> likeSign_;
  std::shared_ptr<const platform::UIImage> cacheImage_;
  // The bar's text while the image picker is open.
  std::optional<std::string> cachedAnswerString_;
  platform::Subscription pageSizeObservation_;

  std::shared_ptr<platform::UIView> scrollPanel_;
  std::shared_ptr<platform::UIView> markView_;
  std::shared_ptr<platform::UIScrollView> myScrollView_;
  std::weak_ptr<platform::UITableViewCell> tapCell_;
  std::shared_ptr<ImgScrollView> lastImgScrollView_;
  std::int64_t currentIndex_ = 0;
};

}  // namespace zelvo
