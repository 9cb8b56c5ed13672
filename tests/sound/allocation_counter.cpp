#include "allocation_counter.h"

#include <cstddef>

// glibc's own allocator under its internal names: the wrappers below count and pass on. Memory
// from them is freed by the ordinary free.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;

void note() {
    if (counting) ++allocations;
}
}  // namespace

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

namespace bodro {

AllocationCounter::AllocationCounter() : start_(allocations) { counting = true; }
AllocationCounter::~AllocationCounter() { counting = false; }
long AllocationCounter::count() const { return allocations - start_; }

}  // namespace bodro
