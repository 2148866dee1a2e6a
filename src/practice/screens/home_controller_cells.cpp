/*
 * Builds the three kinds of table cell for the home screen: a header with a progress ring and
 * figures, an icon row for a practice entry, and a text card. The header and the entry row are
 * laid out once in their constructors at a default width, and autoresizing masks then fit them to
 * the real one. The card has no fixed height: its frames come from the screen width and the length
 * of its texts. One routine both places the card's parts and returns their height, so measuring
 * and drawing agree, and the texts must be set before the height is asked for.
 */
#include "src/practice/screens/home_controller_cells.h"

#include <cmath>

#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UILabel;

namespace {
// The width the constructors calculate with. The masks measure every stretch from it, so frames
// and masks have to be changed together.
constexpr double kDefaultWidth = 320;
constexpr std::uint32_t kTextColor = 0xFF5C5C5C;
constexpr std::uint32_t kKindColor = 0xFF0099FE;

// Header: the ring in the middle of the picture, three figures under it, the daily bar below.
constexpr double kRingSide = 120;
// Wider than the ring by 20 points on each side, which gives the labels over the ring more room
// than the ring itself.
constexpr double kRingHolderWidth = 160;
constexpr double kRingTop = 30;
// The ring ends at 30 + 120 = 150. The figures take 168 to 198, their captions 198 to 214, and the
// picture shows freely from there to the daily bar at 257.
constexpr double kFiguresTop = 168;
constexpr double kFigureHeight = 30;
constexpr double kCaptionHeight = 16;
constexpr double kDailyBarTop = 257;
constexpr double kSideRoom = 15;
constexpr double kArrowWidth = 7;
constexpr double kArrowHeight = 12;

// Entry rows.
constexpr double kEntryHeight = 60;
constexpr double kEntryIconSide = 36;
constexpr double kEntryTitleX = 60;

// The card.
constexpr double kCardTop = 12;
constexpr double kCardGap = 8;
constexpr double kKindHeight = 18;
constexpr double kCardBottom = 12;
constexpr double kShareSide = 22;

std::shared_ptr<UILabel> label(const platform::UIFont& font, std::uint32_t argb,
                               platform::NSTextAlignment alignment = platform::NSTextAlignment::Left) {
  auto view = std::make_shared<UILabel>();
  view->setFont(font);
  view->setTextColor(ColorTool::colorFromHex(argb));
  view->setTextAlignment(alignment);
  return view;
}

// A cell and its content view each paint a background, so both have to be clear for what lies
// behind to show.
void clearBackground(platform::UITableViewCell& cell) {
  cell.setBackgroundColor(UIColor::clearColor());
  cell.contentView()->setBackgroundColor(UIColor::clearColor());
}
}  // namespace

