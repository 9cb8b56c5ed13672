#pragma once

namespace bodro {

// Counts the heap allocations (malloc, calloc, realloc, operator new) made by the calling thread
// while it lives. The test binary routes the C allocator through this counter (glibc only).
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long count() const;
    // False in the sanitizer build, where nothing is counted.
    static bool counts();

private:
    long start_;
};

}  // namespace bodro
