/*
 * Declares a control whose look is kept as one table per attribute, keyed by the state bits of
 * UIControl. Changes of state and of tint both lead to updateForState, which copies the resolved
 * values into the subviews. The current getters resolve afresh from the tables and the live state.
 * Inset setters only ask for layout, since they change where things go and not what is shown.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"

namespace zelvo::platform {

// The type picks the title's font size and the default colours: system buttons take theirs from
// the tint, custom ones use white. Only custom buttons dim their image while pressed.
enum class UIButtonType { Custom = 0, System = 1 };

// A control with a title, an image and a background image per state. A state without its own
// value shows the normal state's.
class UIButton : public UIControl {
 public:
  static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
  UIButton() : UIButton(CGRect{}) {}
  explicit UIButton(const CGRect& frame, UIButtonType type = UIButtonType::Custom);

  UIButtonType buttonType() const { return type_; }

  void setTitle(std::optional<std::string> title, unsigned state);
  std::optional<std::string> titleForState(unsigned state) const;
  void setAttributedTitle(std::optional<NSAttributedString> title, unsigned state);
  std::optional<NSAttributedString> attributedTitleForState(unsigned state) const;
  void setTitleColor(std::optional<UIColor> color, unsigned state);
  // Gives a colour in every case, falling back to the type's default, whereas the other getters
  // can come back empty.
  UIColor titleColorForState(unsigned state) const;
  void setImage(std::shared_ptr<const UIImage> image, unsigned state);
  std::shared_ptr<const UIImage> imageForState(unsigned state) const;
  void setBackgroundImage(std::shared_ptr<const UIImage> image, unsigned state);
  std::shared_ptr<const UIImage> backgroundImageForState(unsigned state) const;

  std::optional<std::string> currentTitle() const { return titleForState(state()); }
  UIColor currentTitleColor() const { return titleColorForState(state()); }
  std::shared_ptr<const UIImage> currentImage() const { return imageForState(state()); }
  std::shared_ptr<const UIImage> currentBackgroundImage() const { return backgroundImageForState(state()); }

  const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

  UIEdgeInsets contentEdgeInsets() const { return contentInsets_; }
  void setContentEdgeInsets(UIEdgeInsets insets) { contentInsets_ = insets; setNeedsLayout(); }
  UIEdgeInsets titleEdgeInsets() const { return titleInsets_; }
  void setTitleEdgeInsets(UIEdgeInsets insets) { titleInsets_ = insets; setNeedsLayout(); }
  UIEdgeInsets imageEdgeInsets() const { return imageInsets_; }
  void setImageEdgeInsets(UIEdgeInsets insets) { imageInsets_ = insets; setNeedsLayout(); }
  bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
  void setAdjustsImageWhenHighlighted(bool value) { adjustsImageWhenHighlighted_ = value; }

  // The size passed in is ignored; the result depends only on the content, the background image
  // and the content insets.
  CGSize sizeThatFits(CGSize size) const override;
  void layoutSubviews() override;
  void tintColorDidChange() override { updateForState(); }
  // A tap recogniser on an ancestor does not take a tap from the button.
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

 protected:
  void stateDidChange() override { updateForState(); }

 private:
  // The body is in button.cpp, so the template can be instantiated only there. Inline code in this
  // header has to go through the getters for each attribute.
  template <class T>
  std::optional<T> lookup(const std::map<unsigned, T>& values, unsigned state) const;
  void updateForState();
  CGSize titleSize() const;

  // Set by the constructor and not changed afterwards, which matters because the title font is
  // chosen from it only once.
  UIButtonType type_;
  // Keys are whole state masks, with 0 for normal. A combination such as highlighted plus selected
  // is a key of its own, separate from its two parts.
  std::map<unsigned, std::string> titles_;
  std::map<unsigned, NSAttributedString> attributedTitles_;
  std::map<unsigned, UIColor> titleColors_;
  std::map<unsigned, std::shared_ptr<const UIImage>> images_;
  std::map<unsigned, std::shared_ptr<const UIImage>> backgroundImages_;
  // The constructor creates these three views and nothing replaces them, so the other methods use
  // them unchecked.
  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UIImageView> imageView_;
  std::shared_ptr<UIImageView> backgroundView_;
  // Content insets shrink the area that image and title are centred in and add to the fitting
  // size. The two insets below only shift their own view after that.
  UIEdgeInsets contentInsets_;
  UIEdgeInsets titleInsets_;
  UIEdgeInsets imageInsets_;
  // Read by updateForState, so a new value shows from the next update of state, content or tint.
  bool adjustsImageWhenHighlighted_ = true;
};

// A single tap recogniser (one tap, one finger), the kind a button or a switch keeps for itself.
bool isSingleTapRecognizer(const UIGestureRecognizer& recognizer);

}  // namespace zelvo::platform
