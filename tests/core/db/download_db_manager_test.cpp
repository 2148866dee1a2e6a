/*
 * Checks the table that remembers downloads by address, then the lookup of files in the documents
 * and caches folders. Registering the manager with ZelvoDB creates the table and records its
 * version; after that the static calls reach the database through ZelvoDB, and so do the tests
 * when they look at raw rows. Failures come back as false, 0 or an empty optional, and a missing
 * row reads the same as a database that doesn't open.
 */
#include "src/core/db/download_db_manager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/file_locations.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/file_manager.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

namespace fs = std::filesystem;

class DownloadDBManagerTest : public testkit::AppTest {
 protected:
  // Done in the constructor so that the table exists before each test body, whichever test runs
  // alone or first.
  DownloadDBManagerTest() { ZelvoDB::registerDB({"DownloadDBManager", nullptr}); }

  // Stays -1 if the database doesn't open or the table is missing, so a result of 0 means a table
  // that is there and empty.
  static std::int64_t rowCount() {
    std::int64_t count = -1;
    ZelvoDB::accessDB([&](DatabaseHandle& db) {
      auto rows = db.executeQuery("SELECT COUNT(*) FROM download_manager_table");
      if (rows && rows->next()) count = rows->longLongIntForColumnIndex(0);
    });
    return count;
  }
};

TEST_F(DownloadDBManagerTest, RegistrationMakesTheTableAtVersionOne) {
  // Left empty when the row is missing, which compares unequal to 1 and fails the check.
  std::optional<std::int64_t> version;
  std::vector<std::string> columns;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    auto row = db.executeQuery(
        "SELECT db_current_version FROM zelvo_table WHERE db_relative_class_name = 'DownloadDBManager'");
    if (row && row->next()) version = row->longLongIntForColumnIndex(0);
    // Gives one row per column in the order of the table's definition, so the comparison below
    // covers order as well as names.
    auto info = db.executeQuery("PRAGMA table_info(download_manager_table)");
    while (info && info->next()) columns.push_back(*info->stringForColumn("name"));
  });
  EXPECT_EQ(version, 1);
  EXPECT_EQ(columns, (std::vector<std::string>{
                         "download_manager_download_url", "download_manager_current_download_byte",
                         "download_manager_total_byte", "download_manager_file_store_name"}));
}

TEST_F(DownloadDBManagerTest, CreateAndUpgradeReportWhatReallyHappened) {
  DownloadDBManager owner;
  // Never opened, so neither call can run its statements and both have to say so.
  DatabaseHandle closed(ZelvoDB::databasePath());
  EXPECT_FALSE(owner.createDB(closed));
  EXPECT_FALSE(owner.upgradeDB(closed, 0, 1));

  ASSERT_TRUE(DownloadDBManager::addUrl("http://h/a", 10, 5, "a"));
  bool upgraded = false;
  // Upgrading discards the stored downloads: the row added above is gone, but the count is 0 and
  // not -1, so the table itself is still there.
  ZelvoDB::accessDB([&](DatabaseHandle& db) { upgraded = owner.upgradeDB(db, 1, 1); });
  EXPECT_TRUE(upgraded);
  EXPECT_EQ(rowCount(), 0);
}

TEST_F(DownloadDBManagerTest, OneRowPerAddressHoldsTheLatestValues) {
  // Both kinds of quote would break a statement that had the address pasted into its text.
  const std::string url = "http://h/it's \"quoted\".bin";
  // The total comes before the bytes already downloaded. The second call for the same address
  // replaces all the values instead of adding a row.
  ASSERT_TRUE(DownloadDBManager::addUrl(url, 1000, 500, "first.bin"));
  ASSERT_TRUE(DownloadDBManager::addUrl(url, 2000, 700, "second.bin"));
  EXPECT_EQ(rowCount(), 1);
  EXPECT_EQ(DownloadDBManager::getTotalBytesByUrl(url), 2000);
  EXPECT_EQ(DownloadDBManager::getCurrentDownloadedBytesByUrl(url), 700);
  EXPECT_EQ(DownloadDBManager::isUrlStored(url), "second.bin");
  // 700 of 2000 bytes counts as unfinished, so the name is returned. At 2000 of 2000 below, this
  // lookup gives nothing while isUrlStored still finds the file.
  EXPECT_EQ(DownloadDBManager::isUrlStoredWithUnfinished(url), "second.bin");

  EXPECT_TRUE(DownloadDBManager::updateCurrentDownloadedBytes(2000, url));
  EXPECT_EQ(DownloadDBManager::getCurrentDownloadedBytesByUrl(url), 2000);
  EXPECT_EQ(DownloadDBManager::isUrlStored(url), "second.bin");
  EXPECT_EQ(DownloadDBManager::isUrlStoredWithUnfinished(url), std::nullopt);

  EXPECT_TRUE(DownloadDBManager::removeStoredUrl(url));
  EXPECT_EQ(DownloadDBManager::isUrlStored(url), std::nullopt);
  EXPECT_EQ(DownloadDBManager::getTotalBytesByUrl(url), 0);
  EXPECT_EQ(DownloadDBManager::getCurrentDownloadedBytesByUrl(url), 0);
  // In SQL an update that matches no row still succeeds, so the false here has to come from
  // noticing that the row is gone.
  EXPECT_FALSE(DownloadDBManager::updateCurrentDownloadedBytes(5, url));
}

