/*
 * Checks the preferences store, which keeps its values in a JSON file and saves them as they are
 * set. Tests change values through the shared NSUserDefaults, call restartProcess() and read again
 * to see what reached the file. Later ones damage the file or make a save fail, and check that the
 * old content survives or that the store can still be used.
 */
#include "platform/foundation/user_defaults.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <filesystem>
#include <fstream>

#include "platform/foundation/file_locations.h"
#include "tests/support/app_test.h"
#include "tests/support/utf8_cases.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public testkit::AppTest {
 protected:
  NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }
};

TEST_F(UserDefaultsTest, LivesInPreferencesUnderTheBundleIdentifier) {
  EXPECT_EQ(defaults().filePath(),
            FileLocations::preferencesDirectory() / "com.zelvo.gaozhong.json");
}

TEST_F(UserDefaultsTest, RemovingItsDomainEmptiesTheStoreForGoodAndAnotherNameNothing) {
  ASSERT_TRUE(defaults().setObject("text", "s"));
  ASSERT_TRUE(defaults().setBool(true, "b"));
  // Only the store's own bundle identifier clears it; any other name returns false and leaves the
  // values alone.
  EXPECT_FALSE(defaults().removePersistentDomainForName("com.other.app"));
  EXPECT_EQ(defaults().stringForKey("s"), "text");

  EXPECT_TRUE(defaults().removePersistentDomainForName("com.zelvo.gaozhong"));
  EXPECT_TRUE(defaults().objectForKey("s").is_null());
  restartProcess();
  EXPECT_TRUE(defaults().objectForKey("b").is_null());
  EXPECT_TRUE(defaults().setObject(1, "after"));
  EXPECT_EQ(defaults().integerForKey("after"), 1);
}

TEST_F(UserDefaultsTest, ValuesSurviveARestart) {
  EXPECT_TRUE(defaults().setObject("text", "s"));
  // Too large for 32 bits, whose signed maximum is 2147483647, so a narrower integer on the way
  // would show.
  EXPECT_TRUE(defaults().setInteger(5000000000LL, "i"));
  EXPECT_TRUE(defaults().setBool(false, "b"));
  // nlohmann turns a braced list of pairs that start with strings into an object, here {"nested":
  // [1, 2]}.
  EXPECT_TRUE(defaults().setObject({{"nested", {1, 2}}}, "o"));
  EXPECT_TRUE(defaults().setObject(1, "gone"));
  EXPECT_TRUE(defaults().removeObjectForKey("gone"));

  restartProcess();

  EXPECT_EQ(defaults().stringForKey("s"), "text");
  EXPECT_EQ(defaults().integerForKey("i"), 5000000000LL);
  // A stored false has to come back as false, not as the null that an absent key gives.
  EXPECT_EQ(defaults().objectForKey("b"), false);
  EXPECT_EQ(defaults().objectForKey("o"), (nlohmann::json{{"nested", {1, 2}}}));
  EXPECT_TRUE(defaults().objectForKey("gone").is_null());
}

// Each save replaces the file, so an unchanged file number means nothing was written.
ino_t fileNumber(const fs::path& file) {
  struct stat info {};
  return stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(UserDefaultsTest, StoringWhatAKeyHoldsWritesNothing) {
  ASSERT_TRUE(defaults().setObject({{"a", 1}}, "o"));
  ASSERT_TRUE(defaults().setInteger(1, "n"));
  const ino_t written = fileNumber(defaults().filePath());
  EXPECT_TRUE(defaults().setObject({{"a", 1}}, "o"));
  EXPECT_TRUE(defaults().setInteger(1, "n"));
  EXPECT_TRUE(defaults().removeObjectForKey("absent"));
  EXPECT_EQ(fileNumber(defaults().filePath()), written);

  // Also after a restart, when the number comes back from the file.
  restartProcess();
  // nlohmann parses a non-negative integer as unsigned, so the 1 from the file can have another
  // internal integer type than the one being set. That difference must not count as a change.
  EXPECT_TRUE(defaults().setInteger(1, "n"));
  EXPECT_EQ(fileNumber(defaults().filePath()), written);

  // The same number of another type is a change: it reads back as that type.
  EXPECT_TRUE(defaults().setDouble(1, "n"));
  // nlohmann holds 1 and 1.0 to be equal, so comparing values alone would miss this change; the
  // kind of number has to be compared as well.
  EXPECT_NE(fileNumber(defaults().filePath()), written);
  restartProcess();
  EXPECT_TRUE(defaults().objectForKey("n").is_number_float());
}

TEST_F(UserDefaultsTest, TextsThatAreNotUTF8AreStoredWithReplacements) {
  const auto& cases = testkit::utf8Cases();
  for (const auto& c : cases) {
    ASSERT_TRUE(defaults().setObject(c.text, c.name)) << c.name;
    ASSERT_TRUE(defaults().setObject(1, c.text)) << c.name;  // as a key too
  }
  // By default nlohmann's dump() throws on invalid UTF-8, so one bad text could otherwise keep the
  // whole store from being saved.
  EXPECT_TRUE(testkit::isValidUtf8(readFile(defaults().filePath()).value_or("")));

  restartProcess();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(defaults().stringForKey(c.name), c.written);
    // Keys are repaired the same way as values, so the entry is found under the repaired spelling.
    EXPECT_EQ(defaults().integerForKey(c.written), 1);
  }
}

