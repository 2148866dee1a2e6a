#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/tap_image_view.h"

namespace zelvo {

// Cells of an older problem page that the problem screen keeps registered but never shows: the
// problem's text, and an answer as a speech bubble, of another user or of the user.

// The problem's text alone.
class ProblemDetailProblemCell : public platform::UITableViewCell, public CellProtocol {
 public:
  explicit ProblemDetailProblemCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                    std::string reuseIdentifier = reuseID<ProblemDetailProblemCell>());

  std::shared_ptr<platform::UILabel> problemContent() const { return problemContent_.lock(); }
  double problemContentWidthConstraint() const { return problemContentWidthConstraint_; }

  // A value that is no text shows empty.
  void layoutContent(const nlohmann::json& content);
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UILabel> problemContent_;
  double problemContentWidthConstraint_ = 0;
};

// What both answer bubbles share: the answerer, the bubble with the text and an optional
// picture, and the reply and like marks under it.
class ProblemDetailCommentCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kPictureHeight = 100;
  // Kept for an answer without a picture.
  static constexpr double kNoPictureHeight = 1;

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> nickName() const { return nickName_.lock(); }
  std::shared_ptr<platform::UILabel> timestamp() const { return timestamp_.lock(); }
  std::shared_ptr<platform::UILabel> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> background() const { return background_.lock(); }
  std::shared_ptr<TapImageView> image() const { return image_.lock(); }
  std::shared_ptr<platform::UIImageView> commentButton() const { return commentButton_.lock(); }
  std::shared_ptr<platform::UIImageView> likeButton() const { return likeButton_.lock(); }
  std::shared_ptr<platform::UILabel> likeCount() const { return likeCount_.lock(); }
  double imageViewHeightConstraint() const { return imageViewHeightConstraint_; }

  // A content that is no text shows empty; a picture shows only for a text URL.
  void layoutContent(const nlohmann::json& content, const nlohmann::json& imageUrl);
  double getCellHeight() const override;
  void layoutSubviews() override;

 protected:
  // The bubble on the avatar's right, or (the user's own) on its left; the text is as wide as
  // the main screen less `textRoom`.
  ProblemDetailCommentCell(platform::UITableViewCellStyle style, std::string reuseIdentifier, bool mine,
                           double textRoom);
  double textWidth_ = 0;

 private:
  double bubbleBottom() const;

  bool mine_;
  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> nickName_;
  std::weak_ptr<platform::UILabel> timestamp_;
  std::weak_ptr<platform::UILabel> contentLabel_;
  std::weak_ptr<platform::UIImageView> background_;
  std::weak_ptr<TapImageView> image_;
  std::weak_ptr<platform::UIImageView> commentButton_;
  std::weak_ptr<platform::UIImageView> likeButton_;
  std::weak_ptr<platform::UILabel> likeCount_;
  double imageViewHeightConstraint_ = kNoPictureHeight;
};

// Another user's answer, with the accept control and the accepted mark.
class ProblemDetailCommentOtherCell : public ProblemDetailCommentCell {
 public:
  explicit ProblemDetailCommentOtherCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<ProblemDetailCommentOtherCell>());

  std::shared_ptr<platform::UIView> likeButtonMask() const { return likeButtonMask_.lock(); }
  std::shared_ptr<platform::UIButton> acceptButton() const { return acceptButton_.lock(); }
  std::shared_ptr<platform::UIImageView> acceptedSign() const { return acceptedSign_.lock(); }
  double contentLabelWidthConstraint() const { return textWidth_; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIView> likeButtonMask_;
  std::weak_ptr<platform::UIButton> acceptButton_;
  std::weak_ptr<platform::UIImageView> acceptedSign_;
};

// The user's own answer.
class ProblemDetailCommentMeCell : public ProblemDetailCommentCell {
 public:
  explicit ProblemDetailCommentMeCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                      std::string reuseIdentifier = reuseID<ProblemDetailCommentMeCell>());

  double textContentWidthConstraint() const { return textWidth_; }
};

}  // namespace zelvo
