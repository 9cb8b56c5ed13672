#include "allocation_counter.h"

#include <cstddef>

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;

[[maybe_unused]] void note() {
    if (counting) ++allocations;
}
}  // namespace

// The address sanitizer owns the allocator in its build: routing malloc past it breaks its start.
#if !defined(__SANITIZE_ADDRESS__)
// glibc's own allocator under its internal names: the wrappers below count and pass on. Memory
// from them is freed by the ordinary free.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

// operator new ends in malloc, so these three see every allocation.
extern "C" void* malloc(size_t size) {
    note();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    note();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
    note();
    return __libc_realloc(pointer, size);
}
#endif

namespace bodro {

AllocationCounter::AllocationCounter() : start_(allocations) { counting = true; }
AllocationCounter::~AllocationCounter() { counting = false; }
long AllocationCounter::count() const { return allocations - start_; }
#if defined(__SANITIZE_ADDRESS__)
bool AllocationCounter::counts() { return false; }
#else
bool AllocationCounter::counts() { return true; }
#endif

}  // namespace bodro
