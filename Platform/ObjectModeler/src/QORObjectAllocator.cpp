// Allocator of the object modeler.
#include "QORObjectAllocator.h"

#include <atomic>
#include <cstdlib>

namespace {
// Wraps malloc and free, with a countdown that can make one allocation fail. At -1 the countdown
// is off.
std::atomic<int> gAllocationsBeforeFailure{-1};
} // namespace

void* QORObjectAllocator::Allocate(std::size_t size) noexcept {
  int before = gAllocationsBeforeFailure.load();
  if (before == 0) {
    gAllocationsBeforeFailure = -1;
    return nullptr;
  }
  if (before > 0)
    gAllocationsBeforeFailure = before - 1;
  return std::malloc(size == 0 ? 1 : size);
}

void QORObjectAllocator::Free(void* memory) noexcept { std::free(memory); }

// With a count of 2, two allocations succeed, the third returns null and the countdown switches
// itself off.
void QORObjectAllocator::FailAfter(int count) noexcept { gAllocationsBeforeFailure = count; }
