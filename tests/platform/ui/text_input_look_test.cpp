#include <gtest/gtest.h>

#include "platform/ui/keyboard.h"
#include "platform/ui/renderer.h"
#include "platform/ui/text_field.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/render_test.h"

namespace zelvo::platform {
namespace {

class TextInputLook : public testkit::RenderTest {
 protected:
  TextInputLook() { window().setBackgroundColor(UIColor::whiteColor()); }
  RGBA8 at(double x, double y) { return frame->pixelAt(int(x * 2), int(y * 2)); }
  std::shared_ptr<const Bitmap> frame;
};

TEST_F(TextInputLook, ATypedFieldShowsItsTextTheCaretAndTheKeyboardBelow) {
  auto field = std::make_shared<UITextField>(CGRect::make(20, 80, 335, 40));
  field->setBorderStyle(UITextBorderStyle::RoundedRect);
  field->setFont(UIFont::systemFontOfSize(20));
  field->setTintColor(blue());
  field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
  show(field);
  testkit::type(*field, "数学");
  loop().advance(Keyboard::kAnimationDuration);
  frame = ScreenRenderer().renderFrame();

  bool inked = false;  // the two characters, from the text inset on
  for (double x = 27; x < 67; x += 0.5) inked = inked || at(x, 100).r < 100;
  EXPECT_TRUE(inked);
  bool caret = false;  // just after them, in the tint
  for (double x = 66; x < 72; x += 0.5) caret = caret || isNear(at(x, 100), kBlue, 40);
  EXPECT_TRUE(caret);
  EXPECT_TRUE(isNear(at(200, 100), kWhite));
  EXPECT_TRUE(isNear(at(355 - 4 - 9.5 - 7, 100), RGBA8{179, 179, 179, 255}, 3));  // the clear button's disc
  // The keyboard's grey panel fills the bottom 216 points, its return key at the right.
  EXPECT_TRUE(isNear(at(10, 667 - 200), RGBA8{209, 214, 219, 255}, 3));
  EXPECT_TRUE(isNear(at(300, 667 - 100), RGBA8{209, 214, 219, 255}, 3));
  EXPECT_TRUE(isNear(at(375 - 88, 667 - 8), RGBA8{171, 179, 189, 255}, 3));
  EXPECT_TRUE(isNear(at(10, 667 - 220), kWhite));
}

}  // namespace
}  // namespace zelvo::platform
