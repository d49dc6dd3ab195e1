/*
 * Replaces the program's global operator new and delete so that allocations can be counted and, on
 * request, traced. The new operators go through Allocate or AllocateAligned, which add to one
 * atomic count, offer the call to Trace and take memory from the C heap; the delete operators can
 * therefore all end in free. TraceAllocations opens the fixed store that Trace fills, and
 * TakeTracedAllocations prints and empties it.
 */
#include "bench/support/counting_allocator.hpp"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Relaxed order is enough, as no other data is published through this count.
std::atomic<std::uint64_t> allocations{0};

// The call stacks of the allocations since the last TakeTracedAllocations,
// while tracing is on: a fixed store, so that tracing itself allocates
// nothing; allocations past its room are counted but not kept.
constexpr int TraceDepth = 24;
constexpr int TraceRoom = 256;
struct TracedStack {
    void* frames[TraceDepth];
    int depth;
};
TracedStack traced[TraceRoom];
int tracedCount = 0;
std::atomic<bool> tracing{false};
// Should backtrace reach operator new, the nested Trace returns at once instead of recursing;
// being per thread, the flag does not silence other threads.
thread_local bool insideTrace = false;

void Trace() {
    if (!tracing.load(std::memory_order_relaxed) || insideTrace || tracedCount >= TraceRoom) {
        return;
    }
    insideTrace = true;
    TracedStack& stack = traced[tracedCount++];
    // Deeper stacks are cut to the 24 innermost frames.
    stack.depth = backtrace(stack.frames, TraceDepth);
    insideTrace = false;
}

void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    // Rounds up to whole blocks: 100 bytes at alignment 64 give 163 / 64 = 2 blocks, so 128 bytes.
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    if (void* p = std::aligned_alloc(align, (size + align - 1) / align * align)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

namespace Bench {

std::uint64_t Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
    if (on) {
        // The first backtrace loads the unwinder, which allocates.
        void* frame[1];
        backtrace(frame, 1);
    }
    // Cleared when switching off as well, so take the stacks before that.
    tracedCount = 0;
    tracing.store(on, std::memory_order_relaxed);
}

void TakeTracedAllocations(bool print, const char* label) {
    if (print) {
        for (int i = 0; i < tracedCount; ++i) {
            std::fprintf(stderr, "allocation %s:", label);
            // Each frame as its module and offset, for addr2line.
            for (int f = 1; f < traced[i].depth; ++f) {
                // The walk starts at frame 1 because frame 0 is the tracing code itself. Frames
                // that dladdr cannot place are left out of the line.
                Dl_info info{};
                if (dladdr(traced[i].frames[f], &info) != 0 && info.dli_fname != nullptr) {
                    // A return address points just past its call; taking 1 off lands inside the
                    // call, so addr2line names the calling line. Address 0x5010 in a module based
                    // at 0x4000 prints as 0x100f.
                    std::fprintf(
                        stderr, " %s+0x%lx", info.dli_fname,
                        static_cast<unsigned long>(static_cast<char*>(traced[i].frames[f]) -
                                                   static_cast<char*>(info.dli_fbase) - 1));
                }
            }
            std::fprintf(stderr, "\n");
        }
    }
    // Only the count is reset; tracing stays as it was and later stacks overwrite the old ones.
    tracedCount = 0;
}
}  // namespace Bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// free ignores null, as delete must.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// The size is not needed, since the heap knows its own blocks.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Memory from aligned_alloc is released by plain free too.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
