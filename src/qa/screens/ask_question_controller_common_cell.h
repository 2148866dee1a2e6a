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

// The list row of a problem on the ask screen: the asker's avatar, name and time, the question
// with an optional picture below it, and the number of answers at the bottom right. The screen
// fills the outlets; the cell lays them out and measures itself.
class AskQuestionControllerCommonCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kPictureHeight = 100;
  // Kept for a row without a picture.
  static constexpr double kNoPictureHeight = 1;

  explicit AskQuestionControllerCommonCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<AskQuestionControllerCommonCell>());

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> nickName() const { return nickName_.lock(); }
  std::shared_ptr<platform::UILabel> timestamp() const { return timestamp_.lock(); }
  std::shared_ptr<platform::UILabel> content() const { return content_.lock(); }
  std::shared_ptr<platform::UILabel> commentCount() const { return commentCount_.lock(); }
  std::shared_ptr<platform::UIImageView> commentIcon() const { return commentIcon_.lock(); }
  std::shared_ptr<TapImageView> image() const { return image_.lock(); }
  double contentWidthConstraint() const { return contentWidthConstraint_; }
  double imageHeightConstraint() const { return imageHeightConstraint_; }

  // A content that is no text shows empty; a picture shows only for a text URL.
  void layoutContent(const nlohmann::json& content, const nlohmann::json& imageUrl);
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  // Where the parts below the question start.
  double contentBottom() const;

  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> nickName_;
  std::weak_ptr<platform::UILabel> timestamp_;
  std::weak_ptr<platform::UILabel> content_;
  std::weak_ptr<platform::UILabel> commentCount_;
  std::weak_ptr<platform::UIImageView> commentIcon_;
  std::weak_ptr<TapImageView> image_;
  double contentWidthConstraint_ = 0;
  double imageHeightConstraint_ = kNoPictureHeight;
};

}  // namespace zelvo
