#include "platform/foundation/shared_instance.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

std::atomic<int> made{0};

struct Counted {
  Counted() {
    ++made;
    // Gives the other threads time to arrive while this one is still making it.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  }
};

using SharedInstanceTest = testkit::AppTest;

TEST_F(SharedInstanceTest, IsMadeOnceWhenManyThreadsAskFirst) {
  static SharedInstance<Counted> shared;
  made = 0;
  std::vector<const Counted*> seen(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&, i] { seen[i] = &shared.get(); });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(made, 1);
  for (const Counted* object : seen) EXPECT_EQ(object, seen[0]);

  resetSharedInstances();
  shared.get();
  EXPECT_EQ(made, 2);  // made anew after a reset
}

}  // namespace
}  // namespace zelvo::platform