TEST_F(DownloadDBManagerTest, AnEmptyAddressIsRefused) {
  EXPECT_FALSE(DownloadDBManager::addUrl("", 10, 5, "a"));
  EXPECT_FALSE(DownloadDBManager::updateCurrentDownloadedBytes(5, ""));
  // Neither call may leave a row behind under an empty key.
  EXPECT_EQ(rowCount(), 0);
}

class DownloadDBManagerBrokenFileTest : public testkit::AppTest {
 protected:
  // Written before anything opens the database, and the stream is closed when the constructor
  // ends, so the calls in the test body meet the complete bad file.
  DownloadDBManagerBrokenFileTest() {
    std::ofstream garbage(ZelvoDB::databasePath(), std::ios::binary);
    for (int i = 0; i < 512; ++i) garbage << "not a database file ";
  }
};

TEST_F(DownloadDBManagerBrokenFileTest, ADatabaseThatDoesNotOpenGivesTheFailureValues) {
  EXPECT_FALSE(DownloadDBManager::addUrl("http://h/a", 10, 5, "a"));
  EXPECT_FALSE(DownloadDBManager::updateCurrentDownloadedBytes(5, "http://h/a"));
  EXPECT_FALSE(DownloadDBManager::removeStoredUrl("http://h/a"));
  EXPECT_EQ(DownloadDBManager::getTotalBytesByUrl("http://h/a"), 0);
  EXPECT_EQ(DownloadDBManager::isUrlStored("http://h/a"), std::nullopt);
}

using FileManagerTest = testkit::AppTest;

TEST_F(FileManagerTest, FindsFilesNotFoldersInBothPlaces) {
  // The two files differ in name and length, so a mix-up of the folders would show in either the
  // existence or the size checks.
  ASSERT_TRUE(platform::writeFileAtomically(FileManager::getFullStoreFilePath("doc.bin"), "12345"));
  ASSERT_TRUE(platform::writeFileAtomically(FileManager::getFullCacheFilePath("cache.bin"), "123"));
  fs::create_directories(FileManager::getFullStoreFilePath("folder"));

  EXPECT_EQ(FileManager::getStoreDirectory(), platform::FileLocations::documentsDirectory());
  EXPECT_EQ(FileManager::getCacheDirectory(), platform::FileLocations::cachesDirectory());
  EXPECT_EQ(FileManager::getFullStoreFilePath("doc.bin"),
            platform::FileLocations::documentsDirectory() / "doc.bin");
  EXPECT_TRUE(FileManager::isFileExistInStore("doc.bin"));
  EXPECT_FALSE(FileManager::isFileExistInStore("cache.bin"));
  EXPECT_FALSE(FileManager::isFileExistInStore("folder"));
  EXPECT_TRUE(FileManager::isFileExistInCache("cache.bin"));
  EXPECT_EQ(FileManager::getFileLengthByNameInStore("doc.bin"), 5);
  EXPECT_EQ(FileManager::getFileLengthByNameInCache("cache.bin"), 3);
  EXPECT_EQ(FileManager::getFileLengthByNameInStore("missing"), 0);
  // A folder counts as no file: its length is 0, just as for a missing name.
  EXPECT_EQ(FileManager::getFileLengthByNameInStore("folder"), 0);

  // A name with a leading "/" is still below the folder.
  EXPECT_EQ(FileManager::getFullStoreFilePath("/doc.bin"), FileManager::getFullStoreFilePath("doc.bin"));
  // Joining a std::filesystem path with an absolute one drops the left side, so the leading "/"
  // has to be removed first, or the result would be "/cache.bin" at the root.
  EXPECT_EQ(FileManager::getFullCacheFilePath("/cache.bin"), FileManager::getFullCacheFilePath("cache.bin"));
  EXPECT_TRUE(FileManager::isFileExistInStore("/doc.bin"));
  // This file exists on the system itself, so the answer would be true if the name were taken as
  // an absolute path.
  EXPECT_FALSE(FileManager::isFileExistInStore("/etc/passwd"));
}

}  // namespace
}  // namespace zelvo
