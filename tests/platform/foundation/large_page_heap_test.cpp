#include "platform/foundation/large_page_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace zelvo::platform {
namespace {

// The flags of the heap's mappings in /proc/self/smaps, one line each.
[[maybe_unused]] std::string heapFlags() {
  std::ifstream smaps("/proc/self/smaps");
  std::string line, flags;
  bool inHeap = false;
  while (std::getline(smaps, line)) {
    if (line.find(" [heap]") != std::string::npos) inHeap = true;
    if (line.rfind("VmFlags:", 0) == 0) {
      if (inHeap) flags += line + "\n";
      inHeap = false;
    }
  }
  return flags;
}

[[maybe_unused]] bool kernelHasLargePages() {
  std::ifstream enabled("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  return std::getline(enabled, modes) && modes.find("[never]") == std::string::npos;
}

TEST(LargePageHeap, TheReservedHeapIsAdvisedForLargePagesAndStillWorks) {
  const bool reserved = reserveHeapInLargePages(8 << 20);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator does not grow the program break: nothing to advise.
  EXPECT_FALSE(reserved);
#else
  if (!kernelHasLargePages()) GTEST_SKIP() << "no large pages on this kernel";
  ASSERT_TRUE(reserved);
  EXPECT_NE(heapFlags().find(" hg"), std::string::npos) << heapFlags();
#endif
  // Blocks from the reserve, small and large, hold what is written to them.
  for (std::size_t size : {std::size_t{100}, std::size_t{1} << 20, std::size_t{5} << 20}) {
    auto* block = static_cast<unsigned char*>(std::malloc(size));
    ASSERT_NE(block, nullptr);
    std::memset(block, 0xA5, size);
    EXPECT_EQ(block[size - 1], 0xA5);
    std::free(block);
  }
  // A second call finds nothing new to grow.
  EXPECT_FALSE(reserveHeapInLargePages(8 << 20));
}

}  // namespace
}  // namespace zelvo::platform
