/* A probe preloaded into a program under measurement. It writes to the file
 * named by MOVRA_PROBE_OUT, as they happen:
 *   flip WALL CPU PRINT   each al_flip_display: the monotonic time and the
 *                         process's CPU time once it returned (or the
 *                         refresh it waits for, below), and the
 *                         fingerprint of the frame it showed
 *   thread TID CREATOR    each thread the program starts, with the library
 *                         call that started it
 *   thread_end TID WALL CPU VOLUNTARY NONVOLUNTARY
 *                         each thread that ends: the monotonic time, its
 *                         nanoseconds on a CPU and its voluntary and
 *                         involuntary context switches, so that a thread
 *                         gone before the benchmark reads it still counts
 *   sample WALL PLAYED    each al_play_sample: the monotonic time it was
 *                         called and whether a sample then played (1) or
 *                         the library refused it (0)
 * and at exit the time the process started, the moments at which start-up's
 * steps begin and end, the peak resident memory when the window is
 * destroyed, the final peak and the time of exit. The program itself is not
 * changed.
 *
 * With MOVRA_FLIP_HZ set, each flip waits as a driver that syncs the flip to
 * a screen of that refresh rate makes it wait: it returns at the next
 * refresh after the real flip, the refreshes falling every 1/HZ s on the
 * monotonic clock. The virtual display never waits in a flip; so the game
 * runs there as on a 60 or a 30 Hz screen. The flip is then written with
 * the moment of its refresh, when its frame shows, and before the wait, so
 * that a frame already seen on the virtual screen is in the file.
 *
 * A frame's fingerprint is a hash of every al_draw_bitmap since the flip
 * before, in order: which picture, where, and how. The pictures never change,
 * so two frames with the same fingerprint show the same pictures in the same
 * places; text is left out, so the play screen's clock does not count as a
 * change. Flips are written at once so that the benchmark and the tests can
 * follow a running program, and a write per frame costs microseconds against
 * the milliseconds a frame takes.
 *
 * A thread is named by the Allegro call that was running when it was
 * started (al_start_timer starts the timer thread, al_install_audio,
 * al_reserve_samples and al_attach_mixer_to_voice the sound's), or else by
 * the library that started it.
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
#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int out = -1;
static long long startedAt;
static long peakBeforeClose = -1;
/* FNV-1a's start: the fingerprint of a frame that draws no picture. */
#define EMPTY_FRAME 0xcbf29ce484222325ULL
static uint64_t fingerprint = EMPTY_FRAME;
/* The screen's refresh period in nanoseconds; 0 while flips do not wait. */
static long long refreshPeriod;

enum { maxMarks = 8 };
static struct mark {
    const char* name;
    long long wall;
} marks[maxMarks];
static int markCount;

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

/* One line in a single write, so that lines from two threads never mix. */
static void writeLine(const char* line, int length) {
    if (out >= 0 && length > 0) {
        ssize_t written = write(out, line, (size_t)length);
        (void)written;
    }
}

__attribute__((constructor)) static void started(void) {
    startedAt = now(CLOCK_MONOTONIC);
    const char* path = getenv("MOVRA_PROBE_OUT");
    if (path) {
        out = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    }
    const char* rate = getenv("MOVRA_FLIP_HZ");
    const double hertz = rate ? strtod(rate, NULL) : 0.0;
    if (hertz > 0.0) {
        refreshPeriod = (long long)(1e9 / hertz + 0.5);
    }
}

__attribute__((destructor)) static void finished(void) {
    if (out < 0) return;
    dprintf(out, "start %lld\nexit %lld\npeak_kb %ld\npeak_before_close_kb %ld\n", startedAt,
            now(CLOCK_MONOTONIC), peakKilobytes(), peakBeforeClose);
    for (int i = 0; i < markCount; ++i) {
        dprintf(out, "mark_%s %lld\n", marks[i].name, marks[i].wall);
    }
    /* A thread that ends now must not write into a file opened after this. */
    const int file = out;
    out = -1;
    close(file);
}

#define REAL(function, type) ((type)dlsym(RTLD_NEXT, function))

/* FNV-1a, over the bytes of each drawing in turn. */
static void hashBytes(const void* bytes, size_t size) {
    const unsigned char* byte = bytes;
    for (size_t i = 0; i < size; ++i) {
        fingerprint = (fingerprint ^ byte[i]) * 0x100000001b3ULL;
    }
}

void al_draw_bitmap(void* bitmap, float x, float y, int flags) {
    static void (*realDraw)(void*, float, float, int);
    if (!realDraw) {
        realDraw = REAL("al_draw_bitmap", void (*)(void*, float, float, int));
    }
    hashBytes(&bitmap, sizeof bitmap);
    hashBytes(&x, sizeof x);
    hashBytes(&y, sizeof y);
    hashBytes(&flags, sizeof flags);
    realDraw(bitmap, x, y, flags);
}

void al_flip_display(void) {
    static void (*realFlip)(void);
    if (!realFlip) {
        realFlip = REAL("al_flip_display", void (*)(void));
    }
    realFlip();
    long long wall = now(CLOCK_MONOTONIC);
    const long long cpu = now(CLOCK_PROCESS_CPUTIME_ID);
    if (refreshPeriod > 0) {
        wall = (wall / refreshPeriod + 1) * refreshPeriod;
    }
    char line[96];
    writeLine(line, snprintf(line, sizeof line, "flip %lld %lld %016llx\n", wall, cpu,
                             (unsigned long long)fingerprint));
    fingerprint = EMPTY_FRAME;
    if (refreshPeriod > 0) {
        const struct timespec refresh = {wall / 1000000000LL, wall % 1000000000LL};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &refresh, NULL) == EINTR) {
        }
    }
}

