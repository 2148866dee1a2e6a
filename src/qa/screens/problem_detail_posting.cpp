// What the problem screen does with its input bar: answers, replies and edits of the own answer
// posted by the confirm button, the photo chosen and uploaded before them, the own-answer screen
// opened by the single button, and the bar following the keyboard.
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/image_data.h"
#include "platform/ui/navigation_controller.h"
#include "src/controls/photo_picker.h"
#include "src/core/model/date_tool.h"
#include "src/core/net/upload_proxy.h"
#include "src/core/net/zv_url.h"
#include "src/qa/screens/my_answer_controller.h"
#include "src/qa/screens/problem_detail_controller.h"
#include "src/qa/qa_records.h"
#include "src/qa/qa_requests.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::NSIndexPath;
using platform::UITableViewRowAnimation;

namespace {
// The confirm button's title is compared with this text to tell a reply from an answer, so it must
// equal the title the bar is given for replies.
constexpr const char* kReplyTitle = "回复";
constexpr double kBarDuration = 0.3;
// These follow the order of the titles given to the photo dialog: library first, camera second.
// Reordering one means reordering the other.
constexpr std::int32_t kLibraryPosition = 0;
constexpr std::int32_t kCameraPosition = 1;


// Nothing but white space and line breaks, the full-width space of Chinese input among them.
bool isBlank(const std::string& text) {
  // Whole composed characters are compared, which is why "\r\n" has an entry of its own beside
  // "\r" and "\n".
  static const std::set<std::string> kBlanks = {
      " ",      "\t",     "\n",     "\v",     "\f",     "\r",     "\r\n",   "\u0085", "\u00A0", "\u1680",
      "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007", "\u2008", "\u2009",
      "\u200A", "\u2028", "\u2029", "\u202F", "\u205F", "\u3000"};
  const auto characters = platform::composedCharacters(text);
  // Empty text counts as blank too, since all_of holds for an empty range.
  return std::all_of(characters.begin(), characters.end(), [](const std::string& c) { return kBlanks.count(c) > 0; });
}

// The cast cuts the fraction off: 0.456 becomes "45%", and "100%" appears only once the progress
// reaches 1.
std::string percentText(double progress) { return std::to_string(static_cast<int>(progress * 100)) + "%"; }
}  // namespace

// --- The bar's buttons ---

void ProblemDetailController::communityInputViewDidClickedConfirmButton(ZVCommunityInputView& bar) {
  const bool replying = bar.confirmButtonTitle() == kReplyTitle;
  // A reply passes by this branch even when the user has an own answer. Otherwise an existing
  // answer rules out a second one: mode 2 posts the edit, mode 0 opens the answer's screen, and
  // another mode does nothing.
  if (mySolution_ && !replying) {
    if (bar.currentInputViewMode() == 2) {
      postEdit();
    } else if (bar.currentInputViewMode() == 0) {
      openMyAnswer();
    }
    return;
  }
  if (replying) {
    postReply();
  } else {
    postAnswer();
  }
}

void ProblemDetailController::communityInputViewDidClickedKeyboardButton(ZVCommunityInputView& bar) {
  // Focus may sit on the bar or on its text view, so both are asked before deciding whether to
  // close or open the keyboard.
  const auto& text = bar.inputTextView();
  if (bar.isFirstResponder() || (text && text->isFirstResponder())) {
    bar.resignFirstResponder();
  } else {
    bar.becomeFirstResponder();
  }
}

void ProblemDetailController::communityInputViewDidClickedInputHint(ZVCommunityInputView& bar) {
  // Switches between modes 1 and 2, taking focus only on the way to 2. Mode 0 is left as it is.
  if (bar.currentInputViewMode() == 1) {
    bar.setCurrentInputViewMode(2);
    bar.becomeFirstResponder();
  } else if (bar.currentInputViewMode() == 2) {
    bar.setCurrentInputViewMode(1);
  }
}

void ProblemDetailController::openMyAnswer() {
  auto mine = newInstance<MyAnswerController>();
  // Needs mySolution_ to be set, which the confirm button's handler checks before calling. The
  // screen is given a copy in a list of one.
  mine->setDatas(std::vector<json>{*mySolution_});
  // It hands its result back to handleData.
  startViewController(mine, true);
}

// --- Posts ---

