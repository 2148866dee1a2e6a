/*
 * Drives the shared image loader against a fake server and watches what reaches views,
 * completions, caches and the server. setImage is content with a cached picture, while
 * downloadImage hands out the cached copy and still asks the server whether it changed.
 * Completions are recorded into vectors on the loop thread, and a test runs the loop until the
 * expected calls have come in. The upload tests sort the handler's four outcomes in the same way
 * and look at the multipart form the server received.
 */
#include "src/core/ui/image_async.h"

#include <gtest/gtest.h>

#include "platform/foundation/digest.h"
#include "platform/foundation/file_locations.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"
#include "platform/graphics/image_data.h"
#include "platform/ui/image_view.h"
#include "src/core/net/request_headers.h"
#include "tests/support/api_test.h"

namespace zelvo {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::ImageCacheType;
using platform::UIImage;
using platform::UIImageView;

// PNG bytes of a picture of one colour (opaque ARGB).
std::string png(int width, int height, std::uint32_t argb = 0xFFFF0000) {
  auto bitmap = platform::Bitmap::make(width, height, std::vector<std::uint32_t>(width * height, argb));
  // Stored files are compared with the result of a second call, so equal pixels have to encode to
  // equal bytes.
  return platform::image_codec::encodePng(*bitmap).value();
}

// The sizes are in pixels; the size in points is pixels divided by scale, so 300 pixels at scale 2
// are 150 points wide.
std::shared_ptr<const UIImage> picture(int width, int height, double scale = 1) {
  auto bitmap = platform::Bitmap::make(width, height, std::vector<std::uint32_t>(width * height, 0xFF00FF00));
  return platform::imageWithBitmap(bitmap, scale);
}

// What one completion call was given.
struct Delivery {
  std::shared_ptr<const UIImage> image;
  std::optional<NSError> error;
  ImageCacheType cacheType = ImageCacheType::None;
  bool finished = false;
  std::string url;
};

class ImageAsyncTest : public testkit::ApiTest {
 protected:
  ImageAsync& loader() { return ImageAsync::defaultImageLoader(); }

  std::shared_ptr<UIImageView> view(double width = 100) {
    return std::make_shared<UIImageView>(platform::CGRect{0, 0, width, 100});
  }

  // The callback keeps a reference to the vector, so the vector has to outlive any load that may
  // still report. This kind of completion is given no finished flag, so true is filled in.
  ImageAsync::Completion record(std::vector<Delivery>& into) {
    return [this, &into](std::shared_ptr<const UIImage> image, const std::optional<NSError>& error,
                         ImageCacheType type, const std::string& url) {
      EXPECT_TRUE(loop().isLoopThread());
      into.push_back({std::move(image), error, type, true, url});
    };
  }