HomeControllerHeaderCell::HomeControllerHeaderCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kDefaultWidth, kHeight));
  // The header picture shows through.
  clearBackground(*this);
  auto content = contentView();
  content->setFrame(bounds());
  const auto centre = platform::NSTextAlignment::Center;
  // A new frame would take the ring's progress back to 0, so the ring keeps its own and its
  // holder follows the width.
  auto holder = std::make_shared<platform::UIView>(
      CGRect::make((kDefaultWidth - kRingHolderWidth) / 2, kRingTop, kRingHolderWidth, kRingSide));
  // With both side margins flexible and the width fixed, the holder stays centred: in a cell 375
  // wide its left edge moves from 80 to 107.5.
  holder->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin |
                              platform::UIViewAutoresizingFlexibleRightMargin);
  auto ring = std::make_shared<CircularProgressBarView>(
      CGRect::make((kRingHolderWidth - kRingSide) / 2, 0, kRingSide, kRingSide));
  ring->setProgressBarStyle(CircularProgressBarStyleDisc);
  auto percentage = label(platform::UIFont::boldSystemFontOfSize(22), 0xFFFFFFFF, centre);
  percentage->setFrame(CGRect::make(0, kRingSide / 2 - 22, kRingHolderWidth, 30));
  percentage->setText(std::string("0.00%"));
  auto defeat = label(platform::UIFont::systemFontOfSize(11), 0xFFFFFFFF, centre);
  defeat->setFrame(CGRect::make(0, kRingSide / 2 + 10, kRingHolderWidth, 16));
  // The ring goes in first so that the labels are drawn over it.
  holder->addSubview(ring);
  holder->addSubview(percentage);
  holder->addSubview(defeat);
  content->addSubview(holder);

  const char* captions[] = {"正确率", "累计答题", "今日答题"};
  std::shared_ptr<UILabel> figures[3];
  const double column = kDefaultWidth / 3;
  for (int i = 0; i < 3; ++i) {
    figures[i] = label(platform::UIFont::boldSystemFontOfSize(20), 0xFFFFFFFF, centre);
    figures[i]->setFrame(CGRect::make(column * i, kFiguresTop, column, kFigureHeight));
    auto caption = label(platform::UIFont::systemFontOfSize(12), 0xCCFFFFFF, centre);
    caption->setText(std::string(captions[i]));
    caption->setFrame(CGRect::make(column * i, kFiguresTop + kFigureHeight, column, kCaptionHeight));
    // Margins and width all flex, so each column keeps its third of the cell: 106.7 points at 320
    // wide become 125 at 375.
    for (const auto& part : {figures[i], caption}) {
      part->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin | platform::UIViewAutoresizingFlexibleWidth |
                                platform::UIViewAutoresizingFlexibleRightMargin);
      content->addSubview(part);
    }
  }

  // The bar fills whatever is left under kDailyBarTop, so a change of kHeight changes the bar and
  // not the parts above it.
  const double barHeight = kHeight - kDailyBarTop;
  auto bar = std::make_shared<platform::UIView>(CGRect::make(0, kDailyBarTop, kDefaultWidth, barHeight));
  bar->setBackgroundColor(UIColor::whiteColor());
  bar->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  auto daily = label(platform::UIFont::systemFontOfSize(15), kTextColor);
  // Leaves one side room on the left and one on each side of the arrow: 320 - 45 - 7 = 268 points,
  // ending at 283, while the arrow starts at 298.
  daily->setFrame(CGRect::make(kSideRoom, 0, kDefaultWidth - 3 * kSideRoom - kArrowWidth, barHeight));
  daily->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  auto arrow = std::make_shared<platform::UIImageView>(platform::UIImage::imageNamed("icon_common_right_arrow"));
  arrow->setFrame(CGRect::make(kDefaultWidth - kSideRoom - kArrowWidth, (barHeight - kArrowHeight) / 2, kArrowWidth,
                               kArrowHeight));
  // Only the left margin flexes, which holds the arrow at its distance from the right edge while
  // the label takes up the extra width.
  arrow->setAutoresizingMask(platform::UIViewAutoresizingFlexibleLeftMargin);
  bar->addSubview(daily);
  bar->addSubview(arrow);
  content->addSubview(bar);

  progressBar_ = ring;
  percentageLabel_ = percentage;
  defeatLabel_ = defeat;
  accuracyPercentageLabel_ = figures[0];
  totalAnswerCountLabel_ = figures[1];
  todayAnswerCountLabel_ = figures[2];
  dailyQuestionLayout_ = bar;
  dailyQuestionLabel_ = daily;
}

HomeControllerCommonCell::HomeControllerCommonCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, kDefaultWidth, kEntryHeight));
  setBackgroundColor(UIColor::whiteColor());
  auto content = contentView();
  content->setFrame(bounds());
  // Centred in the 60-point row, the icon lies at y = 12 and spans x from 15 to 51, which leaves 9
  // points before the title at 60.
  auto icon = std::make_shared<platform::UIImageView>(
      CGRect::make(kSideRoom, (kEntryHeight - kEntryIconSide) / 2, kEntryIconSide, kEntryIconSide));
  icon->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  auto title = label(platform::UIFont::systemFontOfSize(16), kTextColor);
  title->setFrame(CGRect::make(kEntryTitleX, 0, kDefaultWidth - kEntryTitleX - kSideRoom, kEntryHeight));
  title->setAutoresizingMask(platform::UIViewAutoresizingFlexibleWidth);
  content->addSubview(icon);
  content->addSubview(title);
  icon_ = icon;
  title_ = title;
}

