/*
 * Checks the allocator behind picture pixels: alignment, zeroing, refusal of impossible sizes,
 * resizing and its use by Allegro. Blocks are filled with a seeded byte pattern and read back,
 * which shows both that they can be written and that their contents survive. Tests of huge-page
 * placement skip under a memory checker, where malloc serves every block, while two others run
 * only under such a checker. The huge-page advice is read from the kernel's own list of the
 * process's mappings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <allegro5/allegro.h>
#include <valgrind/memcheck.h>

#include "app/PixelMemory.h"

namespace kelvo {
namespace {

constexpr std::size_t megabyte = std::size_t(1) << 20;
// The sizes start-up asks for: small blocks, one just under and one at a
// huge page, a background's pixels and the how-to-play strip's.
constexpr std::size_t sizes[] = {1, 4096, PixelMemory::hugePage - 1, PixelMemory::hugePage, 2880000, 13200000};

bool alignedTo(const void* block, std::size_t step) { return reinterpret_cast<std::uintptr_t>(block) % step == 0; }

// The sanitizer build and a run under valgrind's memcheck leave every block
// to malloc, which the checker replaces.
bool underAMemoryChecker() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer is known at compile time, while valgrind can only be detected in the running
    // process, hence the two branches.
    return true;
#else
    return RUNNING_ON_VALGRIND;
#endif
}

// Each byte is i * 31 + seed cut to eight bits: seed 7 gives 7, 38, 69 and so on. Neighbours
// differ, so shifted contents are noticed, and another seed changes every byte, so an old fill
// cannot pass for a new one.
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
    // Callers compare the result with size, so a failure prints the offset of the first wrong
    // byte.
    return size;
}

bool allZero(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(PixelMemory, GivesAlignedBlocksThatHoldWhatIsWritten) {
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        void* block = PixelMemory::allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(alignedTo(block, 16));
        fill(block, size, 7);
        EXPECT_EQ(firstDifference(block, size, 7), size);
        PixelMemory::release(block);
    }
}

TEST(PixelMemory, BlocksOfAHugePageAndMoreStartOnOne) {
    if (underAMemoryChecker()) {
        GTEST_SKIP() << "a memory checker's run leaves every block to malloc";
    }
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        void* block = PixelMemory::allocate(size);
        // The equality checks both directions: the block one byte short of a huge page must not
        // start on a boundary, and the one of exactly that size must.
        EXPECT_EQ(alignedTo(block, PixelMemory::hugePage), size >= PixelMemory::hugePage);
        PixelMemory::release(block);
    }
}

TEST(PixelMemory, ZeroedBlocksAreZeroEvenWhereTheAllocatorHadUsedTheMemoryBefore) {
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        void* used = PixelMemory::allocate(size);
        // Leaves non-zero bytes in memory the allocator may hand out again. Pages fresh from the
        // kernel are zero anyway and would hide a missing clear.
        fill(used, size, 3);
        PixelMemory::release(used);
        void* block = PixelMemory::allocateZeroed(1, size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(allZero(block, size));
        PixelMemory::release(block);
    }
}

// Sizes no memory can hold: near the top of size_t a mapping's length, the
// block and a huge page, would wrap round to a few bytes.
constexpr std::size_t impossibleSizes[] = {SIZE_MAX, SIZE_MAX - 4095, SIZE_MAX - PixelMemory::hugePage,
                                           std::size_t(PTRDIFF_MAX) + 1};

TEST(PixelMemory, RefusesASizeNoMemoryCanHoldAsMallocDoesAndKeepsTheBlockARefusedResizeWasGiven) {
    // One block below the huge-page size and one above it, so that a refused resize is tried on
    // both kinds.
    const std::size_t kept[] = {100, 3 * megabyte};
    for (std::size_t size : impossibleSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(PixelMemory::allocate(size), nullptr);
        EXPECT_EQ(PixelMemory::allocateZeroed(1, size), nullptr);
        // The huge number is tried as the count as well as the element size, since either can make
        // the product impossible.
        EXPECT_EQ(PixelMemory::allocateZeroed(size, 1), nullptr);
        for (std::size_t keptSize : kept) {
            void* block = PixelMemory::allocate(keptSize);
            fill(block, keptSize, 9);
            EXPECT_EQ(PixelMemory::resize(block, size), nullptr) << "resizing " << keptSize;
            // As with realloc, a refused resize leaves the old block valid and owned by the
            // caller, which is why it is still read and released here.
            EXPECT_EQ(firstDifference(block, keptSize, 9), keptSize);
            PixelMemory::release(block);
        }
    }
    // A count times a size that wraps round.
    EXPECT_EQ(PixelMemory::allocateZeroed(SIZE_MAX / 2, 3), nullptr);
    // This product wraps round to exactly 0, so a check made only after multiplying would see a
    // request for no bytes.
    EXPECT_EQ(PixelMemory::allocateZeroed(2, SIZE_MAX / 2 + 1), nullptr);
}

struct Resize {
    std::size_t from;
    std::size_t to;
};

TEST(PixelMemory, ResizingKeepsTheContentsAcrossTheHugePageSize) {
    // The pairs cover growing and shrinking below the huge-page size, crossing it both ways, and
    // growing and shrinking above it.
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
        // Only the shorter length can carry over: both 100 to 200 and 200 to 100 keep 100 bytes.
        // Bytes gained by growing have no promised value.
        const std::size_t kept = std::min(resize.from, resize.to);
        EXPECT_EQ(firstDifference(resized, kept, 11), kept);
        // Writes the whole new length, so a block that kept its old, smaller extent would not go
        // unnoticed. From the resize on, only the new pointer may be used.
        fill(resized, resize.to, 5);
        PixelMemory::release(resized);
    }
    // A null block makes resize allocate, and a size of 0 makes it give the block up and return
    // null, so fresh is not released afterwards. Releasing null must do nothing.
    void* fresh = PixelMemory::resize(nullptr, 3 * megabyte);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(PixelMemory::resize(fresh, 0), nullptr);
    PixelMemory::release(nullptr);
}

// A picture's pixels must stay in a memory checker's sight, whatever their size.
TEST(PixelMemoryDeathTest, UnderTheSanitizerAWriteJustPastAPicturesPixelsIsCaught) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build checks every write";
#else
    for (std::size_t size : {std::size_t(2880000), std::size_t(13200000)}) {
        SCOPED_TRACE(size);
        // The volatile pointer keeps the compiler from reasoning about the block it points to and
        // dropping the write past its end.
        auto* volatile pixels = static_cast<unsigned char*>(PixelMemory::allocate(size));
        // The write happens in a child process, which dies; the block in this process is untouched
        // and still has to be released.
        EXPECT_DEATH(pixels[size] = 1, "heap-buffer-overflow");
        PixelMemory::release(pixels);
    }
#endif
}

// The bytes of every block memcheck keeps on its books, reachable or not.
std::size_t bytesMemcheckKnows() {
    // The counts read below are those of the latest leak check, so one has to run first.
    VALGRIND_DO_QUICK_LEAK_CHECK;
    std::size_t leaked = 0;
    std::size_t dubious = 0;
    std::size_t reachable = 0;
    std::size_t suppressed = 0;
    VALGRIND_COUNT_LEAKS(leaked, dubious, reachable, suppressed);
    // All four classes are added up, so it does not matter how memcheck judges the pointers to a
    // block.
    return leaked + dubious + reachable + suppressed;
}

// Run by the memcheck test under valgrind.
TEST(PixelMemory, UnderMemcheckAPicturesPixelsAreOnItsBooks) {
    if (!RUNNING_ON_VALGRIND) {
        GTEST_SKIP() << "not running under valgrind";
    }
    for (std::size_t size : {std::size_t(2880000), std::size_t(13200000)}) {
        SCOPED_TRACE(size);
        const std::size_t before = bytesMemcheckKnows();
        void* pixels = PixelMemory::allocate(size);
        // Measured while the block is still held. Other allocations may come in between, so the
        // growth is checked as at least size, not exactly.
        const std::size_t held = bytesMemcheckKnows();
        PixelMemory::release(pixels);
        EXPECT_GE(held, before + size);
    }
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
        // A mapping's header line starts with two hex addresses joined by a dash, and its field
        // lines follow. A field name that begins with hex letters, such as AnonHugePages, still
        // fails at the dash or the second number.
        if (header >> std::hex >> start >> dash >> end && dash == '-') {
            // The end address is exclusive: it may already be the start of the next mapping.
            inside = start <= wanted && wanted < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            // The added space lets a search for a flag between two spaces match the last one on
            // the line too.
            return line + " ";
        }
    }
    return "";
}

bool hugePagesOnRequest() {
    std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(setting, modes);
    // The kernel puts the active mode in brackets. If the file cannot be read, modes stays empty
    // and the answer is false, so the test skips.
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

TEST(PixelMemory, TheWholeHugePagesOfABigBlockAreAdvisedAsHugeAndItsTailIsNot) {
    if (underAMemoryChecker()) {
        GTEST_SKIP() << "a memory checker's run leaves every block to malloc";
    }
    if (!hugePagesOnRequest()) {
        GTEST_SKIP() << "this system gives no huge pages on request";
    }
    const std::size_t size = 13200000;  // six whole huge pages and a tail
    auto* block = static_cast<unsigned char*>(PixelMemory::allocate(size));
    // Both lookups must come before the release, after which the addresses may belong to no
    // mapping.
    const std::string interior = mappingFlags(block);
    const std::string tail = mappingFlags(block + 6 * PixelMemory::hugePage);
    PixelMemory::release(block);
    // "hg": advised to be backed by huge pages.
    EXPECT_NE(interior.find(" hg "), std::string::npos) << interior;
    // An address without a mapping gives an empty string, in which no flag would be found either;
    // without this line the next check would then pass for nothing.
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.find(" hg "), std::string::npos) << tail;
}

TEST(PixelMemory, OnceInstalledTheLibraryAllocatesThroughIt) {
    if (underAMemoryChecker()) {
        GTEST_SKIP() << "a memory checker's run leaves every block to malloc";
    }
    PixelMemory::install();
    void* big = al_malloc(3 * megabyte);
    void* small = al_calloc(10, 10);
    // The findings are stored first, so that both blocks go back through the interface that gave
    // them before null restores Allegro's default one. The checks come last, when nothing is left
    // installed for later tests.
    const bool bigOnAHugePage = alignedTo(big, PixelMemory::hugePage);
    const bool smallZeroed = allZero(small, 100);
    al_free(small);
    al_free(big);
    al_set_memory_interface(nullptr);
    EXPECT_TRUE(bigOnAHugePage);
    EXPECT_TRUE(smallZeroed);
}

}  // namespace
}  // namespace kelvo
