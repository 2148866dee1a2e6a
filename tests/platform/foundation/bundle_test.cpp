/*
 * Opens bundles on directories made for the test and checks that resources, folders as well as
 * files, are found by name and type. A name that is missing, empty or climbs out with ".." gives
 * no path. A path that is no directory gives a null bundle.
 */
#include "platform/foundation/bundle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/app_info.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

namespace fs = std::filesystem;

class BundleTest : public testkit::AppTest {};

TEST_F(BundleTest, ResourcesAreFoundByNameAndTypeInsideTheBundleOnly) {
  fs::path root = home() / "Theme.bundle";
  fs::create_directories(root / "inner.bundle");
  std::ofstream(root / "config.json") << "{}";
  // This file does exist, so the lookup of "../outside" below comes back empty because it leaves
  // the bundle, not because nothing is there.
  std::ofstream(home() / "outside.json") << "{}";

  auto bundle = NSBundle::bundleWithPath(root);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->bundlePath(), root);
  EXPECT_EQ(bundle->pathForResource("config", "json"), root / "config.json");
  EXPECT_EQ(bundle->pathForResource("config.json", ""), root / "config.json");
  EXPECT_EQ(bundle->pathForResource("inner", "bundle"), root / "inner.bundle");
  EXPECT_EQ(bundle->pathForResource("missing", "json"), std::nullopt);
  EXPECT_EQ(bundle->pathForResource("../outside", "json"), std::nullopt);
  EXPECT_EQ(bundle->pathForResource("", "json"), std::nullopt);

  EXPECT_EQ(NSBundle::bundleWithPath(root / "config.json"), nullptr);
  EXPECT_EQ(NSBundle::bundleWithPath(home() / "none"), nullptr);
  EXPECT_EQ(NSBundle::mainBundle()->bundlePath(), resourcesDirectory());
}

}  // namespace
}  // namespace zelvo::platform
