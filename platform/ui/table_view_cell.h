#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

// A row's place: section and row.
struct NSIndexPath {
  std::int64_t section = 0;
  std::int64_t row = 0;
  static NSIndexPath indexPathForRow(std::int64_t row, std::int64_t section) { return {section, row}; }
  std::int64_t item() const { return row; }
  auto operator<=>(const NSIndexPath&) const = default;
};

enum class UITableViewCellStyle { Default = 0, Value1, Value2, Subtitle };
enum class UITableViewCellAccessoryType { None = 0, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellSelectionStyle { None = 0, Blue, Gray, Default };
enum class UITableViewCellEditingStyle { None = 0, Delete, Insert };

// A row of a table: a content view with optional text, detail text and image, an accessory,
// and the selected and highlighted looks.
class UITableViewCell : public UIView {
 public:
  explicit UITableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                           std::string reuseIdentifier = "");

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  UITableViewCellStyle style() const { return style_; }

  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  // Made on first use.
  std::shared_ptr<UILabel> textLabel();
  // nullptr for the default style, which has none.
  std::shared_ptr<UILabel> detailTextLabel();
  std::shared_ptr<UIImageView> imageView();

  UITableViewCellAccessoryType accessoryType() const { return accessoryType_; }
  void setAccessoryType(UITableViewCellAccessoryType type) { accessoryType_ = type; setNeedsLayout(); }
  const std::shared_ptr<UIView>& accessoryView() const { return accessoryView_; }
  void setAccessoryView(std::shared_ptr<UIView> view);
  UITableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
  void setSelectionStyle(UITableViewCellSelectionStyle style) { selectionStyle_ = style; }
  const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);
  const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
  void setSelectedBackgroundView(std::shared_ptr<UIView> view);
  UIEdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(UIEdgeInsets inset) { separatorInset_ = inset; }
  UIEdgeInsets layoutMargins() const { return layoutMargins_; }
  void setLayoutMargins(UIEdgeInsets margins) { layoutMargins_ = margins; setNeedsLayout(); }

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated = false);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated = false);
  // Called when the table hands the cell out again from its reuse queue.
  virtual void prepareForReuse() {}

  // Editing, as the table drives it. An editing cell shows its editing control (the red minus
  // of a deletable row) at the left, and its content moves right to make room; the delete
  // button slides in from the right, pushing the content left.
  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated = false);
  UITableViewCellEditingStyle editingStyle() const { return editingStyle_; }
  bool showingDeleteConfirmation() const { return showingDeleteConfirmation_; }
  // Made when first needed; nullptr before.
  const std::shared_ptr<UIButton>& editingControl() const { return editingControl_; }
  const std::shared_ptr<UIButton>& deleteConfirmationButton() const { return deleteButton_; }

  void layoutSubviews() override;

 private:
  friend class UITableView;
  // The table sets what its row allows and what the two buttons do.
  void setEditingStyle(UITableViewCellEditingStyle style);
  void setShowsDeleteConfirmation(bool shows, const std::string& title, bool animated);
  void layoutForEditing();
  std::function<void()> onEditingControl_;
  std::function<void()> onDeleteConfirmed_;

  void updateSelectionLook();
  UITableViewCellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
  std::shared_ptr<UILabel> detailTextLabel_;
  std::shared_ptr<UIImageView> imageView_;
  UITableViewCellAccessoryType accessoryType_ = UITableViewCellAccessoryType::None;
  std::shared_ptr<UIView> accessoryView_;
  UITableViewCellSelectionStyle selectionStyle_ = UITableViewCellSelectionStyle::Default;
  std::shared_ptr<UIView> backgroundView_;
  std::shared_ptr<UIView> selectedBackgroundView_;
  UIEdgeInsets separatorInset_{0, 15, 0, 0};
  UIEdgeInsets layoutMargins_{8, 15, 8, 15};
  bool selected_ = false;
  bool highlighted_ = false;
  bool editing_ = false;
  bool showingDeleteConfirmation_ = false;
  UITableViewCellEditingStyle editingStyle_ = UITableViewCellEditingStyle::None;
  std::shared_ptr<UIButton> editingControl_;
  std::shared_ptr<UIButton> deleteButton_;
};

// A section header or footer that a table can reuse.
class UITableViewHeaderFooterView : public UIView {
 public:
  explicit UITableViewHeaderFooterView(std::string reuseIdentifier = "");
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }
  std::shared_ptr<UILabel> textLabel();
  virtual void prepareForReuse() {}
  void layoutSubviews() override;

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<UIView> contentView_;
  std::shared_ptr<UILabel> textLabel_;
};

}  // namespace zelvo::platform
