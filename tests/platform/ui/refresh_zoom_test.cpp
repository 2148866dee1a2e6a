#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/image_view.h"
#include "platform/ui/refresh_control.h"
#include "platform/ui/table_view_controller.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::Finger;
using testkit::WindowTest;

class RefreshControls : public WindowTest {
 protected:
  std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRect::make(0, 0, 375, 600));
  std::shared_ptr<UIRefreshControl> refresh = std::make_shared<UIRefreshControl>();
  int pulls = 0;
  void SetUp() override {
    scroll->setContentSize({375, 2000});
    scroll->setRefreshControl(refresh);
    refresh->addTarget([this](UIControl&, UIEvent*) { ++pulls; }, UIControlEventValueChanged);
    show(scroll);
  }
  // A finger pulling the content down by `finger` points (it moves half as far, rubber-banding).
  void pull(double finger, bool lift = true) {
    Finger f(window(), CGPoint{180, 100});
    f.moveBy(0, finger, 1, 20);
    if (lift) f.lift();
  }
};

TEST_F(RefreshControls, APullPastTheThresholdSendsOnceAndEndRefreshingReturnsTheContent) {
  EXPECT_EQ(scroll->subviews().front(), refresh);
  {
    Finger finger(window(), CGPoint{180, 100});
    finger.moveBy(0, 200, 1, 20);  // 100 points of pull: past the threshold
    EXPECT_EQ(pulls, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    finger.moveBy(0, -120, 0.5, 10);
    finger.moveBy(0, 150, 0.5, 10);  // back and past it again in the same drag
    finger.lift();
  }
  EXPECT_EQ(pulls, 1);
  loop().advance(1);
  // The content rests under the spinning control.
  EXPECT_EQ(scroll->contentOffset().y, -UIRefreshControl::kHeight);
  EXPECT_EQ(scroll->contentInset().top, UIRefreshControl::kHeight);
  EXPECT_FALSE(refresh->isHidden());
  EXPECT_EQ(refresh->frame(), CGRect::make(0, -60, 375, 60));
  pull(300);  // while refreshing a pull sends nothing
  loop().advance(1);
  EXPECT_EQ(pulls, 1);

  refresh->endRefreshing();
  EXPECT_EQ(scroll->contentInset().top, 0);
  loop().advance(0.4);
  EXPECT_EQ(scroll->contentOffset().y, 0);
  EXPECT_TRUE(refresh->isHidden());
  pull(200);
  EXPECT_EQ(pulls, 2);
  refresh->endRefreshing();
  loop().advance(1);

  // Ended from its own action at once, it still sends once for the one drag.
  refresh->addTarget([this](UIControl&, UIEvent*) { refresh->endRefreshing(); }, UIControlEventValueChanged);
  Finger finger(window(), CGPoint{180, 100});
  finger.moveBy(0, 200, 1, 20);
  finger.moveBy(0, -120, 0.5, 10);
  finger.moveBy(0, 150, 0.5, 10);
  finger.lift();
  EXPECT_EQ(pulls, 3);
  EXPECT_FALSE(refresh->isRefreshing());
  loop().advance(1);
  EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(RefreshControls, AShortPullSendsNothingAndBeginRefreshingOnlyMakesRoom) {
  pull(150);  // 75 points of pull
  loop().advance(1);
  EXPECT_EQ(pulls, 0);
  EXPECT_EQ(scroll->contentOffset().y, 0);

  // As on the platform: refreshing from code neither sends nor scrolls, but keeps the room.
  scroll->setContentInset({64, 0, 49, 0});
  scroll->setContentOffset({0, -64});
  refresh->beginRefreshing();
  EXPECT_TRUE(refresh->isRefreshing());
  EXPECT_EQ(scroll->contentInset(), (UIEdgeInsets{124, 0, 49, 0}));
  EXPECT_EQ(scroll->contentOffset().y, -64);
  refresh->endRefreshing();
  EXPECT_EQ(scroll->contentInset(), (UIEdgeInsets{64, 0, 49, 0}));
  EXPECT_EQ(pulls, 0);

  // Taken off the scroll view while refreshing, it gives the room back.
  refresh->beginRefreshing();
  scroll->setRefreshControl(nullptr);
  EXPECT_EQ(scroll->contentInset().top, 64);
  EXPECT_EQ(refresh->superview(), nullptr);
}

TEST_F(RefreshControls, TableControllersCarryOneTintedAndTitled) {
  auto controller = std::make_shared<UITableViewController>();
  auto control = std::make_shared<UIRefreshControl>();
  EXPECT_EQ(control->spinnerColor(), UIColor::colorWithWhite(0.5, 1));  // grey, not the blue tint
  control->setTintColor(UIColor::colorWithRGBA(0, 0.6, 1, 1));
  control->setAttributedTitle(NSAttributedString("下拉刷新"));
  controller->setRefreshControl(control);
  EXPECT_EQ(controller->tableView()->refreshControl(), control);
  EXPECT_EQ(control->spinnerColor(), UIColor::colorWithRGBA(0, 0.6, 1, 1));
  EXPECT_EQ(control->attributedTitle()->string(), "下拉刷新");
  // Added as a plain subview it serves the table just the same.
  auto other = std::make_shared<UIRefreshControl>();
  controller->tableView()->addSubview(other);
  EXPECT_EQ(controller->tableView()->refreshControl(), other);
}

// A 320 × 480 picture view that zooms, and what its scroll view tells.
class Zooming : public WindowTest, public UIScrollViewDelegate {
 protected:
  std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRect::make(0, 0, 320, 480));
  std::shared_ptr<UIImageView> picture = std::make_shared<UIImageView>(CGRect::make(0, 0, 320, 480));
  std::shared_ptr<Zooming> self{this, [](Zooming*) {}};
  std::vector<std::string> log;
  bool zoomsPicture = true;

  void SetUp() override {
    scroll->addSubview(picture);
    scroll->setContentSize({320, 480});
    scroll->setMaximumZoomScale(3);
    scroll->setDelegate(self);
    show(scroll);
  }
  std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return zoomsPicture ? picture : nullptr; }
  void scrollViewWillBeginZooming(UIScrollView&, UIView* view) override {
    log.push_back(view == picture.get() ? "willBegin" : "willBegin?");
  }
  void scrollViewDidEndZooming(UIScrollView&, UIView*, double scale) override {
    log.push_back("didEnd " + std::to_string(static_cast<int>(scale * 100)));
  }
};

