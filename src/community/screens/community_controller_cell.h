#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"
#include "src/controls/tap_image_view.h"

namespace zelvo {

// A community problem drawn as a card: the asker and the subject at the top, the text, a
// picture when there is one, and the answer count with a quick-answer pill at the bottom. Only
// the text and the picture are filled; the rest of the outlets are left to their owner.
class CommunityControllerCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kPictureHeight = 100;
  static constexpr double kPictureTopMargin = 6;
  static constexpr double kPictureBottomMargin = 7;
  static constexpr double kNoPictureHeight = 1;
  static constexpr double kNoPictureMargin = 3;
  static constexpr std::uint32_t kCardBorder = 0xFFE6E6E6;
  static constexpr std::uint32_t kCourseColor = 0xFF0099FE;

  explicit CommunityControllerCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                   std::string reuseIdentifier = reuseID<CommunityControllerCell>());

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> nickName() const { return nickName_.lock(); }
  std::shared_ptr<platform::UILabel> timestamp() const { return timestamp_.lock(); }
  std::shared_ptr<platform::UILabel> courseLabel() const { return courseLabel_.lock(); }
  std::shared_ptr<platform::UILabel> answerCount() const { return answerCount_.lock(); }
  std::shared_ptr<platform::UILabel> answerButton() const { return answerButton_.lock(); }
  std::shared_ptr<platform::UILabel> contentLabel() const { return contentLabel_.lock(); }
  std::shared_ptr<TapImageView> image() const { return image_.lock(); }
  std::shared_ptr<platform::UIView> globalBackgroundView() const { return globalBackgroundView_.lock(); }
  std::shared_ptr<platform::UIView> quickAnswerBackground() const { return quickAnswerBackground_.lock(); }

  // The text's width; 0 follows the card.
  double contentWidthConstraint() const { return contentWidthConstraint_; }
  void setContentWidthConstraint(double width);
  double imageHeightConstraint() const { return imageHeightConstraint_; }
  double imageTopMarginConstraint() const { return imageTopMarginConstraint_; }
  double imageBottomMarginConstraint() const { return imageBottomMarginConstraint_; }

  // Content that is not a text shows as empty; a picture address that is not one shows none.
  void reLayoutByContent(const nlohmann::json& content, const nlohmann::json& imageUrl);

  // The card darkens while pressed, in place of the platform's own highlight.
  void setHighlighted(bool highlighted, bool animated = false) override;
  platform::CGSize sizeThatFits(platform::CGSize size) const override;
  // The fitting height at the cell's width, plus 3.
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  double contentWidthFor(double cellWidth) const;

  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> nickName_;
  std::weak_ptr<platform::UILabel> timestamp_;
  std::weak_ptr<platform::UILabel> courseLabel_;
  std::weak_ptr<platform::UILabel> answerCount_;
  std::weak_ptr<platform::UILabel> answerButton_;
  std::weak_ptr<platform::UILabel> contentLabel_;
  std::weak_ptr<TapImageView> image_;
  std::weak_ptr<platform::UIView> globalBackgroundView_;
  std::weak_ptr<platform::UIView> quickAnswerBackground_;
  double contentWidthConstraint_ = 0;
  double imageHeightConstraint_ = kNoPictureHeight;
  double imageTopMarginConstraint_ = kNoPictureMargin;
  double imageBottomMarginConstraint_ = kNoPictureMargin;
};

}  // namespace zelvo
