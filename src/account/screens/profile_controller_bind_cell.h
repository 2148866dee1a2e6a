#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/table_view_cell.h"
#include "src/controls/cell_protocol.h"

namespace zelvo {

// The account-binding row: a caption over the four channel icons (phone, QQ, WeChat, Weibo),
// each grey until highlighted as bound.
class ProfileControllerBindCell : public platform::UITableViewCell, public CellProtocol {
 public:
  static constexpr double kHeight = 90;
  static constexpr double kIconSide = 40;

  explicit ProfileControllerBindCell(
      platform::UITableViewCellStyle style = platform::UITableViewCellStyle::Default,
      std::string reuseIdentifier = reuseID<ProfileControllerBindCell>());

  std::shared_ptr<platform::UIImageView> bindPhoneButton() const { return buttons_[0].lock(); }
  std::shared_ptr<platform::UIImageView> bindQQButton() const { return buttons_[1].lock(); }
  std::shared_ptr<platform::UIImageView> bindWeixinButton() const { return buttons_[2].lock(); }
  std::shared_ptr<platform::UIImageView> bindSinaWeiboButton() const { return buttons_[3].lock(); }
  // The four icons in the order of the binding list.
  std::shared_ptr<platform::UIImageView> bindButtonAt(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index].lock() : nullptr;
  }
  std::shared_ptr<platform::UILabel> label() const { return label_.lock(); }
  double getCellHeight() const override { return frame().height(); }
  void layoutSubviews() override;

 private:
  std::array<std::weak_ptr<platform::UIImageView>, 4> buttons_;
  std::weak_ptr<platform::UILabel> label_;
};

}  // namespace zelvo