TEST_F(Zooming, ProgrammaticZoomScalesTheViewAroundTheMiddle) {
  scroll->setZoomScale(2);
  EXPECT_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(picture->transform(), CGAffineTransform::makeScale(2, 2));
  EXPECT_EQ(picture->frame(), CGRect::make(0, 0, 640, 960));
  EXPECT_EQ(scroll->contentSize(), (CGSize{640, 960}));
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{160, 240}));  // the middle stays in the middle

  scroll->setZoomScale(5, true);  // kept within the limits, animated
  loop().advance(0.1);
  EXPECT_GT(scroll->zoomScale(), 2);
  EXPECT_LT(scroll->zoomScale(), 3);
  loop().advance(0.3);
  EXPECT_EQ(scroll->zoomScale(), 3);
  EXPECT_EQ(log, std::vector<std::string>{"didEnd 300"});

  scroll->zoomToRect(CGRect::make(0, 0, 160, 240), false);  // the top-left quarter
  EXPECT_EQ(scroll->zoomScale(), 2);
  EXPECT_EQ(scroll->contentOffset(), (CGPoint{0, 0}));
  scroll->setZoomScale(0.5);
  EXPECT_EQ(scroll->zoomScale(), 1);
}

TEST_F(Zooming, APinchZoomsAndBouncesBackFromPastTheLimit) {
  ASSERT_TRUE(scroll->pinchGestureRecognizer());
  testkit::pinch(*scroll, 2);
  EXPECT_NEAR(scroll->zoomScale(), 2, 0.05);
  EXPECT_NEAR(picture->frame().width(), 640, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"willBegin", "didEnd 200"}));
  log.clear();

  testkit::pinch(window(), 3);  // to six times: past the maximum of 3
  EXPECT_GT(scroll->zoomScale(), 3);
  EXPECT_TRUE(log.size() == 1 && log[0] == "willBegin");
  loop().advance(0.5);
  EXPECT_EQ(scroll->zoomScale(), 3);
  EXPECT_EQ(log.back(), "didEnd 300");

  // With no view to zoom, a pinch does nothing.
  zoomsPicture = false;
  testkit::pinch(window(), 0.5);
  EXPECT_EQ(scroll->zoomScale(), 3);
}

}  // namespace
}  // namespace zelvo::platform
