#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/zv_table_view_cell.h"

namespace zelvo {

// A subject row of the first-run textbook page: the subject's icon in its colour, the
// subject's name, and its textbook before an arrow. 44 points high.
class FirstConfigMaterialCell : public ZVTableViewCell {
 public:
  static constexpr double kHeight = 44;

  explicit FirstConfigMaterialCell(platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
                                   std::string reuseIdentifier = reuseID<FirstConfigMaterialCell>());

  std::shared_ptr<platform::UIImageView> icon() const { return icon_.lock(); }
  std::shared_ptr<platform::UILabel> label() const { return label_.lock(); }
  std::shared_ptr<platform::UIImageView> arrow() const { return arrow_.lock(); }
  std::shared_ptr<platform::UILabel> subLabel() const { return subLabel_.lock(); }
  bool tintIcon() const { return tintIcon_; }
  // The icon drawn in the tint colour, or in its own colours; an icon without image stays.
  void setTintIcon(bool tint);
  void setTintColor(std::optional<platform::UIColor> color) override;

  double getCellHeight() const override { return kHeight; }
  void layoutSubviews() override;

 private:
  std::weak_ptr<platform::UIImageView> icon_;
  std::weak_ptr<platform::UILabel> label_;
  std::weak_ptr<platform::UIImageView> arrow_;
  std::weak_ptr<platform::UILabel> subLabel_;
  bool tintIcon_ = false;
};

}  // namespace zelvo
