/*
 * Tests a full-screen picture viewer that grows out of a thumbnail, and two small image views. The
 * viewer hides the thumbnail, animates a copy to the window's width, lets drags, pinches and turns
 * add up on that copy, and on closing shrinks it back to the remembered rectangle before it shows
 * the thumbnail again. The clock is moved by hand, with 0.3 seconds for opening or closing. The
 * other tests cover an image view that reports taps to a delegate and one that fits its height to
 * its picture.
 */
#include "src/controls/expandable_image_browser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/graphics/cairo_context.h"
#include "src/controls/fit_width_image_view.h"
#include "src/controls/tap_image_view.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::UIImageView;
using platform::UIView;

// Drawn at scale 1, so the given numbers are the picture's size in points as well as in pixels.
std::shared_ptr<const platform::UIImage> sizedPicture(double width, double height) {
  platform::CairoContext drawing({width, height}, false, 1);
  drawing.setFillColor(platform::UIColor::blackColor());
  drawing.fillRect(CGRect::make(0, 0, width, height));
  return drawing.makeImage();
}

// A rounded thumbnail on a 320 × 568 screen, and a viewer grown out of it.
class ExpandableImageBrowserTest : public testkit::PopupTest {
 protected:
  ExpandableImageBrowserTest() {
    // The screen is resized before anything is shown, because the expected rectangles below are
    // worked out for 320 × 568.
    useScreen(320, 568);
    holder->addSubview(thumbnail);
    show(holder);
    // The radius and colour differ from the opened viewer's 0 and black, so the closing test can
    // tell that both were restored.
    thumbnail->layer().setCornerRadius(4);
    thumbnail->setBackgroundColor(ColorTool::colorFromHex(0xFFEEEEEE));
  }
  void open() {
    browser->expandWithImageView(thumbnail);
    loop().advance(0.3);
  }
  // Reads the transform that was set, not the one drawn mid-animation.
  platform::CGAffineTransform shown() const { return browser->expandedImageView()->transform(); }
  static double turn(const platform::CGAffineTransform& t) { return t.rotation() * 180 / M_PI; }

  std::shared_ptr<UIView> holder = std::make_shared<UIView>(CGRect::make(10, 100, 300, 200));
  // The picture has the same 2:1 ratio as the 120 × 60 frame. Inside the holder at (10, 100), the
  // frame's origin (20, 30) becomes (30, 130) in the window.
  std::shared_ptr<UIImageView> thumbnail = [] {
    auto view = std::make_shared<UIImageView>(CGRect::make(20, 30, 120, 60));
    view->setImage(sizedPicture(1000, 500));
    return view;
  }();
  std::shared_ptr<ExpandableImageBrowser> browser = std::make_shared<ExpandableImageBrowser>();
};

TEST_F(ExpandableImageBrowserTest, TheCopyGrowsOutOfTheThumbnailToTheWindowsWidth) {
  browser->expandWithImageView(thumbnail);
  EXPECT_TRUE(thumbnail->isHidden());
  EXPECT_EQ(browser->cachedRect(), CGRect::make(30, 130, 120, 60));
  EXPECT_EQ(browser->frame(), CGRect::make(0, 0, 320, 568));
  EXPECT_EQ(browser->superview().get(), &window());
  // The viewer remembers the thumbnail's radius for the way back while the copy itself is already
  // set to square corners.
  EXPECT_EQ(browser->cachedImageCornerRadius(), 4);
  EXPECT_EQ(browser->expandedImageView()->layer().cornerRadius(), 0);
  EXPECT_EQ(browser->expandedImageView()->image(), thumbnail->image());
  loop().advance(0.3);
  // At the window's width of 320 a 2:1 picture is 160 high, and centring gives y = (568 - 160) / 2
  // = 204.
  EXPECT_EQ(browser->expandedImageView()->frame(), CGRect::make(0, 204, 320, 160));
  EXPECT_EQ(testkit::frameOnScreen(*browser->expandedImageView()), CGRect::make(0, 204, 320, 160));
  EXPECT_EQ(argb(browser->backgroundColor()), 0xFF000000u);
}

