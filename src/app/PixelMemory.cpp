#include "app/PixelMemory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <allegro5/allegro.h>

namespace kelvo {

namespace {

// The largest block malloc will keep on its heap rather than map on its own;
// the biggest texture, the how-to-play strip's, takes 13 MB.
constexpr int heapBlockLimit = 32 << 20;
// Start-up's textures and the renderer's and sound library's buffers come to
// some 45 MB of heap.
constexpr int heapReserve = 64 << 20;

struct Mapping {
    void* start;
    std::size_t length;
    std::size_t size;  // what was asked for
};

// The blocks mapped here by their address; every other block is the usual
// allocator's, handed over untouched so that memory checkers see it as theirs.
std::mutex mappingsLock;
std::map<void*, Mapping>& mappings() {
    // Never destroyed: the library frees its last blocks at exit.
    static auto* all = new std::map<void*, Mapping>;
    return *all;
}

// The block starts on a huge-page boundary; the mapping's unused head and
// tail are never touched, so they cost address space only. A fresh mapping
// reads as zeros.
void* mapped(std::size_t size) {
    const std::size_t length = size + PixelMemory::hugePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) return nullptr;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t step = PixelMemory::hugePage;
    void* block = reinterpret_cast<void*>((address + step - 1) / step * step);
    madvise(block, size / step * step, MADV_HUGEPAGE);
    std::lock_guard<std::mutex> guard(mappingsLock);
    mappings()[block] = Mapping{start, length, size};
    return block;
}

// The size of a block mapped here, or 0 for one of the usual allocator.
std::size_t mappedSize(void* block) {
    std::lock_guard<std::mutex> guard(mappingsLock);
    auto entry = mappings().find(block);
    return entry == mappings().end() ? 0 : entry->second.size;
}

void* allocateWithContext(size_t size, int, const char*, const char*) { return PixelMemory::allocate(size); }
void releaseWithContext(void* block, int, const char*, const char*) { PixelMemory::release(block); }
void* resizeWithContext(void* block, size_t size, int, const char*, const char*) {
    return PixelMemory::resize(block, size);
}
void* allocateZeroedWithContext(size_t count, size_t size, int, const char*, const char*) {
    return PixelMemory::allocateZeroed(count, size);
}

ALLEGRO_MEMORY_INTERFACE interface = {allocateWithContext, releaseWithContext, resizeWithContext,
                                      allocateZeroedWithContext};

// Grows malloc's heap by the reserve at once, while the program is young and
// the heap's top is small, and advises the reserve as huge pages. The heap
// later grows with fresh pages of its own, and trims itself down to the
// reserve, never into it.
void reserveHeap() {
    mallopt(M_TOP_PAD, heapReserve);
    mallopt(M_TRIM_THRESHOLD, heapReserve);
    // A block bigger than all the heap has free makes it grow by the block and the pad.
    void* volatile growth = std::malloc(mallinfo2().fordblks + 1);
    std::free(growth);
    const std::uintptr_t top = mallinfo2().keepcost;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t step = PixelMemory::hugePage;
    const std::uintptr_t from = (end - top + step - 1) / step * step;
    const std::uintptr_t to = end / step * step;
    if (top >= step && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

// The renderer and the sound library take their memory from malloc, out of
// the interface's reach: every texture's pixels are a block of the renderer.
// Those blocks stay on malloc's heap, whose reserve is in huge pages, so that
// start-up faults them in 2 MB at a time. Mapped on their own instead, the
// renderer's per-frame buffers would also be faulted in anew on every frame.
void PixelMemory::install() {
    al_set_memory_interface(&interface);
    mallopt(M_MMAP_THRESHOLD, heapBlockLimit);
    reserveHeap();
}

void* PixelMemory::allocate(std::size_t size) { return size >= hugePage ? mapped(size) : std::malloc(size); }

void* PixelMemory::allocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    const std::size_t total = count * size;
    return total >= hugePage ? mapped(total) : std::calloc(count, size);
}

void* PixelMemory::resize(void* block, std::size_t size) {
    if (!block) return allocate(size);
    if (size == 0) {
        release(block);
        return nullptr;
    }
    const std::size_t oldSize = mappedSize(block);
    if (oldSize == 0 && size < hugePage) return std::realloc(block, size);
    void* moved = allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, oldSize ? oldSize : malloc_usable_size(block)));
    release(block);
    return moved;
}

void PixelMemory::release(void* block) {
    if (!block) return;
    Mapping mapping{};
    {
        std::lock_guard<std::mutex> guard(mappingsLock);
        auto entry = mappings().find(block);
        if (entry != mappings().end()) {
            mapping = entry->second;
            mappings().erase(entry);
        }
    }
    if (mapping.start) {
        munmap(mapping.start, mapping.length);
    } else {
        std::free(block);
    }
}

}  // namespace kelvo
