#include "app/PixelMemory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <allegro5/allegro.h>
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace kelvo {

namespace {

// malloc refuses a block larger than PTRDIFF_MAX, in which not every two
// addresses could be subtracted; so does this class, and a mapping's length,
// the block and a huge page, cannot wrap round to a few bytes.
constexpr std::size_t largestBlock = PTRDIFF_MAX;
static_assert(largestBlock <= SIZE_MAX - PixelMemory::hugePage);

// A memory checker follows the blocks of malloc, which it replaces, and not
// those mapped here. The sanitizer build and a run under valgrind's memcheck
// therefore leave every block to malloc, so that the checker sees every
// picture's pixels: one never freed as much as a write past its end. (Told
// of mapped blocks through its client requests instead, memcheck would find
// each referenced from the table of mappings, and would miss a write into
// a mapping's unused tail.)
bool mapsBigBlocks() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif __has_include(<valgrind/valgrind.h>)
    static const bool maps = !RUNNING_ON_VALGRIND;
    return maps;
#else
    return true;
#endif
}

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

}  // namespace

void PixelMemory::install() { al_set_memory_interface(&interface); }

void* PixelMemory::allocate(std::size_t size) {
    if (size > largestBlock) return nullptr;
    return size >= hugePage && mapsBigBlocks() ? mapped(size) : std::malloc(size);
}

void* PixelMemory::allocateZeroed(std::size_t count, std::size_t size) {
    if (size != 0 && count > largestBlock / size) return nullptr;
    const std::size_t total = count * size;
    return total >= hugePage && mapsBigBlocks() ? mapped(total) : std::calloc(count, size);
}

void* PixelMemory::resize(void* block, std::size_t size) {
    if (!block) return allocate(size);
    if (size == 0) {
        release(block);
        return nullptr;
    }
    if (size > largestBlock) return nullptr;
    const std::size_t oldSize = mappedSize(block);
    if (oldSize == 0 && (size < hugePage || !mapsBigBlocks())) return std::realloc(block, size);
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
