/*
 * Checks that a copied LifeToken gets a token of its own: destroying the first expires only the
 * first's weak pointer, and the copy's lasts until the copy leaves its scope.
 */
#include "platform/foundation/life_token.h"

#include <gtest/gtest.h>

namespace zelvo::platform {
namespace {

TEST(LifeTokenTest, ACopiedLifeTokenIsTheCopysOwn) {
  std::weak_ptr<int> copied;
  std::weak_ptr<int> original;
  {
    auto first = std::make_unique<LifeToken>();
    original = first->token();
    LifeToken second(*first);
    copied = second.token();
    first.reset();
    EXPECT_TRUE(original.expired());
    EXPECT_FALSE(copied.expired());
  }
  EXPECT_TRUE(copied.expired());
}

}  // namespace
}  // namespace zelvo::platform
