#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/gestures.h"
#include "platform/ui/label.h"

namespace zelvo {

// The slider's knob: a filled disc with a thin white ring inside.
class SEFilterKnob : public platform::UIButton {
 public:
  explicit SEFilterKnob(const platform::CGRect& frame);

  const platform::UIColor& handlerColor() const { return handlerColor_; }
  void setHandlerColor(const platform::UIColor& color);
  void drawRect(const platform::CGRect& rect) override;

 private:
  platform::UIColor handlerColor_;
};

class SEFilterControlDelegate {
 public:
  virtual ~SEFilterControlDelegate() = default;
  virtual void filterControlDidSelectIndexAt(std::int64_t index) {}
};

// A slider with one stop per title (at least two): titles under the track, a dot per stop and a
// knob that snaps to the nearest stop. A tap anywhere commits at once; a drag tells the delegate
// on every move and commits when the knob is let go. Always 70 points high.
class SEFilterControl : public platform::UIControl {
 public:
  static constexpr double kHeight = 70;
  static constexpr double kMargin = 25;
  static constexpr double kChosenScale = 1.15;
  static constexpr std::int64_t kTitleTagBase = 50;

  SEFilterControl(const platform::CGRect& frame, const std::vector<std::string>& titles);

  std::int32_t SelectedIndex() const { return selectedIndex_; }
  // Moves the knob and the titles and sends value-changed; the delegate is not told.
  void setSelectedIndex(std::int32_t index);
  void setHandlerColor(const platform::UIColor& color) { handler_->setHandlerColor(color); }
  void setTitlesColor(const platform::UIColor& color);
  void setTitlesFont(const platform::UIFont& font);
  const platform::UIColor& progressColor() const { return progressColor_; }
  // Shows at the next drawing.
  void setProgressColor(const platform::UIColor& color) { progressColor_ = color; }
  const std::shared_ptr<platform::UIView>& progressBackground() const { return progressBackground_; }
  void setProgressBackground(std::shared_ptr<platform::UIView> view) { progressBackground_ = std::move(view); }
  const std::shared_ptr<SEFilterKnob>& handler() const { return handler_; }
  const std::vector<std::string>& titlesArr() const { return titlesArr_; }
  std::shared_ptr<SEFilterControlDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SEFilterControlDelegate> delegate) { delegate_ = std::move(delegate); }
  float oneSlotSize() const { return oneSlotSize_; }
  std::int64_t internalSelectedIndex() const { return internalSelectedIndex_; }

  platform::CGPoint getCenterPointForIndex(std::int32_t index) const;
  platform::CGPoint fixFinalPoint(platform::CGPoint origin) const;
  // Not clamped; halves round away from zero.
  std::int32_t getSelectedTitleInPoint(platform::CGPoint point) const;
  void animateTitlesToIndex(std::int32_t index);
  void animateHandlerToIndex(std::int32_t index);

  void drawRect(const platform::CGRect& rect) override;
  // Detaches the knob's handlers, then leaves the superview.
  void removeFromSuperview() override;

 private:
  double stopX(std::int32_t index) const;
  void itemSelected(platform::UIGestureRecognizer& recognizer);
  void touchDown(platform::UIEvent* event);
  void touchMove(platform::UIEvent* event);
  void touchUp();
  void stretchProgressTo(double knobX);

  std::vector<std::string> titlesArr_;
  std::shared_ptr<SEFilterKnob> handler_;
  std::shared_ptr<platform::UIView> progressBackground_;
  std::vector<std::shared_ptr<platform::UILabel>> titleLabels_;
  platform::UIColor progressColor_;
  std::int32_t selectedIndex_ = 0;
  std::int64_t internalSelectedIndex_ = 0;
  float oneSlotSize_ = 0;
  platform::CGPoint diffPoint_{};
  std::weak_ptr<SEFilterControlDelegate> delegate_;
};

}  // namespace zelvo
