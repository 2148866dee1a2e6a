#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/controls/roll_item.h"

namespace zelvo {

class RollDownMenuItemView;

// The menu a row belongs to.
class RollDownMenuItemViewDelegate {
 public:
  virtual ~RollDownMenuItemViewDelegate() = default;
  virtual void rollDownMenuItemViewDidClick(RollDownMenuItemView& row) = 0;
};

// Row looks.
enum RollDownMenuItemStyle : std::int32_t { RollDownMenuItemStylePlain = 0, RollDownMenuItemStyleGrey = 1 };

// One row of a roll-down menu: an icon and a text. A plain row dims its icon and text while the
// finger is down; a grey tile turns its text blue. A tap that ends inside tells the menu.
class RollDownMenuItemView : public platform::UIControl {
 public:
  static constexpr std::uint32_t kTextColor = 0xFF666666;
  static constexpr std::uint32_t kSelectedTextColor = 0x0099FE;
  static constexpr std::uint32_t kTileColor = 0xFFAAAAAA;
  static constexpr std::uint32_t kSelectedTileColor = 0xFFFFFFFF;

  // The frame's height h sizes the icon (h - 20 square, 10 in) and the font (h / 3).
  RollDownMenuItemView(const RollLabel& label, const std::string& iconName, const platform::CGRect& frame,
                       std::int32_t style = RollDownMenuItemStylePlain);

  const std::shared_ptr<platform::UILabel>& label() const { return label_; }
  void setLabel(std::shared_ptr<platform::UILabel> label) { label_ = std::move(label); }
  const std::shared_ptr<platform::UIImageView>& icon() const { return icon_; }
  void setIcon(std::shared_ptr<platform::UIImageView> icon) { icon_ = std::move(icon); }
  std::int64_t positionInRollDownMenu() const { return position_; }
  void setPositionInRollDownMenu(std::int64_t position) { position_ = position; }
  // Held weakly: the menu owns its rows.
  std::shared_ptr<RollDownMenuItemViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<RollDownMenuItemViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::int32_t style() const { return style_; }
  void setStyle(std::int32_t style) { style_ = style; }

  // The whole row shows at 1.0 enabled and 0.3 disabled.
  void setEnabled(bool enabled) override;
  // A tile turns white, a plain row's text blue.
  void setSelected(bool selected) override;

 private:
  void press();
  void release();

  std::shared_ptr<platform::UILabel> label_;
  std::shared_ptr<platform::UIImageView> icon_;
  std::int64_t position_ = 0;
  std::weak_ptr<RollDownMenuItemViewDelegate> delegate_;
  std::int32_t style_ = RollDownMenuItemStylePlain;
};

}  // namespace zelvo