std::optional<json> ProblemDetailController::contentParams() {
  const auto& input = inputBarView_->inputTextView();
  std::string text = input ? input->text() : "";
  // The prefix "@name " stays whole (the bar refuses edits inside it), so it is cut as a whole.
  const auto prefix = inputBarView_->reserveRange().length;
  // The prefix length counts UTF-16 units while the string holds UTF-8 bytes, so it is converted
  // first. For "@李 " the length is 3, but 1 + 3 + 1 = 5 bytes have to go.
  if (prefix > 0) text.erase(0, platform::utf8OffsetOfUTF16(text, prefix));
  // Runs after the cut, so a reply holding nothing but its prefix counts as blank. A cached photo
  // is enough by itself, and blank text is then let through.
  if (!cacheImage_ && (!input || isBlank(text))) {
    showNegativeToastWithMessage("请不要灌水");
    return std::nullopt;
  }
  json params = json::object();
  if (input) params["content"] = text;
  return params;
}

void ProblemDetailController::postAnswer() {
  // The id is looked up before the text is checked, so a problem without one ends in the log and
  // shows the user no toast.
  const auto problemId = idOf(params_, "problem_id");
  if (!problemId) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "problem without an id: answer not sent");
    return;
  }
  auto params = contentParams();
  if (!params) return;
  // The new answer goes to the problem's own path. The closing entries name the field of the
  // server's reply that holds the record, and the method that merges this record into the list.
  sendBarPost({pathByAppendingId("/wenda/problems", *problemId) + "/solutions", std::move(*params),
               inputBarView_->cachedExtraData(), "正在回答", "正在回答", "回答成功", "回答失败", "solution",
               &ProblemDetailController::answerPosted});
}

void ProblemDetailController::postReply() {
  // A copy taken now travels with the post to commentPosted. The bar may be given other data while
  // the request runs without changing which record the comment is placed under.
  const json target = inputBarView_->cachedExtraData();
  const auto solutionId = idOf(target, "solution_id");
  if (!solutionId) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "reply without an answer id: not sent");
    return;
  }
  auto params = contentParams();
  if (!params) return;
  // Only a reply to a comment names the user answered; the comment's own id is not sent.
  if (idOf(target, "comment_id")) (*params)["at_usercode"] = field(target, "usercode");
  sendBarPost({pathByAppendingId("/wenda/solutions", *solutionId) + "/comments", std::move(*params), target, "正在回复",
               "正在回复", "回复成功", "回复失败", "comment", &ProblemDetailController::commentPosted});
}

void ProblemDetailController::postEdit() {
  const json target = inputBarView_->cachedExtraData();
  const auto solutionId = idOf(target, "solution_id");
  if (!solutionId) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "edit without an answer id: not sent");
    return;
  }
  auto params = contentParams();
  if (!params) return;
  // The picture stays unless a new photo replaces it.
  const json picture = field(target, "img_url");
  // Sends the present picture's address along. If a photo is cached, the upload in sendBarPost
  // overwrites this key before the edit is submitted. A missing or empty address adds no key.
  if (picture.is_string() && !picture.get<std::string>().empty()) (*params)["img_url"] = picture;
  (*params)["_method"] = "PUT";
  sendBarPost({pathByAppendingId("/wenda/solutions", *solutionId), std::move(*params), target, "正在修改",
               "正在" + inputBarView_->confirmButtonTitle(), "修改成功", "修改失败", "solution",
               &ProblemDetailController::answerEdited});
}

