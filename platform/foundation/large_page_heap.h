#pragma once

#include <cstddef>

namespace zelvo::platform {

// Grows the heap by `reserve` bytes now and asks the kernel to back that part with large pages,
// where it can: a launch fills a few megabytes of new heap, and in 4 KB pages each page is a
// fault of its own. Later growth comes in steps of `reserve`, in ordinary pages. Call it first
// thing in main. False where the heap could not grow or the kernel has no large pages; the heap
// works as before either way.
bool reserveHeapInLargePages(std::size_t reserve);

}  // namespace zelvo::platform
