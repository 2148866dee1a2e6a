/*
 * Resolves a button's title, colour and images for its current state and shows them in three
 * subviews. The setters here edit one per-state table and then run updateForState, which looks
 * each value up, hands it to the label and image views and asks for layout. Measuring and layout
 * read those subviews rather than the tables, so they see what updateForState last pushed. The
 * button also has a say in which gestures may begin on a touch that hit it.
 */
#include "platform/ui/button.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/gestures.h"

namespace zelvo::platform {

// The cast gives null for a recogniser of another class, so a pan gives false, as do a double tap
// and a two-finger tap.
bool isSingleTapRecognizer(const UIGestureRecognizer& recognizer) {
  auto* tap = dynamic_cast<const UITapGestureRecognizer*>(&recognizer);
  return tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1;
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
  return std::make_shared<UIButton>(CGRect{}, type);
}

UIButton::UIButton(const CGRect& frame, UIButtonType type) : UIControl(frame), type_(type) {
  // The three subviews must exist before updateForState runs at the end of the constructor,
  // because it uses them without a null check. The background is added first so that the image and
  // title lie over it.
  backgroundView_ = std::make_shared<UIImageView>();
  imageView_ = std::make_shared<UIImageView>();
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setFont(UIFont::systemFontOfSize(type == UIButtonType::System ? 15 : UIFont::buttonFontSize()));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  addSubview(backgroundView_);
  addSubview(imageView_);
  addSubview(titleLabel_);
  updateForState();
}

template <class T>
std::optional<T> UIButton::lookup(const std::map<unsigned, T>& values, unsigned state) const {
  // An exact match wins. For highlighted plus selected (1 | 4 = 5) the keys are tried in the order
  // 5, 1, 4, 0. With all three bits set (7), the pairs such as 5 are not tried, only the single
  // bits.
  if (auto it = values.find(state); it != values.end()) return it->second;
  // A combined state falls back to its parts, highlighted first, then to normal.
  for (unsigned part : {UIControlStateHighlighted, UIControlStateSelected, UIControlStateDisabled}) {
    if (!(state & part)) continue;
    if (auto it = values.find(part); it != values.end()) return it->second;
  }
  if (auto it = values.find(UIControlStateNormal); it != values.end()) return it->second;
  return std::nullopt;
}

void UIButton::setTitle(std::optional<std::string> title, unsigned state) {
  // An empty optional removes the state's entry, so the state falls back through lookup again. An
  // empty string is stored and hides the fallback.
  if (title) {
    titles_[state] = *title;
  } else {
    titles_.erase(state);
  }
  updateForState();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const { return lookup(titles_, state); }

void UIButton::setAttributedTitle(std::optional<NSAttributedString> title, unsigned state) {
  if (title) {
    attributedTitles_[state] = *title;
  } else {
    attributedTitles_.erase(state);
  }
  updateForState();
}

std::optional<NSAttributedString> UIButton::attributedTitleForState(unsigned state) const {
  return lookup(attributedTitles_, state);
}

void UIButton::setTitleColor(std::optional<UIColor> color, unsigned state) {
  if (color) {
    titleColors_[state] = *color;
  } else {
    titleColors_.erase(state);
  }
  updateForState();
}

UIColor UIButton::titleColorForState(unsigned state) const {
  // A colour found by lookup wins over the type's defaults, even one found only under normal.
  // Setting a normal colour on a system button therefore also replaces its faded highlight and its
  // disabled grey.
  if (auto c = lookup(titleColors_, state)) return *c;
  if (type_ == UIButtonType::System) {
    UIColor tint = tintColor();
    // Disabled is tested before highlighted, so a state with both bits shows the grey.
    if (state & UIControlStateDisabled) return UIColor::colorWithWhite(0.5, 0.5);
    if (state & UIControlStateHighlighted) return tint.colorWithAlphaComponent(0.2);
    return tint;
  }
  return UIColor::whiteColor();
}

void UIButton::setImage(std::shared_ptr<const UIImage> image, unsigned state) {
  if (image) {
    images_[state] = std::move(image);
  } else {
    images_.erase(state);
  }
  updateForState();
}

std::shared_ptr<const UIImage> UIButton::imageForState(unsigned state) const {
  // A missing image comes back as null. The setter erases on null, so the table holds no null
  // entries that could hide a fallback.
  return lookup(images_, state).value_or(nullptr);
}

void UIButton::setBackgroundImage(std::shared_ptr<const UIImage> image, unsigned state) {
  if (image) {
    backgroundImages_[state] = std::move(image);
  } else {
    backgroundImages_.erase(state);
  }
  updateForState();
}

std::shared_ptr<const UIImage> UIButton::backgroundImageForState(unsigned state) const {
  return lookup(backgroundImages_, state).value_or(nullptr);
}

void UIButton::updateForState() {
  unsigned s = state();
  // An attributed title wins over a plain one even when it comes from a fallback: with an
  // attributed normal title, a plain title set for highlighted does not show.
  if (auto attributed = attributedTitleForState(s)) {
    titleLabel_->setAttributedText(*attributed);
  } else {
    titleLabel_->setText(titleForState(s));
  }
  titleLabel_->setTextColor(titleColorForState(s));
  imageView_->setImage(imageForState(s));
  backgroundView_->setImage(backgroundImageForState(s));
  // A custom button with no highlighted image of its own darkens the normal one while pressed.
  bool dim = type_ == UIButtonType::Custom && adjustsImageWhenHighlighted_ && (s & UIControlStateHighlighted) &&
             images_.find(UIControlStateHighlighted) == images_.end();
  // The alpha is set on every update, so it returns to 1 once the highlight ends. Leaving
  // animation out makes the dimming immediate even when the state changes inside an animation
  // block.
  UIView::performWithoutAnimation([&] { imageView_->setAlpha(dim ? 0.5 : 1); });
  setNeedsLayout();
}

CGSize UIButton::titleSize() const {
  // No text means zero size, so a button with only an image gives the title no room.
  if (!titleLabel_->text() || titleLabel_->text()->empty()) return {};
  return titleLabel_->sizeThatFits({0, 0});
}

CGSize UIButton::sizeThatFits(CGSize) const {
  auto image = imageView_->image();
  CGSize is = image ? image->size() : CGSize{};
  CGSize ts = titleSize();
  // Image and title sit side by side, so widths add while the larger height counts. A 20 x 20
  // image, a 60 x 18 title and content insets of 10 at the sides and 5 above and below give 100 x
  // 30. A 120 x 24 background then raises it to 120 x 30. The title and image insets play no part.
  double w = is.width + ts.width + contentInsets_.left + contentInsets_.right;
  double h = std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom;
  if (auto bg = backgroundView_->image()) {
    w = std::max(w, bg->size().width);
    h = std::max(h, bg->size().height);
  }
  return {w, h};
}

void UIButton::layoutSubviews() {
  CGRect b = bounds();
  backgroundView_->setFrame(b);
  CGRect content = insetRect(b, contentInsets_);
  auto image = imageView_->image();
  CGSize is = image ? image->size() : CGSize{};
  CGSize ts = titleSize();
  // The image keeps its full width and the title gets what is left, down to zero. In a content
  // width of 100 with a 20 wide image, a 200 wide title is cut to 80.
  ts.width = std::min(ts.width, std::max(0.0, content.width() - is.width));
  // Centres image and title as one block. With content from 0 to 100, an image of 20 and a title
  // of 60, x is 50 - 40 = 10, so the image spans 10 to 30 and the title 30 to 90.
  double x = content.midX() - (is.width + ts.width) / 2;
  CGRect imageFrame = CGRect::make(x, content.midY() - is.height / 2, is.width, is.height);
  CGRect titleFrame = CGRect::make(x + is.width, content.midY() - ts.height / 2, ts.width, ts.height);
  // These insets move the frame by the difference of opposite sides and leave its size alone: left
  // 4 and right 0 shift it 4 to the right, while equal values cancel out.
  imageView_->setFrame(imageFrame.offsetBy(imageInsets_.left - imageInsets_.right, imageInsets_.top - imageInsets_.bottom));
  titleLabel_->setFrame(titleFrame.offsetBy(titleInsets_.left - titleInsets_.right, titleInsets_.top - titleInsets_.bottom));
}

bool UIButton::gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) {
  // UIGestureRecognizer::shouldBegin asks the view each touch hit, which is how a recogniser
  // attached to another view gets here. Only single taps are refused, so a pan on an ancestor can
  // still start from a touch on the button.
  if (recognizer.view() != this && isSingleTapRecognizer(recognizer)) return false;
  return true;
}

}  // namespace zelvo::platform
