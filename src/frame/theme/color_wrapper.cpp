/*
 * Turns a parsed theme file, or a map of colours by type, into the colour set of one theme. Both
 * makers return a wrapper, never null, and whatever the input lacks stays empty in it. After that
 * the four single colours can still be replaced through injectColor, while the named lists stay as
 * they were read.
 */
#include "src/frame/theme/color_wrapper.h"

#include "platform/foundation/json_values.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::UIColor;

namespace {

// These numbers are part of the interface: theme.cpp passes 0 and 2 as plain map keys, so they
// must not be renumbered.
enum ColorType : std::int32_t { kMain = 0, kMixedMain = 1, kTintBackground = 2, kMixedTintBackground = 3 };

// A value that is not text gives no colour at all, so callers can tell a missing colour from a
// real one.
std::optional<UIColor> hexColor(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  return ColorTool::colorFromHexString(platform::stringValue(value).value_or(""));
}

}  // namespace

std::shared_ptr<ColorWrapper> ColorWrapper::newInstanceWithWrappedColors(const nlohmann::json& config) {
  auto wrapper = std::make_shared<ColorWrapper>();
  if (!config.is_object() || config.empty()) return wrapper;
  if (auto it = config.find("main_color"); it != config.end()) wrapper->mainColor_ = hexColor(*it);
  if (auto it = config.find("main_tint_background_color"); it != config.end()) {
    wrapper->tintBackgroundColor_ = hexColor(*it);
  }
  for (auto& [key, value] : config.items()) {
    if (!value.is_array()) continue;
    std::vector<UIColor> list;
    // Every element gives one entry, so positions in the file hold: in ["#112233", 7, "#445566"]
    // the third colour is still at index 2.
    for (auto& element : value) {
      // A list element that is not a hex text reads as the colour of an empty text.
      list.push_back(ColorTool::colorFromHexString(element.is_string() ? element.get<std::string>() : ""));
    }
    wrapper->internalWrappedColors_[key] = std::move(list);
  }
  return wrapper;
}

std::shared_ptr<ColorWrapper> ColorWrapper::newInstanceWithColors(const std::map<std::int32_t, UIColor>& colors) {
  auto wrapper = std::make_shared<ColorWrapper>();
  for (auto& [type, color] : colors) wrapper->injectColor(color, type);
  return wrapper;
}

const std::vector<UIColor>* ColorWrapper::colorList(const std::string& key) const {
  auto it = internalWrappedColors_.find(key);
  // The pointer leads into this wrapper's own map, so it must not be kept longer than the wrapper.
  return it == internalWrappedColors_.end() ? nullptr : &it->second;
}

// An empty colour is accepted too and clears the one that was there.
void ColorWrapper::injectColor(const Color& color, std::int32_t type) {
  switch (type) {
    case kMain:
      mainColor_ = color;
      break;
    case kMixedMain:
      mixedMainColor_ = color;
      break;
    case kTintBackground:
      tintBackgroundColor_ = color;
      break;
    case kMixedTintBackground:
      mixedTintBackgroundColor_ = color;
      break;
    default:
      break;
  }
}

}  // namespace zelvo
