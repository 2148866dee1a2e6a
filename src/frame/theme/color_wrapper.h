#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"

namespace zelvo {

// The colours of one theme: the brand colour and the brand tint background with their night
// variants, and every named colour list of the theme file ("colors" among them).
class ColorWrapper {
 public:
  using Color = std::optional<platform::UIColor>;

  ColorWrapper() = default;

  // From the parsed theme file: "main_color", "main_tint_background_color" and every key whose
  // value is an array of hex texts. The night variants stay empty until the resources mix them.
  static std::shared_ptr<ColorWrapper> newInstanceWithWrappedColors(const nlohmann::json& config);
  // From colours by type: 0 main, 1 mixed main, 2 tint background, 3 mixed tint background.
  static std::shared_ptr<ColorWrapper> newInstanceWithColors(const std::map<std::int32_t, platform::UIColor>& colors);

  // Replaces one of the four colours by the types above; other types are ignored.
  void injectColor(const Color& color, std::int32_t type);

  // A copy of the named colour lists.
  std::map<std::string, std::vector<platform::UIColor>> wrappedColors() const { return internalWrappedColors_; }
  // The named list without copying it; nullptr when the theme has none of that name.
  const std::vector<platform::UIColor>* colorList(const std::string& key) const;
  const Color& mainColor() const { return mainColor_; }
  const Color& mixedMainColor() const { return mixedMainColor_; }
  const Color& tintBackgroundColor() const { return tintBackgroundColor_; }
  const Color& mixedTintBackgroundColor() const { return mixedTintBackgroundColor_; }

 private:
  std::map<std::string, std::vector<platform::UIColor>> internalWrappedColors_;
  Color mainColor_;
  Color mixedMainColor_;
  Color tintBackgroundColor_;
  Color mixedTintBackgroundColor_;
};

}  // namespace zelvo