// Posts at once when no photo is cached. Otherwise the photo is uploaded first and the upload's
// callback submits the post, so a failed upload sends nothing and leaves text and photo in place
// for another try.
void ProblemDetailController::sendBarPost(BarPost post) {
  if (!cacheImage_) {
    showHUDProgressingBarWithTitle(post.busyTitle);
    submitBarPost(post, false);
    return;
  }
  showHUDProgressingBarWithTitle("正在上传图片");
  const auto jpeg = platform::UIImageJPEGRepresentation(*cacheImage_, 1.0);
  if (!jpeg) {
    dismissHUDProgressingBarWithFailure("图片上传失败");
    return;
  }
  auto weakSelf = weakAs<ProblemDetailController>();
  // The callback can run several times, for progress and then for the outcome. It owns a copy of
  // the post, because sendBarPost has long returned by then, and holds the screen weakly.
  UploadProxy::proxy()->uploadFileWithParams(
      {{"file_data", json::binary(std::vector<std::uint8_t>(jpeg->begin(), jpeg->end()))}},
      [weakSelf, post](const std::optional<std::string>&, std::int64_t state, const json& reply, double progress) {
        auto self = weakSelf.lock();
        if (!self) return;
        // The key becomes part of the picture's address, so an upload reported as succeeded
        // without one is treated as failed.
        const std::string key = textOf(reply, "key");
        if (state == UploadProgressed) {
          self->showHUDProgressingBarWithProgress(progress, percentText(progress));
        } else if (state == UploadFailed || (state == UploadSucceeded && key.empty())) {
          self->dismissHUDProgressingBarWithFailure("图片上传失败");
        } else if (state == UploadSucceeded) {
          // The captured post is const inside the callback, so the address is added to a fresh
          // copy.
          BarPost withPicture = post;
          withPicture.params["img_url"] = platform::DeploymentSettings::current().pictureHost() + "/" + key;
          self->showHUDProgressingBarWithTitle(post.busyTitleAfterUpload);
          self->submitBarPost(withPicture, true);
        }
      });
}

void ProblemDetailController::submitBarPost(const BarPost& post, bool uploaded) {
  auto weakSelf = weakAs<ProblemDetailController>();
  // Both outcomes close the progress display opened by sendBarPost. Once the screen is gone, the
  // reply is dropped without touching any state.
  postQARecord(post.path, post.params, post.recordKey, [weakSelf, post, uploaded](const QAPostReply& reply) {
        auto self = weakSelf.lock();
        if (!self) return;
        if (!reply.taken) {
          // Text, photo and target stay, so the user may send again.
          self->dismissHUDProgressingBarWithFailure(post.failedTitle);
          return;
        }
        self->dismissHUDProgressingBarWithSuccess(post.doneTitle);
        // Only a photo that went out with this post is cleared. One chosen while a post without a
        // picture was under way stays cached for the next post.
        if (uploaded) {
          self->cacheImage_.reset();
          self->inputBarView_->setLeftImage(nullptr);
        }
        const json& record = reply.record;
        if (!record.is_object()) {
          // Taken, but nothing to show: the list and the own answer stay as they are.
          platform::writeLog(platform::LogLevel::Warning, "qa", "post taken without its record");
          self->retrieveInputBar();
          return;
        }
        ((*self).*post.merge)(record, post.target);
      });
}

// --- Merging what the server took ---

void ProblemDetailController::answerPosted(const json& solution, const json&) {
  mySolution_ = solution;
  mySolutionId_ = idOf(solution, "solution_id");
  retrieveInputBar();
  // An empty list gains its title and the answer together, so the whole table is reloaded instead
  // of animating a single row.
  if (datas_.empty()) {
    datas_.push_back(kAnswerTitle);
    datas_.push_back(solution);
    tableView_->reloadData();
    return;
  }
  // After the title row when the list has one; an id-only screen's list starts with its answers.
  const std::size_t index = datas_[0].is_string() ? 1 : 0;
  // The record enters datas_ before the table hears of the row, so that both agree on the count
  // when the update closes. With listStart() at 2 and a title in front, index 1 becomes row 3.
  datas_.insert(datas_.begin() + static_cast<std::ptrdiff_t>(index), solution);
  tableView_->beginUpdates();
  tableView_->insertRowsAtIndexPaths({{0, listStart() + static_cast<std::int64_t>(index)}},
                                     UITableViewRowAnimation::Automatic);
  tableView_->endUpdates();
  // The insertion pushes later rows down by one without reloading them, so the positions held by
  // visible comments have to be brought up to date.
  refreshVisibleCommentPositions();
}

