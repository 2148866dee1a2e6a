/*
 * Tests an icon button that insets its image, shows it in a tint colour and reports taps through a
 * delegate. The fixture first writes a small image into the test's home and points the image
 * search there, because the icons look their image up by name. A press dims only the inner image
 * and fades it back over 0.2 s after the lift, while disabling dims the whole icon and stops its
 * taps.
 */
#include "src/controls/title_icon.h"

#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "tests/support/png_header.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIColor;
using testkit::Finger;

class TitleIconClicks : public TitleIconDelegate {
 public:
  // Reads the position back from the icon, so a recorded 2 shows that the icon passed itself with
  // the value makeIcon gave it.
  void titleIconDidClick(TitleIcon& icon) override { positions.push_back(icon.positionInTitleIconView()); }
  std::vector<std::int64_t> positions;
};

class TitleIconTest : public testkit::WindowTest {
 protected:
  TitleIconTest() {
    auto images = home() / "images";
    std::filesystem::create_directories(images);
    testkit::writePngHeader(images / "icon_star@2x.png", 48, 48);
    platform::setImageSearchDirectories({images});
  }
  // The search directories are shared by the whole process; left in place, they would let later
  // tests find this image.
  ~TitleIconTest() override { platform::setImageSearchDirectories({}); }

  std::shared_ptr<TitleIcon> makeIcon(CGRect frame, std::int64_t offset) {
    auto icon = std::make_shared<TitleIcon>("icon_star", frame);
    icon->setIconOffset(offset);
    icon->setPositionInTitleIconView(2);
    icon->setDelegate(clicks);
    return icon;
  }
  // Reads the opacity as presented at the current time, which shows a fade in progress.
  double shownAlpha(const platform::UIView& view) {
    return platform::layerDouble(view.layer().presentationValueForKey("opacity"));
  }

  std::shared_ptr<TitleIconClicks> clicks = std::make_shared<TitleIconClicks>();
};

TEST_F(TitleIconTest, TheImageIsInsetByTheOffsetAndFollowsTheFrame) {
  auto icon = makeIcon(CGRect::make(100, 10, 44, 44), 10);
  // The offset is taken off both sides: 44 - 2 × 10 = 24, and with the later frame and offset 30 -
  // 2 × 6 = 18.
  EXPECT_EQ(icon->icon()->frame(), CGRect::make(10, 10, 24, 24));
  ASSERT_EQ(icon->subviews().size(), 1u);
  icon->setIconOffset(6);
  icon->setFrame(CGRect::make(100, 10, 30, 30));
  EXPECT_EQ(icon->icon()->frame(), CGRect::make(6, 6, 18, 18));
  EXPECT_EQ(icon->icon()->contentMode(), platform::UIViewContentMode::ScaleAspectFit);
}

TEST_F(TitleIconTest, TheImageIsATemplateInTheTintColour) {
  auto icon = makeIcon(CGRect::make(0, 0, 44, 44), 10);
  auto shown = icon->icon()->displayedImage();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->renderingMode(), platform::UIImageRenderingMode::AlwaysTemplate);
  EXPECT_EQ(shown->tintColor(), UIColor::whiteColor());

  auto red = UIColor::colorWithRGBA(1, 0, 0, 1);
  icon->setTintColor(red);
  shown = icon->icon()->displayedImage();
  EXPECT_EQ(shown->tintColor(), red);
  // The file is 48 pixels wide at @2x, which makes 24 points. Tinting must leave that size alone.
  EXPECT_EQ(shown->size(), (platform::CGSize{24, 24}));

  // A name the resources lack leaves the image view empty, and the icon still takes taps.
  auto missing = std::make_shared<TitleIcon>("no_such_icon", CGRect::make(0, 100, 44, 44));
  missing->setDelegate(clicks);
  show(missing);
  EXPECT_EQ(missing->icon()->image(), nullptr);
  testkit::tap(*missing);
  EXPECT_EQ(clicks->positions.size(), 1u);
}

TEST_F(TitleIconTest, ATapDimsTheImageAndTellsTheDelegateADragOutDoesNot) {
  auto icon = makeIcon(CGRect::make(100, 100, 44, 44), 10);
  show(icon);
  {
    Finger finger(*icon);
    EXPECT_DOUBLE_EQ(icon->icon()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(icon->alpha(), 1.0);
  }
  EXPECT_EQ(clicks->positions, (std::vector<std::int64_t>{2}));
  loop().advance(0.2);
  EXPECT_DOUBLE_EQ(shownAlpha(*icon->icon()), 1.0);

  {
    Finger finger(*icon);
    // The icon spans 100 to 144 both ways, so the finger is outside when it lifts. The image fades
    // back as after a tap, but the click count stays at one.
    finger.moveTo({200, 200});
    finger.lift();
    EXPECT_DOUBLE_EQ(shownAlpha(*icon->icon()), 0.3);
    loop().advance(0.1);
    EXPECT_GT(shownAlpha(*icon->icon()), 0.3);
    loop().advance(0.1);
    EXPECT_DOUBLE_EQ(shownAlpha(*icon->icon()), 1.0);
  }
  EXPECT_EQ(clicks->positions.size(), 1u);

  icon->setEnabled(false);
  EXPECT_DOUBLE_EQ(icon->alpha(), 0.3);
  testkit::tap(*icon);
  // A tap on a disabled icon must not dim its image either; the 0.3 above is on the icon itself.
  EXPECT_DOUBLE_EQ(icon->icon()->alpha(), 1.0);
  EXPECT_EQ(clicks->positions.size(), 1u);
  icon->setEnabled(true);
  EXPECT_DOUBLE_EQ(icon->alpha(), 1.0);
}

}  // namespace
}  // namespace zelvo
