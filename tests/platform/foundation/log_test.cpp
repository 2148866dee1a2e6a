/*
 * Writes through the global log and reads the files back from the caches folder, checking the line
 * format, the size limit and the trimming of addresses.
 */
#include "platform/foundation/log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/file_locations.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class LogTest : public testkit::AppTest {
 protected:
  // The log file is global state, so it is closed here to keep it from staying open into the next
  // test.
  void TearDown() override { closeLogFile(); }

  std::filesystem::path folder() const { return FileLocations::cachesDirectory() / "logs"; }
  std::string file(const char* name) const { return readFile(folder() / name).value_or(""); }
};

TEST_F(LogTest, WritesOneLineOfTimeLevelSubsystemAndMessageOnceTheFileIsOpen) {
  // Lines written before opening or after closing are dropped, not kept for later, so neither
  // appears in the expected text.
  writeLog(LogLevel::Info, "db", "before the file");
  ASSERT_TRUE(openLogFile());
  writeLog(LogLevel::Info, "db", "opened");
  writeLog(LogLevel::Warning, "web", "a load failed");
  closeLogFile();
  writeLog(LogLevel::Info, "db", "after the file");

  // The manual clock stands at 10:00 in Asia/Shanghai.
  EXPECT_EQ(file("zelvo.log"),
            "2026-06-06T02:00:00Z I db: opened\n"
            "2026-06-06T02:00:00Z W web: a load failed\n");
}

TEST_F(LogTest, AFullFileMovesAsideAndANewOneStarts) {
  ASSERT_TRUE(openLogFile());
  // A line takes about 1030 bytes with its prefix, so some 1018 fit into 1 MiB. The first loop
  // leaves 82 lines in the second file. If reopening counted from zero, that file would grow to
  // 1100 lines and break the limit.
  const std::string filler(1000, 'x');
  for (int i = 0; i < 1100; ++i) writeLog(LogLevel::Debug, "test", filler);
  // Opening again keeps counting the file's size.
  ASSERT_TRUE(openLogFile());
  for (int i = 0; i < 1100; ++i) writeLog(LogLevel::Debug, "test", filler);

  const auto older = std::filesystem::file_size(folder() / "zelvo.1.log");
  const auto current = std::filesystem::file_size(folder() / "zelvo.log");
  EXPECT_LE(older, 1024u * 1024u);
  EXPECT_GT(older, 1000u * 1000u);
  EXPECT_LE(current, 1024u * 1024u);
  // The 2200 lines fill two files and start a third, so the second move has to replace
  // zelvo.1.log.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 2);
}

TEST_F(LogTest, AnAddressLosesItsQueryAndFragment) {
  const struct {
    const char* url;
    const char* logged;
  } cases[] = {
      {"http://host/login?phone=13800000000&code=1234", "http://host/login"},
      {"file:///bundle/page.html#token=abc", "file:///bundle/page.html"},
      {"https://host/a/b", "https://host/a/b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(addressForLog(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace zelvo::platform
