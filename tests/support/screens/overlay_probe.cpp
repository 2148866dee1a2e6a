/*
 * Reads what is on show from two shared places: toasts from the toast manager's current slot and
 * its queue, progress boxes and alerts from the windows' direct subviews. Each call looks afresh
 * and keeps nothing between calls. Toasts and progress boxes come back as plain values, while
 * shownAlert shares ownership of the live alert.
 */
#include "tests/support/screens/overlay_probe.h"

#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "src/controls/toaster_manager.h"
#include "src/frame/base/screen_overlays.h"

namespace zelvo::testkit {

namespace {

ToastSeen seen(const Toaster& toast) {
  return {toast.contentText(), toast.style(), toast.context(),
          toast.contentCover() ? toast.contentCover()->frame() : platform::CGRect{}};
}

std::vector<const ProgressOverlayView*> overlaysOnWindows() {
  std::vector<const ProgressOverlayView*> found;
  for (auto& window : platform::UIApplication::sharedApplication().windows()) {
    for (auto& view : window->subviews()) {
      if (auto* box = dynamic_cast<const ProgressOverlayView*>(view.get())) found.push_back(box);
    }
  }
  return found;
}

}  // namespace

std::optional<ToastSeen> OverlayProbe::toastOnScreen() {
  auto& toast = ToasterManager::sharedManager().currentToast();
  if (!toast) return std::nullopt;
  return seen(*toast);
}

std::vector<ToastSeen> OverlayProbe::waitingToasts() {
  auto& waiting = ToasterManager::sharedManager().toastQueue().objects();
  std::vector<ToastSeen> toasts;
  // The queue is walked from its back: objects held as [C, B, A] are returned as A, B, C.
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) toasts.push_back(seen(**it));
  return toasts;
}

ProgressOverlaySeen OverlayProbe::progressOverlay() {
  auto boxes = overlaysOnWindows();
  if (boxes.empty()) return {};
  // This is the last match in the last window that holds one, as both lists are walked front to
  // back.
  auto* box = boxes.back();
  ProgressOverlaySeen result;
  result.shown = true;
  result.title = box->title ? box->title->text().value_or("") : "";
  result.imageName = box->iconName;
  result.spinner = box->spinner && !box->spinner->isHidden();
  result.ring = box->progresser && !box->progresser->isHidden();
  result.frame = box->layer().presentationProperties().frame();
  return result;
}

int OverlayProbe::progressOverlayCount() { return static_cast<int>(overlaysOnWindows().size()); }

std::shared_ptr<platform::UIAlertView> OverlayProbe::shownAlert() {
  for (auto& window : platform::UIApplication::sharedApplication().windows()) {
    // Hidden windows are passed over here, whereas overlaysOnWindows takes in boxes on hidden
    // windows too.
    if (window->isHidden()) continue;
    for (auto& view : window->subviews()) {
      if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
    }
  }
  return nullptr;
}

}  // namespace zelvo::testkit
