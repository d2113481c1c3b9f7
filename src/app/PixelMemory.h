#pragma once

#include <cstddef>

namespace kelvo {

// The memory the library asks for. Start-up fills some 60 MB of picture
// buffers: each picture is decoded, made a texture and copied on its way, in
// blocks of megabytes that live for a moment. Handed out in 4 KB pages, every
// page of them costs the kernel a fault on first touch, and on a virtual
// machine those faults took longer than decoding the pictures. Blocks of at
// least one huge page are therefore mapped on their own, with their whole
// 2 MB stretches in huge pages where the system allows them and the rest in
// ordinary pages; every smaller block comes from the usual allocator. Under
// a memory checker (the sanitizer build, valgrind's memcheck) every block is
// the usual allocator's, so that the checker sees every picture. Like
// malloc, it refuses a size larger than PTRDIFF_MAX.
class PixelMemory {
public:
    static constexpr std::size_t hugePage = std::size_t(2) << 20;

    // Routes the library's allocations through this class; call it before
    // the library is initialised, and before anything else of it.
    static void install();

    static void* allocate(std::size_t size);
    static void* allocateZeroed(std::size_t count, std::size_t size);
    static void* resize(void* block, std::size_t size);
    static void release(void* block);
};

}  // namespace kelvo
