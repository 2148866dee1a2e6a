/*
 * Reads files whole or in parts, and takes stamps that tell whether a file has changed. The files
 * are made under the test's home through writeFileAtomically, so that function has to work for
 * these cases to pass. Missing files and directories give no value, which keeps them apart from an
 * empty file.
 */
#include "platform/foundation/file_locations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class FileReadingTest : public testkit::AppTest {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const auto path = home() / name;
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    return path;
  }
};

TEST_F(FileReadingTest, ReadsWholeFilesOfEverySizeAndNothingOfWhatIsNoFile) {
  for (const std::size_t size : {0u, 1u, 16384u, 100000u}) {
    std::string bytes(size, '\0');
    // Steps of 7 wrap around at 256 and meet every byte value, so the larger files hold zero bytes
    // and bytes above 127 that text handling could spoil.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7);
    EXPECT_EQ(readFile(write("file", bytes)), bytes) << size;
  }
  // A file the kernel gives no size for is read to its end all the same.
  const auto status = readFile("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("VmRSS"), std::string::npos);
  EXPECT_FALSE(readFile(home() / "missing"));
  EXPECT_FALSE(readFile(home()));
}

TEST_F(FileReadingTest, ReadsPartsAtOffsetsOnlyWhereTheFileHoldsThem) {
  const ReadableFile file(write("part", "0123456789"));
  ASSERT_TRUE(file.isOpen());
  char part[4] = {};
  // Offset 6 plus 4 bytes ends exactly at the file's size of 10.
  ASSERT_TRUE(file.readAt(6, part, 4));
  EXPECT_EQ(std::string(part, 4), "6789");
  // From offset 7 just three bytes are left: a part that cannot be filled is a failure, not a
  // short read.
  EXPECT_FALSE(file.readAt(7, part, 4));
  EXPECT_FALSE(ReadableFile(home() / "missing").isOpen());
}

TEST_F(FileReadingTest, AStampTellsAFileRewrittenFromTheSameOne) {
  const auto path = write("stamped", "one");
  const auto first = fileStamp(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 3u);
  EXPECT_EQ(fileStamp(path), first);
  // Moves the time by hand, since two quick writes could get the same one. Size and content stay
  // as they were, so the time alone has to make the stamps differ.
  std::filesystem::last_write_time(path, first->modified + std::chrono::seconds(1));
  EXPECT_NE(fileStamp(path), first);
  EXPECT_EQ(fileStamp(path)->modified, std::filesystem::last_write_time(path));
  EXPECT_FALSE(fileStamp(home() / "missing"));
  EXPECT_FALSE(fileStamp(home()));
}

}  // namespace
}  // namespace zelvo::platform
