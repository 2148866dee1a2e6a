/*
 * Checks images on their way between pixels, encoded bytes and files, and the operations that
 * derive one image from another. The tests draw simple red and blue pictures with a CairoContext,
 * pass them through the code under test and sample pixels of the result; sample positions count
 * pixels, while sizes count points. The file tests write PNG and JPEG files into a temporary home
 * and load them by name or path, covering the choice of scale, sizes read from headers, decoding
 * ahead and files rewritten after a load. They change the image search directories and screen
 * metrics, which their fixture puts back.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/cairo_context.h"
#include "platform/graphics/image_data.h"
#include "platform/graphics/image_operations.h"
#include "platform/graphics/screen_metrics_override.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/temp_home.h"

namespace zelvo::platform {
namespace {

// `size` points at `scale`: the left half red, the right half blue; or, with `disc`, a red
// disc on transparent.
std::shared_ptr<const UIImage> picture(CGSize size, double scale = 1, bool disc = false) {
  CairoContext drawing(size, false, scale);
  drawing.setFillColor(red());
  if (disc) {
    drawing.fillEllipseInRect(CGRect{{0, 0}, size});
  } else {
    // The seam lies at half the width in points, so at pixel width / 2 × scale: 100 for a picture
    // 100 points wide at scale 2.
    drawing.fillRect(CGRect::make(0, 0, size.width / 2, size.height));
    drawing.setFillColor(blue());
    drawing.fillRect(CGRect::make(size.width / 2, 0, size.width / 2, size.height));
  }
  return drawing.makeImage();
}

TEST(ImageData, PngKeepsEveryPixelAndItsAlpha) {
  const auto original = picture({20, 20}, 1, true);
  const auto png = UIImagePNGRepresentation(*original);
  ASSERT_TRUE(png);
  const auto decoded = imageWithData(*png, 2);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (CGSize{10, 10}));  // the scale divides the pixels
  // The same positions serve both images although their scales differ, because pixelOf counts
  // pixels and both are 20 pixels wide.
  for (auto [x, y] : {std::pair{10, 10}, {0, 0}, {1, 4}, {3, 3}}) {
    EXPECT_TRUE(isNear(pixelOf(decoded, x, y), pixelOf(original, x, y), 1)) << x << "," << y;
  }
  EXPECT_GT(pixelOf(original, 1, 4).a, 0);
  EXPECT_LT(pixelOf(original, 1, 4).a, 255);  // an edge pixel, partly covered
}

TEST(ImageData, APngWithoutAlphaDecodesOpaque) {
  // cairo writes an RGB24 surface as a PNG of colour type RGB, with no alpha channel.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 6, 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      surface,
      [](void* closure, const unsigned char* data, unsigned int length) {
        // cairo may hand over the file in several pieces, so each call appends to what came
        // before.
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  // The surface has to live until the PNG is written, so it is released here and not along with
  // the drawing context.
  cairo_surface_destroy(surface);
  // The colour type follows 8 signature bytes, 4 of chunk length, 4 of chunk type, 4 of width, 4
  // of height and 1 of bit depth, which puts it at index 25; 2 means RGB. This makes sure that the
  // decoder really gets a file without alpha.
  ASSERT_EQ(png[25], 2) << "colour type";
  const auto decoded = imageWithData(png);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (CGSize{6, 4}));
  EXPECT_EQ(pixelOf(decoded, 5, 3), kRed);
}

TEST(ImageData, JpegKeepsTheColoursAndQualityTradesSize) {
  const auto original = picture({64, 32});
  const auto good = UIImageJPEGRepresentation(*original, 0.9);
  const auto small = UIImageJPEGRepresentation(*original, 0.1);
  ASSERT_TRUE(good && small);
  EXPECT_LT(small->size(), good->size());
  const auto decoded = imageWithData(*good);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (CGSize{64, 32}));
  // Both samples lie in the middle of a half, well away from the seam at x = 32, where JPEG mixes
  // the colours. The tolerance of 8 allows for the lossy coding.
  EXPECT_TRUE(isNear(pixelOf(decoded, 8, 16), kRed, 8));
  EXPECT_TRUE(isNear(pixelOf(decoded, 56, 16), kBlue, 8));
  // No alpha in JPEG: what was transparent comes back black.
  const auto disc = imageWithData(*UIImageJPEGRepresentation(*picture({20, 20}, 1, true), 1));
  EXPECT_TRUE(isNear(pixelOf(disc, 0, 0), kBlack, 8));
}

TEST(ImageData, AnythingButWholePngOrJpegGivesNoImage) {
  const std::string png = *UIImagePNGRepresentation(*picture({8, 8}));
  const std::string jpeg = *UIImageJPEGRepresentation(*picture({8, 8}), 0.5);
  // In turn: no data, a format other than PNG and JPEG, a PNG cut in half, a JPEG cut near its
  // start, and a JPEG opening followed by plain text.
  for (const std::string& bad :
       {std::string(), std::string("GIF89a..."), png.substr(0, png.size() / 2), jpeg.substr(0, 20),
        std::string("\xFF\xD8\xFF\xE0 not really")}) {
    EXPECT_EQ(imageWithData(bad), nullptr) << bad.size();
  }
  // The data is whole here, but a scale of zero cannot turn pixels into points.
  EXPECT_EQ(imageWithData(png, 0), nullptr);
}

class ImageFilesTest : public ::testing::Test {
 protected:
  // The search directories and the screen metrics outlive a test, so they are reset for the next
  // one. This body runs before the members are destroyed, so the directories are forgotten while
  // the temporary home still exists.
  ~ImageFilesTest() override {
    setImageSearchDirectories({});
    setMainScreenMetrics({375, 667}, 2, 20);
  }
  // Returns void because ASSERT_TRUE needs a function without a result. Encoding as PNG keeps the
  // colours exact for the comparisons afterwards.
  void write(const std::string& name, const std::shared_ptr<const UIImage>& image) {
    ASSERT_TRUE(writeFileAtomically(home.path() / name, *UIImagePNGRepresentation(*image)));
  }
  // At scale 1 the side in points is also the side in pixels, which lets tests tell files apart by
  // bitmap width.
  std::shared_ptr<const UIImage> solid(const UIColor& color, double side) {
    CairoContext drawing({side, side}, false, 1);
    drawing.setFillColor(color);
    drawing.fillRect(CGRect::make(0, 0, side, side));
    return drawing.makeImage();
  }

  testkit::TempHome home;
};

TEST_F(ImageFilesTest, NamedImagesTakeTheFileForTheScreenScale) {
  write("icon.png", solid(red(), 10));
  write("icon@2x.png", solid(green(), 20));
  write("icon@3x.png", solid(blue(), 30));
  write("plain.png", solid(red(), 10));
  write("retina@2x.png", solid(green(), 20));
  write("retina@3x.png", solid(blue(), 30));
  setImageSearchDirectories({home.path()});
  // The colour tells which file was taken: red has no suffix, green is @2x and blue is @3x. With
  // no file for the screen's scale another one serves and keeps its own scale: plain stays at 1 on
  // a 3x screen, and retina gives its @2x file on a 1x screen.
  struct Case {
    const char* name;
    double screenScale;
    RGBA8 colour;
    double scale;
  } cases[] = {{"icon", 2, kGreen, 2}, {"icon", 3, kBlue, 3}, {"icon", 1, kRed, 1},
               {"plain", 2, kRed, 1}, {"plain", 3, kRed, 1}, {"retina", 1, kGreen, 2},
               {"retina", 3, kBlue, 3}};
  for (const auto& c : cases) {
    // Set before the lookup, since the screen scale decides which file imageNamed picks.
    setMainScreenMetrics({375, 667}, c.screenScale);
    const auto image = UIImage::imageNamed(c.name);
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->scale(), c.scale) << c.name;
    // The files measure 10, 20 and 30 pixels, so divided by their scales they all come to 10
    // points.
    EXPECT_EQ(image->size(), (CGSize{10, 10})) << c.name;
    EXPECT_TRUE(isNear(pixelOf(image, 5, 5), c.colour)) << c.name << " at " << c.screenScale;
  }
}

TEST_F(ImageFilesTest, AFileChangedOnDiskIsDecodedAgain) {
  write("changing.png", solid(red(), 4));
  EXPECT_TRUE(
      isNear(pixelOf(UIImage::imageWithContentsOfFile(home.path() / "changing.png"), 1, 1), kRed));
  // Another size as well as another colour, so that a bitmap kept from the first decoding would
  // show in the width too.
  write("changing.png", solid(green(), 6));
  const auto image = UIImage::imageWithContentsOfFile(home.path() / "changing.png");
  EXPECT_EQ(bitmapOfImage(*image)->width(), 6);
  EXPECT_TRUE(isNear(pixelOf(image, 1, 1), kGreen));

  ASSERT_TRUE(writeFileAtomically(home.path() / "broken.png",
                                  std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'x')));
  // The header alone makes an image; its pixels cannot be had.
  const auto broken = UIImage::imageWithContentsOfFile(home.path() / "broken.png");
  ASSERT_TRUE(broken);
  EXPECT_EQ(bitmapOfImage(*broken), nullptr);
}

TEST_F(ImageFilesTest, ALargePictureDecodedAheadDrawsAsTheFileIsWhenDrawn) {
  const auto path = home.path() / "large.png";
  write("large.png", solid(red(), 300));
  const auto named = UIImage::imageWithContentsOfFile(path);  // starts decoding it
  EXPECT_TRUE(isNear(pixelOf(named, 150, 150), kRed));
  // This compares the pointers, not the pixels: both calls have to return the same bitmap.
  EXPECT_EQ(bitmapOfImage(*named), bitmapOfImage(*named)) << "decoded once";

  // Changed while a decode ahead of it runs: the drawing takes the file as it is now.
  write("large.png", solid(blue(), 310));
  // The rewrite below may come before, during or after this decoding. The widths 300, 310 and 320
  // differ, so a bitmap of an older file cannot pass for the current one.
  decodeFileAhead(path);
  write("large.png", solid(green(), 320));
  const auto changed = UIImage::imageWithContentsOfFile(path);
  ASSERT_TRUE(changed);
  EXPECT_EQ(bitmapOfImage(*changed)->width(), 320);
  EXPECT_TRUE(isNear(pixelOf(changed, 160, 160), kGreen));
}

TEST_F(ImageFilesTest, PicturesNamedTogetherDrawAsTheirFilesWhateverOrderTheyAreDrawnIn) {
  // More than are decoded ahead at once, drawn last first: those still waiting for their turn
  // are decoded when drawn.
  const UIColor colors[] = {red(), green(), blue()};
  // In the order of colors, because i % 3 picks from both arrays.
  const RGBA8 drawn[] = {kRed, kGreen, kBlue};
  std::vector<std::shared_ptr<const UIImage>> named;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "small" + std::to_string(i) + ".png";
    // The side grows with i, so each bitmap has a width of its own, from 8 to 47, and a mix-up
    // between files of the same colour is caught.
    write(name, solid(colors[i % 3], 8 + i));
    named.push_back(UIImage::imageWithContentsOfFile(home.path() / name));
    ASSERT_TRUE(named.back());
  }
  for (int i = 39; i >= 0; --i) {
    const auto bitmap = bitmapOfImage(*named[i]);
    ASSERT_TRUE(bitmap) << i;
    EXPECT_EQ(bitmap->width(), 8 + i);
    EXPECT_TRUE(isNear(pixelOf(named[i], 4, 4), drawn[i % 3])) << i;
  }
}

TEST_F(ImageFilesTest, AFilesSizeComesFromItsHeader) {
  write("wide.png", picture({30, 10}));
  std::string jpeg = *UIImageJPEGRepresentation(*picture({64, 32}), 0.5);
  ASSERT_TRUE(writeFileAtomically(home.path() / "wide.jpg", jpeg));
  // A comment segment of 65,000 bytes before the frame, as a long camera note would be.
  const std::string comment = std::string("\xFF\xFE\xFD\xE8", 4) + std::string(64998, 'c');
  // The segment goes in after the two bytes that start a JPEG, ahead of all its other segments.
  ASSERT_TRUE(writeFileAtomically(home.path() / "noted.jpg", jpeg.substr(0, 2) + comment + jpeg.substr(2)));
  struct Case {
    const char* name;
    double scale;
    // No value means that no image is expected at all. Otherwise it is the pixel size divided by
    // the scale: 30 × 10 at scale 2 gives 15 × 5.
    std::optional<CGSize> size;
  } cases[] = {{"wide.png", 2, CGSize{15, 5}},
               {"wide.jpg", 1, CGSize{64, 32}},
               {"noted.jpg", 2, CGSize{32, 16}},
               {"missing.png", 1, std::nullopt}};
  for (const auto& c : cases) {
    const auto image = UIImage::imageWithContentsOfFile(home.path() / c.name, c.scale);
    ASSERT_EQ(image != nullptr, c.size.has_value()) << c.name;
    if (image) {
      EXPECT_EQ(image->size(), *c.size) << c.name;
    }
  }
  // Named again once rewritten with other dimensions, the file gives its new size.
  write("wide.png", picture({40, 12}));
  EXPECT_EQ(UIImage::imageWithContentsOfFile(home.path() / "wide.png", 2)->size(), (CGSize{20, 6}));
  // The long comment must not disturb the decoding of the pixels either; x = 8 lies in the red
  // half.
  EXPECT_TRUE(isNear(pixelOf(UIImage::imageWithContentsOfFile(home.path() / "noted.jpg"), 8, 16), kRed, 8));
  // The PNG case stops after six of the eight signature bytes, so it holds no dimensions to read.
  for (const std::string& bad : {std::string("\x89PNG\r\n"), std::string("\xFF\xD8\xFF\xE0\x00"), std::string("GIF89a...")}) {
    ASSERT_TRUE(writeFileAtomically(home.path() / "bad", bad));
    EXPECT_EQ(UIImage::imageWithContentsOfFile(home.path() / "bad"), nullptr) << bad.size();
  }
}

TEST(ImageOperations, ScalesToExactlyTheSizeAsked) {
  const auto scaled = imageScaledToSize(*picture({800, 600}), {400, 300}, 1);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->size(), (CGSize{400, 300}));
  EXPECT_EQ(bitmapOfImage(*scaled)->width(), 400);
  EXPECT_TRUE(isNear(pixelOf(scaled, 100, 150), kRed));
  EXPECT_TRUE(isNear(pixelOf(scaled, 300, 150), kBlue));
  // A narrow image is enlarged, and the aspect ratio is not kept.
  const auto widened = imageScaledToSize(*picture({100, 10}), {400, 300}, 2);
  // 300 points at scale 2 make 600 pixels.
  EXPECT_EQ(bitmapOfImage(*widened)->height(), 600);
  // The seam is now at pixel 400, and row 590 is close to the bottom, so the picture has to fill
  // the whole height.
  EXPECT_TRUE(isNear(pixelOf(widened, 700, 590), kBlue));
  // An empty target size gives no image.
  EXPECT_EQ(imageScaledToSize(*picture({10, 10}), {0, 10}, 1), nullptr);
}

TEST(ImageOperations, RotatesClockwiseAboutTheCentreKeepingTheSize) {
  CairoContext drawing({40, 40}, false, 1);
  drawing.setFillColor(red());
  drawing.fillRect(CGRect::make(0, 0, 20, 20));  // the top left quarter
  const auto turned = imageRotatedByDegrees(*drawing.makeImage(), 90, 2);
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->size(), (CGSize{40, 40}));
  // The result is 80 pixels wide, so its top right quarter spans x from 40 to 80 and y from 0 to
  // 40, with (60, 20) in the middle.
  EXPECT_TRUE(isNear(pixelOf(turned, 60, 20), kRed));  // now the top right, in 2x pixels
  EXPECT_TRUE(isNear(pixelOf(turned, 20, 20), kClear));
  // 45 degrees cuts the corners off.
  const auto diamond = imageRotatedByDegrees(*picture({40, 40}), 45, 1);
  // Pixel (1, 1) lies about 26 points from the centre along the diagonal, where the turned square
  // reaches only 20.
  EXPECT_TRUE(isNear(pixelOf(diamond, 1, 1), kClear));
}

TEST(ImageOperations, CropsWholePixelsAtTheImageScale) {
  const auto image = picture({20, 20}, 2);
  // The rectangle runs from x = 10 to 30 but the image ends at 20, which leaves 10 × 10 points.
  const auto right =
      imageCroppedToRect(*image, CGRect::make(10, 0, 20, 10));  // clipped to the image
  ASSERT_TRUE(right);
  EXPECT_EQ(right->size(), (CGSize{10, 10}));
  EXPECT_EQ(right->scale(), 2);
  // The crop starts at source pixel 20, the first blue column; starting one pixel too early would
  // show red.
  EXPECT_TRUE(isNear(pixelOf(right, 0, 0), kBlue));
  EXPECT_EQ(imageCroppedToRect(*image, CGRect::make(30, 30, 5, 5)), nullptr);
}

TEST(ImageOperations, BlurKeepsTheSizeAndSoftensOnlyNearEdges) {
  const auto image = picture({100, 40}, 2);
  for (double radius : {8.0, 12.0}) {
    const auto blurred = blurredImageWithRadius(*image, radius, 2, UIColor::clearColor());
    ASSERT_TRUE(blurred);
    EXPECT_EQ(blurred->size(), image->size());
    EXPECT_EQ(blurred->scale(), 2);
    // The seam of 50 points lies at pixel 100. The blur draws about equally from both sides there,
    // so red and blue each come to about half of 255.
    const RGBA8 seam = pixelOf(blurred, 100, 40);
    EXPECT_NEAR(seam.r, 128, 8);
    EXPECT_NEAR(seam.b, 128, 8);
    // Far from the seam, and at the borders (edges repeat outwards), colours stay.
    EXPECT_TRUE(isNear(pixelOf(blurred, 2, 2), kRed));
    EXPECT_TRUE(isNear(pixelOf(blurred, 197, 78), kBlue));
  }
  const auto tinted =
      blurredImageWithRadius(*picture({100, 40}), 8, 2, UIColor::colorWithWhite(1, 0.5));
  // White at half strength over red leaves red at 255 and lifts green and blue to 128.
  EXPECT_TRUE(isNear(pixelOf(tinted, 2, 20), RGBA8{255, 128, 128, 255}));
  // The tint lies over opaque parts only.
  const auto disc =
      blurredImageWithRadius(*picture({40, 40}, 1, true), 1, 1, UIColor::colorWithWhite(1, 0.5));
  // The disc does not reach this corner, and the small radius spreads nothing visible into it, so
  // the tint must leave it transparent.
  EXPECT_TRUE(isNear(pixelOf(disc, 0, 0), kClear));
}

}  // namespace
}  // namespace zelvo::platform
