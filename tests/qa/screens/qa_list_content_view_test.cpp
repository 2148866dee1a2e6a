/*
 * Tests how a list entry's view turns a title, a content text and a picture address into labels
 * and a picture strip, and what height it reports for them. Every test goes through configure(),
 * which passes the values on with an unbounded height and returns the computed one; shown() then
 * makes icons inside the labels comparable as plain strings. The view is kept between
 * configurations on purpose in the later tests, which check that parts are reused, dropped or laid
 * out again. The last test serves pictures from the test server and runs the loop until they
 * arrive.
 */
#include "src/qa/screens/qa_list_content_view.h"

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"
#include "src/core/ui/image_async.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSAttributedString;

constexpr double kQAListContentWidth = 300;
// A default-constructed json is null, which stands here for a value the record does not have.
const json kNone;

// A label's text with each attachment written as [its image's name].
std::string shown(const platform::UILabel& label) {
  // Labels without an icon may carry only plain text, so both forms have to be read for the
  // expected strings to match.
  if (!label.attributedText()) return label.text().value_or("");
  std::string out;
  const NSAttributedString& text = *label.attributedText();
  for (const auto& run : text.runs()) {
    if (run.attributes.attachment) {
      out += "[" + run.attributes.attachment->image->name() + "]";
    } else {
      out += text.substring(run);
    }
  }
  return out;
}

// A label that was not built counts as zero, so the height sums below need no case of their own
// for it.
double heightOf(const std::shared_ptr<platform::UILabel>& label) { return label ? label->frame().height() : 0; }

class QAListContentViewTest : public testkit::ApiTest {
 protected:
  // gtest builds a new fixture object for each test, so no configuration leaks from one test into
  // the next.
  std::shared_ptr<QAListContentView> view = std::make_shared<QAListContentView>();

  double configure(const json& title, const json& content, const json& url, bool solved = false,
                   bool shorten = false, double width = kQAListContentWidth) {
    return view->configContentWithTitle(title, content, url, solved, shorten, {width, QAListContentView::kUnbounded});
  }
};

TEST_F(QAListContentViewTest, BuildsOnlyThePartsThatShowSomethingAndAddsUpTheirHeights) {
  struct Case {
    const char* name;
    json title, content, url;
    bool solved;
    int mode;
    const char* title_shown;    // nullptr: no title label
    const char* content_shown;  // nullptr: no content label
    bool picture;
  } cases[] = {
      {"solved title alone", "三角函数怎么求", kNone, kNone, true, 0, "[icon_community_solved] 三角函数怎么求", nullptr,
       false},
      {"solved text without title", kNone, "abc", kNone, true, 0, nullptr, "[icon_community_solved] abc", false},
      {"picture without text, mode 1", kNone, kNone, "http://pic/a.png", false, 1, nullptr,
       "  [icon_community_image_indicator]", false},
      {"picture without text, mode 0", kNone, kNone, "http://pic/a.png", false, 0, nullptr, " ", true},
      {"title and picture, mode 1", "标题", "正文", "http://pic/a.png", false, 1,
       "标题 [icon_community_image_indicator]", "正文", false},
      {"everything, mode 0", "标题", "正文", "http://pic/a.png", true, 0, "[icon_community_solved] 标题", "正文",
       true},
      {"values that are no texts", 12, json::array(), "", false, 0, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh view per case keeps labels or a strip of the previous case from hiding a part that
    // was not built.
    view = std::make_shared<QAListContentView>();
    // The mode is set before configuring, because it decides whether the picture becomes a strip
    // (0) or an icon behind the text (1).
    view->setImagePresentMode(c.mode);
    const double height = configure(c.title, c.content, c.url, c.solved);
    // These three stop the test on a mismatch, since the checks below dereference whichever parts
    // the case expects.
    ASSERT_EQ(view->titleLabel() != nullptr, c.title_shown != nullptr);
    ASSERT_EQ(view->contentLabel() != nullptr, c.content_shown != nullptr);
    ASSERT_EQ(view->imageView() != nullptr, c.picture);
    if (c.title_shown) {
      EXPECT_EQ(shown(*view->titleLabel()), c.title_shown);
    }
    if (c.content_shown) {
      EXPECT_EQ(shown(*view->contentLabel()), c.content_shown);
    }

    // Gaps of 12 between the parts, none after the last one, and the strip 120 high.
    double expected = heightOf(view->titleLabel());
    // With a title 22 high and a content 18 high this gives 22 + 12 + 18 = 52; a strip would then
    // start at 64 and end at 184, the full height. A title alone stays at 22.
    if (view->titleLabel() && view->contentLabel()) expected += 12;
    expected += heightOf(view->contentLabel());
    if (c.picture) {
      EXPECT_EQ(view->imageView()->frame().minY(), expected + 12);
      EXPECT_EQ(view->imageView()->frame().height(), 120);
      expected += 12 + 120;
    }
    EXPECT_EQ(height, expected);
    EXPECT_EQ(view->contentHeight(), expected);
    // The reported height has to be a whole number of points, even though text may measure to a
    // fraction.
    EXPECT_EQ(height, std::trunc(height));
    // Each comparison adds 1 for a part that exists; the cast on the first makes the sum unsigned
    // like size(). Icons live inside the labels' text and add no subview.
    EXPECT_EQ(view->subviews().size(), std::size_t(view->titleLabel() != nullptr) +
                                           (view->contentLabel() != nullptr) + (view->imageView() != nullptr));
  }
}

TEST_F(QAListContentViewTest, ShortenKeepsTwoLinesAndTheSolvedIconTakesTheLineHeight) {
  const std::string longText(40, 'x');
  configure("很长的标题很长的标题很长的标题很长的标题很长的标题很长的标题很长的标题", longText + " " + longText, kNone, true,
            true);
  for (const auto& label : {view->titleLabel(), view->contentLabel()}) {
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->lineBreakMode(), platform::NSLineBreakMode::ByTruncatingTail);
  }
  // The icon is drawn as high as the title's font, 2 points under the baseline.
  const auto& icon = view->titleLabel()->attributedText()->runs().front().attributes.attachment;
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->bounds.minY(), -2);
  EXPECT_EQ(icon->bounds.height(), 18);
  EXPECT_EQ(view->contentLabel()->attributedText()->attributesAtIndex(0).lineSpacing, 8);

  // The same view is configured again without shortening, so the limit of two lines must be lifted
  // (0 means any number) and the icon must be gone from the title.
  configure("很长的标题很长的标题很长的标题很长的标题很长的标题很长的标题很长的标题", kNone, kNone, false, false);
  EXPECT_EQ(view->titleLabel()->numberOfLines(), 0);
  EXPECT_EQ(view->titleLabel()->text(), "很长的标题很长的标题很长的标题很长的标题很长的标题很长的标题很长的标题");
}

