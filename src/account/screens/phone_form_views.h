#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/geometry.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"

namespace zelvo {

// The pieces the builders of the phone pages put together, so both pages look alike: white
// text on the brand colour above, dark text in the white input box.

inline constexpr std::uint32_t kPhoneFormBackground = 0xFF0099FE;
inline constexpr std::uint32_t kPhoneFormText = 0xFF333333;
inline constexpr std::uint32_t kPhoneFormLine = 0xFFE5E5E5;
inline constexpr double kPhoneFormRowHeight = 50;

std::shared_ptr<platform::UILabel> makeFormLabel(const platform::CGRect& frame, const std::string& text,
                                                 double fontSize, std::uint32_t color,
                                                 platform::NSTextAlignment alignment);
// A field of the input box, its placeholder in the platform's grey.
std::shared_ptr<platform::UITextField> makeFormField(const platform::CGRect& frame, const std::string& placeholder);
// A thin line across the input box between two rows.
std::shared_ptr<platform::UIView> makeFormLine(double y, double width);
// A tappable item holding one label that fills it.
std::shared_ptr<ControlContainer> makeLabelButton(const platform::CGRect& frame,
                                                  const std::shared_ptr<platform::UILabel>& label);
// A tappable item holding an image view of `imageSize` at its centre.
std::shared_ptr<ControlContainer> makeImageButton(const platform::CGRect& frame,
                                                  const std::shared_ptr<platform::UIImageView>& image,
                                                  double imageSize);

// The brand colour behind a page, filling the view of `bounds` as it grows.
std::shared_ptr<platform::UIImageView> makeFormBackground(const platform::CGRect& bounds);

// The bar under the status bar, with the back button at its left.
struct FormNavigation {
  std::shared_ptr<platform::UIView> container;
  std::shared_ptr<ControlContainer> back;
  std::shared_ptr<platform::UIImageView> backImage;
};
FormNavigation makeFormNavigation(double width);

}  // namespace zelvo
