/*
 * Builds the labels, fields, lines, buttons and navigation bar of the phone pages. The builders
 * return views that are not yet on a page, so the caller adds them and attaches the taps. Both
 * button builders put the given view into a new container and overwrite that view's frame, and the
 * navigation bar gets its back button from the image one.
 */
#include "src/account/screens/phone_form_views.h"

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

std::shared_ptr<platform::UILabel> makeFormLabel(const CGRect& frame, const std::string& text, double fontSize,
                                                 std::uint32_t color, platform::NSTextAlignment alignment) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setText(text);
  label->setFont(platform::UIFont::systemFontOfSize(fontSize));
  label->setTextColor(ColorTool::colorFromHex(color));
  label->setTextAlignment(alignment);
  return label;
}

std::shared_ptr<platform::UITextField> makeFormField(const CGRect& frame, const std::string& placeholder) {
  auto field = std::make_shared<platform::UITextField>(frame);
  field->setPlaceholder(placeholder);
  field->setFont(platform::UIFont::systemFontOfSize(16));
  field->setTextColor(ColorTool::colorFromHex(kPhoneFormText));
  return field;
}

std::shared_ptr<platform::UIView> makeFormLine(double y, double width) {
  // Half a point is one pixel on a screen of scale 2.
  auto line = std::make_shared<platform::UIView>(CGRect::make(0, y, width, 0.5));
  line->setBackgroundColor(ColorTool::colorFromHex(kPhoneFormLine));
  return line;
}

std::shared_ptr<ControlContainer> makeLabelButton(const CGRect& frame,
                                                  const std::shared_ptr<platform::UILabel>& label) {
  auto button = std::make_shared<ControlContainer>(frame);
  // The label's frame is now relative to the button, so it starts at 0, 0 whatever position it was
  // made with.
  label->setFrame(CGRect::make(0, 0, frame.width(), frame.height()));
  button->addSubview(label);
  return button;
}

std::shared_ptr<ControlContainer> makeImageButton(const CGRect& frame,
                                                  const std::shared_ptr<platform::UIImageView>& image,
                                                  double imageSize) {
  auto button = std::make_shared<ControlContainer>(frame);
  // The space left over is split evenly: a 22-point image in a 44-point button starts at (44 - 22)
  // / 2 = 11 on both axes.
  image->setFrame(CGRect::make((frame.width() - imageSize) / 2, (frame.height() - imageSize) / 2, imageSize, imageSize));
  // An image that is not square keeps its proportions inside the square view.
  image->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  button->addSubview(image);
  return button;
}

std::shared_ptr<platform::UIImageView> makeFormBackground(const CGRect& bounds) {
  auto background = std::make_shared<platform::UIImageView>(bounds);
  background->setBackgroundColor(ColorTool::colorFromHex(kPhoneFormBackground));
  // Both flexible sizes let the background follow its parent when that is resized; otherwise it
  // would keep the size of `bounds`.
  background->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth |
                                  platform::UIViewAutoresizingFlexibleHeight);
  return background;
}

FormNavigation makeFormNavigation(double width) {
  FormNavigation navigation;
  // The bar starts at 20 to leave the status bar free and ends at 64, where the page's content can
  // begin.
  navigation.container = std::make_shared<platform::UIView>(CGRect::make(0, 20, width, 44));
  navigation.backImage = std::make_shared<platform::UIImageView>();
  navigation.backImage->setImage(platform::UIImage::imageNamed("navigation_back_button_day"));
  // The tap area fills the 44-point height of the bar although the image is half as large. The
  // image view is also returned on its own, so a caller can change it without searching the
  // button.
  navigation.back = makeImageButton(CGRect::make(0, 0, 44, 44), navigation.backImage, 22);
  navigation.container->addSubview(navigation.back);
  return navigation;
}

}  // namespace zelvo
