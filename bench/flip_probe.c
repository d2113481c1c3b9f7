/* A probe preloaded into a program under measurement: it records the
 * monotonic time and the process's CPU time of every al_flip_display, the
 * time the process started and the peak resident memory when the window is
 * destroyed, and at exit writes them with the final peak to the file named by
 * MOVRA_PROBE_OUT. The program itself is not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { maxFlips = 1 << 20 };

static struct flip {
    long long wall;
    long long cpu;
} flips[maxFlips];
static size_t flipCount;
static long long startedAt;
static long peakBeforeClose = -1;
static void (*realFlip)(void);
static void (*realDestroyDisplay)(void*);

static long long now(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long peakKilobytes(void) {
    FILE* status = fopen("/proc/self/status", "r");
    char line[256];
    long peak = -1;
    while (status && fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0) {
            peak = strtol(line + 6, NULL, 10);
        }
    }
    if (status) fclose(status);
    return peak;
}

__attribute__((constructor)) static void started(void) { startedAt = now(CLOCK_MONOTONIC); }

__attribute__((destructor)) static void finished(void) {
    const char* path = getenv("MOVRA_PROBE_OUT");
    FILE* out = path ? fopen(path, "w") : NULL;
    if (!out) return;
    fprintf(out, "start %lld\npeak_kb %ld\npeak_before_close_kb %ld\n", startedAt, peakKilobytes(),
            peakBeforeClose);
    for (size_t i = 0; i < flipCount; ++i) {
        fprintf(out, "flip %lld %lld\n", flips[i].wall, flips[i].cpu);
    }
    fclose(out);
}

void al_flip_display(void) {
    if (!realFlip) {
        realFlip = (void (*)(void))dlsym(RTLD_NEXT, "al_flip_display");
    }
    realFlip();
    if (flipCount < maxFlips) {
        flips[flipCount].wall = now(CLOCK_MONOTONIC);
        flips[flipCount].cpu = now(CLOCK_PROCESS_CPUTIME_ID);
        ++flipCount;
    }
}

/* Destroying the window turns every picture still alive into a memory copy,
 * so the peak before that and the peak at exit are told apart. */
void al_destroy_display(void* display) {
    if (!realDestroyDisplay) {
        realDestroyDisplay = (void (*)(void*))dlsym(RTLD_NEXT, "al_destroy_display");
    }
    if (peakBeforeClose < 0) {
        peakBeforeClose = peakKilobytes();
    }
    realDestroyDisplay(display);
}
