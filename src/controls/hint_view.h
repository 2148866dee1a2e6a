#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace zelvo {

// Kinds of explained things.
enum HintKind : std::int32_t { HintKindSpotlight = 0, HintKindPointer = 1 };

// One thing a hint explains. A spotlight (kind 0) shows a view sharp, or through a hole cut at
// `rect` (in the target's superview's coordinates), or marks `rect` in window coordinates when
// there is no target, and leads a line out of it to its text: the low nibble of `alignment` picks
// the vertical leg (1 up, 2 down; 4 and 8 the same closer in), the next one the horizontal leg
// (0x10 and 0x40 left, 0x20 and 0x80 right). A pointer (kind 1) stands a picture at the target's
// centre (or the window's) on the side `alignment` names (1 above, 2 below, 16 left, 32 right),
// with its text beyond it. Any other kind draws nothing.
struct HintArgs {
  std::int32_t kind = HintKindSpotlight;
  std::weak_ptr<platform::UIView> targetView;
  bool cutsHole = false;
  platform::CGRect rect;
  double cornerRadius = 0;
  std::int32_t alignment = 0;
  std::optional<std::string> text;
  std::optional<std::string> imageName;
};

// A one-time guide over the whole app: the screen blurred and darkened, the explained controls
// sharp or showing through holes, white lines, texts and pictures. It is drawn once, when made;
// showing fades it in over the last window and any tap on it fades it out. One hint shows at a
// time. Whoever shows a hint holds it until its overlay is gone: the overlay's tap does not.
class HintView : public std::enable_shared_from_this<HintView> {
 public:
  static constexpr double kFadeDuration = 0.3;

  // Nothing for no records.
  static std::shared_ptr<HintView> makeWithHintArgs(std::vector<HintArgs> args);
  // One view in a white text bubble, below it (alignment 2) or left of it (16); nothing for a
  // view without a superview.
  static std::shared_ptr<HintView> makeHintForView(platform::UIView& view, const std::string& content,
                                                   std::int32_t alignment);
  // The custom view is the overlay; a tap on it dismisses this hint.
  static std::shared_ptr<HintView> makeHintForView(platform::UIView* view, std::shared_ptr<platform::UIView> customView,
                                                   std::int32_t alignment);

  explicit HintView(std::shared_ptr<platform::UIView> customView) : contentView_(std::move(customView)) {}

  // Does nothing while another hint's overlay is on screen.
  void show();
  void dismiss();

  const std::shared_ptr<platform::UIView>& contentView() const { return contentView_; }

 private:
  std::shared_ptr<platform::UIView> contentView_;
};

}  // namespace zelvo