  // Works like record, but passes on the finished flag that download completions are given.
  ImageAsync::DownloadCompletion recordDownload(std::vector<Delivery>& into) {
    return [this, &into](std::shared_ptr<const UIImage> image, const std::optional<NSError>& error,
                         ImageCacheType type, bool finished, const std::string& url) {
      EXPECT_TRUE(loop().isLoopThread());
      into.push_back({std::move(image), error, type, finished, url});
    };
  }
};

TEST_F(ImageAsyncTest, MakingTheLoaderLimitsTheDiskCacheTo16MiB) {
  // The limit is set while the loader is made, so the loader has to be asked for before the cache
  // is read: 16 * 1024 * 1024 = 16777216 bytes.
  loader();
  EXPECT_EQ(platform::WebImageManager::sharedManager().imageCache().maxCacheSize(), 16777216u);
}

TEST_F(ImageAsyncTest, ASecondSetImageComesFromTheCachesWithoutARequest) {
  server.on("GET", "/pics/a.png").contentType("image/png").body(png(40, 30));
  auto address = server.url("/pics/a.png");
  std::vector<Delivery> first;
  auto shown = view();
  loader().setImage(shown, address, record(first));
  // Without a placeholder the view stays empty until the loop has run and the picture has arrived.
  EXPECT_EQ(shown->image(), nullptr);
  ASSERT_TRUE(loop().runUntil([&] { return !first.empty(); }));
  ASSERT_TRUE(first[0].image);
  EXPECT_EQ(first[0].cacheType, ImageCacheType::None);
  EXPECT_EQ(first[0].url, address);
  EXPECT_EQ(shown->image(), first[0].image);
  EXPECT_EQ(shown->image()->size(), (platform::CGSize{40, 30}));
  EXPECT_EQ(server.lastRequest().header("Accept"), "image/*,*/*;q=0.8");

  // The disk copy is named by the address's hash, inside the cache folder.
  auto file = platform::FileLocations::cachesDirectory() / "ImageCache" / platform::sha256Hex(address);
  // The file holds the same bytes as the body the server sent.
  EXPECT_EQ(platform::readFile(file), png(40, 30));

  std::vector<Delivery> again;
  auto second = view();
  loader().setImage(second, address, record(again));
  // The loop has not run since setImage, so a memory hit must call the completion before setImage
  // returns. An ASSERT is needed because the next line reads the first element.
  ASSERT_EQ(again.size(), 1u);  // at once
  EXPECT_EQ(again[0].cacheType, ImageCacheType::Memory);
  EXPECT_EQ(second->image(), first[0].image);

  // The restart takes away the memory copy and leaves the file, so the next load is answered from
  // disk, still without a turn of the loop. The picture is decoded anew, which is why its size is
  // compared and not its pointer.
  restartProcess();
  std::vector<Delivery> afterRestart;
  auto third = view();
  loader().setImage(third, address, record(afterRestart));
  ASSERT_EQ(afterRestart.size(), 1u);
  EXPECT_EQ(afterRestart[0].cacheType, ImageCacheType::Disk);
  ASSERT_TRUE(third->image());
  EXPECT_EQ(third->image()->size(), (platform::CGSize{40, 30}));
  // Three loads made one request: the first went to the server, the second to memory and the third
  // to disk.
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(ImageAsyncTest, DownloadHandsOutTheCachedCopyAtOnceAndAgainOnlyANewPicture) {
  server.on("GET", "/pics/b.png").contentType("image/png").body(png(10, 10)).header("ETag", "\"v1\"");
  auto address = server.url("/pics/b.png");
  std::vector<Delivery> calls;
  loader().downloadImage(address, recordDownload(calls));
  ASSERT_TRUE(loop().runUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls[0].cacheType, ImageCacheType::None);
  EXPECT_TRUE(calls[0].finished);
  // Nothing is cached yet, so there is no ETag to send along.
  EXPECT_FALSE(server.lastRequest().hasHeader("If-None-Match"));

  // Unchanged: the server says so, and the cached copy is all the caller hears.
  server.on("GET", "/pics/b.png").status(304).contentType("").body("");
  calls.clear();
  loader().downloadImage(address, recordDownload(calls));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].cacheType, ImageCacheType::Memory);
  // The cached copy has already been delivered here. Letting the request finish first means that a
  // wrong second call would show in the count below.
  settle();
  EXPECT_EQ(server.requestCount(), 2u);
  // The ETag of the first answer comes back as If-None-Match, which is what lets the server answer
  // 304 without a body.
  EXPECT_EQ(server.lastRequest().header("If-None-Match"), "\"v1\"");
  EXPECT_EQ(calls.size(), 1u);

  // Refetched with the same bytes and no validators: still nothing new.
  server.on("GET", "/pics/b.png").contentType("image/png").body(png(10, 10));
  calls.clear();
  loader().downloadImage(address, recordDownload(calls));
  settle();
  EXPECT_EQ(calls.size(), 1u);

  // Another picture: the cached copy first, then the new one, which the caches keep.
  server.on("GET", "/pics/b.png").contentType("image/png").body(png(20, 5)).header("ETag", "\"v2\"");
  calls.clear();
  loader().downloadImage(address, recordDownload(calls));
  // Waits for two calls: the 10 x 10 copy that was cached and then the 20 x 5 picture from the
  // server.
  ASSERT_TRUE(loop().runUntil([&] { return calls.size() == 2; }));
  EXPECT_EQ(calls[0].image->size(), (platform::CGSize{10, 10}));
  EXPECT_EQ(calls[1].cacheType, ImageCacheType::None);
  EXPECT_EQ(calls[1].image->size(), (platform::CGSize{20, 5}));
  EXPECT_TRUE(calls[1].finished);

