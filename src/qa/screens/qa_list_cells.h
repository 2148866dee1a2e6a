#pragma once

#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/control_container.h"
#include "src/controls/zv_table_view_cell.h"
#include "src/qa/screens/qa_list_content_view.h"

namespace zelvo {

// The list row of a problem: the asker's avatar and name with the tag at the top, the content
// block, and the time and the number of answers at the bottom. The screens fill the outlets.
class QAListCell : public ZVTableViewCell {
 public:
  // Above and below the content block.
  static constexpr double kTop = 48;
  static constexpr double kBottom = 34;

  explicit QAListCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                      std::string reuseIdentifier = reuseID<QAListCell>());

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> userNameLabel() const { return userNameLabel_.lock(); }
  std::shared_ptr<platform::UILabel> tagLabel() const { return tagLabel_.lock(); }
  std::shared_ptr<platform::UIView> tagIndicator() const { return tagIndicator_.lock(); }
  std::shared_ptr<QAListContentView> listContentView() const { return listContentView_.lock(); }
  std::shared_ptr<platform::UILabel> timestampLabel() const { return timestampLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> timestampIcon() const { return timestampIcon_.lock(); }
  std::shared_ptr<platform::UILabel> answerCountLabel() const { return answerCountLabel_.lock(); }
  std::shared_ptr<platform::UIImageView> answerCountIcon() const { return answerCountIcon_.lock(); }

  // The tag's text and its marker.
  void setTintColor(std::optional<platform::UIColor> color) override;
  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> userNameLabel_;
  std::weak_ptr<platform::UILabel> tagLabel_;
  std::weak_ptr<platform::UIView> tagIndicator_;
  std::weak_ptr<QAListContentView> listContentView_;
  std::weak_ptr<platform::UILabel> timestampLabel_;
  std::weak_ptr<platform::UIImageView> timestampIcon_;
  std::weak_ptr<platform::UILabel> answerCountLabel_;
  std::weak_ptr<platform::UIImageView> answerCountIcon_;
};

// The list row of an answer: the answerer's avatar, name and time, the like and reply marks at
// the top right, the content block, the accept control or the accepted mark, and a pointer down
// to the comment rows that follow.
class QACommentCell : public ZVTableViewCell {
 public:
  static constexpr double kTop = 68;
  static constexpr double kBottom = 12;
  // Where the content block starts; the screens lay it out for the table's width less 60.
  static constexpr double kContentLeft = 48;

  explicit QACommentCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                         std::string reuseIdentifier = reuseID<QACommentCell>());

  std::shared_ptr<platform::UIImageView> avatar() const { return avatar_.lock(); }
  std::shared_ptr<platform::UILabel> userNameLabel() const { return userNameLabel_.lock(); }
  std::shared_ptr<platform::UILabel> timestampLabel() const { return timestampLabel_.lock(); }
  std::shared_ptr<QAListContentView> listContentView() const { return listContentView_.lock(); }
  std::shared_ptr<platform::UIImageView> likeIcon() const { return likeIcon_.lock(); }
  std::shared_ptr<platform::UILabel> likeCount() const { return likeCount_.lock(); }
  const std::shared_ptr<platform::UIView>& likeCover() const { return likeCover_; }
  std::shared_ptr<platform::UIImageView> atIcon() const { return atIcon_.lock(); }
  const std::shared_ptr<platform::UIView>& atCover() const { return atCover_; }
  std::shared_ptr<platform::UIImageView> arrowImage() const { return arrowImage_.lock(); }
  std::shared_ptr<ControlContainer> acceptButtonContainer() const { return acceptButtonContainer_.lock(); }
  std::shared_ptr<platform::UIImageView> acceptedIcon() const { return acceptedIcon_.lock(); }

  double getCellHeight() const override;
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> avatar_;
  std::weak_ptr<platform::UILabel> userNameLabel_;
  std::weak_ptr<platform::UILabel> timestampLabel_;
  std::weak_ptr<QAListContentView> listContentView_;
  std::weak_ptr<platform::UIImageView> likeIcon_;
  std::weak_ptr<platform::UILabel> likeCount_;
  std::shared_ptr<platform::UIView> likeCover_;
  std::weak_ptr<platform::UIImageView> atIcon_;
  std::shared_ptr<platform::UIView> atCover_;
  std::weak_ptr<platform::UIImageView> arrowImage_;
  std::weak_ptr<ControlContainer> acceptButtonContainer_;
  std::weak_ptr<platform::UIImageView> acceptedIcon_;
};

}  // namespace zelvo
