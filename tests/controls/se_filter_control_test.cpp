/*
 * Exercises a slider with five labelled stops, reached by tapping, dragging the knob or calling
 * setSelectedIndex. A tap or a release picks the nearest stop, and the knob then glides to it over
 * 0.2 seconds. Choices are told in two ways, through the delegate and through the value-changed
 * event, and these fire at different moments, so the fixture counts them apart. Positions during a
 * glide are read from the presentation layer, and colours from the recorded drawing.
 */
#include "src/controls/se_filter_control.h"

#include <gtest/gtest.h>

#include "platform/graphics/recording_context.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::DrawOp;
using platform::UIColor;
using testkit::Finger;

const std::vector<std::string> kTargets{"10", "20", "30", "50", "∞"};
// Centres of the stops on a control 320 wide: 25 points are kept free at each end, and the
// remaining 270 are split into four steps of 67.5.
const std::vector<double> kStops{25, 92.5, 160, 227.5, 295};

std::uint32_t filterArgb(const UIColor& color) { return ColorTool::colorToInt(color); }

class Told : public SEFilterControlDelegate {
 public:
  void filterControlDidSelectIndexAt(std::int64_t index) override { indexes.push_back(index); }
  std::vector<std::int64_t> indexes;
};

class SEFilterControlTest : public testkit::WindowTest {
 protected:
  std::shared_ptr<SEFilterControl> makeSlider() {
    auto slider = std::make_shared<SEFilterControl>(CGRect::make(0, 71, 320, 80), kTargets);
    slider->setDelegate(told);
    // Counts value-changed events apart from the delegate calls, as one gesture can give different
    // numbers of each.
    slider->addTarget([this](platform::UIControl&, platform::UIEvent*) { ++valueChanges; },
                      platform::UIControlEventValueChanged);
    show(slider);
    return slider;
  }
  // Where the knob is drawn right now, which during a glide differs from its final centre.
  double knobCentre(const SEFilterControl& slider) {
    return std::get<CGPoint>(slider.handler()->layer().presentationValueForKey("position")).x;
  }
  double titleScale(SEFilterControl& slider, std::size_t i) {
    auto label = slider.viewWithTag(SEFilterControl::kTitleTagBase + static_cast<std::int64_t>(i));
    return platform::layerDouble(label->layer().presentationValueForKey("transform.scale"));
  }
  // Forces a redraw at once and returns copies of the fill operations, which stay valid when a
  // later redraw replaces the image. The list is empty if nothing was recorded, so check its size
  // before indexing.
  std::vector<DrawOp> fills(SEFilterControl& slider) {
    slider.layer().setNeedsDisplay();
    slider.layer().displayIfNeeded();
    std::vector<DrawOp> ops;
    if (auto image = slider.layer().contents(); image && image->recording()) {
      for (auto* op : image->recording()->fills()) ops.push_back(*op);
    }
    return ops;
  }

  std::shared_ptr<Told> told = std::make_shared<Told>();
  int valueChanges = 0;
};

