/*
 * Checks how an image cache with a size limit decides what stays on disk, and that its memory
 * copies do not follow those decisions. Entries go in through store() with a fixed size of 1000
 * bytes, so the limits in the tests translate directly into a number of entries.
 */
#include "platform/ui/image_cache.h"

#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class ImageCacheTest : public testkit::AppTest {
 protected:
  ImageCacheTest() : cache(home() / "images") {}

  // The fill character makes the bytes of one key distinguishable from another's when they are
  // read back.
  void store(const std::string& key, char fill) {
    cache.storeImage(key, std::make_shared<UIImage>(CGSize{1, 1}), {std::string(1000, fill), "\"e\"", ""});
  }
  // Looks at the file itself instead of asking the cache, because reading through the cache counts
  // as a use and would change which entry is dropped next.
  bool onDisk(const std::string& key) { return std::filesystem::exists(cache.cachePathForKey(key)); }

  ImageCache cache;
};

TEST_F(ImageCacheTest, OverTheLimitTheEntriesUsedLongestAgoGoFirst) {
  cache.setMaxCacheSize(3500);  // three entries with their validators
  store("http://x/a", 'a');
  store("http://x/b", 'b');
  store("http://x/c", 'c');
  ASSERT_TRUE(cache.dataFromDiskCache("http://x/a"));  // a use: b is now the oldest
  // A fourth entry brings the data alone to 4000 bytes, over the limit of 3500, so one has to go.
  store("http://x/d", 'd');
  EXPECT_TRUE(onDisk("http://x/a"));
  EXPECT_FALSE(onDisk("http://x/b"));
  // The validators lie in a file of their own beside the data and must disappear with it.
  EXPECT_FALSE(std::filesystem::exists(
      cache.folder() / (cache.cachePathForKey("http://x/b").filename().string() + ".validators")));
  EXPECT_TRUE(onDisk("http://x/c"));
  EXPECT_TRUE(onDisk("http://x/d"));
  EXPECT_LE(cache.diskSize(), 3500u);
  // Memory keeps what the disk let go.
  EXPECT_TRUE(cache.imageFromMemoryCache("http://x/b"));

  auto entry = cache.dataFromDiskCache("http://x/d");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->data, std::string(1000, 'd'));
  EXPECT_EQ(entry->eTag, "\"e\"");

  // Lowering the limit trims at once.
  cache.setMaxCacheSize(1500);
  EXPECT_LE(cache.diskSize(), 1500u);
  EXPECT_TRUE(onDisk("http://x/d"));
}

TEST_F(ImageCacheTest, BytesLargerThanTheLimitStayInMemoryAndDropAnOlderDiskCopy) {
  cache.setMaxCacheSize(1500);
  store("http://x/big", 's');
  ASSERT_TRUE(onDisk("http://x/big"));
  // At 2000 bytes the new data exceeds the limit and is not written. The older file must go as
  // well, or the disk would answer this key with outdated bytes.
  cache.storeImage("http://x/big", std::make_shared<UIImage>(CGSize{2, 2}), {std::string(2000, 'n'), "", ""});
  EXPECT_FALSE(onDisk("http://x/big"));
  EXPECT_TRUE(cache.imageFromMemoryCache("http://x/big"));
  EXPECT_FALSE(cache.dataFromDiskCache("http://x/big"));
}

}  // namespace
}  // namespace zelvo::platform
