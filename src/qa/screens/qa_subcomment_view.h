#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"
#include "src/qa/subcomment_content.h"

namespace zelvo {

class QASubcommentView;

// Told of taps on a comment row and on its further-comments link.
class SubcommentViewDelegate {
 public:
  virtual ~SubcommentViewDelegate() = default;
  virtual void subcommentDidClickAtComment(QASubcommentView& view, const std::string& comment,
                                           const std::string& userId, const std::string& userName) {}
  // Never sent by the view; kept for a tap on the writer.
  virtual void subcommentDidClickAtSender(QASubcommentView& view, const std::string& userId,
                                          const std::string& userName) {}
  // The link: load further comments of the answer, then call `complete` once.
  virtual void subcommentDidClickAtMoreCommentLabel(QASubcommentView& view, const std::optional<std::string>& commentId,
                                                    const std::optional<std::string>& solutionId,
                                                    std::function<void(bool)> complete) = 0;
};

// One comment under an answer: "name:comment time" in a grey block whose corners and hairlines
// join the rows of one answer into one rounded block, and on the last row a link to further
// comments. Laid out by hand from the record; its parts are made once and reused.
class QASubcommentView : public platform::UIView, public ControlContainerDelegate {
 public:
  QASubcommentView() : QASubcommentView(platform::CGRect{}) {}
  explicit QASubcommentView(const platform::CGRect& frame);

  // Needs a record with a name, an id and a comment; anything less leaves the view as it was.
  void configWithSubcommentContent(const std::shared_ptr<SubcommentContent>& content);
  const std::shared_ptr<SubcommentContent>& commentContent() const { return commentContent_; }
  // (frame width, the height of the last configuration).
  platform::CGSize intrinsicContentSize() const { return {frame().width(), height_}; }
  platform::CGSize sizeThatFits(platform::CGSize size) const override { return intrinsicContentSize(); }

  std::shared_ptr<SubcommentViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SubcommentViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The name and the link.
  platform::UIColor mainTintColor() const;
  void setMainTintColor(std::optional<platform::UIColor> color);
  platform::UIColor contentTextColor() const;
  void setContentTextColor(std::optional<platform::UIColor> color);
  platform::UIColor dateColor() const;
  void setDateColor(std::optional<platform::UIColor> color);
  platform::UIColor contentBackgroundColor() const;
  void setContentBackgroundColor(std::optional<platform::UIColor> color);
  // While a finger is down on the row.
  platform::UIColor selectedBackgroundColor() const;
  void setSelectedBackgroundColor(std::optional<platform::UIColor> color) { selectedBackgroundColor_ = color; }
  platform::UIColor separatorColor() const;
  void setSeparatorColor(std::optional<platform::UIColor> color);

  // The link's tap.
  void moreCommentLabelClick();

  // Parts, for tests.
  const std::shared_ptr<platform::UILabel>& contentLabel() const { return contentLabel_; }
  const std::shared_ptr<platform::UIView>& backgroundContainer() const { return backgroundContainer_; }
  const std::shared_ptr<platform::UIView>& background() const { return background_; }
  const std::shared_ptr<platform::UIView>& separator() const { return separator_; }
  const std::shared_ptr<platform::UILabel>& moreCommentLabel() const { return moreCommentLabel_; }
  const std::shared_ptr<platform::UIActivityIndicatorView>& spinner() const { return spinner_; }
  const std::shared_ptr<ControlContainer>& clickContainer() const { return clickContainer_; }

  void controlContainerWillClick(ControlContainer& container) override;
  void controlContainerDidClick(ControlContainer& container) override;
  void controlContainerCancelClick(ControlContainer& container) override;

 private:
  void reconfigure();
  void layOutLink(const SubcommentContent& content, double width, double below);

  std::weak_ptr<SubcommentViewDelegate> delegate_;
  std::shared_ptr<ControlContainerRelay> relay_ = std::make_shared<ControlContainerRelay>(*this);
  std::shared_ptr<SubcommentContent> commentContent_;
  std::optional<platform::UIColor> mainTintColor_;
  std::optional<platform::UIColor> contentTextColor_;
  std::optional<platform::UIColor> dateColor_;
  std::optional<platform::UIColor> contentBackgroundColor_;
  std::optional<platform::UIColor> selectedBackgroundColor_;
  std::optional<platform::UIColor> separatorColor_;

  double height_ = 0;
  std::shared_ptr<platform::UILabel> contentLabel_;
  std::shared_ptr<platform::UIView> backgroundContainer_;
  std::shared_ptr<platform::UIView> background_;
  std::shared_ptr<platform::UIView> separator_;
  std::shared_ptr<platform::UILabel> moreCommentLabel_;
  std::shared_ptr<platform::UIActivityIndicatorView> spinner_;
  std::shared_ptr<ControlContainer> clickContainer_;
  std::string cachedComment_;
  std::string cachedUserName_;
  std::string cachedUserId_;
  bool linkLocked_ = false;
};

}  // namespace zelvo