void ProblemDetailController::commentPosted(const json& comment, const json& target) {
  retrieveInputBar();
  // The target is found where it stands now: rows may have come and gone since the reply began.
  const auto commentId = idOf(target, "comment_id");
  const auto solutionId = idOf(target, "solution_id");
  // A reply to a comment is placed by the comment's id, a reply to the answer by the answer's. The
  // answer's index is needed in both cases to find where its comments end.
  const auto found = commentId ? indexOfComment(datas_, *commentId) : indexOfAnswer(datas_, solutionId.value_or(""));
  const auto answer = indexOfAnswer(datas_, solutionId.value_or(""));
  // The server has already taken the reply, so this is no failure for the user; there is just no
  // row left to attach it to.
  if (!found || !answer) {
    platform::writeLog(platform::LogLevel::Warning, "qa", "reply taken for a record no longer listed");
    return;
  }
  json record = comment;
  record["relative_date"] = DateTool::relativeDateFromTime(platform::unsignedLongLongValue(field(record, "timestamp")));

  const std::int64_t start = listStart();
  const std::size_t end = endOfAnswerComments(datas_, *answer);
  // Index of the answer's last comment, or of the answer itself when it has none. An answer at 3
  // with comments at 4 and 5 gives end 6 and last 5; without comments, end is 4 and last is 3,
  // which rules out the first branch below.
  const std::size_t last = end - 1;
  // The answer's last comment on screen takes the new one below it, or only counts it when
  // further comments are still to be loaded; otherwise it goes right after the target.
  const bool lastOnScreen = last > *answer && tableView_->cellForRowAtIndexPath({0, start + static_cast<std::int64_t>(last)});
  std::int64_t reloadRow;
  std::optional<std::int64_t> insertRow;
  if (lastOnScreen) {
    reloadRow = start + static_cast<std::int64_t>(last);
    const std::int64_t more = platform::integerValue(field(datas_[last], "more_comment_count"));
    if (more >= 1) {
      // The new comment is among those not loaded yet, so it is only counted: 4 becomes 5, the row
      // is redrawn and none is inserted.
      datas_[last]["more_comment_count"] = more + 1;
    } else {
      // With listStart() at 2 and last at 5, the record goes to index 6, row 7 is reloaded and row
      // 8 inserted.
      datas_.insert(datas_.begin() + static_cast<std::ptrdiff_t>(last + 1), std::move(record));
      insertRow = reloadRow + 1;
    }
  } else {
    // Directly below the target: found at 3 with listStart() at 2, the record takes index 4, row 5
    // is reloaded and row 6 inserted.
    datas_.insert(datas_.begin() + static_cast<std::ptrdiff_t>(*found + 1), std::move(record));
    reloadRow = start + static_cast<std::int64_t>(*found);
    insertRow = reloadRow + 1;
  }
  // One batch for both changes. The inserted row lies below the reloaded one, so the reloaded row
  // has the same number before and after the insertion.
  tableView_->beginUpdates();
  tableView_->reloadRowsAtIndexPaths({{0, reloadRow}}, UITableViewRowAnimation::Fade);
  if (insertRow) tableView_->insertRowsAtIndexPaths({{0, *insertRow}}, UITableViewRowAnimation::Bottom);
  tableView_->endUpdates();
  refreshVisibleCommentPositions();
}

void ProblemDetailController::answerEdited(const json& solution, const json& target) {
  mySolution_ = solution;
  const auto id = idOf(solution, "solution_id");
  if (id) mySolutionId_ = id;
  retrieveInputBar();
  // Found by its id, whichever way the edit began.
  const auto index = indexOfAnswer(datas_, id.value_or(idOf(target, "solution_id").value_or("")));
  // The own answer has been replaced above even if the list does not hold it, so the table is
  // redrawn as a whole.
  if (!index) {
    tableView_->reloadData();
    return;
  }
  // Replaced in place: no row moves, so the comment positions need no refresh here.
  datas_[*index] = solution;
  tableView_->beginUpdates();
  tableView_->reloadRowsAtIndexPaths({{0, listStart() + static_cast<std::int64_t>(*index)}}, UITableViewRowAnimation::Fade);
  tableView_->endUpdates();
}

// --- The photo ---

void ProblemDetailController::communityInputViewDidClickedLeftButton(ZVCommunityInputView&) {
  auto dialog = std::make_shared<ListDialogView>(std::vector<std::string>{"相册", "拍照"}, "上传图片");
  dialog->setDelegate(weakAs<ListDialogViewDelegate>());
  dialog->show();
}

