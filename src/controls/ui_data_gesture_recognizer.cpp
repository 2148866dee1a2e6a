/*
 * Builds a tap recogniser with its action and data, then makes it the sole recogniser of a view.
 */
#include "src/controls/ui_data_gesture_recognizer.h"

namespace zelvo {

std::shared_ptr<UIDataGestureRecognizer> UIDataGestureRecognizer::addGestureForView(platform::UIView& view,
                                                                                    std::weak_ptr<void> owner,
                                                                                    Action action, std::any extraData) {
  auto recognizer = std::make_shared<UIDataGestureRecognizer>();
  if (action) {
    recognizer->addTarget(std::move(owner), [action = std::move(action)](platform::UIGestureRecognizer& r) {
      action(static_cast<UIDataGestureRecognizer&>(r));
    });
  }
  recognizer->setData(std::move(extraData));
  // A copy of the list is walked, because each removal changes the view's own. It is taken before
  // the new recogniser is added, so that one stays.
  auto held = view.gestureRecognizers();
  for (auto& old : held) view.removeGestureRecognizer(old.get());
  view.addGestureRecognizer(recognizer);
  view.setUserInteractionEnabled(true);
  return recognizer;
}

}  // namespace zelvo
