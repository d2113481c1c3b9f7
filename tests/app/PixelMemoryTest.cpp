#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <allegro5/allegro.h>

#include "app/PixelMemory.h"

namespace kelvo {
namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
// The sizes start-up asks for: small blocks, one just under and one at a
// huge page, a background's pixels and the how-to-play strip's.
constexpr std::size_t sizes[] = {1, 4096, PixelMemory::hugePage - 1, PixelMemory::hugePage, 2880000, 13200000};

bool alignedTo(const void* block, std::size_t step) { return reinterpret_cast<std::uintptr_t>(block) % step == 0; }

void fill(void* block, std::size_t size, unsigned seed) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + seed);
}

// The first byte that differs from fill's pattern, or size when none does.
std::size_t firstDifference(const void* block, std::size_t size, unsigned seed) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != static_cast<unsigned char>(i * 31 + seed)) return i;
    }
    return size;
}

bool allZero(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(PixelMemory, GivesAlignedBlocksThatHoldWhatIsWrittenAndBigOnesStartOnAHugePage) {
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        void* block = PixelMemory::allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(alignedTo(block, 16));
        EXPECT_EQ(alignedTo(block, PixelMemory::hugePage), size >= PixelMemory::hugePage);
        fill(block, size, 7);
        EXPECT_EQ(firstDifference(block, size, 7), size);
        PixelMemory::release(block);
    }
}

TEST(PixelMemory, ZeroedBlocksAreZeroEvenWhereTheAllocatorHadUsedTheMemoryBefore) {
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        void* used = PixelMemory::allocate(size);
        fill(used, size, 3);
        PixelMemory::release(used);
        void* block = PixelMemory::allocateZeroed(1, size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(allZero(block, size));
        PixelMemory::release(block);
    }
    EXPECT_EQ(PixelMemory::allocateZeroed(SIZE_MAX / 2, 3), nullptr);
}

struct Resize {
    std::size_t from;
    std::size_t to;
};

TEST(PixelMemory, ResizingKeepsTheContentsAcrossTheHugePageSize) {
    const Resize resizes[] = {
        {100, 200}, {200, 100}, {100, 3 * megabyte}, {3 * megabyte, 100}, {3 * megabyte, 13 * megabyte},
        {13 * megabyte, 3 * megabyte},
    };
    for (const Resize& resize : resizes) {
        SCOPED_TRACE(std::to_string(resize.from) + " to " + std::to_string(resize.to));
        void* block = PixelMemory::allocate(resize.from);
        fill(block, resize.from, 11);
        void* resized = PixelMemory::resize(block, resize.to);
        ASSERT_NE(resized, nullptr);
        const std::size_t kept = std::min(resize.from, resize.to);
        EXPECT_EQ(firstDifference(resized, kept, 11), kept);
        fill(resized, resize.to, 5);
        PixelMemory::release(resized);
    }
    void* fresh = PixelMemory::resize(nullptr, 3 * megabyte);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(PixelMemory::resize(fresh, 0), nullptr);
    PixelMemory::release(nullptr);
}

// The flags the kernel keeps for the mapping that holds an address.
std::string mappingFlags(const void* address) {
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::istringstream header(line);
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        if (header >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= wanted && wanted < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line + " ";
        }
    }
    return "";
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

bool hugePagesOnRequest() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

TEST(PixelMemory, TheWholeHugePagesOfABigBlockAreAdvisedAsHugeAndItsTailIsNot) {
    if (!hugePagesOnRequest()) {
        GTEST_SKIP() << "this system gives no huge pages on request";
    }
    const std::size_t size = 13200000;  // six whole huge pages and a tail
    auto* block = static_cast<unsigned char*>(PixelMemory::allocate(size));
    const std::string interior = mappingFlags(block);
    const std::string tail = mappingFlags(block + 6 * PixelMemory::hugePage);
    PixelMemory::release(block);
    // "hg": advised to be backed by huge pages.
    EXPECT_NE(interior.find(" hg "), std::string::npos) << interior;
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.find(" hg "), std::string::npos) << tail;
}

TEST(PixelMemory, OnceInstalledTheLibraryAllocatesThroughIt) {
    PixelMemory::install();
    void* big = al_malloc(3 * megabyte);
    void* small = al_calloc(10, 10);
    const bool bigOnAHugePage = alignedTo(big, PixelMemory::hugePage);
    const bool smallZeroed = allZero(small, 100);
    al_free(small);
    al_free(big);
    al_set_memory_interface(nullptr);
    EXPECT_TRUE(bigOnAHugePage);
    EXPECT_TRUE(smallZeroed);
}

// The renderer keeps each texture's pixels in a block of malloc's.
TEST(PixelMemory, OnceInstalledTheRenderersBlocksComeFromAHeapReserveInHugePagesThatCostsNothingUntilUsed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    if (!hugePagesOnRequest()) {
        GTEST_SKIP() << "this system gives no huge pages on request";
    }
    const long before = residentKilobytes();
    PixelMemory::install();
    const long after = residentKilobytes();
    const std::size_t size = 13200000;
    unsigned char* volatile texture = static_cast<unsigned char*>(std::malloc(size));
    // Its start may lie before the reserve's first 2 MB boundary, where the advice begins.
    const std::string flags = mappingFlags(texture + size / 2);
    std::free(texture);
    al_set_memory_interface(nullptr);
    EXPECT_NE(flags.find(" hg "), std::string::npos) << flags;
    EXPECT_LT(after - before, 4096) << "installing touched the reserve";
}

}  // namespace
}  // namespace kelvo
