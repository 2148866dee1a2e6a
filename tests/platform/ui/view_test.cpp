/*
 * Exercises the view tree on small hand-built trees: frames and point conversion through
 * transforms and shifted bounds, hit testing, child order, window hooks, layout, autoresizing,
 * tint and tags. Parents hold their children, while a child only looks back at its parent, so a
 * test keeps alive whatever it still wants to ask. Views and their layers form two parallel trees,
 * which the order checks compare. Tests that need a window, a running loop or the device profile
 * use a fixture; the others call the views directly. The last part checks that the screen and a
 * new window take their size and scale from the device profile.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/foundation/device_profile.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

// Allows 1e-9 on each coordinate, since conversions through a transform and its inverse can leave
// rounding errors that an exact comparison would reject.
void expectNear(CGPoint a, CGPoint b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(ViewGeometry, FrameBoundsAndCenterFollowTheTransform) {
  auto v = std::make_shared<UIView>(CGRect::make(10, 20, 100, 50));
  // The centre is the origin plus half the size: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
  EXPECT_EQ(v->center(), (CGPoint{60, 45}));
  EXPECT_EQ(v->bounds(), CGRect::make(0, 0, 100, 50));
  // The centre (60, 45) stays put while the size becomes 200 × 100, so the frame's origin moves to
  // 60 - 100 = -40 and 45 - 50 = -5.
  v->setTransform(CGAffineTransform::makeScale(2, 2));
  // Scaled round the centre: the frame doubles, the bounds stay.
  EXPECT_EQ(v->frame(), CGRect::make(-40, -5, 200, 100));
  EXPECT_EQ(v->bounds().size, (CGSize{100, 50}));
  // Replaces the scale instead of adding to it: a quarter turn of the 100 × 50 bounds gives 50 ×
  // 100, where a stacked transform would give 100 × 200. The cosine of M_PI / 2 is not exactly
  // zero, hence the tolerance.
  v->setTransform(CGAffineTransform::makeRotation(M_PI / 2));
  auto f = v->frame();
  EXPECT_NEAR(f.width(), 50, 1e-9);
  EXPECT_NEAR(f.height(), 100, 1e-9);
  EXPECT_NEAR(f.midX(), 60, 1e-9);
}

TEST(ViewGeometry, ConvertsPointsThroughBoundsOriginsAndTransforms) {
  auto root = std::make_shared<UIView>(CGRect::make(0, 0, 300, 300));
  auto scroller = std::make_shared<UIView>(CGRect::make(50, 50, 100, 100));
  scroller->setBounds(CGRect::make(0, 30, 100, 100));  // scrolled down by 30
  auto child = std::make_shared<UIView>(CGRect::make(10, 40, 20, 20));
  root->addSubview(scroller);
  scroller->addSubview(child);
  // The child's origin (10, 40) less the bounds origin (0, 30) is (10, 10), and the scroller's
  // place at (50, 50) makes it (60, 60). The next lines go the same way back.
  expectNear(child->convertPointToView({0, 0}, root.get()), {60, 60});
  expectNear(root->convertPointToView({60, 60}, child.get()), {0, 0});
  expectNear(child->convertPointFromView({60, 60}, root.get()), {0, 0});
  auto r = child->convertRectToView(child->bounds(), root.get());
  EXPECT_EQ(r, CGRect::make(60, 60, 20, 20));

  child->setTransform(CGAffineTransform::makeScale(2, 2));  // round its centre (20, 50) in the scroller
  // Doubled, the child is 40 × 40 round (20, 50), so its own (0, 0) lands at 20 - 20 = 0 and 50 -
  // 20 = 30.
  expectNear(child->convertPointToView({0, 0}, scroller.get()), {0, 30});
  expectNear(child->convertPointFromView({0, 30}, scroller.get()), {0, 0});
}

// A view that takes touches only in its left half and hands them to another view, like a
// pass-through view does.
class LeftHalfView : public UIView {
 public:
  using UIView::UIView;
  // Weak, so this view does not keep the target alive; once the target is gone, hitTest falls back
  // to the ordinary search.
  std::weak_ptr<UIView> target;
  // Keeps the base test and adds a limit: in a view 100 wide, x 49 is inside and x 50 is not.
  bool pointInside(CGPoint p, const UIEvent* e) const override {
    return UIView::pointInside(p, e) && p.x < bounds().width() / 2;
  }
  // Asks its own pointInside first, so a miss returns null and the parent can go on to other
  // views. The target is returned without asking whether the point lies in it.
  std::shared_ptr<UIView> hitTest(CGPoint p, const UIEvent* e) override {
    if (!pointInside(p, e)) return nullptr;
    if (auto t = target.lock()) return t;
    return UIView::hitTest(p, e);
  }
};

TEST(HitTest, FindsTheDeepestFrontmostInteractiveView) {
  auto root = std::make_shared<UIView>(CGRect::make(0, 0, 200, 200));
  auto back = std::make_shared<UIView>(CGRect::make(0, 0, 100, 100));
  auto front = std::make_shared<UIView>(CGRect::make(50, 50, 100, 100));
  auto inner = std::make_shared<UIView>(CGRect::make(0, 0, 10, 10));
  root->addSubview(back);
  root->addSubview(front);
  front->addSubview(inner);
  // (55, 55) lies in all four views: inner covers 50 to 60 in the root's coordinates, and front
  // was added after back and so covers it. Each later point leaves one more view out, until the
  // last lies outside the root itself.
  EXPECT_EQ(root->hitTest({55, 55}, nullptr), inner);
  EXPECT_EQ(root->hitTest({70, 70}, nullptr), front);
  EXPECT_EQ(root->hitTest({20, 20}, nullptr), back);
  EXPECT_EQ(root->hitTest({190, 10}, nullptr), root);
  EXPECT_EQ(root->hitTest({250, 10}, nullptr), nullptr);

  // Hidden, transparent and non-interactive views are skipped with their subviews.
  for (int kind = 0; kind < 3; ++kind) {
    if (kind == 0) front->setHidden(true);
    // Small but not zero, so a view that is merely almost transparent has to be skipped as well.
    if (kind == 1) front->setAlpha(0.005);
    if (kind == 2) front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({55, 55}, nullptr), back) << kind;
    // All three settings go back to normal, so the next round tests its own cause alone.
    front->setHidden(false);
    front->setAlpha(1);
    front->setUserInteractionEnabled(true);
  }
  // A subview outside its parent's bounds cannot be hit there.
  auto outside = std::make_shared<UIView>(CGRect::make(120, 0, 20, 20));
  back->addSubview(outside);
  // The subview spans x 120 to 140, but back ends at 100 and is never searched there; front starts
  // only at y 50, which leaves the root.
  EXPECT_EQ(root->hitTest({125, 5}, nullptr), root);
}

TEST(HitTest, FollowsTransformsAndOverrides) {
  auto root = std::make_shared<UIView>(CGRect::make(0, 0, 200, 200));
  auto rotated = std::make_shared<UIView>(CGRect::make(50, 90, 100, 20));
  rotated->setTransform(CGAffineTransform::makeRotation(M_PI / 2));  // now a 20 × 100 bar at x 90..110
  root->addSubview(rotated);
  // The turned bar spans y 50 to 150, so (100, 60) hits it although the unturned frame starts at y
  // 90. (60, 100) is the reverse case: inside the unturned frame, beside the bar.
  EXPECT_EQ(root->hitTest({100, 60}, nullptr), rotated);
  EXPECT_EQ(root->hitTest({60, 100}, nullptr), root);

  auto pass = std::make_shared<LeftHalfView>(CGRect::make(0, 0, 100, 20));
  auto receiver = std::make_shared<UIView>(CGRect::make(0, 150, 10, 10));
  root->addSubview(receiver);
  root->addSubview(pass);
  pass->target = receiver;
  EXPECT_EQ(root->hitTest({10, 10}, nullptr), receiver);  // handed on, wherever the receiver lies
  EXPECT_EQ(root->hitTest({80, 10}, nullptr), root);      // outside the overridden inside test
}

TEST(ViewTree, OrderAndInsertionKeepLayersInStep) {
  auto parent = std::make_shared<UIView>();
  auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), c = std::make_shared<UIView>();
  parent->addSubview(a);
  parent->addSubview(b);
  // Indexes count from the back, so 1 puts c between a and b.
  parent->insertSubview(c, 1);
  // Walks the sublayers in their own order and finds each one's view by address, then compares
  // that list with the subviews. A change made to only one of the two trees shows up at the next
  // call.
  auto order = [&] {
    std::vector<UIView*> views, layersOwners;
    for (auto& v : parent->subviews()) views.push_back(v.get());
    for (auto& l : parent->layer().sublayers()) {
      for (auto& v : parent->subviews()) {
        if (&v->layer() == l.get()) layersOwners.push_back(v.get());
      }
    }
    EXPECT_EQ(views, layersOwners);
    return views;
  };
  EXPECT_EQ(order(), (std::vector<UIView*>{a.get(), c.get(), b.get()}));
  parent->bringSubviewToFront(a.get());
  EXPECT_EQ(order(), (std::vector<UIView*>{c.get(), b.get(), a.get()}));
  parent->sendSubviewToBack(b.get());
  EXPECT_EQ(order(), (std::vector<UIView*>{b.get(), c.get(), a.get()}));
  // b is already a subview, so this moves it instead of adding it twice: b, c, a becomes c, a, b.
  parent->insertSubviewAbove(b, a.get());
  EXPECT_EQ(order(), (std::vector<UIView*>{c.get(), a.get(), b.get()}));

  // Moving a view to another parent takes it from the first.
  auto other = std::make_shared<UIView>();
  other->addSubview(c);
  EXPECT_EQ(c->superview(), other);
  EXPECT_EQ(parent->subviews().size(), 2u);
  // A parent that goes leaves its children without a superview.
  other.reset();
  // The test's own pointer keeps c alive here, so the links up from both the view and its layer
  // must be cleared.
  EXPECT_EQ(c->superview(), nullptr);
  EXPECT_EQ(c->layer().superlayer(), nullptr);
  // A view cannot become its own ancestor's subview.
  a->addSubview(parent);
  EXPECT_EQ(parent->superview(), nullptr);
}

// Logs the window and superview hooks in call order and counts layout passes, so a test can
// compare the whole sequence.
class HookView : public UIView {
 public:
  std::vector<std::string> log;
  // The same hook serves both directions: a null window means the view is leaving.
  void willMoveToWindow(UIWindow* w) override { log.push_back(w ? "willMoveToWindow" : "willLeaveWindow"); }
  // This hook gets no argument, so the log is right only if window() already gives the new state
  // when it is called.
  void didMoveToWindow() override { log.push_back(window() ? "didMoveToWindow" : "didLeaveWindow"); }
  void didMoveToSuperview() override { log.push_back("didMoveToSuperview"); }
  int layouts = 0;
  void layoutSubviews() override { ++layouts; }
};

class ViewInWindow : public WindowTest {};

TEST_F(ViewInWindow, WindowHooksAndTheLayoutPass) {
  auto container = std::make_shared<UIView>(CGRect::make(0, 0, 100, 100));
  auto hook = std::make_shared<HookView>();
  container->addSubview(hook);
  EXPECT_EQ(hook->log, (std::vector<std::string>{"didMoveToSuperview"}));
  show(container);
  // Only the container was shown; the window and its hooks must reach the views below it too.
  EXPECT_EQ(hook->window(), &window());
  EXPECT_EQ(hook->log, (std::vector<std::string>{"didMoveToSuperview", "willMoveToWindow", "didMoveToWindow"}));
  hook->log.clear();
  container->removeFromSuperview();
  // The hook view keeps its superview, as only the container was detached, so no
  // didMoveToSuperview is logged.
  EXPECT_EQ(hook->log, (std::vector<std::string>{"willLeaveWindow", "didLeaveWindow"}));

  // Layout runs once at the end of the turn, however many times it was asked for.
  show(container);
  // Starts the count afresh, so a layout caused by showing the container does not count.
  hook->layouts = 0;
  hook->setNeedsLayout();
  hook->setNeedsLayout();
  EXPECT_EQ(hook->layouts, 0);
  loop().runPending();
  EXPECT_EQ(hook->layouts, 1);
  hook->setFrame(CGRect::make(0, 0, 30, 30));  // a new size asks for layout
  // Runs the waiting layout now instead of at the end of the turn, which takes the count from 1 to
  // 2.
  hook->layoutIfNeeded();
  EXPECT_EQ(hook->layouts, 2);
}

TEST(ViewLayout, AutoresizingSharesTheChangeAmongFlexibleParts) {
  auto parent = std::make_shared<UIView>(CGRect::make(0, 0, 100, 100));
  auto fill = std::make_shared<UIView>(CGRect::make(10, 10, 80, 80));
  fill->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
  auto pinnedRight = std::make_shared<UIView>(CGRect::make(80, 0, 20, 20));
  pinnedRight->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
  auto fixed = std::make_shared<UIView>(CGRect::make(0, 0, 20, 20));
  parent->addSubview(fill);
  parent->addSubview(pinnedRight);
  parent->addSubview(fixed);
  // The parent gains 100 in width and 50 in height. The flexible sides of fill take it all (80 +
  // 100 and 80 + 50), the flexible left margin moves pinnedRight to 80 + 100, and a view without a
  // mask stays as it was.
  parent->setFrame(CGRect::make(0, 0, 200, 150));
  EXPECT_EQ(fill->frame(), CGRect::make(10, 10, 180, 130));
  EXPECT_EQ(pinnedRight->frame(), CGRect::make(180, 0, 20, 20));
  EXPECT_EQ(fixed->frame(), CGRect::make(0, 0, 20, 20));
}

TEST(ViewLooks, TintIsInheritedUntilAViewSetsItsOwn) {
  auto parent = std::make_shared<UIView>();
  auto child = std::make_shared<UIView>();
  parent->addSubview(child);
  EXPECT_EQ(child->tintColor(), defaultTintColor());
  parent->setTintColor(UIColor::whiteColor());
  EXPECT_EQ(child->tintColor(), UIColor::whiteColor());
  child->setTintColor(UIColor::blackColor());
  // Changes the parent after the child has its own tint, to show that the child no longer follows
  // it.
  parent->setTintColor(UIColor::clearColor());
  EXPECT_EQ(child->tintColor(), UIColor::blackColor());
}

TEST(ViewTags, FindsDepthFirst) {
  auto root = std::make_shared<UIView>();
  auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(), deep = std::make_shared<UIView>();
  root->addSubview(a);
  root->addSubview(b);
  a->addSubview(deep);
  deep->setTag(7);
  b->setTag(7);
  // b is nearer the root, but a comes first and its whole subtree is searched before b, so deep
  // wins.
  EXPECT_EQ(root->viewWithTag(7), deep);
  EXPECT_EQ(root->viewWithTag(8), nullptr);
}

}  // namespace
}  // namespace zelvo::platform

namespace zelvo::platform {
namespace {

class Screens : public testkit::AppTest {};

TEST_F(Screens, TheScreenIsTheDeviceProfiles) {
  DeviceProfile::current().setScreenSize({320, 568});
  DeviceProfile::current().setScale(3);
  EXPECT_EQ(UIScreen::mainScreen().bounds(), CGRect::make(0, 0, 320, 568));
  EXPECT_EQ(UIScreen::mainScreen().scale(), 3);
  // Made after the profile is set, as it takes its frame and scale without being given any.
  auto window = std::make_shared<UIWindow>();
  EXPECT_EQ(window->frame(), CGRect::make(0, 0, 320, 568));
  EXPECT_EQ(window->layer().contentsScale(), 3);
}

}  // namespace
}  // namespace zelvo::platform
