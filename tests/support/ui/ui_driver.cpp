/*
 * Turns gestures into touch events for a view's window and typing into calls on KeyboardFocus.
 * Points start in the view's coordinates and are converted to window coordinates before sending;
 * waits advance the main run loop, so no real time needs to pass. The single-finger gestures are
 * built on Finger, which sends the touch down when constructed and ends it by lift, cancel or
 * destruction, while pinch sends its two touches itself. The typing helpers first call focus,
 * which taps the view when it lacks the first responder.
 */
#include "tests/support/ui/ui_driver.h"

#include <cmath>
#include <stdexcept>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/utf16_text.h"
#include "platform/ui/application.h"
#include "platform/ui/key_input.h"
#include "platform/ui/text_field.h"
#include "platform/ui/text_view.h"

namespace zelvo::testkit {

using platform::CGPoint;
using platform::TouchInput;
using platform::UITouchPhase;

namespace {

// Each touch sequence gets a fresh id, so the second tap of a double tap is a new finger and not
// the first one continuing.
int nextFingerId() {
  static int id = 1;
  return id++;
}

// Answers shared ownership so that the window outlives a gesture whose handlers drop it.
std::shared_ptr<platform::UIWindow> windowOf(const platform::UIView& view) {
  auto* window = view.window();
  if (!window) throw std::logic_error("the UI driver needs a view that is in a window");
  auto shared = window->sharedAs<platform::UIWindow>();
  if (!shared) throw std::logic_error("the view's window is not held by a shared_ptr");
  return shared;
}

// The default is the middle of the bounds, not of the frame, so a scroll view's content offset is
// already counted in it.
CGPoint toWindow(const platform::UIView& view, std::optional<CGPoint> point) {
  CGPoint p = point ? *point : CGPoint{view.bounds().midX(), view.bounds().midY()};
  return view.convertPointToView(p, nullptr);
}

void wait(double seconds) {
  if (seconds > 0) platform::RunLoop::main().advance(seconds);
}

}  // namespace

void updateUI() { platform::UIApplication::sharedApplication().updateDisplay(); }

// Layout runs before the point is converted, since a pending pass could still move the view. If
// windowOf throws, no touch has been sent and the destructor does not run, so nothing is left
// down.
Finger::Finger(const platform::UIView& view, std::optional<CGPoint> point) : id_(nextFingerId()) {
  updateUI();
  window_ = windowOf(view);
  view_ = view.sharedAs<platform::UIView>();
  at_ = toWindow(view, point);
  window_->sendTouchEvent({TouchInput{id_, UITouchPhase::Began, at_}});
  updateUI();
}

// A finger that goes out of scope while down is lifted, so a test that returns early does not
// leave a touch open.
Finger::~Finger() {
  if (down_) lift();
}

std::shared_ptr<platform::UIView> Finger::hitView() const { return window_->hitTest(at_, nullptr); }

void Finger::moveTo(CGPoint point, double seconds, int steps) {
  if (!down_) return;
  // The target is fixed in the window once, before the first move. A scroll view that scrolls
  // under the finger therefore does not shift the end of the drag.
  CGPoint target = view_ ? view_->convertPointToView(point, nullptr) : point;
  CGPoint start = at_;
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    // Waiting comes before each move, so the last move lands at the full duration and a lift right
    // after it follows without a pause. From x 0 to 100 in 4 steps over 0.2 seconds, moves go to
    // 25, 50, 75 and 100, 0.05 seconds apart.
    wait(seconds / steps);
    double f = static_cast<double>(i) / steps;
    at_ = {start.x + (target.x - start.x) * f, start.y + (target.y - start.y) * f};
    window_->sendTouchEvent({TouchInput{id_, UITouchPhase::Moved, at_}});
  }
  updateUI();
}

void Finger::moveBy(double dx, double dy, double seconds, int steps) {
  // The present place goes back to view coordinates because moveTo expects them; without a shared
  // view both methods work in window coordinates.
  CGPoint here = view_ ? view_->convertPointFromView(at_, nullptr) : at_;
  moveTo({here.x + dx, here.y + dy}, seconds, steps);
}

void Finger::lift() {
  if (!down_) return;
  // Cleared before the event goes out, so a handler that ends up back here, or the destructor
  // later, cannot end the touch twice.
  down_ = false;
  window_->sendTouchEvent({TouchInput{id_, UITouchPhase::Ended, at_}});
  updateUI();
}

void Finger::cancel() {
  if (!down_) return;
  down_ = false;
  window_->sendTouchEvent({TouchInput{id_, UITouchPhase::Cancelled, at_}});
  updateUI();
}

std::shared_ptr<platform::UIView> tap(const platform::UIView& view, std::optional<CGPoint> point, int taps) {
  std::shared_ptr<platform::UIView> first;
  for (int i = 0; i < std::max(1, taps); ++i) {
    if (i > 0) wait(0.1);
    // A new finger per tap recomputes the point after the previous tap's layout. With two taps the
    // touches go down at 0 and 0.15 seconds: 0.05 held, then 0.1 between.
    Finger finger(view, point);
    if (!first) first = finger.hitView();
    wait(0.05);
    finger.lift();
  }
  return first;
}

