/*
 * Replaces the C allocation functions and the global operator new and delete. Each allocating call
 * adds one to a shared atomic counter and is then served by glibc's __libc_ functions. Frees are
 * not counted, so the total never goes down.
 */
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {
// Constant-initialised, so allocations made by constructors before main are counted too.
std::atomic<uint64_t> g_allocations{0};
}  // namespace

// Relaxed order is enough, since no other data is published through the counter.
uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

extern "C" {

void* malloc(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}

// Counts as one even when the block is resized in place.
void* realloc(void* block, std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(block, size);
}

void free(void* block) { __libc_free(block); }

}  // extern "C"

// operator new would reach malloc anyway; replacing it as well keeps the
// count right should the C++ library ever allocate another way.
void* operator new(std::size_t size) {
  // malloc(0) may return null, which the next line would take for exhausted memory.
  void* p = malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
