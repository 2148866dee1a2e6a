#pragma once

#include <any>
#include <memory>

#include "platform/ui/gestures.h"
#include "platform/ui/image_view.h"

namespace zelvo {

class TapImageView;

class TapImageViewDelegate {
 public:
  virtual ~TapImageViewDelegate() = default;
  virtual void tappedWithObject(TapImageView& view) = 0;
};

// A picture that fills its frame, cropped to it, and tells a delegate of taps; it carries data
// of its owner's choosing.
class TapImageView : public platform::UIImageView {
 public:
  explicit TapImageView(const platform::CGRect& frame);

  const std::any& identifier() const { return identifier_; }
  void setIdentifier(std::any identifier) { identifier_ = std::move(identifier); }
  std::shared_ptr<TapImageViewDelegate> t_delegate() const { return delegate_.lock(); }
  // With a delegate one more tap recogniser joins the view; with none every recogniser leaves.
  void setT_delegate(std::weak_ptr<TapImageViewDelegate> delegate);
  void tapped(platform::UIGestureRecognizer& recognizer);

 private:
  std::any identifier_;
  std::weak_ptr<TapImageViewDelegate> delegate_;
};

}  // namespace zelvo
