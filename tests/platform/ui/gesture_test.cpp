/*
 * Plays synthetic touches on one shared view and checks what the gesture recognisers attached to
 * it report. A recogniser made by add() appends "name:state" to a shared log whenever it calls its
 * target, so the order, number and absence of reports can be read from one vector. The log grows
 * for the whole test, which is why tests clear it between gestures. Waiting is done with
 * loop().advance(), so timeouts such as the gap between two taps run out at a chosen moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/control.h"
#include "platform/ui/gestures.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::Finger;
using testkit::WindowTest;

class Gestures : public WindowTest {
 protected:
  // The view starts 100 points down in its parent, so a point in it is not the same point in the
  // window. Touches sent straight to the window need converting first.
  std::shared_ptr<UIView> pad = std::make_shared<UIView>(CGRect::make(0, 100, 375, 400));
  std::vector<std::string> log;

  void SetUp() override { show(pad); }

  // Creates a recogniser of type R whose logging target is registered before it is attached to the
  // pad. Tests may add further targets to the returned object; the log entry is written either
  // way. The name is captured by value because the lambda outlives this call.
  template <class R>
  std::shared_ptr<R> add(const std::string& name) {
    auto r = std::make_shared<R>();
    r->addTarget([this, name](UIGestureRecognizer& g) {
      // Indexed by the numeric value of the state, so the order has to match the State enum: a
      // recogniser in Ended must give 3 and so "ended".
      static const char* states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
      log.push_back(name + ":" + states[static_cast<int>(g.state())]);
    });
    pad->addGestureRecognizer(r);
    return r;
  }
};

TEST_F(Gestures, ATapAndALongPressTellEachOtherApart) {
  auto tapper = add<UITapGestureRecognizer>("tap");
  auto presser = add<UILongPressGestureRecognizer>("press");
  testkit::tap(*pad);
  EXPECT_EQ(log, std::vector<std::string>{"tap:ended"});
  log.clear();
  // A hold of 0.6 s is long enough for the press, which reports its beginning and its end, while
  // the tap stays silent because the touch lasted too long.
  testkit::longPress(*pad, 0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:ended"}));
  EXPECT_EQ(tapper->state(), UIGestureRecognizer::State::Possible);
  log.clear();
  // A press that drifts too far before its time fails, and so does a tap.
  Finger finger(*pad);
  // The move takes 0.2 s and the wait 0.5 s, so the finger is down for 0.7 s, longer than the 0.6
  // s that made a press above. The 30 points of drift are therefore what keeps the log empty.
  finger.moveBy(30, 0, 0.2, 3);
  loop().advance(0.5);
  finger.lift();
  EXPECT_TRUE(log.empty());
}

TEST_F(Gestures, DoubleTapCountsTapsWithinTheInterval) {
  auto doubleTap = add<UITapGestureRecognizer>("double");
  doubleTap->setNumberOfTapsRequired(2);
  testkit::tap(*pad, std::nullopt, 2);
  EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
  log.clear();
  testkit::tap(*pad);
  loop().advance(0.5);  // the second tap never comes
  // This tap counts as the first of a new pair, not as the second of the old one, so the
  // recogniser reports nothing and is still in Possible.
  testkit::tap(*pad);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(doubleTap->state(), UIGestureRecognizer::State::Possible);
}

TEST_F(Gestures, SwipesNeedDistanceSpeedAndTheirDirection) {
  // Keeps its default direction, which the check after the loop confirms to be right.
  auto right = add<UISwipeGestureRecognizer>("right");
  auto up = add<UISwipeGestureRecognizer>("up");
  up->setDirection(UISwipeGestureRecognizerDirectionUp);
  // One row per movement: the distance in points, the time it takes and the exact log expected.
  // The failing rows each differ from a good swipe in one respect. For example, 100 points in 0.1
  // s is 1000 points per second and passes, while the same 100 points in 1.5 s is about 67 per
  // second and does not.
  struct Case {
    double dx, dy, seconds;
    std::vector<std::string> expected;
  } cases[] = {
      {100, 0, 0.1, {"right:ended"}},
      {0, -100, 0.1, {"up:ended"}},
      {-100, 0, 0.1, {}},  // no recogniser for left
      {40, 0, 0.1, {}},    // too short
      {100, 80, 0.1, {}},  // too slanted
      {100, 0, 1.5, {}},   // too slow
  };
  for (auto& c : cases) {
    log.clear();
    Finger finger(*pad);
    finger.moveBy(c.dx, c.dy, c.seconds, 5);
    finger.lift();
    EXPECT_EQ(log, c.expected) << c.dx << "," << c.dy << " in " << c.seconds;
  }
  // The direction set by the first row is still readable after the later rows in which this
  // recogniser did not fire.
  EXPECT_EQ(right->recognizedDirection(), UISwipeGestureRecognizerDirectionRight);
}

TEST_F(Gestures, PanReportsTranslationAndVelocity) {
  auto panner = add<UIPanGestureRecognizer>("pan");
  std::vector<CGPoint> translations;
  // Runs in addition to the logging target and reads the translation during the call, since the
  // recogniser goes back to Possible once the finger lifts.
  panner->addTarget([&](UIGestureRecognizer& g) {
    translations.push_back(static_cast<UIPanGestureRecognizer&>(g).translationInView(pad.get()));
  });
  Finger finger(*pad, CGPoint{100, 100});
  finger.moveTo({105, 100});  // within the hysteresis
  EXPECT_TRUE(log.empty());
  finger.moveTo({200, 100}, 0.5, 5);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "pan:began");
  // The translation counts from where the finger went down, x = 100, and not from where the pan
  // began: 200 - 100 = 100, including the first 5 points that did not start it.
  EXPECT_EQ(translations.back(), (CGPoint{100, 0}));
  EXPECT_NEAR(panner->velocityInView(pad.get()).x, 190, 1);  // 95 points in 0.5 s, sampled over 0.1 s
  finger.lift();
  EXPECT_EQ(log.back(), "pan:ended");
  EXPECT_EQ(panner->state(), UIGestureRecognizer::State::Possible);  // reset for the next pan
}

TEST_F(Gestures, EdgePanStartsOnlyAtItsEdge) {
  auto edge = add<UIScreenEdgePanGestureRecognizer>("edge");
  edge->setEdges(UIRectEdgeLeft);
  // Moves in the right direction but starts 100 points in from the left edge, so it must not
  // begin.
  testkit::pan(*pad, {100, 100}, {250, 100});
  EXPECT_TRUE(log.empty());
  testkit::pan(*pad, {5, 100}, {5, 250});  // at the edge but along it
  EXPECT_TRUE(log.empty());
  testkit::pan(*pad, {5, 100}, {200, 100});
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "edge:began");
  EXPECT_EQ(log.back(), "edge:ended");
}

TEST_F(Gestures, PinchAndRotation) {
  auto pincher = add<UIPinchGestureRecognizer>("pinch");
  testkit::pinch(*pad, 2);
  EXPECT_NEAR(pincher->scale(), 1, 1e-9);  // reset after the gesture
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "pinch:began");
  EXPECT_EQ(log.back(), "pinch:ended");
  double lastScale = 0;
  pincher->addTarget([&](UIGestureRecognizer& g) {
    // Keeps the value of the last Changed call, because the scale goes back to 1 after the
    // gesture. With a pinch to 0.5 the last such call has to carry the full 0.5.
    if (g.state() == UIGestureRecognizer::State::Changed) lastScale = static_cast<UIPinchGestureRecognizer&>(g).scale();
  });
  testkit::pinch(*pad, 0.5);
  EXPECT_NEAR(lastScale, 0.5, 1e-9);

  auto rotator = add<UIRotationGestureRecognizer>("rotate");
  double lastRotation = 0;
  rotator->addTarget([&](UIGestureRecognizer& g) {
    if (g.state() == UIGestureRecognizer::State::Changed) lastRotation = static_cast<UIRotationGestureRecognizer&>(g).rotation();
  });
  // Both recognisers want the same two fingers, so the pinch is switched off to leave the rotation
  // without a rival.
  pincher->setEnabled(false);
  auto window = pad->window();
  // A null target view means window coordinates, which is what sendTouchEvent() below is given.
  CGPoint c = pad->convertPointToView({187, 200}, nullptr);
  window->sendTouchEvent({{1, UITouchPhase::Began, {c.x - 50, c.y}}, {2, UITouchPhase::Began, {c.x + 50, c.y}}});
  // Turns the fingers about c in four steps of 22.5 degrees up to 90. Both stay 50 points from the
  // centre, so their distance remains 100 and nothing but the angle changes. The ids 1 and 2 must
  // stay the same from event to event, as they tie a new position to its finger.
  for (int i = 1; i <= 4; ++i) {
    double a = M_PI / 2 * i / 4;
    window->sendTouchEvent({{1, UITouchPhase::Moved, {c.x - 50 * std::cos(a), c.y - 50 * std::sin(a)}},
                            {2, UITouchPhase::Moved, {c.x + 50 * std::cos(a), c.y + 50 * std::sin(a)}}});
  }
  window->sendTouchEvent({{1, UITouchPhase::Ended, {}}, {2, UITouchPhase::Ended, {}}});
  EXPECT_NEAR(lastRotation, M_PI / 2, 1e-9);
}

TEST_F(Gestures, ASingleTapWaitsForTheDoubleTapToFail) {
  auto single = add<UITapGestureRecognizer>("single");
  auto doubleTap = add<UITapGestureRecognizer>("double");
  doubleTap->setNumberOfTapsRequired(2);
  single->requireGestureRecognizerToFail(doubleTap);
  testkit::tap(*pad);
  // Stops 0.05 s before the interval ends, when a second tap could still come, so the single tap
  // has to be held back. The next step of 0.1 s goes 0.05 s past the end and releases it.
  loop().advance(GestureTolerances::kMultiTapInterval - 0.05);
  EXPECT_TRUE(log.empty());
  loop().advance(0.1);
  EXPECT_EQ(log, std::vector<std::string>{"single:ended"});
  log.clear();
  testkit::tap(*pad, std::nullopt, 2);
  // Gives a wrongly withheld single tap time to fire late; the log must still hold the double tap
  // alone.
  loop().advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"double:ended"});
  // Both are ready for the next gesture.
  log.clear();
  testkit::tap(*pad);
  loop().advance(1);
  EXPECT_EQ(log, std::vector<std::string>{"single:ended"});
}

TEST_F(Gestures, ATurningPinchRunsPinchAndRotationTogether) {
  auto pincher = add<UIPinchGestureRecognizer>("pinch");
  auto rotator = add<UIRotationGestureRecognizer>("rotate");
  struct Together : UIGestureRecognizerDelegate {
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                             UIGestureRecognizer&) override {
      return true;
    }
  };
  auto both = std::make_shared<Together>();
  // One delegate's consent is enough: the pincher has none, and the two still run together. The
  // local pointer keeps the delegate alive for the whole test.
  rotator->setDelegate(both);
  double lastScale = 0, lastRotation = 0;
  CGPoint second;
  pincher->addTarget([&](UIGestureRecognizer& g) {
    lastScale = static_cast<UIPinchGestureRecognizer&>(g).scale();
    // Touches are counted from zero, so 1 is the second finger.
    second = g.locationOfTouch(1, pad.get());
  });
  rotator->addTarget([&](UIGestureRecognizer& g) { lastRotation = static_cast<UIRotationGestureRecognizer&>(g).rotation(); });
  // The last argument turns the fingers by 90 degrees while they spread to twice their distance,
  // so one movement feeds both recognisers.
  testkit::pinch(*pad, 2, 0.3, 10, M_PI / 2);
  EXPECT_NEAR(lastScale, 2, 1e-9);
  EXPECT_NEAR(lastRotation, M_PI / 2, 1e-9);
  // The second finger ends straight below the middle, 100 points away.
  EXPECT_NEAR(second.x, 187.5, 1e-9);
  EXPECT_NEAR(second.y, 300, 1e-9);
  // A count of one shows that neither recogniser was stopped and started again by the other.
  EXPECT_EQ(std::count(log.begin(), log.end(), "pinch:began"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "rotate:began"), 1);
}

// Answers from two switches that are read at the time of the question, so a test can change them
// between gestures without setting the delegate again. The answers do not depend on which
// recogniser or touch is asked about. As built, it accepts touches and refuses to share them.
class Refusing : public UIGestureRecognizerDelegate {
 public:
  bool receive = true;
  bool together = false;
  bool gestureRecognizerShouldReceiveTouch(UIGestureRecognizer&, const UITouch&) override { return receive; }
  bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                           UIGestureRecognizer&) override {
    return together;
  }
};

TEST_F(Gestures, DelegatesDecideWhatIsReceivedAndWhatRunsTogether) {
  auto tapper = add<UITapGestureRecognizer>("tap");
  auto delegate = std::make_shared<Refusing>();
  tapper->setDelegate(delegate);
  delegate->receive = false;
  testkit::tap(*pad);
  EXPECT_TRUE(log.empty());
  delegate->receive = true;

  auto panA = add<UIPanGestureRecognizer>("a");
  auto panB = add<UIPanGestureRecognizer>("b");
  // Both pans see the same movement and have no delegate, so the one added first begins and shuts
  // the other out.
  testkit::pan(*pad, {10, 10}, {100, 10});
  EXPECT_EQ(log.front(), "a:began");
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:began"), 0);
  log.clear();
  panB->setDelegate(delegate);
  delegate->together = true;
  testkit::pan(*pad, {10, 10}, {100, 10});
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:began"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:began"), 1);
}

TEST_F(Gestures, ARecogniserTakesTheTouchesAwayFromTheViewsUnlessTold) {
  auto control = std::make_shared<UIControl>(CGRect::make(0, 0, 100, 100));
  pad->addSubview(control);
  std::vector<unsigned> events;
  // The numbers pushed are the UIKit values of the events: 1 for touch down, 64 for touch up
  // inside and 256 for touch cancel.
  control->addTarget([&](UIControl&, UIEvent*) { events.push_back(1); }, UIControlEventTouchDown);
  control->addTarget([&](UIControl&, UIEvent*) { events.push_back(64); }, UIControlEventTouchUpInside);
  control->addTarget([&](UIControl&, UIEvent*) { events.push_back(256); }, UIControlEventTouchCancel);
  auto tapper = add<UITapGestureRecognizer>("tap");
  testkit::tap(*control);
  // The control sees the touch go down, then gets a cancel instead of an up once the tap is
  // recognised. With cancelling switched off below, the same tap reaches it as 1 and 64.
  EXPECT_EQ(events, (std::vector<unsigned>{1, 256}));
  EXPECT_EQ(log, std::vector<std::string>{"tap:ended"});
  events.clear();
  tapper->setCancelsTouchesInView(false);
  testkit::tap(*control);
  EXPECT_EQ(events, (std::vector<unsigned>{1, 64}));
  // A button keeps its taps from a tap recogniser above it.
  tapper->setCancelsTouchesInView(true);
  auto button = std::make_shared<UIButton>(CGRect::make(200, 0, 100, 100));
  pad->addSubview(button);
  int clicks = 0;
  button->addTarget([&](UIControl&, UIEvent*) { ++clicks; }, UIControlEventTouchUpInside);
  log.clear();
  testkit::tap(*button);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.empty());
}

TEST_F(Gestures, DisablingARecogniserMidwayCancelsIt) {
  auto panner = add<UIPanGestureRecognizer>("pan");
  Finger finger(*pad, CGPoint{10, 10});
  finger.moveTo({100, 10}, 0.1, 3);
  // Disabling reports the cancellation at once, before the finger moves again.
  panner->setEnabled(false);
  EXPECT_EQ(log.back(), "pan:cancelled");
  finger.moveTo({150, 10});
  finger.lift();
  // The rest of this touch is ignored. The recogniser is enabled again after the lift, and the
  // next pan then runs to its end as usual.
  EXPECT_EQ(log.back(), "pan:cancelled");
  panner->setEnabled(true);
  testkit::pan(*pad, {10, 10}, {100, 10});
  EXPECT_EQ(log.back(), "pan:ended");
}

}  // namespace
}  // namespace zelvo::platform
