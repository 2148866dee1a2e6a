/*
 * Checks a zooming picture view that fits an image inside its bounds and limits the zoom to what
 * fills the other direction. Setting a picture just computes the fitted frame; a separate call
 * moves the picture there, and another brings back the frame given at first. Single taps go to the
 * delegate, while a pinch changes the zoom and is not reported.
 */
#include "src/controls/img_scroll_view.h"

#include <gtest/gtest.h>

#include "platform/graphics/recording_context.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;

// Draws at scale 1, so the picture's size in points equals the size asked for.
std::shared_ptr<const platform::UIImage> scrollPicture(double width, double height) {
  platform::RecordingContext context({width, height}, 1);
  context.fillRect(CGRect::make(0, 0, width, height));
  return context.makeImage();
}

class TapCounter : public ImgScrollViewDelegate {
 public:
  void tapImageViewTappedWithObject(ImgScrollView&) override { ++taps; }
  int taps = 0;
};

class ImgScrollViewTest : public testkit::PopupTest {
 protected:
  ImgScrollViewTest() { useScreen(320, 480); }
  std::shared_ptr<ImgScrollView> view = std::make_shared<ImgScrollView>(CGRect::make(0, 0, 320, 480));
};

TEST_F(ImgScrollViewTest, APictureFitsInsideTheViewAndZoomsToFillTheOtherWay) {
  struct Case {
    double width, height;
    CGRect fitted;
    double maximumZoom;
  };
  // The smaller ratio decides the fit. For 100 x 200 the ratios are 3.2 and 2.4, so the picture
  // becomes 240 x 480, centred at x = 40, and may zoom by 320 / 240 to fill the width. A picture
  // of the view's own proportions gets a maximum of 1. One view serves all cases, so each new
  // picture must replace the earlier results.
  for (const auto& c : {Case{100, 200, CGRect::make(40, 0, 240, 480), 320.0 / 240},
                        Case{400, 100, CGRect::make(0, 200, 320, 80), 6}, Case{160, 240, CGRect::make(0, 0, 320, 480), 1}}) {
    SCOPED_TRACE(c.width);
    view->setContentWithFrame(CGRect::make(10, 20, 30, 40));
    view->setImage(scrollPicture(c.width, c.height));
    EXPECT_EQ(view->imgSize(), (platform::CGSize{c.width, c.height}));
    const auto& fitted = view->scaleOriginRect();
    EXPECT_NEAR(fitted.minX(), c.fitted.minX(), 1e-4);
    EXPECT_NEAR(fitted.minY(), c.fitted.minY(), 1e-4);
    EXPECT_NEAR(fitted.width(), c.fitted.width(), 1e-4);
    EXPECT_NEAR(fitted.height(), c.fitted.height(), 1e-4);
    EXPECT_NEAR(view->maximumZoomScale(), c.maximumZoom, 1e-6);
    EXPECT_EQ(view->imgView()->frame(), CGRect::make(10, 20, 30, 40));  // not moved by the fit
  }
  // A null picture is ignored and the size of the last one stays.
  view->setImage(nullptr);
  EXPECT_EQ(view->imgSize(), (platform::CGSize{160, 240}));
}

TEST_F(ImgScrollViewTest, TheZoomedPictureStaysCentredWhereItIsSmallerThanTheView) {
  show(view);
  view->setContentWithFrame(CGRect::make(100, 100, 40, 10));
  view->setImage(scrollPicture(400, 100));
  // Moves the picture from its starting frame to the fitted one, 320 x 80 at y = 200.
  view->setAnimationRect();
  EXPECT_NEAR(view->imgView()->frame().minY(), 200, 1e-4);
  // At zoom 2 the picture is 640 x 160: wider than the view's 320, but still lower than its 480.
  view->setZoomScale(2);
  EXPECT_NEAR(view->imgView()->center().x, 320, 1e-4);  // wider than the view: the content's middle
  EXPECT_NEAR(view->imgView()->center().y, 240, 1e-4);  // lower: the view's middle
  EXPECT_NEAR(view->imgView()->frame().height(), 160, 1e-4);

  // Undoes both the zoom and the move, back to the frame set before the picture.
  view->rechangeInitRdct();
  EXPECT_DOUBLE_EQ(view->zoomScale(), 1);
  EXPECT_EQ(view->imgView()->frame(), CGRect::make(100, 100, 40, 10));
}

TEST_F(ImgScrollViewTest, OnlyAPlainTapTellsTheDelegate) {
  show(view);
  view->setImage(scrollPicture(100, 200));
  view->setAnimationRect();
  testkit::tap(*view);  // nobody to tell
  auto counter = std::make_shared<TapCounter>();
  view->setI_delegate(counter);
  testkit::tap(*view);
  EXPECT_EQ(counter->taps, 1);
  testkit::pinch(*view, 1.3);
  EXPECT_GT(view->zoomScale(), 1);
  EXPECT_EQ(counter->taps, 1);
}

}  // namespace
}  // namespace zelvo
