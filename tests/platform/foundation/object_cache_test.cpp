/*
 * Checks the string cache and the SHA-256 helper. The tests write and read through the shared
 * ObjectCache, then call restartProcess() and read again, so that the later answers have to come
 * from disk. Keys and values are optional strings: an absent one is ignored, while an empty one
 * counts as real.
 */
#include "platform/foundation/object_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/digest.h"
#include "platform/foundation/file_locations.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;

class ObjectCacheTest : public testkit::AppTest {
 protected:
  ObjectCache& cache() { return ObjectCache::defaultCache(); }

  // Goes through all levels and leaves directories out, so a file written anywhere below the root
  // is counted.
  std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    return files;
  }
};

TEST(DigestTest, Sha256HexOfKnownTexts) {
  EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(ObjectCacheTest, ValuesSurviveARestart) {
  cache().setObject("item_1", R"({"questions":[1]})");
  cache().setObject("item_2", "first");
  cache().setObject("item_2", "second");
  restartProcess();
  EXPECT_EQ(cache().objectForKey("item_1"), R"({"questions":[1]})");
  EXPECT_EQ(cache().objectForKey("item_2"), "second");
  EXPECT_EQ(cache().objectForKey("item_3"), std::nullopt);
}

TEST_F(ObjectCacheTest, MissingKeyOrValueStoresNothingAndKeepsTheOldValue) {
  cache().setObject("k", "old");
  // An absent value is no removal: "old" has to stay both in memory and on disk.
  cache().setObject("k", std::nullopt);
  cache().setObject(std::nullopt, "value");
  EXPECT_EQ(cache().objectForKey("k"), "old");
  EXPECT_EQ(cache().objectForKey(std::nullopt), std::nullopt);
  restartProcess();
  EXPECT_EQ(cache().objectForKey("k"), "old");
}

TEST_F(ObjectCacheTest, EmptyKeyAndValueAreOrdinaryEntries) {
  cache().setObject("", "");
  EXPECT_TRUE(cache().containsObjectForKey(""));
  EXPECT_EQ(cache().objectForKey(""), "");
}

TEST_F(ObjectCacheTest, RemoveAllDropsMemoryAndDisk) {
  cache().setObject("a", "1");
  cache().setObject("b", "2");
  cache().removeAllObjects();
  // "a" is asked for before the restart and "b" after it, so memory and disk are each checked.
  EXPECT_FALSE(cache().containsObjectForKey("a"));
  restartProcess();
  EXPECT_FALSE(cache().containsObjectForKey("b"));
  cache().setObject("c", "3");
  EXPECT_EQ(cache().objectForKey("c"), "3");
}

TEST_F(ObjectCacheTest, RemoveOneDropsOnlyThatEntryInMemoryAndOnDisk) {
  cache().setObject("a", "1");
  cache().setObject("b", "2");
  cache().removeObjectForKey("a");
  // Removing an unknown or absent key has to be harmless: "b" still reads "2" at the end.
  cache().removeObjectForKey("never stored");
  cache().removeObjectForKey(std::nullopt);
  EXPECT_FALSE(cache().containsObjectForKey("a"));
  restartProcess();
  EXPECT_FALSE(cache().containsObjectForKey("a"));
  EXPECT_EQ(cache().objectForKey("b"), "2");
}

TEST_F(ObjectCacheTest, KeysThatLookLikePathsStayInsideTheCacheFolder) {
  auto folder = cache().folder();
  EXPECT_EQ(folder.parent_path(), FileLocations::cachesDirectory());
  for (const char* key : {"../../x", "/tmp/x", "a/b", ".."}) {
    cache().setObject(key, "v");
  }
  auto files = filesUnder(home());
  // Four keys must give four separate files. The search starts at home(), not at the cache folder,
  // so a file that landed elsewhere under home is caught below, and one written outside home
  // leaves the count short.
  ASSERT_EQ(files.size(), 4u);
  for (auto& file : files) {
    EXPECT_EQ(file.parent_path(), folder);
    // 64 is the length of a SHA-256 digest in hex, a flat name that carries over none of the key's
    // slashes or dots.
    EXPECT_EQ(file.filename().string().size(), 64u);
  }
  restartProcess();
  EXPECT_EQ(cache().objectForKey("../../x"), "v");
}

}  // namespace
}  // namespace zelvo::platform