  restartProcess();
  server.on("GET", "/pics/b.png").status(304).contentType("").body("");
  calls.clear();
  loader().downloadImage(address, recordDownload(calls));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].cacheType, ImageCacheType::Disk);
  EXPECT_EQ(calls[0].image->size(), (platform::CGSize{20, 5}));
  settle();
  // The validator outlives the restart together with the picture, and it is the one of the
  // replacement, not the first "v1".
  EXPECT_EQ(server.lastRequest().header("If-None-Match"), "\"v2\"");
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(ImageAsyncTest, AFailedLoadLeavesThePlaceholderAndReportsTheError) {
  server.on("GET", "/pics/missing.png").status(404);
  server.on("GET", "/pics/text").contentType("text/plain").body("not a picture");
  auto placeholder = picture(50, 50);
  // Four ways to fail: an error status, a body that is no picture, a refused connection and an
  // empty address.
  for (auto address : {server.url("/pics/missing.png"), server.url("/pics/text"),
                       testkit::FakeServer::refusedURL(), std::string()}) {
    std::vector<Delivery> calls;
    auto shown = view();
    loader().setImage(shown, address, placeholder, record(calls));
    ASSERT_TRUE(loop().runUntil([&] { return !calls.empty(); })) << address;
    EXPECT_FALSE(calls[0].image) << address;
    EXPECT_TRUE(calls[0].error) << address;
    // The placeholder is 50 points wide in a view of 100, so it is used as it is and can be
    // compared by pointer.
    EXPECT_EQ(shown->image(), placeholder) << address;

    // A failure is not cached: the next load asks again.
    std::vector<Delivery> downloads;
    loader().downloadImage(address, recordDownload(downloads));
    ASSERT_TRUE(loop().runUntil([&] { return !downloads.empty(); })) << address;
    EXPECT_FALSE(downloads[0].image) << address;
    EXPECT_TRUE(downloads[0].finished) << address;
  }
  // Two of the addresses lead to this server and both are asked for twice, by setImage and by
  // downloadImage: 2 * 2 = 4. The refused and the empty address add nothing.
  EXPECT_EQ(server.requestCount(), 4u);
}

TEST_F(ImageAsyncTest, APlaceholderWiderThanTheViewIsRemadeAtViewWidthOverItsWidth) {
  struct Case {
    int pixels;
    double scale;
    double viewWidth;
    bool remade;
    double newScale;
  };
  // A remade placeholder keeps its pixels and takes view width / its width in points as its new
  // scale, replacing the old one. For 300 pixels at scale 2 that is 100 / 150, about 0.667, which
  // makes the image 300 / 0.667 = 450 points wide. The step is taken when the placeholder is wider
  // than a view whose width is above zero; equal widths leave it alone.
  for (auto [pixels, scale, viewWidth, remade, newScale] : {
           Case{200, 1, 100, true, 0.5},          // 200 points on 100
           Case{80, 1, 100, false, 1},            // narrower: as it is
           Case{100, 1, 100, false, 1},           // as wide: as it is
           Case{300, 2, 100, true, 100.0 / 150},  // 150 points at scale 2
           Case{200, 1, 0, false, 1},             // a view without width has nothing to scale by
       }) {
    auto placeholder = picture(pixels, 10, scale);
    auto shown = view(viewWidth);
    loader().setImage(shown, server.url("/never"), placeholder);
    // Read before the loop runs, so this is what setImage put there at once and not a result of
    // loading the address.
    auto used = shown->image();
    ASSERT_TRUE(used) << pixels;
    if (!remade) {
      EXPECT_EQ(used, placeholder) << pixels;
      continue;
    }
    EXPECT_NE(used, placeholder) << pixels;
    EXPECT_DOUBLE_EQ(used->scale(), newScale) << pixels;
    EXPECT_DOUBLE_EQ(used->size().width, pixels / newScale) << pixels;
    // The pixel width is unchanged: remaking alters the scale and does not resample.
    EXPECT_EQ(platform::bitmapOfImage(*used)->width(), pixels) << pixels;
  }
  settle();

  // With no placeholder the view is emptied while the picture loads.
  auto reused = view();
  // The view starts with a picture, so an empty view afterwards can only be the work of setImage.
  reused->setImage(picture(5, 5));
  loader().setImage(reused, server.url("/never"), nullptr);
  EXPECT_EQ(reused->image(), nullptr);
  settle();
}

