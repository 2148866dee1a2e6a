/*
 * Stores secrets by name and checks that they outlive a restart, lie in files private to the user
 * and cannot be placed outside their folder. A secret's file is named by the hex of its name, so
 * slashes and dots in the name never act as parts of a path.
 */
#include "platform/foundation/credential_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/file_locations.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;

class CredentialStoreTest : public testkit::AppTest {
 protected:
  CredentialStore& store() { return CredentialStore::defaultStore(); }
};

TEST_F(CredentialStoreTest, KeepsReadsAndRemovesSecretsAcrossRestarts) {
  EXPECT_EQ(store().secret("token"), std::nullopt);
  EXPECT_TRUE(store().setSecret("token", "s3cret\nline"));
  // An empty secret is a value of its own: it reads back as "", while a name never stored gives
  // nullopt.
  EXPECT_TRUE(store().setSecret("empty", ""));
  restartProcess();
  EXPECT_EQ(store().secret("token"), "s3cret\nline");
  EXPECT_EQ(store().secret("empty"), "");
  EXPECT_TRUE(store().setSecret("token", "second"));
  EXPECT_EQ(store().secret("token"), "second");
  EXPECT_TRUE(store().removeSecret("token"));
  EXPECT_EQ(store().secret("token"), std::nullopt);
  // Removing what is not there counts as success, so callers need not look first.
  EXPECT_TRUE(store().removeSecret("never-stored"));
}

TEST_F(CredentialStoreTest, EntriesAreFilesOnlyTheUserCanRead) {
  store().setSecret("qiniu_up_token", "abc");
  auto dir = FileLocations::credentialsDirectory();
  // Masking with perms::all and comparing for equality also fails on a right too many, such as
  // group read.
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  std::vector<fs::path> files{fs::directory_iterator(dir), fs::directory_iterator()};
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), "71696e69755f75705f746f6b656e");  // hex of the name
  EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CredentialStoreTest, NoNameReachesOutsideTheFolder) {
  auto outside = FileLocations::dataRoot() / "escaped";
  for (std::string name : {"../escaped", "../../escaped", "/tmp/escaped", "a/b", ".", ".."}) {
    SCOPED_TRACE(name);
    // Such names are accepted, not refused, and have to read back like others; what matters is
    // that no file turns up at the places they seem to point to.
    EXPECT_TRUE(store().setSecret(name, "x"));
    EXPECT_EQ(store().secret(name), "x");
  }
  EXPECT_FALSE(fs::exists(outside));
  EXPECT_FALSE(fs::exists("/tmp/escaped"));
  for (const auto& entry : fs::directory_iterator(FileLocations::credentialsDirectory())) {
    EXPECT_EQ(entry.path().parent_path(), FileLocations::credentialsDirectory());
  }
}

TEST_F(CredentialStoreTest, RefusesEmptyAndOverlongNames) {
  EXPECT_FALSE(store().setSecret("", "x"));
  EXPECT_EQ(store().secret(""), std::nullopt);
  EXPECT_FALSE(store().removeSecret(""));
  // The limit falls between 120 and 121 bytes. In hex, 120 bytes make a file name of 240
  // characters.
  EXPECT_TRUE(store().setSecret(std::string(120, 'n'), "x"));
  EXPECT_FALSE(store().setSecret(std::string(121, 'n'), "x"));
}

}  // namespace
}  // namespace zelvo::platform
