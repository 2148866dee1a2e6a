/*
 * Holds the logo and the three labels through weak pointers, so the screen does not keep them
 * alive itself. Each accessor locks its pointer and hands back null before the view is assigned or
 * once its last owner has let it go, so a caller must test the result.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "src/frame/base/base_theme_controller.h"

namespace zelvo {

// "关于": the logo, the name with the version, the maker's microblog account and the rights
// notice over a grid.
class AboutViewController : public BaseThemeController {
 public:
  static constexpr std::uint32_t kAccountColor = 0xFF0099FE;
  static constexpr std::uint32_t kLogoBorderColor = 0xFFDDDDDD;

  // Fixed text, never nullopt, so this override gives a title whatever state the screen is in.
  std::optional<std::string> getTitleForNavigationBar() const override { return "关于"; }

  std::shared_ptr<platform::UIImageView> logoImage() const { return logoImage_.lock(); }
  std::shared_ptr<platform::UILabel> versionLabel() const { return versionLabel_.lock(); }
  std::shared_ptr<platform::UILabel> weiboLabel() const { return weiboLabel_.lock(); }
  std::shared_ptr<platform::UILabel> copyrightLabel() const { return copyrightLabel_.lock(); }

  void loadView() override;
  void viewDidLoad() override;

 private:
  std::weak_ptr<platform::UIImageView> logoImage_;
  std::weak_ptr<platform::UILabel> versionLabel_;
  std::weak_ptr<platform::UILabel> weiboLabel_;
  std::weak_ptr<platform::UILabel> copyrightLabel_;
};

}  // namespace zelvo
