/*
 * Checks animations by stepping a controlled clock and comparing the model value, which changes at
 * once, with the presentation value, which moves over time. It goes from view animation blocks and
 * timing curves to keyframe, basic and grouped layer animations, then to layers that supply their
 * own actions, implicit animations and transaction completion blocks. Completions come through the
 * run loop, so a test advances time or runs pending work before expecting them. One test renders a
 * layer tree into a recording context and checks the drawing operations instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/graphics/recording_context.h"
#include "platform/ui/layer.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::AppTest;
using testkit::WindowTest;

class ViewAnimation : public WindowTest {};

TEST_F(ViewAnimation, ModelAtOncePresentationOverTimeCompletionAtTheEnd) {
  auto v = std::make_shared<UIView>(CGRect::make(0, 0, 100, 100));
  show(v);
  // Stays empty until the completion runs, which tells "not called yet" apart from "called with
  // false".
  std::optional<bool> finished;
  UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] {
    v->setAlpha(0);
    v->setFrame(CGRect::make(100, 0, 100, 100));
  }, [&](bool f) { finished = f; });
  // The model holds the end values as soon as the block has run; the presentation checks below
  // still see the start.
  EXPECT_EQ(v->alpha(), 0);
  EXPECT_EQ(v->frame().minX(), 100);
  // Asks the layer anew on each call, since the presentation values belong to one moment.
  auto shown = [&] { return v->layer().presentationProperties(); };
  EXPECT_DOUBLE_EQ(shown().opacity, 1);
  EXPECT_DOUBLE_EQ(shown().frame().minX(), 0);
  loop().advance(0.5);
  // Half of a linear second: opacity from 1 to 0 is at 0.5, and x from 0 to 100 is at 50.
  EXPECT_NEAR(shown().opacity, 0.5, 1e-9);
  EXPECT_NEAR(shown().frame().minX(), 50, 1e-9);
  EXPECT_FALSE(finished);
  loop().advance(0.5);
  EXPECT_EQ(finished, true);
  EXPECT_DOUBLE_EQ(shown().opacity, 0);
  EXPECT_FALSE(v->layer().hasAnimations());
}

TEST_F(ViewAnimation, AReplacedAnimationFinishesWithNo) {
  auto v = std::make_shared<UIView>(CGRect::make(0, 0, 10, 10));
  show(v);
  std::vector<std::pair<int, bool>> done;
  UIView::animateWithDuration(1, [&] { v->setAlpha(0); }, [&](bool f) { done.push_back({1, f}); });
  loop().advance(0.25);
  UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear, [&] { v->setAlpha(1); },
                              [&](bool f) { done.push_back({2, f}); });
  // The new one starts from what was on screen.
  double onScreen = v->layer().presentationProperties().opacity;
  // The first animation names no curve, so the test asks only for a value strictly between the two
  // ends.
  EXPECT_LT(onScreen, 1);
  EXPECT_GT(onScreen, 0);
  loop().runPending();
  // The replaced animation ends with false without waiting for its second to pass; the new one is
  // still running.
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, false}}));
  loop().advance(1);
  EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
}

TEST_F(ViewAnimation, DelayHoldsTheOldValueAndCurvesShapeTheProgress) {
  auto v = std::make_shared<UIView>(CGRect::make(0, 0, 10, 10));
  show(v);
  bool done = false;
  // With a delay of 0.5 and a duration of 1, the change runs from 0.5 to 1.5.
  UIView::animateWithDuration(1, 0.5, UIViewAnimationOptionCurveEaseIn, [&] { v->setAlpha(0); },
                              [&](bool) { done = true; });
  // Still within the delay, so the old opacity is on screen although the model is already 0.
  loop().advance(0.4);
  EXPECT_DOUBLE_EQ(v->layer().presentationProperties().opacity, 1);
  loop().advance(0.6);  // half way through, eased in: less than half the change
  // At time 1.0 the progress is (1.0 - 0.5) / 1 = 0.5. The curve turns that into a smaller share,
  // which is taken off the starting opacity of 1.
  double eased = 1 - CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseIn).evaluate(0.5);
  EXPECT_NEAR(v->layer().presentationProperties().opacity, eased, 1e-9);
  EXPECT_GT(v->layer().presentationProperties().opacity, 0.5);
  loop().advance(0.5);
  EXPECT_TRUE(done);
}

TEST_F(ViewAnimation, NothingAnimatedStillCompletesAfterTheDuration) {
  bool done = false;
  // The empty block leaves no animation to wait for, so the duration alone decides when the
  // completion runs: not at 0.29, but by 0.31.
  UIView::animateWithDuration(0.3, [] {}, [&](bool f) { done = f; });
  loop().advance(0.29);
  EXPECT_FALSE(done);
  loop().advance(0.02);
  EXPECT_TRUE(done);
  // Changes outside a block do not animate.
  auto v = std::make_shared<UIView>();
  show(v);
  v->setAlpha(0.2);
  EXPECT_FALSE(v->layer().hasAnimations());
  // The outer call wins: an animated block nested inside it changes the value without adding an
  // animation.
  UIView::performWithoutAnimation([&] { UIView::animateWithDuration(1, [&] { v->setAlpha(0.5); }); });
  EXPECT_FALSE(v->layer().hasAnimations());
}

TEST(TimingFunction, CurvesMeetTheirEndsAndBendAsNamed) {
  using Name = CAMediaTimingFunction::Name;
  auto linear = CAMediaTimingFunction::functionWithName(Name::Linear);
  auto easeInOut = CAMediaTimingFunction::functionWithName(Name::EaseInEaseOut);
  auto easeOut = CAMediaTimingFunction::functionWithName(Name::EaseOut);
  EXPECT_DOUBLE_EQ(linear.evaluate(0.3), 0.3);
  EXPECT_DOUBLE_EQ(easeInOut.evaluate(0), 0);
  EXPECT_DOUBLE_EQ(easeInOut.evaluate(1), 1);
  EXPECT_NEAR(easeInOut.evaluate(0.5), 0.5, 1e-9);  // symmetric
  // Symmetric, but not linear: slower than linear near the start, where ease-out is faster.
  EXPECT_LT(easeInOut.evaluate(0.2), 0.2);
  EXPECT_GT(easeOut.evaluate(0.2), 0.2);
  // A custom Bézier: (0.5, 0, 0.5, 1) is symmetric too.
  auto custom = CAMediaTimingFunction::functionWithControlPoints(0.5, 0, 0.5, 1);
  EXPECT_NEAR(custom.evaluate(0.5), 0.5, 1e-9);
  // Symmetry about the middle means that the values at t and 1 - t add up to 1.
  EXPECT_NEAR(custom.evaluate(0.25) + custom.evaluate(0.75), 1, 1e-9);
}

class LayerAnimation : public AppTest {};

TEST_F(LayerAnimation, KeyframesWithKeyTimesBeyondOne) {
  auto layer = CALayer::layer();
  auto fast = CAKeyframeAnimation::animationWithKeyPath("fastPointAngle");
  fast->values = {0.0, 0.0, 2 * M_PI, 2 * M_PI};
  // Key times are fractions of the duration, so the stretch from 1 to 1.5 is never reached and a
  // cycle ends while the value is still held at a full turn.
  fast->keyTimes = {0, 0.3, 0.8, 1.5};
  fast->duration = 1.5;
  // Repeats without end, so that the check in the second cycle still finds the animation running.
  fast->repeatCount = HUGE_VALF_REPEAT;
  auto slow = CAKeyframeAnimation::animationWithKeyPath("slowPointAngle");
  slow->values = {0.0, 2 * M_PI, 2 * M_PI};
  slow->keyTimes = {0, 0.7, 1.5};
  slow->duration = 1.5;
  slow->repeatCount = HUGE_VALF_REPEAT;
  layer->addAnimation(fast, "fastPointAngle");
  layer->addAnimation(slow, "slowPointAngle");
  auto angles = [&] {
    auto p = layer->presentationProperties();
    return std::pair{layerDouble(p.value("fastPointAngle")), layerDouble(p.value("slowPointAngle"))};
  };
  loop().advance(0.35 * 1.5);
  // At 0.35 of the cycle the fast angle is (0.35 - 0.3) / 0.5 = 0.1 of a turn, or 0.2π. The slow
  // one is 0.35 / 0.7, half a turn.
  EXPECT_NEAR(angles().first, 0.2 * M_PI, 1e-6);
  EXPECT_NEAR(angles().second, M_PI, 1e-6);
  loop().advance(0.85 * 1.5 - 0.35 * 1.5);  // past the last reachable key time: both at 2π
  EXPECT_NEAR(angles().first, 2 * M_PI, 1e-6);
  EXPECT_NEAR(angles().second, 2 * M_PI, 1e-6);
  loop().advance(0.15 * 1.5 + 0.1 * 1.5);  // the next cycle starts again from 0
  EXPECT_NEAR(angles().first, 0, 1e-6);
  // The clock is now at 1.1 cycles, so 0.1 into the second. The fast angle still waits for 0.3,
  // while the slow one has covered 0.1 / 0.7 of its turn.
  EXPECT_NEAR(angles().second, 2 * M_PI * (0.1 / 0.7), 1e-6);
}

TEST_F(LayerAnimation, RepeatAutoreverseAndFillModes) {
  auto layer = CALayer::layer();
  auto a = CABasicAnimation::animationWithKeyPath("opacity");
  a->fromValue = 0.0;
  a->toValue = 1.0;
  a->duration = 1;
  // Each repeat goes out and back, two seconds, so two repeats last four.
  a->autoreverses = true;
  a->repeatCount = 2;
  bool finished = false;
  a->didStop = [&](bool f) { finished = f; };
  layer->addAnimation(a, "fade");
  auto opacity = [&] { return layer->presentationProperties().opacity; };
  loop().advance(0.25);
  EXPECT_NEAR(opacity(), 0.25, 1e-9);
  loop().advance(1.5);  // at 1.75: on the way back
  // At 1.75 the way back has run for 0.75, which leaves 1 - 0.75 = 0.25.
  EXPECT_NEAR(opacity(), 0.25, 1e-9);
  loop().advance(2.24);  // 3.99
  EXPECT_FALSE(finished);
  loop().advance(0.02);
  EXPECT_TRUE(finished);
  EXPECT_DOUBLE_EQ(opacity(), 1);  // removed: the model shows again

  auto held = CABasicAnimation::animationWithKeyPath("transform.scale");
  held->toValue = 0.0;
  held->duration = 0.2;
  // Both this fill mode and staying on the layer are needed to hold the end value. At one second
  // the 0.2 animation is long over, yet the scale shows 0 and the key is still listed.
  held->fillMode = CAFillMode::Forwards;
  held->removedOnCompletion = false;
  layer->addAnimation(held, "scale_hide");
  loop().advance(1);
  EXPECT_NEAR(layer->presentationProperties().transform.scaleX(), 0, 1e-9);
  EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"scale_hide"});
}

TEST_F(LayerAnimation, GroupsRunTheirChildrenOnTheGroupsTime) {
  auto layer = CALayer::layer();
  auto scale = CABasicAnimation::animationWithKeyPath("transform.scale");
  scale->fromValue = 0.3;
  scale->toValue = 1.0;
  scale->duration = 0.2;
  scale->fillMode = CAFillMode::Forwards;
  auto fade = CABasicAnimation::animationWithKeyPath("opacity");
  fade->fromValue = 0.0;
  fade->toValue = 1.0;
  fade->duration = 0.2;
  fade->fillMode = CAFillMode::Forwards;
  auto group = CAAnimationGroup::animation();
  group->animations = {scale, fade};
  group->duration = 0.2;
  group->fillMode = CAFillMode::Forwards;
  // The model is set to 0, unlike the fade's end value of 1, so the last check can tell the two
  // apart.
  layer->setOpacity(0);
  layer->addAnimation(group, "layerAnimationShow");
  loop().advance(0.1);
  auto p = layer->presentationProperties();
  // Half way from 0.3 to 1.0 is 0.3 + 0.7 × 0.5 = 0.65.
  EXPECT_NEAR(p.transform.scaleX(), 0.65, 1e-9);
  EXPECT_NEAR(p.opacity, 0.5, 1e-9);
  loop().advance(0.1);
  EXPECT_FALSE(layer->hasAnimations());
  // The forwards fill does not outlast the removal: once the group is gone the model's 0 shows
  // again.
  EXPECT_DOUBLE_EQ(layer->presentationProperties().opacity, 0);
}

TEST_F(LayerAnimation, RemovingTellsNoAndAnUnsetFromStartsOnScreen) {
  auto layer = CALayer::layer();
  std::vector<bool> stops;
  auto a = CABasicAnimation::animationWithKeyPath("position.x");
  a->fromValue = 0.0;
  a->toValue = 100.0;
  a->duration = 2;
  a->didStop = [&](bool f) { stops.push_back(f); };
  layer->addAnimation(a, "move");
  loop().advance(1);
  // Added later, it wins over "move" and starts from what "move" shows.
  auto b = CABasicAnimation::animationWithKeyPath("position.x");
  b->toValue = 0.0;
  b->duration = 1;
  layer->addAnimation(b, "back");
  // "move" is half way from 0 to 100. The new animation has no fromValue, so it begins at this 50
  // and is at 25 half a second later.
  EXPECT_NEAR(layer->presentationProperties().position.x, 50, 1e-6);
  loop().advance(0.5);
  EXPECT_NEAR(layer->presentationProperties().position.x, 25, 1e-6);
  layer->removeAllAnimations();
  loop().runPending();
  // "move" is stopped by the removal and not by "back", although "back" had already covered it. It
  // reports once, with false.
  EXPECT_EQ(stops, std::vector<bool>{false});
  EXPECT_FALSE(layer->hasAnimations());
}

// A layer with an animatable property of its own that redraws on every step.
class AngleLayer : public CALayer {
 public:
  int displays = 0;
  std::vector<double> drawn;
  // Makes a change of the angle ask for a redraw; without it display() would not follow the
  // animation.
  bool needsDisplayForKey(const std::string& key) const override { return key == "angle"; }
  // Gives the animation a key path and a duration but no values, so the layer supplies both ends:
  // what is shown and the new model value.
  std::shared_ptr<CAAnimation> actionForKey(const std::string& key) override {
    if (key != "angle") return CALayer::actionForKey(key);
    auto a = CABasicAnimation::animationWithKeyPath("angle");
    a->duration = 0.5;
    return a;
  }
  void display() override {
    ++displays;
    // Reads the presentation value. The model already holds the end value, so drawing from it
    // would show no movement.
    drawn.push_back(layerDouble(presentationValueForKey("angle")));
  }
};

TEST_F(LayerAnimation, CustomPropertiesAnimateThroughTheirActionAndRedrawEachFrame) {
  auto layer = std::make_shared<AngleLayer>();
  layer->setValueForKey("angle", 1.0);
  loop().advance(0.25);
  // The angle was not set before and starts from 0, so half of the 0.5 seconds gives 0.5.
  EXPECT_NEAR(layerDouble(layer->presentationValueForKey("angle")), 0.5, 1e-9);
  EXPECT_GE(layer->displays, 10);  // about 15 frames in a quarter second
  loop().advance(0.5);
  EXPECT_FALSE(layer->hasAnimations());
  EXPECT_DOUBLE_EQ(layer->drawn.back(), 1);  // the last frame shows the end value
  int settled = layer->displays;
  loop().advance(1);
  EXPECT_EQ(layer->displays, settled);  // no frames once nothing moves
}

TEST_F(LayerAnimation, AnEndedAnimationKeepsContentsThatWereGiven) {
  auto layer = CALayer::layer();
  auto picture = UIImage::imageWithRecording({10, 10}, 1, std::make_shared<DrawingRecording>());
  layer->setContents(picture);
  auto fade = CABasicAnimation::animationWithKeyPath("opacity");
  fade->fromValue = 0.0;
  fade->toValue = 1.0;
  fade->duration = 0.3;
  layer->addAnimation(fade, "fade");
  loop().advance(0.3);
  EXPECT_FALSE(layer->hasAnimations());
  layer->displayIfNeeded();
  // The end of the animation must not lead to a redraw that replaces the given image; the same
  // object is expected.
  EXPECT_EQ(layer->contents(), picture);
}

class ImplicitActions : public WindowTest {};

TEST_F(ImplicitActions, StandaloneLayersInAWindowAnimateUnlessDisabled) {
  auto host = std::make_shared<UIView>(CGRect::make(0, 0, 10, 10));
  auto sub = CALayer::layer();
  host->layer().addSublayer(sub);
  sub->setOpacity(0);  // not in a window yet: no animation
  EXPECT_FALSE(sub->hasAnimations());
  show(host);
  sub->setOpacity(1);
  // Once in a window, setting a property is enough: the animation is added under the property's
  // own name.
  EXPECT_EQ(sub->animationKeys(), std::vector<std::string>{"opacity"});
  loop().advance(0.25);
  EXPECT_FALSE(sub->hasAnimations());
  CATransaction::begin();
  // Holds for the enclosing transaction, so the change has to come before the commit.
  CATransaction::setDisableActions(true);
  sub->setOpacity(0.5);
  CATransaction::commit();
  EXPECT_FALSE(sub->hasAnimations());
  // Inside a view animation block a standalone layer takes the block's timing.
  UIView::animateWithDuration(0.2, [&] { sub->setOpacity(0); });
  // Gone after 0.21, which fits the block's 0.2.
  loop().advance(0.21);
  EXPECT_FALSE(sub->hasAnimations());
}

class TransactionCompletion : public WindowTest {
 protected:
  // Makes a new animation for each call, so a didStop set on one is not carried by another.
  std::shared_ptr<CABasicAnimation> scale(double duration) {
    auto animation = CABasicAnimation::animationWithKeyPath("transform.scale");
    animation->fromValue = 1.0;
    animation->toValue = 1.6;
    animation->duration = duration;
    return animation;
  }
};

TEST_F(TransactionCompletion, RunsOnceTheLastAnimationOfTheScopeAndItsInnerScopesStops) {
  auto a = CALayer::layer(), b = CALayer::layer();
  int runs = 0;
  bool ownStopped = false;
  CATransaction::begin();
  CATransaction::setCompletionBlock([&] { ++runs; });
  auto first = scale(0.2);
  first->didStop = [&](bool) { ownStopped = true; };
  a->addAnimation(first, "scale");
  // The inner scope has no block of its own. Its 0.4 second animation is counted by the outer
  // scope, which therefore outlasts its own 0.2 second one.
  CATransaction::begin();
  b->addAnimation(scale(0.4), "scale");
  CATransaction::commit();
  CATransaction::commit();
  // An animation added after the scope closed is not waited for.
  a->addAnimation(scale(1), "later");
  loop().advance(0.2);
  EXPECT_TRUE(ownStopped);  // the animation's own block still runs
  EXPECT_EQ(runs, 0);
  loop().advance(0.2);
  EXPECT_EQ(runs, 1);
  // By now "later" has ended as well, and the count stays at 1.
  loop().advance(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(TransactionCompletion, RemovedAnimationsCountAsStoppedAndAnEmptyScopeRunsOnTheNextTurn) {
  auto a = CALayer::layer();
  int removedRuns = 0, emptyRuns = 0, implicitRuns = 0;
  CATransaction::begin();
  CATransaction::setCompletionBlock([&] { ++removedRuns; });
  a->addAnimation(scale(5), "scale");
  CATransaction::commit();
  // Ends a five second animation at once; the block then runs without that time passing.
  a->removeAnimation("scale");
  loop().runPending();
  EXPECT_EQ(removedRuns, 1);

  CATransaction::begin();
  CATransaction::setCompletionBlock([&] { ++emptyRuns; });
  CATransaction::commit();
  // With nothing to wait for, the block still does not run inside commit() but on the next turn.
  EXPECT_EQ(emptyRuns, 0);
  loop().runPending();
  EXPECT_EQ(emptyRuns, 1);

  // Outside any scope, the animations added in this turn of the run loop count.
  CATransaction::setCompletionBlock([&] { ++implicitRuns; });
  a->addAnimation(scale(0.3), "scale");
  // Ends the turn, and with it the implicit scope, so "later" is not waited for and the block runs
  // at 0.3.
  loop().runPending();
  a->addAnimation(scale(1), "later");
  EXPECT_EQ(implicitRuns, 0);
  loop().advance(0.3);
  EXPECT_EQ(implicitRuns, 1);
}

TEST(LayerRender, DrawsBackgroundContentsSublayersAndBorderInOrder) {
  auto root = CALayer::layer();
  root->setFrame(CGRect::make(0, 0, 100, 100));
  root->setBackgroundColor(UIColor::whiteColor());
  root->setBorderWidth(2);
  root->setCornerRadius(10);
  root->setMasksToBounds(true);
  root->setContents(std::make_shared<UIImage>(CGSize{50, 50}));
  root->setContentsGravity(kCAGravityCenter);
  auto child = CALayer::layer();
  child->setFrame(CGRect::make(10, 20, 30, 30));
  child->setBackgroundColor(UIColor::blackColor());
  root->addSublayer(child);
  RecordingContext context;
  root->renderInContext(context);
  std::vector<DrawOp::Kind> kinds;
  // Save and restore are left out, so the comparison covers just what is drawn and clipped.
  for (auto& op : context.recording().ops) {
    if (op.kind != DrawOp::Kind::Save && op.kind != DrawOp::Kind::Restore) kinds.push_back(op.kind);
  }
  // The root's background, the clip, the image, the child's background and the root's border. The
  // border comes last so that sublayers cannot cover it.
  EXPECT_EQ(kinds, (std::vector<DrawOp::Kind>{DrawOp::Kind::Path, DrawOp::Kind::Clip, DrawOp::Kind::Image,
                                              DrawOp::Kind::Path, DrawOp::Kind::Path}));
  auto images = context.recording().images();
  // Centred gravity keeps the image's size and places it at (100 - 50) / 2 = 25 on both axes.
  EXPECT_EQ(images[0]->rect, CGRect::make(25, 25, 50, 50));
  auto fills = context.recording().fills();
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[1]->state.fillColor, UIColor::blackColor());
  // The child draws in its own coordinates, moved by its frame's origin.
  EXPECT_EQ(fills[1]->state.ctm, CGAffineTransform::makeTranslation(10, 20));
  EXPECT_EQ(context.recording().strokes()[0]->state.lineWidth, 2);
}

}  // namespace
}  // namespace zelvo::platform

namespace zelvo::platform {
namespace {

// Counts to each new number from the one on screen, as a number layer does.
class CountingLayer : public CALayer {
 public:
  bool needsDisplayForKey(const std::string& key) const override { return key == "number"; }
  // Runs after the model has changed but before the screen has, so the start comes from the
  // presentation layer and the end from the model. Taking both from the model would leave nothing
  // to animate.
  std::shared_ptr<CAAnimation> actionForKey(const std::string& key) override {
    if (key != "number") return CALayer::actionForKey(key);
    auto a = CABasicAnimation::animationWithKeyPath("number");
    a->fromValue = presentationLayer()->valueForKey("number");
    a->toValue = valueForKey("number");
    a->duration = 0.3;
    return a;
  }
  // Redraws are requested while the number moves, but the test reads values and needs no drawing.
  void display() override {}
};

class ActionTiming : public testkit::AppTest {};

TEST_F(ActionTiming, AnActionSeesTheNewModelAndTheOldScreen) {
  auto layer = std::make_shared<CountingLayer>();
  layer->setValueForKey("number", 12.0);
  loop().advance(0.15);
  // Half of 0.3 seconds on the way from 0 to 12.
  EXPECT_NEAR(layerDouble(layer->presentationValueForKey("number")), 6, 1e-6);
  layer->setValueForKey("number", 0.0);  // turns back from 6
  EXPECT_NEAR(layerDouble(layer->presentationValueForKey("number")), 6, 1e-6);
  loop().advance(0.15);
  // The way back starts at 6 and takes a fresh 0.3 seconds, so half of it leaves 3. Starting from
  // the old model value of 12 would give 6 here.
  EXPECT_NEAR(layerDouble(layer->presentationValueForKey("number")), 3, 1e-6);
  loop().advance(0.15);
  EXPECT_DOUBLE_EQ(layerDouble(layer->presentationValueForKey("number")), 0);
}

}  // namespace
}  // namespace zelvo::platform
