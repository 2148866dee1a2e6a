/*
 * Holds what navigation bars and tab bars show: buttons, the content for one controller, and tabs.
 * Setters of displayed values store the value and then call onChange, through which the listening
 * bar learns that it has to read the item again. The callback carries no detail of what changed. A
 * navigation item also reports its title to key-value observers.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/key_value_observing.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

namespace zelvo::platform {

// Held only through shared_ptr here, so the declaration is enough and the header need not include
// the view's own.
class UIView;

enum class UIBarButtonItemStyle { Plain = 0, Bordered = 1, Done = 2 };

// A button of a navigation bar: a title or an image with an action, or a custom view.
class UIBarButtonItem : public std::enable_shared_from_this<UIBarButtonItem> {
 public:
  using Action = std::function<void(UIBarButtonItem&)>;
  // Public because the factory functions create items through std::make_shared and then fill in
  // the fields.
  UIBarButtonItem() = default;
  // initWithImage:style:target:action: and initWithTitle:..., with the target held weakly.
  static std::shared_ptr<UIBarButtonItem> itemWithImage(std::shared_ptr<const UIImage> image, UIBarButtonItemStyle style,
                                                        std::weak_ptr<void> target, Action action);
  static std::shared_ptr<UIBarButtonItem> itemWithTitle(std::string title, UIBarButtonItemStyle style,
                                                        std::weak_ptr<void> target, Action action);
  // Sets no action, so performAction does nothing on such an item until setTargetAction is called.
  static std::shared_ptr<UIBarButtonItem> itemWithCustomView(std::shared_ptr<UIView> view);

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); changed(); }
  const std::shared_ptr<const UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<const UIImage> image) { image_ = std::move(image); changed(); }
  UIBarButtonItemStyle style() const { return style_; }
  // Stored without calling onChange, as are the tag and the target with its action.
  void setStyle(UIBarButtonItemStyle style) { style_ = style; }
  const std::shared_ptr<UIView>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<UIView> view) { customView_ = std::move(view); changed(); }
  const std::optional<UIColor>& tintColor() const { return tintColor_; }
  void setTintColor(std::optional<UIColor> color) { tintColor_ = std::move(color); changed(); }
  bool isEnabled() const { return enabled_; }
  // Affects more than looks: performAction returns at once while the item is disabled.
  void setEnabled(bool enabled) { enabled_ = enabled; changed(); }
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  // The target only decides whether the action may run. The action receives the item, not the
  // target, so it must carry its own way to reach the object it works on. With an empty target it
  // runs regardless of the lifetime of any object.
  void setTargetAction(std::weak_ptr<void> target, Action action);
  // What a tap on the item's button does: the action, while its target lives.
  void performAction();

  // The bar that shows the item listens here.
  std::function<void()> onChange;

 private:
  // Runs inside the setter, after the value is stored, so the listener reads the new value. The
  // check is needed because an item that no bar shows may have no listener, and calling an empty
  // std::function throws.
  void changed() {
    if (onChange) onChange();
  }
  std::optional<std::string> title_;
  std::shared_ptr<const UIImage> image_;
  UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
  std::shared_ptr<UIView> customView_;
  std::optional<UIColor> tintColor_;
  bool enabled_ = true;
  std::int64_t tag_ = 0;
  std::weak_ptr<void> target_;
  // Written only by setTargetAction. While false, the action is not tied to the life of an object.
  bool hasTarget_ = false;
  Action action_;
};

// What a navigation bar shows for one controller. The title is observable under "title".
class UINavigationItem : public KeyValueObservable {
 public:
  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
    // Comes last, so observers hear of the title after the bar has been told. Both are told even
    // when the new title equals the old one.
    didChangeValueForKey("title");
  }
  const std::shared_ptr<UIView>& titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<UIView> view) { titleView_ = std::move(view); changed(); }
  // A view of the first entry of the list. With items A and B it returns A; setting the single
  // item to C then leaves a list of just C, and setting null leaves it empty.
  std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }
  void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
  // Refers to the item's own list, which the setters of this side change in place. Copy it before
  // a loop whose body may set new items.
  const std::vector<std::shared_ptr<UIBarButtonItem>>& leftBarButtonItems() const { return left_; }
  // Replaces the whole side in the order given; an empty list clears it. One onChange call covers
  // the whole replacement, however many items it holds.
  void setLeftBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) { left_ = std::move(items); changed(); }
  std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const { return right_.empty() ? nullptr : right_.front(); }
  void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
  const std::vector<std::shared_ptr<UIBarButtonItem>>& rightBarButtonItems() const { return right_; }
  void setRightBarButtonItems(std::vector<std::shared_ptr<UIBarButtonItem>> items) { right_ = std::move(items); changed(); }
  const std::shared_ptr<UIBarButtonItem>& backBarButtonItem() const { return back_; }
  void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item) { back_ = std::move(item); changed(); }
  bool hidesBackButton() const { return hidesBackButton_; }
  // Leaves the back item stored, so clearing the flag needs no new item.
  void setHidesBackButton(bool hides) { hidesBackButton_ = hides; changed(); }

  // The bar that shows the item listens here.
  std::function<void()> onChange;

 private:
  // Called once by each setter of this class, with no comparison of old and new values. A listener
  // that sets a value on the same item is therefore called again from within its own call.
  void changed() {
    if (onChange) onChange();
  }
  std::optional<std::string> title_;
  std::shared_ptr<UIView> titleView_;
  std::vector<std::shared_ptr<UIBarButtonItem>> left_;
  std::vector<std::shared_ptr<UIBarButtonItem>> right_;
  std::shared_ptr<UIBarButtonItem> back_;
  bool hidesBackButton_ = false;
};

// What a tab bar shows for one controller.
class UITabBarItem {
 public:
  UITabBarItem() = default;
  // Fills the fields directly instead of through the setters, as no listener can be attached yet.
  UITabBarItem(std::optional<std::string> title, std::shared_ptr<const UIImage> image,
               std::shared_ptr<const UIImage> selectedImage)
      : title_(std::move(title)), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title) { title_ = std::move(title); changed(); }
  const std::shared_ptr<const UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<const UIImage> image) { image_ = std::move(image); changed(); }
  // Null when none was given. There is no fallback to image() here, so the reader has to handle
  // that case.
  const std::shared_ptr<const UIImage>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<const UIImage> image) { selectedImage_ = std::move(image); changed(); }
  const std::optional<std::string>& badgeValue() const { return badge_; }
  // The badge is text, so a count has to be turned into a string first; nullopt removes the badge.
  void setBadgeValue(std::optional<std::string> badge) { badge_ = std::move(badge); changed(); }
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }

  // One slot: assigning a listener replaces the one before. Copying the item copies the listener
  // too, so changes to the copy call it as well.
  std::function<void()> onChange;

 private:
  void changed() {
    if (onChange) onChange();
  }
  std::optional<std::string> title_;
  std::shared_ptr<const UIImage> image_;
  std::shared_ptr<const UIImage> selectedImage_;
  std::optional<std::string> badge_;
  std::int64_t tag_ = 0;
};

}  // namespace zelvo::platform