// Sets fonts, colours and widths but places nothing; the parts get their frames in layoutContent.
HomeControllerFooterCell::HomeControllerFooterCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setBackgroundColor(UIColor::whiteColor());
  auto content = contentView();
  auto kind = label(platform::UIFont::systemFontOfSize(13), kKindColor);
  auto title = label(platform::UIFont::boldSystemFontOfSize(15), kTextColor);
  // Zero lines means no limit, so the text wraps as far as it needs.
  title->setNumberOfLines(0);
  auto text = label(platform::UIFont::systemFontOfSize(14), kTextColor);
  text->setNumberOfLines(0);
  auto share = std::make_shared<platform::UIImageView>();
  // The white bar glyph, drawn in the card's blue.
  if (auto glyph = platform::UIImage::imageNamed("navigation_share_button")) {
    // A template image is drawn in the view's tint colour, with only its shape kept, so the tint
    // set below decides what is seen.
    share->setImage(glyph->imageWithRenderingMode(platform::UIImageRenderingMode::AlwaysTemplate));
  }
  share->setContentMode(platform::UIViewContentMode::ScaleAspectFit);
  share->setTintColor(ColorTool::colorFromHex(kKindColor));
  for (const auto& part : std::initializer_list<std::shared_ptr<platform::UIView>>{kind, title, text, share}) {
    content->addSubview(part);
  }
  titleLabel_ = kind;
  textTitle_ = title;
  textContent_ = text;
  shareButton_ = share;
  // Both members hold a width, whatever their names say: the whole points of the screen's width
  // less a 15-point margin on each side. A screen 375 wide gives 345.
  const double width = std::trunc(platform::UIScreen::mainScreen().bounds().width()) - 30;
  textContentHeightConstraint_ = width;
  titleLabelHeightConstraint_ = width;
  // The height starts at 0 because it depends on texts that arrive later.
  setFrame(CGRect::make(0, 0, platform::UIScreen::mainScreen().bounds().width(), 0));
}

// Anything but a string, null included, becomes an empty text, which layoutContent gives no
// height. Setting the text also clears what a reused cell showed before.
void HomeControllerFooterCell::layoutWithTextContent(const nlohmann::json& content, const nlohmann::json& title) {
  if (auto view = textContent()) {
    view->setNumberOfLines(0);
    view->setText(content.is_string() ? content.get<std::string>() : std::string());
  }
  if (auto view = textTitle()) view->setText(title.is_string() ? title.get<std::string>() : std::string());
  setNeedsLayout();
}

// Places the parts from top to bottom and returns the height they need. The kind line leaves y at
// 12 + 18 + 8 = 38; a 20-point title and a 40-point text bring it to 66 and then 114, and 114 - 8
// + 12 gives 118. It is const although it moves the subviews, so getCellHeight can use it.
double HomeControllerFooterCell::layoutContent() const {
  double y = kCardTop;
  if (auto kind = titleLabel()) {
    // Narrower by the share icon's side so that the two do not overlap: at 345 wide the label ends
    // at 338, where the icon begins.
    kind->setFrame(CGRect::make(kSideRoom, y, titleLabelHeightConstraint_ - kShareSide, kKindHeight));
    y += kKindHeight + kCardGap;
  }
  if (auto share = shareButton()) {
    share->setFrame(CGRect::make(kSideRoom + titleLabelHeightConstraint_ - kShareSide, kCardTop, kShareSide, kShareSide));
  }
  for (const auto& text : {textTitle(), textContent()}) {
    if (!text) continue;
    const auto words = text->text().value_or("");
    const double height = words.empty() ? 0 : text->sizeThatFits({textContentHeightConstraint_, 0}).height;
    text->setFrame(CGRect::make(kSideRoom, y, textContentHeightConstraint_, height));
    // An empty text adds neither height nor gap, so the next one moves up into its place.
    if (height > 0) y += height + kCardGap;
  }
  // Each part added a gap after itself; the last one is taken back and replaced by the bottom
  // margin.
  return y - kCardGap + kCardBottom;
}

// Measuring also sets the frames, so a cell that is never shown can be asked for its height. The
// result is 3 points more than the content needs.
double HomeControllerFooterCell::getCellHeight() const { return layoutContent() + 3; }

// The base class lays out first, then the card's own frames are applied so that they stand.
void HomeControllerFooterCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  layoutContent();
}

}  // namespace zelvo
