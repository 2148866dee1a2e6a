#include "platform/foundation/large_page_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zelvo::platform {

namespace {
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
// Below the smallest size malloc maps on its own, so blocks of it come from the heap.
constexpr std::size_t kBlock = 64 << 10;
}  // namespace

bool reserveHeapInLargePages(std::size_t reserve) {
  // From now on the heap grows by `reserve` beyond what is asked, and a free keeps that much.
  if (mallopt(M_TOP_PAD, static_cast<int>(reserve)) == 0) return false;
  // Take blocks until the heap has had to grow, then give them back.
  const void* const end = sbrk(0);
  std::vector<void*> blocks;
  blocks.reserve(64);
  while (sbrk(0) == end && blocks.size() < 64) {
    void* block = std::malloc(kBlock);
    if (!block) break;
    blocks.push_back(block);
  }
  const bool grew = sbrk(0) != end;
  for (void* block : blocks) std::free(block);
  if (!grew) return false;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(end) + kLargePage - 1) & ~(kLargePage - 1);
  const auto last = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kLargePage - 1);
  return last > first && madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
}

}  // namespace zelvo::platform