TEST_F(QAListContentViewTest, AConfigurationReplacesTheLastOneAndALayoutFollowsTheWidth) {
  const double withPicture = configure("标题", "正文", "http://pic/a.png");
  // Holding the pointer keeps the first label alive, so an equal address later really means the
  // same object.
  auto title = view->titleLabel();
  const double without = configure("标题", "正文", kNone);
  EXPECT_EQ(view->imageView(), nullptr);
  EXPECT_EQ(view->titleLabel(), title);  // reused
  EXPECT_EQ(withPicture - without, 120 + 12);
  EXPECT_EQ(configure(kNone, kNone, kNone), 0);
  EXPECT_TRUE(view->subviews().empty());
  EXPECT_EQ(view->titleLabel(), nullptr);

  // Laid out again at half the width, the text takes more lines and the strip moves down.
  const std::string text = "一元二次方程的判别式大于零时方程有两个不相等的实数根，这道题该怎么做";
  configure(kNone, text, "http://pic/a.png", false, false, kQAListContentWidth);
  const double lines = view->contentLabel()->frame().height();
  // Only the width matters here: the height of 10 is far too small, yet contentHeight() must still
  // cover the text and the whole strip.
  view->setFrame(platform::CGRect::make(0, 0, kQAListContentWidth / 2, 10));
  view->layoutIfNeeded();
  EXPECT_GT(view->contentLabel()->frame().height(), lines);
  EXPECT_EQ(view->imageView()->frame().minY(), view->contentLabel()->frame().height() + 12);
  EXPECT_EQ(view->imageView()->frame().width(), kQAListContentWidth / 2);
  EXPECT_EQ(view->contentHeight(), view->contentLabel()->frame().height() + 12 + 120);
  EXPECT_EQ(view->intrinsicContentSize(), (platform::CGSize{kQAListContentWidth / 2, view->contentHeight()}));
}

TEST_F(QAListContentViewTest, APictureShowsOnlyForTheConfigurationThatAskedForIt) {
  // At 600 by 40 the picture is scaled by one half to fit the strip's width of 300 and is then
  // only 20 high, well below 120.
  server.on("GET", "/pics/wide.png").contentType("image/png").body(testkit::solidPng(600, 40, 0xFF3366CC));
  server.on("GET", "/pics/slow.png").contentType("image/png").body(testkit::solidPng(50, 50, 0xFF3366CC)).delay(std::chrono::milliseconds(200));
  configure(kNone, "正文", server.url("/pics/wide.png"));
  ASSERT_EQ(view->imageView()->image()->name(), "banner_placeholder");
  // The placeholder is recognised by its name and the downloaded picture has none, so an empty
  // name marks its arrival.
  ASSERT_TRUE(loop().runUntil([&] { return view->imageView()->image()->name().empty(); }, std::chrono::seconds(10)));
  // Wider and lower than the strip: fitted whole.
  EXPECT_EQ(view->imageView()->contentMode(), platform::UIViewContentMode::ScaleAspectFit);
  EXPECT_EQ(view->imageView()->image()->size(), (platform::CGSize{600, 40}));

  // The reused view now shows a record whose picture is missing; the earlier download ends after.
  configure(kNone, "正文", server.url("/pics/slow.png"));
  configure(kNone, "正文", server.url("/pics/missing.png"));
  bool slowArrived = false;
  // The view gives no sign when it ignores a late picture, so a request of the test's own for the
  // same address tells when the slow one has been delivered.
  ImageAsync::defaultImageLoader().downloadImage(
      server.url("/pics/slow.png"),
      [&](auto image, const auto&, platform::ImageCacheType, bool, const std::string&) { slowArrived = image != nullptr; });
  settle();
  ASSERT_TRUE(loop().runUntil([&] { return slowArrived; }));
  // The placeholder proves both things at once: the missing picture left it in place, and the slow
  // one from the replaced configuration did not overwrite it.
  EXPECT_EQ(view->imageView()->image()->name(), "banner_placeholder");
}

}  // namespace
}  // namespace zelvo
