/* Preloaded into the sanitizer build of the game by the shutdown tests: it
 * leaks memory that no suppression covers, so that a leak is seen through
 * the exit code of the real process. Several blocks are dropped, because a
 * stale copy of the last pointer in a register or on the stack could still
 * keep that one in reach; the volatile store keeps the compiler from
 * leaving out the allocations. */
#include <stdlib.h>

enum { BLOCKS = 8, BLOCK_SIZE = 48 };

static void* volatile planted;

__attribute__((constructor)) static void plant_leak(void) {
    for (int block = 0; block < BLOCKS; ++block) {
        planted = malloc(BLOCK_SIZE);
    }
    planted = NULL;
}