TEST_F(ImageAsyncTest, AViewGivenAnotherAddressShowsOnlyTheLatestPicture) {
  // The delay makes the first picture arrive after the second, the order in which a late answer
  // could overwrite the newer one.
  server.on("GET", "/pics/slow.png").contentType("image/png").body(png(30, 30)).delay(150ms);
  server.on("GET", "/pics/fast.png").contentType("image/png").body(png(7, 7));
  auto shown = view();
  std::vector<Delivery> slow, fast;
  loader().setImage(shown, server.url("/pics/slow.png"), record(slow));
  loader().setImage(shown, server.url("/pics/fast.png"), record(fast));
  settle();
  // The load that was replaced does not report at all, neither with a picture nor with an error.
  EXPECT_TRUE(slow.empty());
  ASSERT_EQ(fast.size(), 1u);
  EXPECT_EQ(shown->image()->size(), (platform::CGSize{7, 7}));

  // A view freed before its picture arrives is left alone.
  std::vector<Delivery> freed;
  // The view is a temporary that nothing in the test holds after this statement, so the loader
  // must not keep it alive. The query makes this a new address, so a cached slow.png cannot answer
  // before the view is gone.
  loader().setImage(view(), server.url("/pics/slow.png") + "?again", record(freed));
  settle();
  EXPECT_TRUE(freed.empty());
}

// Which of the four outcomes an upload reached.
struct Sorted {
  std::vector<std::string> calls;
  // Starts at -1 because 0 is a real outcome: uploads that cannot be made report it.
  std::int64_t status = -1;
  json reply;
  std::optional<NSError> error;
};

class ImageUploadTest : public ImageAsyncTest {
 protected:
  // Makes a handler whose four callbacks all write into one Sorted. Names are appended and not
  // overwritten, so an upload that reports twice or takes two paths shows in calls. The callbacks
  // hold the record by reference, so it has to live until the upload has reported.
  std::shared_ptr<ZelvoAsyncJsonHandler> sorter(Sorted& sorted) {
    auto mark = [this, &sorted](const char* name, std::int64_t status, json reply,
                                std::optional<NSError> error) {
      EXPECT_TRUE(loop().isLoopThread());
      sorted.calls.push_back(name);
      sorted.status = status;
      sorted.reply = std::move(reply);
      sorted.error = std::move(error);
    };
    // The callbacks go in the order success, failure, invalid, http. The success callback is given
    // no status, so 200 is filled in; the last two carry an error in place of a reply.
    return std::make_shared<ZelvoAsyncJsonHandler>(
        [mark](const json& reply) { mark("success", 200, reply, std::nullopt); },
        [mark](std::int64_t status, const json& reply) { mark("failure", status, reply, std::nullopt); },
        [mark](std::int64_t status, const NSError& error) { mark("invalid", status, nullptr, error); },
        [mark](std::int64_t status, const NSError& error) { mark("http", status, nullptr, error); });
  }
};