void ProblemDetailController::listDialog(ListDialogView& dialog, std::int64_t position) {
  // An unknown position leaves the dialog open and the saved text untouched.
  if (position != kLibraryPosition && position != kCameraPosition) return;
  dialog.dismiss();
  const auto& input = inputBarView_->inputTextView();
  // The draft is kept across the picker and handed back by restoreBarAfterPicker, whether a photo
  // is chosen or not.
  cachedAnswerString_ = input ? std::optional(input->text()) : std::nullopt;
  openPicker(position == kCameraPosition ? platform::UIImagePickerControllerSourceType::Camera
                                         : platform::UIImagePickerControllerSourceType::PhotoLibrary);
}

void ProblemDetailController::openPicker(platform::UIImagePickerControllerSourceType source) {
  auto* navigation = navigationController();
  // Without a camera nothing is offered: the bar comes back as after a cancel.
  if (!navigation || !platform::UIImagePickerController::isSourceTypeAvailable(source)) {
    restoreBarAfterPicker();
    return;
  }
  auto picker = makePhotoPicker(source);
  picker->setDelegate(weakAs<platform::UIImagePickerControllerDelegate>());
  navigation->presentViewController(picker, true);
}

void ProblemDetailController::imagePickerControllerDidFinishPickingMediaWithInfo(
    platform::UIImagePickerController& picker, const platform::UIImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  // From here on a post takes the upload path in sendBarPost, until the photo has gone out with a
  // post that was taken.
  cacheImage_ = info.editedImage;
  inputBarView_->setLeftImage(cacheImage_);
  restoreBarAfterPicker();
}

// cacheImage_ is not touched, so a photo chosen earlier survives a cancelled second visit.
void ProblemDetailController::imagePickerControllerDidCancel(platform::UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
  restoreBarAfterPicker();
}

void ProblemDetailController::restoreBarAfterPicker() {
  auto weakSelf = weakAs<ProblemDetailController>();
  // Waits for the picker to leave before moving the bar or taking focus. The screen may be gone by
  // then, hence the weak reference.
  platform::RunLoop::main().dispatchAfter(kPickerSettleDelay, [weakSelf] {
    auto self = weakSelf.lock();
    if (!self) return;
    auto& bar = *self->inputBarView_;
    // Takes the draft and clears it in one step, so an old text cannot come back after a later
    // picker.
    const auto saved = std::exchange(self->cachedAnswerString_, std::nullopt);
    // With no draft and no own answer there is nothing to continue, so the bar just rests at the
    // bottom: a view 568 high and a bar 44 high give y = 524. In the other cases the bar reopens
    // in mode 2 with the draft and focus.
    if ((!saved || saved->empty()) && !self->mySolution_) {
      const CGRect f = bar.frame();
      bar.setFrame(CGRect::make(0, self->view()->bounds().height() - f.height(), f.width(), f.height()));
      return;
    }
    bar.setInputTextViewText(saved.value_or(""));
    bar.setCurrentInputViewMode(2);
    bar.becomeFirstResponder();
  });
}

// --- The keyboard ---

void ProblemDetailController::keyboardWillShowWithFrame(const CGRect& frame) {
  // Puts the bar's lower edge on the keyboard's upper edge: 568 - 216 - 44 = 308 for a view 568, a
  // keyboard 216 and a bar 44 high.
  moveInputBarTo(view()->bounds().height() - frame.height() - inputBarView_->frame().height());
}

void ProblemDetailController::keyboardWillChangeWithFrame(const CGRect& frame) { keyboardWillShowWithFrame(frame); }

void ProblemDetailController::keyboardWillHideWithFrame(const CGRect&) {
  moveInputBarTo(view()->bounds().height() - inputBarView_->frame().height());
}

// Aims at the same resting place as the will-hide call, so the bar ends at the bottom even if
// something moved it in between.
void ProblemDetailController::keyboardDidHideWithFrame(const CGRect& frame) { keyboardWillHideWithFrame(frame); }

void ProblemDetailController::moveInputBarTo(double y) {
  auto bar = inputBarView_;
  // Only the vertical place is chosen by the caller; width and height are read from the bar when
  // the block runs. The block shares ownership of the bar, so it needs no screen.
  platform::UIView::animateWithDuration(kBarDuration, [bar, y] {
    const CGRect f = bar->frame();
    bar->setFrame(CGRect::make(0, y, f.width(), f.height()));
  });
}

}  // namespace zelvo
