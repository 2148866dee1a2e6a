/*
 * Builds and runs a card that counts days to 7 June over the launch image. The constructor creates
 * the view tree and picks the block's height, layoutSubviews places the parts from that height,
 * and showOverWindow puts the card into a window and times its removal. Neither building nor
 * showing the card writes its texts, so the caller runs fillTexts for that. The fields only watch
 * the parts weakly, and the window's hold keeps a shown card alive until its animation starts.
 */
#include "src/frame/count_down_screen_view.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/foundation/calendar.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/screen.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/core/ui/screen_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIColor;
using platform::UIFont;
using platform::UILabel;

namespace {
constexpr double kContainerWidth = 200;
constexpr double kShowSeconds = 2;
constexpr double kLeaveSeconds = 2;
// Above every other view of the window, the root screen's included.
constexpr std::size_t kWindowIndex = 99999;
// White texts on the brand blue, over the launch picture.
constexpr std::uint32_t kBlockColor = 0xFF0099FE;
constexpr std::uint32_t kTextColor = 0xFFFFFFFF;

std::shared_ptr<UILabel> makeLabel(const UIFont& font, std::uint32_t color) {
  auto label = std::make_shared<UILabel>();
  label->setFont(font);
  label->setTextColor(ColorTool::colorFromHex(color));
  label->setTextAlignment(platform::NSTextAlignment::Center);
  return label;
}

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool isLeapYear(std::int64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

// Calendar days from today to the exam day, whatever the time of day: 1 on 6 June, 0 on
// 7 June, -1 on 8 June.
std::int64_t daysToExam(std::int64_t examYear) {
  const auto today = platform::dateComponents(platform::clock().wallNow());
  // Rebuilding the date without its time gives midnight. From 18:00 on 5 June only 30 hours
  // remain, which would count as 1 day; from midnight it is 2.
  const auto start = platform::dateFromComponents({.year = today.year, .month = today.month, .day = today.day});
  const auto exam = platform::dateFromComponents({.year = static_cast<int>(examYear), .month = 6, .day = 7});
  return platform::calendarDifference(start, exam, platform::CalendarUnit::day).day;
}

const char* dayWord(std::int64_t days) { return days < 2 ? "Day" : "Days"; }
}  // namespace

CountDownScreenView::CountDownScreenView(const CGRect& frame) : UIView(frame) {
  // Comes first because the lines below use the image view and the block it creates.
  loadInterface();
  if (auto name = ScreenTool::getLaunchImageName()) bgImage()->setImage(platform::UIImage::imageNamed(*name));
  calendarContainer()->setClipsToBounds(true);
  calendarContainer()->layer().setCornerRadius(15);
  containerHeightConstraint_ =
      platform::UIScreen::mainScreen().bounds().height() == 480 ? kShortScreenContainerHeight : kContainerHeight;
  // The base constructor cannot reach this class's setFrame, so the frame is set again here to
  // size the root view and ask for layout.
  setFrame(frame);
}

// The card's interface: the launch image under the block of three labels.
void CountDownScreenView::loadInterface() {
  auto root = std::make_shared<UIView>();
  auto background = std::make_shared<platform::UIImageView>();
  background->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  background->setClipsToBounds(true);
  root->addSubview(background);
  auto container = std::make_shared<UIView>();
  container->setBackgroundColor(ColorTool::colorFromHex(kBlockColor));
  auto title = makeLabel(UIFont::systemFontOfSize(22), kTextColor);
  auto count = makeLabel(UIFont::boldSystemFontOfSize(64), kTextColor);
  auto day = makeLabel(UIFont::systemFontOfSize(18), kTextColor);
  container->addSubview(title);
  container->addSubview(count);
  container->addSubview(day);
  root->addSubview(container);

  // These fields are weak: the shared locals keep the parts alive until addSubview at the end ties
  // the tree to the card.
  view_ = root;
  bgImage_ = background;
  calendarContainer_ = container;
  countDownTitleLabel_ = title;
  countDownLabel_ = count;
  countDownDayLabel_ = day;
  addSubview(root);
}

void CountDownScreenView::setContainerHeightConstraint(double height) {
  containerHeightConstraint_ = height;
  setNeedsLayout();
}

void CountDownScreenView::setFrame(const CGRect& frame) {
  UIView::setFrame(frame);
  // The root view lies in the card's own coordinates, so it starts at 0, 0 wherever the card is.
  if (auto root = view()) root->setFrame(CGRect::make(0, 0, frame.width(), frame.height()));
  setNeedsLayout();
}

void CountDownScreenView::layoutSubviews() {
  auto root = view();
  if (!root) return;
  const auto size = root->bounds().size;
  bgImage()->setFrame(CGRect::make(0, 0, size.width, size.height));
  const double height = containerHeightConstraint_;
  calendarContainer()->setFrame(
      CGRect::make((size.width - kContainerWidth) / 2, (size.height - height) / 2, kContainerWidth, height));
  // The labels follow the block's height. At 230 the title starts at 18.4, the number spans 75 to
  // 155 and the day word 187.6 to 211.6.
  countDownTitleLabel()->setFrame(CGRect::make(0, height * 0.08, kContainerWidth, 30));
  countDownLabel()->setFrame(CGRect::make(0, height * 0.5 - 40, kContainerWidth, 80));
  countDownDayLabel()->setFrame(CGRect::make(0, height * 0.92 - 24, kContainerWidth, 24));
}

void CountDownScreenView::fillTexts() {
  const std::int64_t examYear = DateTool::getCurrentYearForCEE();
  const std::int64_t days = daysToExam(examYear);
  // The two exam days show an ordinal instead of a count: 0 on 7 June gives index 0 and "1st", -1
  // on 8 June gives index 1 and "2nd".
  if (days == 0 || days == -1) {
    static constexpr std::array<const char*, 3> kSuffixes = {"st", "nd", "th"};
    const auto index = std::llabs(days);
    countDownLabel()->setText(std::to_string(index + 1) + kSuffixes[index]);
    countDownTitleLabel()->setText("高考");
    return;
  }
  // Once this year's exam is over, the days to next year's.
  const std::int64_t shown = days > 0 ? days : days + (isLeapYear(examYear + 1) ? 366 : 365);
  // For exam year 2023, 9 June gives -2; 2024 is a leap year, so 366 is added and 364 is shown.
  // The leap test takes the following year because its 29 February lies between the two exams.
  countDownLabel()->setText(std::to_string(shown));
  countDownDayLabel()->setText(dayWord(shown));
  countDownTitleLabel()->setText("距高考");
}

void CountDownScreenView::showOverWindow(platform::UIWindow& window) {
  // shared_from_this needs a card that a shared_ptr already owns.
  window.insertSubview(std::static_pointer_cast<UIView>(shared_from_this()), kWindowIndex);
  setFrame(platform::UIScreen::mainScreen().bounds());
  // The timer does not hold the card, so one that has been removed and released before the 2 s are
  // up is left alone.
  auto weak = weakAs<UIView>();
  platform::RunLoop::main().dispatchAfter(kShowSeconds, [weak] {
    auto card = weak.lock();
    if (!card) return;
    // Scaling to double size and fading run together for 2 s, so the card leaves the window about
    // 4 s after the call.
    UIView::animateWithDuration(
        kLeaveSeconds,
        [card] {
          card->setTransform(platform::CGAffineTransform::makeScale(2, 2));
          card->setAlpha(0);
        },
        [weak](bool) {
          if (auto card = weak.lock()) card->removeFromSuperview();
        });
  });
}

}  // namespace zelvo