void longPress(const platform::UIView& view, double seconds, std::optional<CGPoint> point) {
  Finger finger(view, point);
  wait(seconds);
  finger.lift();
}

void swipe(const platform::UIView& view, unsigned direction, double distance) {
  // The direction is tested as bit flags, so right and down together make a diagonal stroke. The
  // default 100 points in 0.1 seconds come to five moves of 20 points each.
  double dx = 0, dy = 0;
  if (direction & platform::UISwipeGestureRecognizerDirectionRight) dx = distance;
  if (direction & platform::UISwipeGestureRecognizerDirectionLeft) dx = -distance;
  if (direction & platform::UISwipeGestureRecognizerDirectionDown) dy = distance;
  if (direction & platform::UISwipeGestureRecognizerDirectionUp) dy = -distance;
  Finger finger(view);
  finger.moveBy(dx, dy, 0.1, 5);
  finger.lift();
}

void pan(const platform::UIView& view, CGPoint from, CGPoint to, double seconds, int steps) {
  Finger finger(view, from);
  finger.moveTo(to, seconds, steps);
  finger.lift();
}

void pinch(const platform::UIView& view, double scale, double seconds, int steps, double turn) {
  updateUI();
  auto window = windowOf(view);
  CGPoint c = toWindow(view, std::nullopt);
  int a = nextFingerId(), b = nextFingerId();
  // Places the fingers on opposite sides of the centre, each 50 * s points away. With scale 2 and
  // 10 steps, step 5 has s = 1.5, which puts them 150 points apart.
  auto at = [&](double s, double angle) {
    const double dx = 50 * s * std::cos(angle), dy = 50 * s * std::sin(angle);
    return std::pair<CGPoint, CGPoint>{{c.x - dx, c.y - dy}, {c.x + dx, c.y + dy}};
  };
  auto [p0, p1] = at(1, 0);
  // Both touches travel in one event at every phase, so a recognizer sees the two fingers
  // together.
  window->sendTouchEvent({TouchInput{a, UITouchPhase::Began, p0}, TouchInput{b, UITouchPhase::Began, p1}});
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    wait(seconds / steps);
    const double done = static_cast<double>(i) / steps;
    auto [q0, q1] = at(1 + (scale - 1) * done, turn * done);
    p0 = q0;
    p1 = q1;
    window->sendTouchEvent({TouchInput{a, UITouchPhase::Moved, p0}, TouchInput{b, UITouchPhase::Moved, p1}});
  }
  window->sendTouchEvent({TouchInput{a, UITouchPhase::Ended, p0}, TouchInput{b, UITouchPhase::Ended, p1}});
  updateUI();
}

namespace {

// Whether the first responder is the view or inside it (a search bar's field).
bool hasFocus(const platform::UIView& view) {
  auto responder = platform::KeyboardFocus::shared().firstResponder();
  return responder && responder->isDescendantOfView(&view);
}

// The text of the input being typed into, when it is one that shows its text.
std::optional<std::string> focusedText() {
  auto responder = platform::KeyboardFocus::shared().firstResponder();
  if (auto* field = dynamic_cast<platform::UITextField*>(responder.get())) return field->text();
  if (auto* view = dynamic_cast<platform::UITextView*>(responder.get())) return view->text();
  return std::nullopt;
}

}  // namespace

bool focus(const platform::UIView& view) {
  if (!hasFocus(view)) tap(view);
  // Asked again after the tap, because a view may refuse to become first responder.
  return hasFocus(view);
}

void type(const platform::UIView& view, const std::string& text) {
  focus(view);
  for (const auto& character : platform::composedCharacters(text)) {
    platform::KeyboardFocus::shared().typeText(character);
    updateUI();
  }
}

void paste(const platform::UIView& view, const std::string& text) {
  focus(view);
  platform::KeyboardFocus::shared().typeText(text);
  updateUI();
}

void pressReturn(const platform::UIView& view) {
  focus(view);
  platform::KeyboardFocus::shared().typeText("\n");
  updateUI();
}

void clear(const platform::UIView& view) {
  if (!focus(view)) return;
  auto field = std::dynamic_pointer_cast<platform::UITextField>(platform::KeyboardFocus::shared().firstResponder());
  if (field && !field->clearButton()->isHidden()) {
    tap(*field->clearButton());
    return;
  }
  auto& keyboard = platform::KeyboardFocus::shared();
  // The target is read anew on each round, as a key press may change it. An input whose text
  // cannot be read gets a single backspace, since progress could not be checked and the loop might
  // not end.
  for (auto input = keyboard.target(); input && input->hasText(); input = keyboard.target()) {
    const auto before = focusedText();
    keyboard.typeBackspace();
    updateUI();
    if (!before || focusedText() == before) break;  // the delegate keeps it, or nothing tells
  }
}

// Converts the bounds, as the frame is in the superview's coordinates.
platform::CGRect frameOnScreen(const platform::UIView& view) { return view.convertRectToView(view.bounds(), nullptr); }

}  // namespace zelvo::testkit
