/*
 * Looks a name up in the current theme's resources and loads the PNG found there; an empty path
 * means no theme or no such image, and ends the loading early.
 */
#include "src/practice/screens/theme_image.h"

#include "platform/ui/screen.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

std::string themeImagePath(const std::string& name) {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  return res ? res->getResPathScale(name, "png").value_or("") : "";
}

std::shared_ptr<const platform::UIImage> themeImageNamed(const std::string& name) {
  const std::string path = themeImagePath(name);
  if (path.empty()) return nullptr;
  return platform::UIImage::imageWithContentsOfFile(path, platform::UIScreen::mainScreen().scale());
}

}  // namespace zelvo
