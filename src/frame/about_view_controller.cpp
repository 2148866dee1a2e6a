#include "src/frame/about_view_controller.h"

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/utf16_text.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image_operations.h"
#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/model/system_tool.h"
#include "src/frame/screen_classes.h"

namespace zelvo {

using platform::CGRect;

ZELVO_SCREEN(AboutViewController)

namespace {
constexpr double kLogoSide = 80;
constexpr double kLogoTop = 50;
constexpr double kLineHeight = 22;
constexpr double kBottomRoom = 30;

std::shared_ptr<platform::UILabel> centredLabel(const CGRect& frame, double fontSize) {
  auto label = std::make_shared<platform::UILabel>(frame);
  label->setFont(platform::UIFont::systemFontOfSize(fontSize));
  label->setTextAlignment(platform::NSTextAlignment::Center);
  label->setTextColor(ColorTool::colorFromHex(0xFF666666));
  // The labels are created as wide as the screen and stretch with it, which keeps the centred text
  // in the middle.
  label->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return label;
}

std::string rightsNotice() {
  const auto& deployment = platform::DeploymentSettings::current();
  const std::int64_t year = DateTool::getCurrentYearInt();
  const std::int64_t first = deployment.firstReleaseYear();
  // A first year of 2015 seen in 2020 gives "2015-2020". A first year that is zero, negative,
  // equal to the current year or later gives the current year alone.
  const std::string years = first > 0 && first < year ? std::to_string(first) + "-" + std::to_string(year)
                                                      : std::to_string(year);
  return "Copyright © " + years + " " + deployment.rightsHolder() + ". All Rights Reserved.";
}
}  // namespace

// The interface: the logo and the version near the top, the
// account and the notice at the bottom.
void AboutViewController::loadView() {
  // Runs first because the code below adds its subviews to the root view and measures its bounds.
  BaseThemeController::loadView();
  auto root = view();
  const CGRect bounds = root->bounds();
  const double width = bounds.width();

  // On a width of 320 the logo starts at x 120, leaving 120 on either side.
  auto logo = std::make_shared<platform::UIImageView>(CGRect::make((width - kLogoSide) / 2, kLogoTop, kLogoSide, kLogoSide));
  logo->setImage(platform::UIImage::imageNamed("app_icon_about"));
  logo->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  // Both side margins flex and the width does not, so the logo stays centred at its size when the
  // root's width changes.
  logo->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin | platform::UIViewAutoresizingFlexibleRightMargin);
  root->addSubview(logo);
  logoImage_ = logo;

  auto version = centredLabel(CGRect::make(0, kLogoTop + kLogoSide + 12, width, kLineHeight), 17);
  root->addSubview(version);
  versionLabel_ = version;

  // The two bottom lines are stacked upwards from here. With a content frame ending at 568, bottom
  // is 538, the notice takes 516 to 538 and the account 494 to 516.
  const double bottom = getFrameForContent().maxY() - kBottomRoom;
  auto copyright = centredLabel(CGRect::make(0, bottom - kLineHeight, width, kLineHeight), 12);
  root->addSubview(copyright);
  copyrightLabel_ = copyright;

  auto weibo = centredLabel(CGRect::make(0, bottom - 2 * kLineHeight, width, kLineHeight), 14);
  root->addSubview(weibo);
  weiboLabel_ = weibo;
}

void AboutViewController::viewDidLoad() {
  BaseThemeController::viewDidLoad();
  auto root = view();
  // If the image cannot be loaded, the background set earlier stays.
  if (auto grid = platform::UIImage::imageNamed("grid_bg.png")) {
    root->setBackgroundColor(platform::UIColor::colorWithPatternImage(
        platform::imageScaledToSize(*grid, root->bounds().size, platform::UIScreen::mainScreen().scale())));
  }

  const std::string lead = "新浪微博:";
  platform::NSAttributedString weibo(lead + "@" + platform::DeploymentSettings::current().makerWeiboAccount());
  // Attribute ranges count UTF-16 units, not the bytes of the std::string. The lead is 5 units
  // long but takes more bytes in UTF-8, so lead.size() would start the colour too late.
  const std::size_t leadLength = platform::utf16Length(lead);
  // The range runs from the "@" to the end, leaving the lead in the label's own grey.
  weibo.addAttributes(platform::TextAttributes{}.withForegroundColor(ColorTool::colorFromHex(kAccountColor)),
                      {leadLength, weibo.length() - leadLength});
  weiboLabel()->setAttributedText(weibo);

  auto logo = logoImage();
  logo->layer().setCornerRadius(10);
  // The corner radius alone does not cut the image; clipping makes it follow the rounded corners.
  logo->setClipsToBounds(true);
  logo->layer().setBorderWidth(1);
  logo->layer().setBorderColor(ColorTool::colorFromHex(kLogoBorderColor));

  versionLabel()->setText("泽沃 " + SystemTool::getAppVersion());
  copyrightLabel()->setText(rightsNotice());
}

}  // namespace zelvo