/* Destroying the window turns every picture still alive into a memory copy,
 * so the peak before that and the peak at exit are told apart. */
void al_destroy_display(void* display) {
    if (peakBeforeClose < 0) {
        peakBeforeClose = peakKilobytes();
    }
    REAL("al_destroy_display", void (*)(void*))(display);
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

/* Which of the calls that start threads runs on this thread, if any. */
static __thread const char* calling;

void* al_create_display(int width, int height) {
    markStep("window");
    calling = "al_create_display";
    void* display = REAL("al_create_display", void* (*)(int, int))(width, height);
    calling = NULL;
    markStep("window_open");
    return display;
}

_Bool al_install_audio(void) {
    markStep("audio");
    calling = "al_install_audio";
    const _Bool installed = REAL("al_install_audio", _Bool (*)(void))();
    calling = NULL;
    return installed;
}

_Bool al_reserve_samples(int count) {
    calling = "al_reserve_samples";
    const _Bool reserved = REAL("al_reserve_samples", _Bool (*)(int))(count);
    calling = NULL;
    markStep("samples");
    return reserved;
}

_Bool al_install_system(int version, int (*atexitFunction)(void (*)(void))) {
    calling = "al_install_system";
    const _Bool installed =
        REAL("al_install_system", _Bool (*)(int, int (*)(void (*)(void))))(version, atexitFunction);
    calling = NULL;
    return installed;
}

/* The sound switched on again puts the mixer back on the voice, and on
 * OpenAL that starts Allegro's voice thread anew. */
_Bool al_attach_mixer_to_voice(void* mixer, void* voice) {
    calling = "al_attach_mixer_to_voice";
    const _Bool attached = REAL("al_attach_mixer_to_voice", _Bool (*)(void*, void*))(mixer, voice);
    calling = NULL;
    return attached;
}

void al_start_timer(void* timer) {
    calling = "al_start_timer";
    REAL("al_start_timer", void (*)(void*))(timer);
    calling = NULL;
}

_Bool al_play_sample(void* sample, float gain, float pan, float speed, int loop, void* id) {
    const long long wall = now(CLOCK_MONOTONIC);
    calling = "al_play_sample";
    const _Bool playing =
        REAL("al_play_sample", _Bool (*)(void*, float, float, float, int, void*))(sample, gain, pan, speed, loop, id);
    calling = NULL;
    char line[64];
    writeLine(line, snprintf(line, sizeof line, "sample %lld %d\n", wall, playing ? 1 : 0));
    return playing;
}

_Bool al_init_image_addon(void) {
    markStep("pictures");
    return REAL("al_init_image_addon", _Bool (*)(void))();
}

void* al_create_event_queue(void) {
    markStep("queue");
    return REAL("al_create_event_queue", void* (*)(void))();
}

struct start {
    void* (*routine)(void*);
    void* argument;
    char creator[64];
};

/* The libraries that only pass a thread's start on. */
static int passesOn(const char* object) {
    static const char* const passers[] = {"flip_probe", "libc.so", "libstdc++", "libgcc_s"};
    for (size_t i = 0; i < sizeof passers / sizeof *passers; ++i) {
        if (strstr(object, passers[i])) return 1;
    }
    return 0;
}

static void nameCreator(char* creator, size_t size) {
    if (calling) {
        snprintf(creator, size, "%s", calling);
        return;
    }
    void* frames[64];
    const int count = backtrace(frames, 64);
    for (int i = 1; i < count; ++i) {
        Dl_info info;
        if (dladdr(frames[i], &info) && info.dli_fname && !passesOn(info.dli_fname)) {
            const char* slash = strrchr(info.dli_fname, '/');
            snprintf(creator, size, "%s", slash ? slash + 1 : info.dli_fname);
            return;
        }
    }
    snprintf(creator, size, "unknown");
}

/* The first number after a label in one of this thread's files under /proc. */
static long long threadFigure(const char* file, const char* label) {
    char path[64];
    snprintf(path, sizeof path, "/proc/thread-self/%s", file);
    FILE* figures = fopen(path, "r");
    char line[256];
    long long figure = -1;
    const size_t length = strlen(label);
    while (figures && fgets(line, sizeof line, figures)) {
        if (strncmp(line, label, length) == 0) {
            figure = strtoll(line + length, NULL, 10);
            break;
        }
    }
    if (figures) fclose(figures);
    return figure;
}

/* Runs as the thread returns or exits. */
static void threadEnded(void* unused) {
    (void)unused;
    char line[128];
    writeLine(line, snprintf(line, sizeof line, "thread_end %d %lld %lld %lld %lld\n", (int)gettid(),
                             now(CLOCK_MONOTONIC), threadFigure("schedstat", ""),
                             threadFigure("status", "voluntary_ctxt_switches:"),
                             threadFigure("status", "nonvoluntary_ctxt_switches:")));
}

static void* startThread(void* given) {
    struct start start = *(struct start*)given;
    free(given);
    char line[96];
    writeLine(line, snprintf(line, sizeof line, "thread %d %s\n", (int)gettid(), start.creator));
    void* result;
    pthread_cleanup_push(threadEnded, NULL);
    result = start.routine(start.argument);
    pthread_cleanup_pop(1);
    return result;
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*), void* argument) {
    static int (*realCreate)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    if (!realCreate) {
        realCreate = REAL("pthread_create", int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*));
    }
    struct start* start = malloc(sizeof *start);
    if (!start) {
        return realCreate(thread, attributes, routine, argument);
    }
    start->routine = routine;
    start->argument = argument;
    nameCreator(start->creator, sizeof start->creator);
    const int failed = realCreate(thread, attributes, startThread, start);
    if (failed) {
        free(start);
    }
    return failed;
}
