/*
 * Builds a fixed tree of views on a 320 by 431 canvas and leaves the controller to fill it: the
 * count starts at "0" and the switch has no handler yet. Autoresizing masks then adapt horizontal
 * positions to the real row width, while vertical ones stay as written. The members are weak, so
 * each stored view must join the tree before the constructor's local pointer goes, or its accessor
 * would return null.
 */
#include "src/practice/screens/make_plan_cell.h"

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;
using platform::UILabel;
using platform::UIView;

namespace {
constexpr double kMakePlanWidth = 320;
constexpr double kHeight = 431;
constexpr double kUpperHeight = 160;
// The upper panel ends at 160, so a 15-point strip separates the two; the lower one ends at 235,
// and no panel covers the rest of the height.
constexpr double kLowerTop = 175;
constexpr double kLowerHeight = 60;
constexpr std::uint32_t kTargetBlue = 0xFF0099FE;
constexpr std::uint32_t kTextGrey = 0xFF666666;
constexpr std::uint32_t kNoteGrey = 0xFF999999;

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const std::string& text, double size, std::uint32_t color,
                                   platform::NSTextAlignment alignment) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setFont(UIFont::systemFontOfSize(size));
  label->setTextColor(ColorTool::colorFromHex(color));
  label->setTextAlignment(alignment);
  // The width grows with the superview's: in a 375-point row a label gains 55 points and keeps its
  // right margin.
  label->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  return label;
}
}  // namespace

// The interface: the upper panel with the heading, the target and the slider's host under it;
// the lower panel with the reminder's text and its switch at the right.
MakePlanCell::MakePlanCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kMakePlanWidth, kHeight));
  auto content = contentView();

  auto upper = std::make_shared<UIView>(CGRect::make(0, 0, kMakePlanWidth, kUpperHeight));
  upper->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  content->addSubview(upper);
  upperBackgroundView_ = upper;
  // Fills the upper panel. The slider's frame runs from 71 to 151 in these coordinates, below the
  // count's 22 to 66 and within the 160 points.
  auto layout = std::make_shared<UIView>(CGRect::make(0, 0, kMakePlanWidth, kUpperHeight));
  layout->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  upper->addSubview(layout);
  makeLayout_ = layout;
  layout->addSubview(makeLabel(CGRect::make(15, 12, kMakePlanWidth - 30, 20), "每日做题目标", 14, kTextGrey,
                               platform::NSTextAlignment::Left));
  auto count = makeLabel(CGRect::make(0, 22, kMakePlanWidth, 44), "0", 36, kTargetBlue, platform::NSTextAlignment::Center);
  layout->addSubview(count);
  answerCountLabel_ = count;

  auto lower = std::make_shared<UIView>(CGRect::make(0, kLowerTop, kMakePlanWidth, kLowerHeight));
  lower->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  content->addSubview(lower);
  lowerBackgroundView_ = lower;
  lower->addSubview(makeLabel(CGRect::make(15, 10, kMakePlanWidth - 100, 20), "每日学习提醒", 16, kTextGrey,
                              platform::NSTextAlignment::Left));
  lower->addSubview(makeLabel(CGRect::make(15, 32, kMakePlanWidth - 100, 18), "每天12:30提醒你刷题", 12, kNoteGrey,
                              platform::NSTextAlignment::Left));
  // The right edge falls at 254 + 51 = 305, 15 points from the border, with (60 - 31) / 2 = 14.5
  // above and below. The flexible left margin keeps those 15 points when the row widens.
  auto alarm = std::make_shared<platform::UISwitch>(CGRect::make(kMakePlanWidth - 66, (kLowerHeight - 31) / 2, 51, 31));
  alarm->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin);
  lower->addSubview(alarm);
  alarmSwitch_ = alarm;
}

}  // namespace zelvo
