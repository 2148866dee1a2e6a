/*
 * Builds the plan page's cells by hand, on a base width of 320 points, inside boxes that stay
 * centred in wider cells. The constructors create each label once and keep weak handles, through
 * which the screen later fills in texts and switches layouts. The header cell writes its own
 * percentage when progress is reported to it.
 */
#include "src/practice/screens/plan_controller_cells.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/graphics/font.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::NSTextAlignment;
using platform::UIFont;
using platform::UILabel;
using platform::UIView;

namespace {
// Positions in this file are worked out against this width, whatever the real width of the cell.
constexpr double kWidth = 320;
constexpr double kStateHeight = 110;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kFigure = 0xFF0099FE;
constexpr std::uint32_t kCaption = 0xFF999999;
constexpr std::uint32_t kNightCaption = 0xFFB4B4B4;
constexpr std::uint32_t kTips = 0xFF666666;

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const std::string& text, const UIFont& font,
                                   std::uint32_t color, NSTextAlignment alignment = NSTextAlignment::Center) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setFont(font);
  label->setTextColor(ColorTool::colorFromHex(color));
  label->setTextAlignment(alignment);
  return label;
}

// A view across the cell that keeps its place in the middle when the cell widens.
std::shared_ptr<UIView> makeCentredBox(const CGRect& frame) {
  auto box = std::make_shared<UIView>(frame);
  // The width stays fixed and both margins share the growth: in a cell 375 wide, the box has 27.5
  // points on each side.
  box->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin |
                           platform::UIViewAutoresizingFlexibleRightMargin);
  return box;
}

// "去设置" in the brand colour; the screen gives it its tap.
std::shared_ptr<UILabel> makeSettingLink(const CGRect& frame) {
  auto link = makeLabel(frame, "去设置", UIFont::systemFontOfSize(15), kFigure);
  // Labels ignore touches by default, so without this the tap recogniser would never fire.
  link->setUserInteractionEnabled(true);
  return link;
}
}  // namespace

// The interface: the ring centred near the top, its figures and line inside it, the quote under
// it.
PlanControllerHeaderCell::PlanControllerHeaderCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kWidth, kHeight));
  setBackgroundColor(platform::UIColor::clearColor());
  auto box = makeCentredBox(CGRect::make(0, 0, kWidth, kHeight));
  contentView()->addSubview(box);

  auto ring = box->addSubview<CircularProgressBarView>(
      CGRect::make((kWidth - kRingSide) / 2, kRingTop, kRingSide, kRingSide));
  circularProgressBar_ = ring;

  // Added after the ring so that it is drawn on top. The starting text has the same padding as
  // onProgress gives to zero.
  auto percentage = makeLabel(CGRect::make((kWidth - kRingSide) / 2, kRingTop + 40, kRingSide, 44), "  0%",
                              UIFont::systemFontOfSize(36), kWhite);
  box->addSubview(percentage);
  percentageLabel_ = percentage;
  auto beaten = makeLabel(CGRect::make((kWidth - kRingSide) / 2, kRingTop + 86, kRingSide, 36), "",
                          UIFont::systemFontOfSize(12), kWhite);
  // The screen's text holds a line break, and a label shows one line by default.
  beaten->setNumberOfLines(2);
  box->addSubview(beaten);
  beatenLabel_ = beaten;
  auto quote = makeLabel(CGRect::make(0, kRingTop + kRingSide + 14, kWidth, 26), "", UIFont::systemFontOfSize(15),
                         kWhite);
  box->addSubview(quote);
  bottomQuoteLabel_ = quote;
}

void PlanControllerHeaderCell::onProgress(double progress, double) {
  std::array<char, 16> text{};
  // Progress is a fraction, padded to three places: 0.07 gives "  7%", 0.5 gives " 50%" and 1
  // gives "100%". Values below zero show as zero; there is no upper limit.
  std::snprintf(text.data(), text.size(), "%3.f%%", std::max(progress * 100, 0.0));
  percentageLabel()->setText(text.data());
}

// The interface: three figures with their captions side by side, or the tips with the link in
// the same place.
PlanControllerStateCell::PlanControllerStateCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kWidth, kStateHeight));
  auto state = makeCentredBox(CGRect::make(0, 0, kWidth, kStateHeight));
  contentView()->addSubview(state);
  stateLayout_ = state;
  // Pairs each caption with the address of the member that is to hold its figure, so the loop
  // below can fill all three.
  const std::array<std::pair<const char*, std::weak_ptr<UILabel>*>, 3> columns = {
      std::pair{"已完成", &answerCount_}, std::pair{"未完成", &unanswerCount_}, std::pair{"今日目标", &totalCount_}};
  // About 106.67 points, so the columns start at 0, 106.67 and 213.33.
  const double column = kWidth / columns.size();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    auto figure = makeLabel(CGRect::make(column * i, 22, column, 36), "0", UIFont::systemFontOfSize(30), kFigure);
    state->addSubview(figure);
    *columns[i].second = figure;
    auto caption = makeLabel(CGRect::make(column * i, 64, column, 20), columns[i].first, UIFont::systemFontOfSize(13),
                             kCaption);
    state->addSubview(caption);
    // Remembered for setNight, which recolours the captions but leaves the figures alone.
    captions_.push_back(caption);
  }

  auto tips = makeCentredBox(CGRect::make(0, 0, kWidth, kStateHeight));
  // Lies in the same place as the figures, so it starts hidden; the screen shows one or the other
  // depending on the target.
  tips->setHidden(true);
  contentView()->addSubview(tips);
  tipsLayout_ = tips;
  tips->addSubview(makeLabel(CGRect::make(0, 24, kWidth, 22), "你还没有制定今日学习计划", UIFont::systemFontOfSize(15),
                             kTips));
  auto link = makeSettingLink(CGRect::make((kWidth - 100) / 2, 56, 100, 32));
  tips->addSubview(link);
  settingButton_ = link;
}

// Sets the colour for day as well as night, so a reused cell can go back. Captions that no longer
// exist are skipped.
void PlanControllerStateCell::setNight(bool night) {
  for (const auto& caption : captions_) {
    if (auto label = caption.lock()) label->setTextColor(ColorTool::colorFromHex(night ? kNightCaption : kCaption));
  }
}

// Shows only the tips and the link, with no figures to switch to. Texts and positions repeat those
// in the state cell, so a change here belongs there too if both are to look alike.
PlanControllerTipsCell::PlanControllerTipsCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kWidth, kStateHeight));
  auto tips = makeCentredBox(CGRect::make(0, 0, kWidth, kStateHeight));
  contentView()->addSubview(tips);
  tips->addSubview(makeLabel(CGRect::make(0, 24, kWidth, 22), "你还没有制定今日学习计划", UIFont::systemFontOfSize(15),
                             kTips));
  // Centred: (320 - 100) / 2 puts the link at x = 110.
  auto link = makeSettingLink(CGRect::make((kWidth - 100) / 2, 56, 100, 32));
  tips->addSubview(link);
  settingButton_ = link;
}

}  // namespace zelvo
