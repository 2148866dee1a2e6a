/*
 * Checks that a Subscription keeps an observation going for as long as it holds it, for
 * notifications and for observed keys alike. Dropping it, calling end() or assigning another over
 * it stops the observer, while moving it hands the observation on.
 */
#include "platform/foundation/subscription.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

using SubscriptionTest = testkit::AppTest;

struct Observed : KeyValueObservable {
  void change() { didChangeValueForKey("title"); }
};

TEST_F(SubscriptionTest, ANotificationIsHeardUntilTheSubscriptionIsDroppedOrEnded) {
  int heard = 0;
  auto post = [] { NSNotificationCenter::defaultCenter().postNotificationName("ping"); };
  {
    auto subscription = observeNotification("ping", [&](const NSNotification&) { ++heard; });
    post();
    Subscription moved = std::move(subscription);
    post();  // moving it keeps it going
    // The moved-from subscription holds nothing, so only `moved` ends the observation when the
    // scope closes.
    EXPECT_FALSE(subscription.isActive());
  }
  post();
  EXPECT_EQ(heard, 2);

  auto ended = observeNotification("ping", [&](const NSNotification&) { ++heard; });
  ended.end();
  post();
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(ended.isActive());
}

TEST_F(SubscriptionTest, AKeyIsObservedUntilTheSubscriptionGoesEvenAfterTheObject) {
  auto object = std::make_shared<Observed>();
  int heard = 0;
  auto subscription = observeKey(object, "title", [&] { ++heard; });
  object->change();
  Subscription replaced = observeKey(object, "title", [&] { heard += 10; });
  // The first change counted 1 and the second adds 1. Had the replaced observer stayed, its 10
  // would make the total 12.
  replaced = std::move(subscription);  // ends the one it held
  object->change();
  EXPECT_EQ(heard, 2);

  object.reset();
  replaced.end();  // the object has gone: nothing to remove
  EXPECT_FALSE(replaced.isActive());
}

}  // namespace
}  // namespace zelvo::platform
