/*
 * Shows that keptJsonResource reuses a parsed resource until its file changes, and gives null for
 * broken or missing files.
 */
#include "src/curriculum/resource_json.h"

#include <gtest/gtest.h>

#include "tests/support/app_test.h"
#include "tests/support/resource_folder.h"

namespace zelvo {
namespace {

class ResourceJsonTest : public testkit::AppTest {
 protected:
  testkit::ResourceFolder resources{home() / "resources"};
};

TEST_F(ResourceJsonTest, AKeptResourceIsParsedOnceUntilItsFileChanges) {
  resources.write("table.json", R"({"a": 1})");
  const auto first = keptJsonResource("table");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["a"], 1);
  // Equal pointers, not just equal content, show that nothing was parsed again.
  EXPECT_EQ(keptJsonResource("table"), first);

  // The new text also differs in length, so the write time is not the only sign of change.
  resources.write("table.json", R"({"a": 22})");
  const auto changed = keptJsonResource("table");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ((*changed)["a"], 22);

  resources.write("broken.json", "{");
  EXPECT_EQ(keptJsonResource("broken"), nullptr);
  EXPECT_EQ(keptJsonResource("missing"), nullptr);
}

}  // namespace
}  // namespace zelvo