TEST_F(UserDefaultsTest, TypedReadingsConvertLikeThePlatform) {
  defaults().setObject("12abc", "t");
  defaults().setObject("YES", "yes");
  defaults().setObject(2.5, "d");
  // Leading digits count and the rest is dropped, so "12abc" reads as 12.
  EXPECT_EQ(defaults().integerForKey("t"), 12);
  EXPECT_TRUE(defaults().boolForKey("yes"));
  EXPECT_EQ(defaults().doubleForKey("d"), 2.5);
  EXPECT_EQ(defaults().stringForKey("d"), "2.5");
  EXPECT_EQ(defaults().integerForKey("missing"), 0);
  EXPECT_FALSE(defaults().boolForKey("missing"));
  EXPECT_EQ(defaults().stringForKey("missing"), std::nullopt);
  // Setting null succeeds and leaves the key reading as if it were absent.
  EXPECT_TRUE(defaults().setObject(nullptr, "t"));
  EXPECT_TRUE(defaults().objectForKey("t").is_null());
}

TEST_F(UserDefaultsTest, CorruptFileReadsAsEmpty) {
  auto file = defaults().filePath();
  defaults().setObject(1, "a");
  restartProcess();
  // One is cut off, one is valid JSON but not an object, and one is not JSON at all.
  for (const char* corrupt : {"{\"a\": 1", "[1, 2]", "\x01\x02 not json"}) {
    SCOPED_TRACE(corrupt);
    std::ofstream(file, std::ios::trunc) << corrupt;
    // Without the restart the values in memory would answer and the damaged file would not be
    // read.
    restartProcess();
    EXPECT_TRUE(defaults().objectForKey("a").is_null());
    // And it can be written again.
    EXPECT_TRUE(defaults().setObject(2, "b"));
    restartProcess();
    EXPECT_EQ(defaults().integerForKey("b"), 2);
  }
}

TEST_F(UserDefaultsTest, AStrayTemporaryFileFromAnInterruptedWriteIsIgnored) {
  defaults().setObject("kept", "k");
  auto file = defaults().filePath();
  // The stray file lies beside the real one and has the same key, so picking it up would change
  // what "k" reads.
  std::ofstream(fs::path(file.string() + ".tmp-abc123")) << "{\"k\": \"torn";
  restartProcess();
  EXPECT_EQ(defaults().stringForKey("k"), "kept");
}

TEST_F(UserDefaultsTest, AWriteCutOffHalfwayLeavesTheOldFileWhole) {
  defaults().setObject("old", "k");
  auto file = defaults().filePath();
  auto before = readFile(file);

  // A file-size limit cuts the write off partway, as a full disk would.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, so the saved one can be put back without privileges. 4096
  // bytes is well below the 20000 of the new value, and with SIGXFSZ ignored the write fails with
  // an error instead of ending the process.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool ok = defaults().setObject(std::string(20000, 'x'), "k");
  // Put back before any check runs, because the limit applies to every file the process writes,
  // its test output included.
  setrlimit(RLIMIT_FSIZE, &saved);

  EXPECT_FALSE(ok);
  EXPECT_EQ(readFile(file), before);
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    // Whatever the failed save had begun must be gone, leaving the real file alone in its folder.
    EXPECT_EQ(entry.path(), file) << "left behind";
  }
  // The process still sees its change, and the next save writes it, even one of the same value.
  EXPECT_EQ(defaults().stringForKey("k"), std::string(20000, 'x'));
  // Setting an equal value normally skips the save. After a failed one, memory is ahead of the
  // file, so that shortcut must not apply.
  EXPECT_TRUE(defaults().setObject(std::string(20000, 'x'), "k"));
  EXPECT_NE(readFile(file), before);
  EXPECT_TRUE(defaults().synchronize());
  restartProcess();
  EXPECT_EQ(defaults().stringForKey("k"), std::string(20000, 'x'));
}

}  // namespace
}  // namespace zelvo::platform
