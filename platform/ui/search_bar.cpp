/*
 * Connects a text field and a cancel button to one search delegate. The field reports editing and
 * return through FieldEvents, while text changes and cancel taps arrive through control targets.
 * Each route looks up the delegate when the event happens, so one set later or already destroyed
 * is handled without rewiring.
 */
#include "platform/ui/search_bar.h"

namespace zelvo::platform {

// The field's delegate: the bar's calls, made from the field's.
class UISearchBar::FieldEvents : public UITextFieldDelegate {
 public:
  explicit FieldEvents(UISearchBar& bar) : bar_(bar) {}
  bool textFieldShouldBeginEditing(UITextField&) override {
    // The locked pointer keeps the delegate alive for the length of the call; with no delegate,
    // editing is allowed.
    auto delegate = bar_.delegate();
    return !delegate || delegate->searchBarShouldBeginEditing(bar_);
  }
  void textFieldDidBeginEditing(UITextField&) override {
    if (auto delegate = bar_.delegate()) delegate->searchBarTextDidBeginEditing(bar_);
  }
  bool textFieldShouldReturn(UITextField&) override {
    if (auto delegate = bar_.delegate()) delegate->searchBarSearchButtonClicked(bar_);
    return true;
  }
  void textFieldDidEndEditing(UITextField&) override {
    if (auto delegate = bar_.delegate()) delegate->searchBarTextDidEndEditing(bar_);
  }

 private:
  // A plain reference, so this object must not be called once the bar is gone.
  UISearchBar& bar_;
};

UISearchBar::UISearchBar(const CGRect& frame)
    : UIView(frame),
      field_(std::make_shared<UITextField>()),
      cancel_(std::make_shared<UIButton>()),
      events_(std::make_shared<FieldEvents>(*this)) {
  setBackgroundColor(UIColor::colorWithRGBA(0.79, 0.79, 0.81, 1));
  field_->setBorderStyle(UITextBorderStyle::RoundedRect);
  field_->setFont(UIFont::systemFontOfSize(14));
  field_->setReturnKeyType(UIReturnKeyType::Search);
  field_->setClearButtonMode(UITextFieldViewMode::WhileEditing);
  field_->setDelegate(events_);
  field_->addTarget(
      [this](UIControl&, UIEvent*) {
        if (auto delegate = this->delegate()) delegate->searchBarTextDidChange(*this, text());
      },
      UIControlEventEditingChanged);
  addSubview(field_);
  cancel_->setTitle("取消", UIControlStateNormal);
  cancel_->titleLabel()->setFont(UIFont::systemFontOfSize(16));
  cancel_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  cancel_->setHidden(true);
  cancel_->addTarget(
      [this](UIControl&, UIEvent*) {
        if (auto delegate = this->delegate()) delegate->searchBarCancelButtonClicked(*this);
      },
      UIControlEventTouchUpInside);
  addSubview(cancel_);
}

UISearchBar::~UISearchBar() = default;

void UISearchBar::setShowsCancelButton(bool shows) {
  showsCancelButton_ = shows;
  cancel_->setHidden(!shows);
  // The field's width depends on the flag, so the frames have to be worked out again.
  setNeedsLayout();
}

void UISearchBar::layoutSubviews() {
  const CGRect b = bounds();
  const double cancelWidth = showsCancelButton_ ? 52 : 0;
  // At width 320 with the button shown, the field runs from 8 to 260 and the button from 264 to
  // 316; without it the field reaches 312. The max keeps a very narrow bar from giving a negative
  // width.
  field_->setFrame(CGRect::make(8, (b.height() - 28) / 2, std::max(0.0, b.width() - 16 - cancelWidth), 28));
  cancel_->setFrame(CGRect::make(b.width() - cancelWidth - 4, 0, cancelWidth, b.height()));
}

}  // namespace zelvo::platform
