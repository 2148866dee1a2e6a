/*
 * Lays out a fixed stack of tappable title and value rows from a list of dictionaries.
 * makeWithContents creates the views once, and refreshRow later copies one dictionary's texts into
 * its labels. Row number, dictionary index and label index are the same number, and a tap reports
 * it to the delegate. Changing the contents alone redraws nothing, so the owner has to call
 * refreshRow for each changed row.
 */
#include "src/curriculum/screens/first_config_content_view.h"

#include "platform/foundation/json_values.h"
#include "platform/ui/image_view.h"
#include "src/controls/overlay_support.h"
#include "src/controls/single_line_view.h"
#include "src/core/model/color_tool.h"

namespace zelvo {

using nlohmann::json;
using platform::CGRect;
using platform::UILabel;

namespace {
constexpr const char* kFirstConfigContentTitleKey = "first_config_title";
constexpr const char* kFirstConfigContentValueKey = "first_config_subtitle";
constexpr std::uint32_t kTextColor = 0xFF5C5C5C;
constexpr std::uint32_t kUnsetColor = 0xFF00BFFF;
constexpr std::uint32_t kBackground = 0xFFA0A0A0;
constexpr double kTextInset = 12;
// The value ends at 280 - 31 = 249, which is 12 points before the arrow at 261. The arrow ends at
// 268, again 12 points from the edge.
constexpr double kValueRoom = 31;
constexpr double kCornerRadius = 8;
}  // namespace

void FirstConfigContentView::makeWithContents(const std::vector<json>& contents) {
  // The row views double as the mark that the view is built. A later call changes neither the rows
  // nor the stored contents; setContents is the way to replace those.
  if (contents.empty() || !itemContainers_.empty()) return;
  contents_ = contents;
  const auto lineColor = static_cast<std::uint32_t>(ColorTool::colorToInt(themeColor(ThemeColor::Line)));
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const double y = kRowHeight * static_cast<double>(i);
    auto row = std::make_shared<ControlContainer>(CGRect::make(0, y, kWidth, kRowHeight));
    row->setBackgroundColor(platform::UIColor::whiteColor());
    row->setDelegate(relay_);
    // The tap handler reads this number back to tell the delegate which row was hit.
    row->setPositionForSuperView(static_cast<std::int64_t>(i));
    auto title = std::make_shared<UILabel>(CGRect::make(kTextInset, 0, kWidth - kTextInset, kRowHeight));
    title->setFont(platform::UIFont::systemFontOfSize(16));
    title->setTextColor(ColorTool::colorFromHex(kTextColor));
    // The value's label starts at the row's left edge and shares the width with the title. Right
    // alignment is what keeps the two texts apart.
    auto value = std::make_shared<UILabel>(CGRect::make(0, 0, kWidth - kValueRoom, kRowHeight));
    value->setFont(platform::UIFont::systemFontOfSize(16));
    value->setTextAlignment(platform::NSTextAlignment::Right);
    auto arrow = std::make_shared<platform::UIImageView>(CGRect::make(261, 16, 7, 12));
    arrow->setImage(platform::UIImage::imageNamed("icon_common_right_arrow"));
    row->addSubview(title);
    row->addSubview(value);
    row->addSubview(arrow);
    addSubview(row);
    // The line sits on the top edge of every row but the first, so three rows get two lines. It is
    // added after its row so that the row's white background does not cover it.
    if (i > 0) {
      addSubview(SingleLineView::separator(CGRect::make(kTextInset, y, kWidth - 2 * kTextInset, 1), true, lineColor));
    }
    itemContainers_.push_back(row);
    titles_.push_back(title);
    subtitles_.push_back(value);
    // Has to follow the three push_back calls, because refreshRow ignores a row whose labels are
    // not in the lists yet.
    refreshRow(static_cast<std::int32_t>(i));
  }
  // The origin is kept and the height follows the number of rows: three rows make 3 * 44 = 132.
  setFrame(CGRect::make(frame().minX(), frame().minY(), kWidth, kRowHeight * static_cast<double>(contents.size())));
  layer().setBackgroundColor(ColorTool::colorFromHex(kBackground));
  setClipsToBounds(true);
  layer().setCornerRadius(kCornerRadius);
}

void FirstConfigContentView::refreshRow(std::int32_t row) {
  // The contents can be replaced by a longer list than the one the labels were built for, so the
  // row is checked against both sizes.
  if (row < 0 || row >= static_cast<std::int32_t>(contents_.size()) ||
      row >= static_cast<std::int32_t>(subtitles_.size())) {
    return;
  }
  const json& content = contents_[static_cast<std::size_t>(row)];
  // A dictionary without a title keeps the text already on screen, whereas a missing value is
  // shown as unset.
  if (auto title = platform::stringValue(platform::fieldOf(content, kFirstConfigContentTitleKey))) titles_[static_cast<std::size_t>(row)]->setText(*title);
  const std::string value = platform::stringValue(platform::fieldOf(content, kFirstConfigContentValueKey)).value_or("");
  auto& label = *subtitles_[static_cast<std::size_t>(row)];
  label.setText(value.empty() ? "请设置" : value);
  label.setTextColor(ColorTool::colorFromHex(value.empty() ? kUnsetColor : kTextColor));
}

bool FirstConfigContentView::checkEmpty() const {
  for (const auto& content : contents_) {
    auto value = content.find(kFirstConfigContentValueKey);
    // Only a present, empty text counts: "" gives true, while null or a number is passed over,
    // although refreshRow may show such a row as unset.
    if (value != content.end() && value->is_string() && value->get<std::string>().empty()) return true;
  }
  return false;
}

void FirstConfigContentView::controlContainerDidClick(ControlContainer& row) {
  // The delegate is held weakly, so a tap after it has gone does nothing.
  if (auto d = delegate()) d->firstConfig(*this, static_cast<std::int32_t>(row.positionForSuperView()));
}

}  // namespace zelvo
