/*
 * Lays out the shared look of the service screens with frames worked out from the bounds at the
 * time of the call, so the screen needs its size beforehand. The bar comes first, since
 * addBarButton places its buttons inside the view that addServiceScreenBar returns. The text block
 * finds its own place from the same status bar and bar heights.
 */
#include "platform/services/screens/service_screen_bar.h"

#include "platform/ui/label.h"
#include "platform/ui/screen.h"

namespace zelvo::platform {

namespace {
constexpr double kBarHeight = 44;
constexpr double kButtonWidth = 64;
const UIColor kTint = UIColor::colorWithRGBA(0, 0.478, 1, 1);
}  // namespace

std::shared_ptr<UIView> addServiceScreenBar(UIView& screen, const std::string& title) {
  screen.setBackgroundColor(UIColor::whiteColor());
  const double top = UIScreen::mainScreen().statusBarHeight();
  const double width = screen.bounds().width();
  auto bar = std::make_shared<UIView>(CGRect::make(0, top, width, kBarHeight));
  bar->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
  // Leaves a button's width free at both ends, which keeps the title centred: on a 320 wide screen
  // it starts at 64 and is 192 wide.
  auto label = std::make_shared<UILabel>(CGRect::make(kButtonWidth, 0, width - 2 * kButtonWidth, kBarHeight));
  label->setText(title);
  label->setFont(UIFont::boldSystemFontOfSize(17));
  label->setTextAlignment(NSTextAlignment::Center);
  bar->addSubview(label);
  auto line = std::make_shared<UIView>(CGRect::make(0, kBarHeight - 0.5, width, 0.5));
  line->setBackgroundColor(UIColor::colorWithWhite(0.8, 1));
  bar->addSubview(line);
  screen.addSubview(bar);
  return bar;
}

std::shared_ptr<UIButton> addBarButton(UIView& bar, const std::string& title, bool right) {
  auto button = UIButton::buttonWithType(UIButtonType::System);
  // Measured in the bar's own coordinates: in a bar 320 wide the right button starts at 256.
  const double x = right ? bar.bounds().width() - kButtonWidth : 0;
  button->setFrame(CGRect::make(x, 0, kButtonWidth, kBarHeight));
  button->setTitle(title, UIControlStateNormal);
  button->setTitleColor(kTint, UIControlStateNormal);
  bar.addSubview(button);
  return button;
}

void addServiceScreenText(UIView& screen, const std::string& header, const std::string& text) {
  // With a status bar of 20 the header starts at 20 + 44 + 16 = 80 and the text at 110, 8 below
  // the header's end.
  const double top = UIScreen::mainScreen().statusBarHeight() + kBarHeight + 16;
  const double width = screen.bounds().width() - 32;
  auto first = std::make_shared<UILabel>(CGRect::make(16, top, width, 22));
  first->setText(header);
  first->setFont(UIFont::systemFontOfSize(15));
  first->setTextColor(UIColor::colorWithWhite(0.4, 1));
  screen.addSubview(first);
  auto second = std::make_shared<UILabel>(CGRect::make(16, top + 30, width, 200));
  second->setText(text);
  // Zero lifts the line limit, so long text wraps instead of being cut to one line.
  second->setNumberOfLines(0);
  second->setFont(UIFont::systemFontOfSize(17));
  screen.addSubview(second);
}

}  // namespace zelvo::platform
