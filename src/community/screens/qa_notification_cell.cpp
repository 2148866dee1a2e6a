/*
 * Lays out a message row whose height follows its text. The constructor builds the subviews for a
 * row 320 wide, relayoutContentWithTitle sets the text and the heights, and layoutSubviews fits
 * the widths to the actual row. getCellHeight returns the frame's height, so it has the text's
 * height once relayoutContentWithTitle has run.
 */
#include "src/community/screens/qa_notification_cell.h"

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;

namespace {
constexpr double kSide = 12;
constexpr double kAvatarSide = 24;
constexpr double kQANotificationContentTop = 40;
constexpr double kContentFontSize = 16;
constexpr double kTimeWidth = 100;
}  // namespace

// The interface: avatar, name and time on the first line, the content label below to the bottom.
QANotificationCell::QANotificationCell(platform::UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  setFrame(CGRect::make(0, 0, 320, kHeight));
  auto view = contentView();
  avatar_ = view->addSubview<platform::UIImageView>(CGRect::make(kSide, kSide / 2, kAvatarSide, kAvatarSide));
  auto name = view->addSubview<platform::UILabel>();
  name->setFont(platform::UIFont::systemFontOfSize(14));
  nickname_ = name;
  auto time = view->addSubview<platform::UILabel>();
  time->setFont(platform::UIFont::systemFontOfSize(12));
  time->setTextAlignment(platform::NSTextAlignment::Right);
  timestamp_ = time;
  // Starts 296 wide and 24 high, which is 70 - 40 - 6.
  auto text = view->addSubview<platform::UILabel>(
      CGRect::make(kSide, kQANotificationContentTop, 320 - 2 * kSide, kHeight - kQANotificationContentTop - kSide / 2));
  text->setFont(platform::UIFont::systemFontOfSize(kContentFontSize));
  text->setNumberOfLines(0);
  content_ = text;
}

void QANotificationCell::relayoutContentWithTitle(const std::string& title, const std::string& content) {
  auto label = this->content();
  const std::string text = title + " " + content;
  const double height =
      platform::measureText(text, platform::UIFont::systemFontOfSize(kContentFontSize),
                            {label->frame().width(), platform::TextLayoutOptions::kUnlimited})
          .height;
  // The cell changes by the difference from the label's old height, so this has to come before the
  // label is resized. With a label of 24 and a text of 58, a cell of 70 becomes 104; the same text
  // again adds 0.
  auto frame = this->frame();
  frame.size.height += height - label->frame().height();
  setFrame(frame);

  platform::NSAttributedString shown(text);
  // The range is counted in the attributed string's units, not in the bytes of std::string, where
  // a Chinese character takes three.
  shown.addAttributes(platform::TextAttributes{}.withForegroundColor(ColorTool::colorFromHex(kTitleColor)),
                      {0, platform::NSAttributedString(title).length()});
  label->setAttributedText(std::move(shown));
  auto labelFrame = label->frame();
  labelFrame.size.height = height;
  label->setFrame(labelFrame);
}

void QANotificationCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const double width = contentView()->bounds().width();
  const double nameLeft = kSide + kAvatarSide + 8;
  // On a row 320 wide the name runs from 44 to 208, just where the time begins.
  nickname()->setFrame(CGRect::make(nameLeft, kSide / 2, width - nameLeft - kSide - kTimeWidth, kAvatarSide));
  timestamp()->setFrame(CGRect::make(width - kSide - kTimeWidth, kSide / 2, kTimeWidth, kAvatarSide));
  // The width alone is fitted; the height stays as relayoutContentWithTitle measured it.
  auto frame = content()->frame();
  frame.size.width = width - 2 * kSide;
  content()->setFrame(frame);
}

}  // namespace zelvo