TEST_F(ImageUploadTest, TheFormCarriesTheFieldsThenTheJPEGPartUnderTheGivenNames) {
  server.on("POST", "/api/v1/users/upload_head").json({{"status", "ok"}});
  auto photo = picture(64, 48);
  Sorted sorted;
  // Two entries steer the upload and are not sent as fields: "image" gives the file name and
  // "image_param_name" the form name of the JPEG part. The four entries therefore make three
  // parts: uid, tag and head.
  loader().uploadImage(
      photo, server.url("/api/v1/users/upload_head"),
      {{"image", "captured_image.png"}, {"image_param_name", "head"}, {"uid", 42}, {"tag", "a b"}},
      sorter(sorted));
  ASSERT_TRUE(loop().runUntil([&] { return !sorted.calls.empty(); }));
  EXPECT_EQ(sorted.calls, std::vector<std::string>{"success"});
  EXPECT_EQ(sorted.reply, (json{{"status", "ok"}}));

  auto seen = server.lastRequest();
  EXPECT_EQ(seen.method, "POST");
  // The boundary is not known beforehand, so just the start of the value is compared: rfind from
  // position 0 gives 0 when the text begins there.
  EXPECT_EQ(seen.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  // The fixed headers go along, the form's own type in place of theirs.
  for (auto& [name, value] : RequestHeaders::allHeaders()) {
    if (name == "Content-Type") continue;
    EXPECT_EQ(seen.header(name), value) << name;
  }
  ASSERT_EQ(seen.parts.size(), 3u);
  EXPECT_EQ(seen.part("image"), nullptr);
  EXPECT_EQ(seen.part("image_param_name"), nullptr);
  ASSERT_TRUE(seen.part("uid"));
  EXPECT_EQ(seen.part("uid")->content, "42");
  // An empty file name marks an ordinary field as opposed to a file part. The number 42 is sent as
  // its decimal text.
  EXPECT_EQ(seen.part("uid")->fileName, "");
  EXPECT_EQ(seen.part("tag")->content, "a b");
  auto* file = seen.part("head");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->fileName, "captured_image.png");
  EXPECT_EQ(file->contentType, "image/jpeg");
  // The picture is sent at JPEG quality 0.0, the strongest compression; the next check makes sure
  // that this really gives fewer bytes than quality 1.0.
  EXPECT_EQ(file->content, platform::UIImageJPEGRepresentation(*photo, 0.0).value());
  EXPECT_LT(file->content.size(), platform::UIImageJPEGRepresentation(*photo, 1.0).value().size());
  auto received = platform::imageWithData(file->content);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->size(), (platform::CGSize{64, 48}));
}

TEST_F(ImageUploadTest, AnUploadThatCannotBeMadeFailsWithStatus0AndSendsNothing) {
  struct Case {
    std::shared_ptr<const UIImage> image;
    json params;
    std::int64_t code;
  };
  auto photo = picture(8, 8);
  // A null file name counts as a missing one. Null parameters lack both names and give NoFileName,
  // so that error goes before NoFieldName. A null picture and one of size 0 x 0 both end in
  // NoJPEGData.
  for (auto& [image, params, code] : std::vector<Case>{
           {photo, {{"image_param_name", "head"}}, ImageAsync::NoFileName},
           {photo, {{"image", nullptr}, {"image_param_name", "head"}}, ImageAsync::NoFileName},
           {photo, nullptr, ImageAsync::NoFileName},
           {photo, {{"image", "a.png"}}, ImageAsync::NoFieldName},
           {nullptr, {{"image", "a.png"}, {"image_param_name", "head"}}, ImageAsync::NoJPEGData},
           {std::make_shared<UIImage>(platform::CGSize{0, 0}),
            {{"image", "a.png"}, {"image_param_name", "head"}},
            ImageAsync::NoJPEGData},
       }) {
    Sorted sorted;
    loader().uploadImage(image, server.url("/api/v1/users/upload_head"), params, sorter(sorted));
    EXPECT_TRUE(sorted.calls.empty()) << params;  // later, as a sent upload's would be
    ASSERT_TRUE(loop().runUntil([&] { return !sorted.calls.empty(); })) << params;
    EXPECT_EQ(sorted.calls, std::vector<std::string>{"http"}) << params;
    EXPECT_EQ(sorted.status, 0) << params;
    ASSERT_TRUE(sorted.error) << params;
    EXPECT_EQ(sorted.error->domain, ImageAsync::kUploadErrorDomain) << params;
    EXPECT_EQ(sorted.error->code, code) << params;
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ImageUploadTest, ServerFailuresReachTheHandlerAsForAnyRequest) {
  // The body is readable JSON, yet the 500 status decides, so the upload ends in the http callback
  // and not in failure.
  server.on("POST", "/api/v1/users/upload_head").status(500).json({{"error", "full"}});
  Sorted sorted;
  loader().uploadImage(picture(8, 8), server.url("/api/v1/users/upload_head"),
                       {{"image", "a.png"}, {"image_param_name", "head"}}, sorter(sorted));
  ASSERT_TRUE(loop().runUntil([&] { return !sorted.calls.empty(); }));
  EXPECT_EQ(sorted.calls, std::vector<std::string>{"http"});
  EXPECT_EQ(sorted.status, 500);
}

}  // namespace
}  // namespace zelvo
