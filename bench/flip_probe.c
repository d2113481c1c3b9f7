/* A probe preloaded into a program under measurement: it records the
 * monotonic time and the process's CPU time of every al_flip_display, the
 * time the process started, the moments at which start-up's steps begin
 * and end, and the peak resident memory when the window is destroyed; at
 * exit it writes them with the final peak and the time of exit to the file
 * named by MOVRA_PROBE_OUT. The program itself is not changed.
 *
 * The step marks are taken at the first call of calls that the game and the
 * floor make in the same order, on their main thread:
 *   window          al_create_display begins
 *   window_open     al_create_display returns
 *   audio           al_install_audio begins (the font is loaded before)
 *   samples         al_reserve_samples returns
 *   pictures        al_init_image_addon begins
 *   queue           al_create_event_queue begins (every picture is loaded) */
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

enum { maxMarks = 8 };
static struct mark {
    const char* name;
    long long wall;
} marks[maxMarks];
static int markCount;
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
    fprintf(out, "start %lld\nexit %lld\npeak_kb %ld\npeak_before_close_kb %ld\n", startedAt,
            now(CLOCK_MONOTONIC), peakKilobytes(), peakBeforeClose);
    for (int i = 0; i < markCount; ++i) {
        fprintf(out, "mark_%s %lld\n", marks[i].name, marks[i].wall);
    }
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

/* Marks the first time a step is reached. */
static void markStep(const char* name) {
    for (int i = 0; i < markCount; ++i) {
        if (strcmp(marks[i].name, name) == 0) return;
    }
    if (markCount < maxMarks) {
        marks[markCount].name = name;
        marks[markCount].wall = now(CLOCK_MONOTONIC);
        ++markCount;
    }
}

#define REAL(function, type) ((type)dlsym(RTLD_NEXT, function))

void* al_create_display(int width, int height) {
    markStep("window");
    void* display = REAL("al_create_display", void* (*)(int, int))(width, height);
    markStep("window_open");
    return display;
}

_Bool al_install_audio(void) {
    markStep("audio");
    return REAL("al_install_audio", _Bool (*)(void))();
}

_Bool al_reserve_samples(int count) {
    const _Bool reserved = REAL("al_reserve_samples", _Bool (*)(int))(count);
    markStep("samples");
    return reserved;
}

_Bool al_init_image_addon(void) {
    markStep("pictures");
    return REAL("al_init_image_addon", _Bool (*)(void))();
}

void* al_create_event_queue(void) {
    markStep("queue");
    return REAL("al_create_event_queue", void* (*)(void))();
}
