/* Preloaded into the sanitizer build of the game by the tests. The GL
 * driver is unloaded as the last window closes, and what it keeps until
 * then is reported at exit as a leak in a module with no name, which no
 * suppression can match; how much it keeps depends on the machine, such as
 * its number of cores. Kept loaded, the driver is named in the report and
 * its suppression holds. Every other library is unloaded as usual. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <string.h>

int dlclose(void* handle) {
    static int (*next)(void*);
    if (!next) {
        next = (int (*)(void*))dlsym(RTLD_NEXT, "dlclose");
    }
    struct link_map* library = NULL;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library && strstr(library->l_name, "_dri.so")) {
        return 0;
    }
    return next(handle);
}