TEST_F(SEFilterControlTest, StopsTitlesKnobAndMappingAtWidth320) {
  SEFilterControl slider(CGRect::make(0, 71, 320, 80), kTargets);
  EXPECT_EQ(slider.frame(), CGRect::make(0, 71, 320, 70));
  // The slot used to map a point to a stop is 67.25, slightly less than the 67.5 between the drawn
  // centres.
  EXPECT_FLOAT_EQ(slider.oneSlotSize(), 67.25f);
  EXPECT_EQ(slider.handler()->frame(), CGRect::make(12.5, 27.5, 25, 25));
  EXPECT_EQ(slider.progressBackground()->frame(), CGRect::make(25, 35, 0, 10));
  for (std::int32_t i = 0; i < 5; ++i) {
    // The title of the selected stop sits 5 points lower than the others, and index 0 is selected
    // at the start.
    CGPoint centre{kStops[static_cast<std::size_t>(i)], i == 0 ? 75.0 : 70.0};
    EXPECT_EQ(slider.getCenterPointForIndex(i), centre) << i;
    auto label = std::dynamic_pointer_cast<platform::UILabel>(slider.viewWithTag(50 + i));
    ASSERT_NE(label, nullptr) << i;
    EXPECT_EQ(label->center(), centre) << i;
    EXPECT_EQ(label->text(), kTargets[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
  }
  struct Case {
    double x;
    std::int32_t index;
  };
  // The index is (x - 25) / 67.25 rounded to the nearest, with halves going up, and held within 0
  // to 4. So 58.625 gives 1 and 58.615 gives 0, while 320 gives about 4.39 and so 4.
  for (auto [x, index] : {Case{25, 0}, Case{0, 0}, Case{25 + 67.25 / 2, 1}, Case{25 + 67.25 / 2 - 0.01, 0},
                          Case{160, 2}, Case{320, 4}}) {
    EXPECT_EQ(slider.getSelectedTitleInPoint({x, 40}), index) << x;
  }
  // The point is the knob's left edge, not its centre. The limits 12.5 and 282.5 put the centre of
  // the 25 point knob on the first and last stops; y is left alone.
  EXPECT_EQ(slider.fixFinalPoint({-30, 27.5}), (CGPoint{12.5, 27.5}));
  EXPECT_EQ(slider.fixFinalPoint({400, 27.5}), (CGPoint{282.5, 27.5}));

  // Another caller height puts the progress view off the track.
  SEFilterControl tall(CGRect::make(0, 0, 320, 100), kTargets);
  EXPECT_EQ(tall.progressBackground()->frame().origin.y, 55);
}

TEST_F(SEFilterControlTest, TheTrackStopsInsideTheFourthDotAndDotsTurnBlueUpToTheChoice) {
  auto slider = makeSlider();
  auto ops = fills(*slider);
  // One fill for the track comes first, then one for each of the five dots, so dot i is ops[i +
  // 1].
  ASSERT_EQ(ops.size(), 6u);
  auto track = ops[0].path.boundingBox();
  EXPECT_EQ(track, CGRect::make(25, 35, 203.5, 10));
  EXPECT_EQ(filterArgb(*ops[0].state.fillColor), filterArgb(slider->progressColor()));
  auto dotColours = [&](const std::vector<DrawOp>& drawn) {
    std::vector<bool> blue;
    for (std::size_t i = 1; i < drawn.size(); ++i) blue.push_back(filterArgb(*drawn[i].state.fillColor) == 0xFF0099FEu);
    return blue;
  };
  EXPECT_EQ(dotColours(ops), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_NEAR(ops[3].path.boundingBox().midX(), 160, 1e-6);
  slider->setSelectedIndex(2);
  // The dots follow setSelectedIndex at once, without waiting for the knob to arrive.
  EXPECT_EQ(dotColours(fills(*slider)), (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(SEFilterControlTest, ATapHalfwayChoosesTheHigherStopSnapsAndHoldsTheTitleLarger) {
  auto slider = makeSlider();
  testkit::tap(*slider, CGPoint{25 + 67.25 / 2, 10});
  EXPECT_EQ(slider->SelectedIndex(), 1);
  EXPECT_EQ(told->indexes, (std::vector<std::int64_t>{1}));
  // A single tap sends value-changed twice but tells the delegate once, so a target must cope with
  // a repeat.
  EXPECT_EQ(valueChanges, 2);
  loop().advance(0.1);
  EXPECT_GT(knobCentre(*slider), 25);
  EXPECT_LT(knobCentre(*slider), 92.5);
  loop().advance(0.1);
  EXPECT_DOUBLE_EQ(knobCentre(*slider), 92.5);
  // The progress bar runs from the first stop to the knob: 92.5 - 25 = 67.5.
  EXPECT_DOUBLE_EQ(slider->progressBackground()->frame().size.width, 67.5);
  // Well after the glide is over the title is still enlarged, so the scale is held and not just a
  // brief pulse.
  loop().advance(1);
  EXPECT_DOUBLE_EQ(titleScale(*slider, 1), 1.15);
  EXPECT_DOUBLE_EQ(titleScale(*slider, 0), 1.0);
  EXPECT_DOUBLE_EQ(slider->viewWithTag(51)->center().y, 75);
  EXPECT_DOUBLE_EQ(slider->viewWithTag(50)->center().y, 70);

  testkit::tap(*slider, CGPoint{2, 10});  // left of the first stop
  EXPECT_EQ(slider->SelectedIndex(), 0);
}

TEST_F(SEFilterControlTest, ADragTellsEveryMoveAndCommitsAtRelease) {
  auto slider = makeSlider();
  {
    // The finger lifts when it goes out of scope, so the closing brace is the release.
    Finger finger(*slider->handler());
    finger.moveBy(20, 0, 0.1, 2);  // centre 45: still stop 0
    // The move was made in two steps and each step tells the delegate, even though the stop has
    // not changed.
    EXPECT_EQ(told->indexes, (std::vector<std::int64_t>{0, 0}));
    finger.moveBy(100, 5, 0.1, 1);  // centre 145: stop 2
    EXPECT_DOUBLE_EQ(slider->handler()->center().x, 145);
    EXPECT_DOUBLE_EQ(slider->progressBackground()->frame().size.width, 120);
    // (145 - 25) / 67.25 is about 1.78, which rounds to 2. The delegate hears of this stop during
    // the drag, while SelectedIndex keeps the old one until the release.
    EXPECT_EQ(told->indexes.back(), 2);
    EXPECT_EQ(slider->SelectedIndex(), 0);
    finger.moveBy(200, 0, 0.1, 1);  // the finger at 345, the knob held at the right end
    EXPECT_DOUBLE_EQ(slider->handler()->center().x, 295);
    // The knob follows the finger's real position, not the place where it was held: 345 - 210 =
    // 135, whereas counting from 295 would give 85 and stop 1.
    finger.moveBy(-210, 0, 0.1, 1);  // back to 135: stop 2
    EXPECT_DOUBLE_EQ(slider->handler()->center().x, 135);
    EXPECT_EQ(slider->internalSelectedIndex(), 0);  // the dots wait for the release
  }
  EXPECT_EQ(slider->SelectedIndex(), 2);
  EXPECT_EQ(told->indexes.size(), 5u);  // the release tells nobody
  EXPECT_EQ(valueChanges, 1);
  loop().advance(0.2);
  // Released at 135, the knob glides on to the centre of stop 2.
  EXPECT_DOUBLE_EQ(slider->handler()->center().x, 160);
  EXPECT_EQ(slider->internalSelectedIndex(), 2);
}

TEST_F(SEFilterControlTest, AStillKnobAndSetSelectedIndexTellNobody) {
  auto slider = makeSlider();
  slider->setSelectedIndex(3);
  // Setting the index in code sends value-changed but leaves the delegate alone, so a delegate may
  // call it without being called back.
  EXPECT_EQ(valueChanges, 1);
  loop().advance(0.3);
  EXPECT_DOUBLE_EQ(knobCentre(*slider), 227.5);
  // Pressing and releasing the knob without moving it keeps the stop, yet still sends
  // value-changed once more.
  testkit::tap(*slider->handler());
  EXPECT_TRUE(told->indexes.empty());
  EXPECT_EQ(slider->SelectedIndex(), 3);
  EXPECT_EQ(valueChanges, 2);
}

TEST_F(SEFilterControlTest, RemovalDetachesTheKnobAndTheControl) {
  auto slider = makeSlider();
  // Makes sure the knob had targets to begin with, or the zero after removal would prove nothing.
  EXPECT_NE(slider->handler()->allControlEvents(), 0u);
  slider->removeFromSuperview();
  EXPECT_EQ(slider->superview(), nullptr);
  EXPECT_EQ(slider->handler()->allControlEvents(), 0u);
}

}  // namespace
}  // namespace zelvo
