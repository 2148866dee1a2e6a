/*
 * Tests three small helpers that do not depend on each other: a container that returns the newest
 * object first, array reversal in place or as a copy, and a table of operations called by class
 * and method name. What they share is how they treat missing input: nulls and unknown names give
 * an empty result, not an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/model/array_reverse.h"
#include "src/core/model/invoke_tool.h"
#include "src/core/model/zv_queue.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;

TEST(ZVQueueTest, DequeueGivesTheNewestFirst) {
  ZVQueue<std::string> queue;
  EXPECT_EQ(queue.count(), 0);
  for (const char* name : {"A", "B", "C"}) queue.enqueue(std::make_shared<std::string>(name));
  // A null is not stored, as the count of 3 shows. It could not be told apart from the null that
  // dequeue() returns when empty, which ends the loop below.
  queue.enqueue(nullptr);
  EXPECT_EQ(queue.count(), 3);
  std::vector<std::string> out;
  while (auto next = queue.dequeue()) out.push_back(*next);
  EXPECT_EQ(out, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(queue.dequeue(), nullptr);
  EXPECT_EQ(queue.count(), 0);
}

TEST(ZVQueueTest, HoldsItsObjectsUntilClearedOrHandedOut) {
  ZVQueue<> queue;
  auto object = std::make_shared<int>(1);
  std::weak_ptr<int> watch = object;
  // Moved in, so the queue holds the only reference and the weak pointer shows when it lets go.
  queue.enqueue(std::move(object));
  EXPECT_FALSE(watch.expired());
  queue.clear();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(queue.count(), 0);
}

TEST(ArrayReverseTest, OddEvenAndShortArrays) {
  struct Case {
    std::vector<int> in, out;
  } cases[] = {{{}, {}}, {{1}, {1}}, {{1, 2}, {2, 1}}, {{1, 2, 3}, {3, 2, 1}}, {{1, 2, 3, 4}, {4, 3, 2, 1}}};
  for (auto& c : cases) {
    EXPECT_EQ(reversedArray(c.in), c.out);
    auto copy = c.in;
    reverse(copy);
    EXPECT_EQ(copy, c.out);
  }
}

TEST(ArrayReverseTest, JSONArraysAndOtherValues) {
  auto array = json::array({1, "two", 3});
  EXPECT_EQ(reversedArray(array), json::array({3, "two", 1}));
  // reversedArray leaves its input as it was; reverse changes it.
  EXPECT_EQ(array, json::array({1, "two", 3}));
  reverse(array);
  EXPECT_EQ(array, json::array({3, "two", 1}));
  json object = {{"a", 1}};
  reverse(object);
  // A JSON value that is not an array passes through reverse unchanged.
  EXPECT_EQ(object, (json{{"a", 1}}));
}

class InvokeToolTest : public testkit::AppTest {};

TEST_F(InvokeToolTest, CallsARegisteredOperationWithArgumentsUpToTheFirstNull) {
  std::vector<json> seen;
  InvokeTool::registerOperation("Calc", "sum:", [&](const std::vector<json>& args) {
    seen = args;
    int total = 0;
    for (auto& arg : args) total += arg.get<int>();
    return std::optional<json>(total);
  });
  // The null ends the list, so the 4 is not passed: the sum is 3, not 7.
  EXPECT_EQ(InvokeTool::invoke("Calc", "sum:", {1, 2, nullptr, 4}), json(3));
  EXPECT_EQ(seen, (std::vector<json>{1, 2}));
  // With no arguments the operation still runs and returns its own 0, unlike an unknown name,
  // which gives nullopt.
  EXPECT_EQ(InvokeTool::invoke("Calc", "sum:", {}), json(0));
}

TEST_F(InvokeToolTest, UnknownNamesThrowingAndResultlessOperationsGiveNothing) {
  bool ran = false;
  InvokeTool::registerOperation("Page", "reload", [&](const std::vector<json>&) {
    ran = true;
    // An empty optional means the operation ran but has no result. The caller sees the same
    // nullopt as for an unknown name, so the ran flag is needed to tell them apart.
    return std::optional<json>();
  });
  InvokeTool::registerOperation("Page", "fail", [](const std::vector<json>& args) {
    // at(5) throws on a list of one, and invoke must turn that into nullopt and not let it out.
    return std::optional<json>(args.at(5));
  });
  EXPECT_EQ(InvokeTool::invoke("Page", "reload", {}), std::nullopt);
  EXPECT_TRUE(ran);
  EXPECT_EQ(InvokeTool::invoke("Page", "fail", {1}), std::nullopt);
  EXPECT_EQ(InvokeTool::invoke("Page", "missing", {}), std::nullopt);
  EXPECT_EQ(InvokeTool::invoke("Other", "reload", {}), std::nullopt);
}

}  // namespace
}  // namespace zelvo
