#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace zentalo::addressbook {

// An allocator that leaves the elements a vector grows by unset, for
// buffers that are written right after they grow: a plain vector zeroes
// them first, and for half a million texts' worth that costs more than
// the writing (under Wine through msvcrt's slow memset).
template <class T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  DefaultInitAllocator() noexcept = default;
  template <class U>
  DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// resize() grows it without writing the new elements.
template <class T>
using UninitializedVector = std::vector<T, DefaultInitAllocator<T>>;

}  // namespace zentalo::addressbook
