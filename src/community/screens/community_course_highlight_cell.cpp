/*
 * Builds a row of four labels at a fixed size and stretches it when the text needs more height.
 * The constructor places the labels for a row of 320 by 90 and gives them their resizing masks;
 * reLayoutByContent later measures a text at the label's current width and adds the missing height
 * to the label and the cell alike. The height the cell reports is its frame's, so it fits a text
 * only after reLayoutByContent has run for it.
 */
#include "src/community/screens/community_course_highlight_cell.h"

#include <cmath>

#include "platform/graphics/font.h"
#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using platform::CGRect;
using platform::UIFont;
using platform::UILabel;

namespace {
constexpr std::uint32_t kCourseColor = 0xFF0099FE;
constexpr std::uint32_t kCommunityCourseHighlightMinorColor = 0xFFA0A0A0;
constexpr std::uint32_t kCommunityCourseHighlightTextColor = 0xFF333333;
constexpr double kCommunityCourseHighlightSide = 12;
constexpr double kWidth = 320;
constexpr double kCommunityCourseHighlightContentTop = 36;
constexpr double kContentHeight = 21;
constexpr double kAnswerHeight = 20;
constexpr double kHeight = 90;

std::shared_ptr<UILabel> label(platform::UIView& parent, const CGRect& frame, double fontSize, std::uint32_t color,
                               unsigned autoresizing) {
  // The parent view keeps the label alive; the cell itself stores weak pointers, so a label taken
  // out of its parent would be gone.
  auto out = parent.addSubview<UILabel>(frame);
  out->setFont(UIFont::systemFontOfSize(fontSize));
  out->setTextColor(ColorTool::colorFromHex(color));
  out->setAutoresizingMask(autoresizing);
  return out;
}
}  // namespace

// The interface: the subject at the top left and the time at the top right, the text under
// them across the row, the answer line at the bottom; the text and the answer line follow the
// row's width, the answer line its bottom.
CommunityCourseHighlightCell::CommunityCourseHighlightCell(platform::UITableViewCellStyle style,
                                                           std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
  // The cell and its content view get their size before any label is added. Resizing them
  // afterwards would make the masks shift labels away from the frames given here.
  setFrame(CGRect::make(0, 0, kWidth, kHeight));
  contentView()->setFrame(bounds());
  auto& content = *contentView();
  courseLabel_ = label(content, CGRect::make(kCommunityCourseHighlightSide, 10, 80, 18), 13, kCourseColor, 0);
  timestamp_ = label(content, CGRect::make(kWidth - kCommunityCourseHighlightSide - 120, 10, 120, 18), 12, kCommunityCourseHighlightMinorColor,
                     platform::UIViewAutoresizingFlexibleLeftMargin);
  timestamp()->setTextAlignment(platform::NSTextAlignment::Right);
  contentLabel_ = label(content, CGRect::make(kCommunityCourseHighlightSide, kCommunityCourseHighlightContentTop, kWidth - 2 * kCommunityCourseHighlightSide, kContentHeight), kContentFontSize,
                        kCommunityCourseHighlightTextColor, platform::UIViewAutoresizingFlexibleWidth);
  // Starts at 90 - 10 - 20 = 60, 3 points below the text, which ends at 36 + 21 = 57.
  answerLabel_ = label(content, CGRect::make(kCommunityCourseHighlightSide, kHeight - 10 - kAnswerHeight, kWidth - 2 * kCommunityCourseHighlightSide, kAnswerHeight), 12,
                       kCommunityCourseHighlightMinorColor,
                       platform::UIViewAutoresizingFlexibleWidth | platform::UIViewAutoresizingFlexibleTopMargin);
}

void CommunityCourseHighlightCell::reLayoutByContent(const nlohmann::json& content) {
  const std::string text = content.is_string() ? content.get<std::string>() : "";
  auto label = contentLabel();
  const CGRect frame = label->frame();
  // Rounded up so that a fraction of a point does not cut the last line.
  const double needed =
      std::ceil(platform::measureText(text, UIFont::systemFontOfSize(kContentFontSize),
                                      {frame.width(), platform::TextLayoutOptions::kUnlimited})
                    .height);
  label->setNumberOfLines(kMaxLines);
  label->setText(text);
  if (needed <= frame.height()) return;
  // With a needed height of 63 and a label of 21, the label becomes 63 and the row goes from 90 to
  // 90 + 63 - 21 = 132. The difference comes out right because the old label frame was copied
  // before this change.
  label->setFrame(CGRect::make(frame.minX(), frame.minY(), frame.width(), needed));
  const CGRect row = this->frame();
  setFrame(CGRect::make(row.minX(), row.minY(), row.width(), row.height() + needed - frame.height()));
}

}  // namespace zelvo
