#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"
#include "src/controls/control_container.h"
#include "src/controls/single_line_view.h"

namespace zelvo {

// The parts the cards of the popup dialogs are made of.
namespace popup_card {

inline constexpr double kWidth = 230;
inline constexpr std::uint32_t kCardColor = 0xFFD3D3D3;
inline constexpr std::uint32_t kTextColor = 0xFF7E7E7E;
inline constexpr std::uint32_t kLineColor = 0xFFE4E4E4;

// A card of the width and height: clipped, corner radius 4, grey behind its parts.
std::shared_ptr<platform::UIView> makeCard(double height);
// A separator line in the card's line colour on a clear background.
std::shared_ptr<SingleLineView> makeLine(const platform::CGRect& frame, bool horizontal);
// A white item at the frame that reports to the delegate under the position.
std::shared_ptr<ControlContainer> makeItem(const platform::CGRect& frame, std::int64_t position,
                                           const std::weak_ptr<ControlContainerDelegate>& delegate);

// A row of 43-high buttons across the card at y, each floor(230 / n) wide, with a 15-point line
// 14 below y before every button but the first; each button holds a centred one-line label in
// the system font of 15. Adds the items and lines to the card.
struct ButtonRow {
  std::vector<std::shared_ptr<ControlContainer>> items;
  std::vector<std::shared_ptr<platform::UILabel>> labels;
};
ButtonRow addButtonRow(platform::UIView& card, const std::vector<std::string>& titles, double y,
                       const std::weak_ptr<ControlContainerDelegate>& delegate);

}  // namespace popup_card
}  // namespace zelvo
