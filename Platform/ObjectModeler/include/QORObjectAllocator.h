// Allocator of the object modeler: every object of the host and its modules comes from here.
#pragma once

#include <cstddef>

class QORObjectAllocator {
public:
  /// Memory for an object of size bytes, or null when it cannot be had (or a refusal was armed).
  static void* Allocate(std::size_t size) noexcept;
  /// Returns memory from Allocate; null is ignored.
  static void Free(void* memory) noexcept;
  /// Test hook: the next `count` allocations succeed, the one after fails once; -1 disarms.
  static void FailAfter(int count) noexcept;
};
