#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace zelvo::platform {

class UISearchBar;

// What a search bar tells its delegate. Every operation is optional.
class UISearchBarDelegate {
 public:
  virtual ~UISearchBarDelegate() = default;
  virtual bool searchBarShouldBeginEditing(UISearchBar& searchBar) { return true; }
  virtual void searchBarTextDidBeginEditing(UISearchBar& searchBar) {}
  // Each change the user makes.
  virtual void searchBarTextDidChange(UISearchBar& searchBar, const std::string& searchText) {}
  // The keyboard's search key.
  virtual void searchBarSearchButtonClicked(UISearchBar& searchBar) {}
  virtual void searchBarCancelButtonClicked(UISearchBar& searchBar) {}
  virtual void searchBarTextDidEndEditing(UISearchBar& searchBar) {}
};

// A search field on a bar, with a cancel button when asked for. The field's return key reads
// "search" and tells the delegate; the bar stays first responder until a screen resigns it
// (resigning the bar resigns its field).
class UISearchBar : public UIView {
 public:
  static constexpr double kHeight = 44;

  UISearchBar() : UISearchBar(CGRect{}) {}
  explicit UISearchBar(const CGRect& frame);
  ~UISearchBar() override;

  const std::string& text() const { return field_->text(); }
  void setText(std::optional<std::string> text) { field_->setText(std::move(text)); }
  const std::optional<std::string>& placeholder() const { return field_->placeholder(); }
  void setPlaceholder(std::optional<std::string> placeholder) { field_->setPlaceholder(std::move(placeholder)); }
  bool showsCancelButton() const { return showsCancelButton_; }
  void setShowsCancelButton(bool shows);
  const std::shared_ptr<UITextField>& searchField() const { return field_; }
  const std::shared_ptr<UIButton>& cancelButton() const { return cancel_; }

  std::shared_ptr<UISearchBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<UISearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

  bool canBecomeFirstResponder() const override { return true; }
  bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
  bool resignFirstResponder() override { return field_->resignFirstResponder(); }
  bool isFirstResponder() const override { return field_->isFirstResponder(); }

  CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }
  void layoutSubviews() override;

 private:
  class FieldEvents;
  std::shared_ptr<UITextField> field_;
  std::shared_ptr<UIButton> cancel_;
  std::shared_ptr<FieldEvents> events_;
  std::weak_ptr<UISearchBarDelegate> delegate_;
  bool showsCancelButton_ = false;
};

}  // namespace zelvo::platform