TEST_F(ExpandableImageBrowserTest, NothingOpensFromAViewOffTheWindowOrWithoutAPicture) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
  } cases[] = {
      {"removed", [this] { thumbnail->removeFromSuperview(); }},
      {"no picture", [this] { thumbnail->setImage(nullptr); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    auto viewer = std::make_shared<ExpandableImageBrowser>();
    viewer->expandWithImageView(thumbnail);
    EXPECT_EQ(viewer->superview(), nullptr);
    EXPECT_EQ(viewer->expandedImageView(), nullptr);
    EXPECT_FALSE(thumbnail->isHidden());
    // Closing a viewer that did not open has nothing to undo and must still return normally.
    viewer->dismiss();
  }
}

TEST_F(ExpandableImageBrowserTest, ASingleTapClosesOnceNoSecondTapCame) {
  open();
  // Two taps must not close the viewer, even after a full second. The point lies above the
  // picture, which starts at y 204, so taps on the background count too.
  testkit::tap(window(), CGPoint{160, 100}, 2);
  loop().advance(1);
  EXPECT_EQ(browser->superview().get(), &window());

  testkit::tap(window(), CGPoint{160, 100});
  loop().advance(0.3);
  EXPECT_EQ(browser->expandedImageView()->frame(), CGRect::make(0, 204, 320, 160));  // not closing yet
  // The wait for a second tap ends somewhere between 0.3 and 0.4 seconds. The frame then jumps to
  // the thumbnail's rectangle because it holds the animation's end value; the removal follows when
  // the animation is over.
  loop().advance(0.1);
  EXPECT_EQ(browser->expandedImageView()->frame(), CGRect::make(30, 130, 120, 60));
  EXPECT_EQ(browser->expandedImageView()->layer().cornerRadius(), 4);
  loop().advance(0.3);
  EXPECT_EQ(browser->superview(), nullptr);
  EXPECT_FALSE(thumbnail->isHidden());
}

TEST_F(ExpandableImageBrowserTest, DragsAndPinchesBuildOnTheLastOne) {
  open();
  auto drag = [this] {
    testkit::Finger finger(window(), CGPoint{100, 300});
    finger.moveBy(50, 20, 0.2, 5);
    finger.lift();
  };
  drag();
  // The travel is measured instead of assumed to be 50, since a pan recognizer can use up part of
  // the movement before it begins.
  const double first = shown().tx;
  ASSERT_GT(first, 0);
  drag();
  EXPECT_NEAR(shown().tx, 2 * first, 1e-9);
  // The cached transform is the base the next gesture builds on, so it has to match what is shown
  // once a gesture has ended.
  EXPECT_EQ(browser->cachedTransform(), shown());

  testkit::pinch(*browser, 2);
  testkit::pinch(*browser, 1.5);
  // Scales multiply: 2 × 1.5 = 3. Starting from the original size again would give 1.5.
  EXPECT_NEAR(shown().scaleX(), 3, 1e-9);
  EXPECT_NEAR(turn(shown()), 0, 1e-9);
  EXPECT_NEAR(shown().tx, 2 * first, 1e-9);  // a pinch round a still middle moves nothing
}

TEST_F(ExpandableImageBrowserTest, APlainPinchAfterATurnKeepsTheTurn) {
  open();
  // The last argument turns the fingers by a quarter circle. The bounds allow for a recognizer
  // that begins late and misses some of the turn, and the later check compares with the measured
  // angle.
  testkit::pinch(*browser, 1.2, 0.3, 10, M_PI / 2);
  const double turned = turn(shown());
  EXPECT_GT(turned, 70);
  EXPECT_LE(turned, 90 + 1e-9);
  testkit::pinch(*browser, 1.5);
  EXPECT_NEAR(turn(shown()), turned, 1e-9);
  // The expected scale is 1.8 although the copy is turned by more than 70 degrees, so a pinch
  // without a turn has to keep both the angle and the earlier scale.
  EXPECT_NEAR(shown().scaleX(), 1.2 * 1.5, 1e-9);
}

TEST_F(ExpandableImageBrowserTest, ClosingUndoesMovesPinchesAndTurns) {
  open();
  testkit::pan(window(), {100, 300}, {180, 200});
  testkit::pinch(*browser, 1.4, 0.3, 10, 0.5);
  ASSERT_FALSE(shown().isIdentity());
  // Holding the copy here keeps it readable after the viewer has taken it off the window.
  auto copy = browser->expandedImageView();
  browser->dismiss();
  loop().advance(0.3);
  // Checked before the frame, because a view's frame describes its layout rectangle just while its
  // transform is the identity.
  EXPECT_TRUE(copy->transform().isIdentity());
  EXPECT_EQ(copy->frame(), CGRect::make(30, 130, 120, 60));
  EXPECT_EQ(copy->layer().cornerRadius(), 4);
  EXPECT_EQ(argb(copy->backgroundColor()), 0xFFEEEEEEu);
  EXPECT_EQ(copy->superview(), nullptr);
  EXPECT_EQ(browser->superview(), nullptr);
  EXPECT_FALSE(thumbnail->isHidden());
}

TEST_F(ExpandableImageBrowserTest, OnlyPanPinchAndRotationRunTogether) {
  open();
  // The argument is a typed null pointer that serves as a tag: decltype(kind) is the pointer type
  // for the cast, and its value is not used. The scroll view's own pan recognizer is skipped, so
  // the viewer's added one is found. A miss throws because the lambda returns a reference.
  auto recognizer = [this](auto kind) -> platform::UIGestureRecognizer& {
    for (auto& r : browser->gestureRecognizers()) {
      if (dynamic_cast<decltype(kind)>(r.get()) && r != browser->panGestureRecognizer()) {
        return *r;
      }
    }
    throw std::logic_error("no such recogniser");
  };
  auto& pan = recognizer(static_cast<platform::UIPanGestureRecognizer*>(nullptr));
  auto& pinch = recognizer(static_cast<platform::UIPinchGestureRecognizer*>(nullptr));
  auto& rotation = recognizer(static_cast<platform::UIRotationGestureRecognizer*>(nullptr));
  auto& tap = recognizer(static_cast<platform::UITapGestureRecognizer*>(nullptr));
  auto delegate = pan.delegate();
  ASSERT_TRUE(delegate);
  // Different kinds among pan, pinch and rotation may run together, with pan and pinch tried in
  // both orders. A recognizer paired with itself is refused, and so are pairs with the tap.
  struct Case {
    platform::UIGestureRecognizer& a;
    platform::UIGestureRecognizer& b;
    bool together;
  } cases[] = {{pan, pinch, true},  {pinch, pan, true},  {pan, rotation, true}, {rotation, pinch, true},
               {pan, pan, false},   {pan, tap, false},   {tap, pinch, false}};
  for (auto& c : cases) {
    EXPECT_EQ(delegate->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(c.a, c.b), c.together);
    EXPECT_TRUE(delegate->gestureRecognizerShouldBegin(c.a));
  }
}

class ImageTapRecorder : public TapImageViewDelegate {
 public:
  void tappedWithObject(TapImageView& view) override { tapped.push_back(&view); }
  std::vector<TapImageView*> tapped;
};

using TapImageViewTest = testkit::PopupTest;

TEST_F(TapImageViewTest, TapsReachTheDelegateUntilItIsTakenAway) {
  auto view = std::make_shared<TapImageView>(CGRect::make(10, 100, 120, 120));
  EXPECT_TRUE(view->clipsToBounds());
  EXPECT_EQ(view->contentMode(), platform::UIViewContentMode::ScaleAspectFill);
  view->setIdentifier(std::string("cell 3"));
  show(view);
  auto recorder = std::make_shared<ImageTapRecorder>();
  view->setT_delegate(recorder);
  // Setting the same delegate again must not add further recognizers; otherwise the single tap
  // below could be reported twice.
  view->setT_delegate(recorder);
  EXPECT_EQ(view->gestureRecognizers().size(), 2u);
  testkit::tap(*view);
  EXPECT_EQ(recorder->tapped, std::vector<TapImageView*>{view.get()});
  EXPECT_EQ(std::any_cast<std::string>(view->identifier()), "cell 3");
  // An empty delegate removes the recognizers as well, so the second tap leaves the count at 1.
  view->setT_delegate({});
  EXPECT_TRUE(view->gestureRecognizers().empty());
  testkit::tap(*view);
  EXPECT_EQ(recorder->tapped.size(), 1u);
}

using FitWidthImageViewTest = testkit::PopupTest;

TEST_F(FitWidthImageViewTest, FittingKeepsTheWidthAndTakesThePicturesRatio) {
  FitWidthImageView view(CGRect::make(5, 7, 300, 50));
  // Without a picture there is no ratio to apply, so the frame stays. With 600 × 400 the height
  // becomes 300 × 400 / 600 = 200 and the origin is kept.
  view.sizeToFit();
  EXPECT_EQ(view.frame(), CGRect::make(5, 7, 300, 50));
  view.setImage(sizedPicture(600, 400));
  view.sizeToFit();
  EXPECT_EQ(view.frame(), CGRect::make(5, 7, 300, 200));
}

}  // namespace
}  // namespace zelvo
