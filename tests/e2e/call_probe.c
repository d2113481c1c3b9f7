/* A probe preloaded into the game under test. It records, one line each and
 * at once, the library calls the game's own code makes that start things up,
 * create or destroy a library object, or play and stop a sample; and it can
 * make one of those calls fail. Calls the libraries make among themselves
 * pass through unrecorded, so the record shows what the game asked for. A
 * library function that ends in a tail call looks as if the game made that
 * call (al_convert_bitmap destroying its temporary bitmap), so a destroy is
 * recorded only for an object the game made.
 *
 * MOVRA_PROBE_LOG names the file the lines are appended to.
 * MOVRA_PROBE_FAIL="function:n" makes the game's n-th call of that function
 * fail as the library reports a failure (false or null), without calling it.
 *
 * Lines:
 *   call FUNCTION [ARGUMENT]            a start-up call that succeeded
 *   fail FUNCTION N                     the call made to fail
 *   create KIND HANDLE [DETAILS]        timer PERIOD, display W H, queue,
 *                                       font PATH SIZE, sample PATH, bitmap PATH
 *   destroy KIND HANDLE
 *   play SAMPLE GAIN PAN SPEED MODE ID RESULT   ID is "-" when none was asked for
 *   stop ID
 *   timer start|stop HANDLE             a timer started or stopped
 *   timer speed HANDLE PERIOD           its period set
 *   mixer detach|attach                 the mixer taken off the voice, or put back
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

static int logFile = -1;
static char failName[64];
static long failAt;

/* The address ranges of the game's own program. */
enum { maxSegments = 16 };
static struct { uintptr_t start, end; } gameCode[maxSegments];
static int gameSegments;

static int findGame(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    (void)data;
    for (int i = 0; i < info->dlpi_phnum && gameSegments < maxSegments; ++i) {
        const ElfW(Phdr)* header = &info->dlpi_phdr[i];
        if (header->p_type == PT_LOAD) {
            gameCode[gameSegments].start = info->dlpi_addr + header->p_vaddr;
            gameCode[gameSegments].end = gameCode[gameSegments].start + header->p_memsz;
            ++gameSegments;
        }
    }
    return 1; /* the program itself comes first; the libraries do not matter */
}

__attribute__((constructor)) static void started(void) {
    const char* path = getenv("MOVRA_PROBE_LOG");
    if (path) {
        logFile = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    const char* fail = getenv("MOVRA_PROBE_FAIL");
    const char* colon = fail ? strchr(fail, ':') : NULL;
    if (colon && (size_t)(colon - fail) < sizeof failName) {
        memcpy(failName, fail, (size_t)(colon - fail));
        failAt = strtol(colon + 1, NULL, 10);
    }
    dl_iterate_phdr(findGame, NULL);
}

static int fromGame(const void* caller) {
    const uintptr_t address = (uintptr_t)caller;
    for (int i = 0; i < gameSegments; ++i) {
        if (address >= gameCode[i].start && address < gameCode[i].end) return 1;
    }
    return 0;
}

static void record(const char* format, ...) {
    if (logFile < 0) return;
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(line, sizeof line - 1, format, arguments);
    va_end(arguments);
    if (length < 0) return;
    if (length > (int)sizeof line - 2) length = (int)sizeof line - 2;
    line[length++] = '\n';
    /* One write per line, so a crash loses nothing already recorded. */
    if (write(logFile, line, (size_t)length) < 0) return;
}

/* The objects the game made and has not destroyed. The game decodes its
 * pictures on a second thread while the first goes on, so the list is shared. */
enum { maxLive = 256 };
static const void* live[maxLive];
static int liveCount;
static pthread_mutex_t liveLock = PTHREAD_MUTEX_INITIALIZER;

static void madeByGame(const void* object) {
    pthread_mutex_lock(&liveLock);
    if (liveCount < maxLive) live[liveCount++] = object;
    pthread_mutex_unlock(&liveLock);
}

static int destroyedByGame(const void* object) {
    int found = 0;
    pthread_mutex_lock(&liveLock);
    for (int i = 0; i < liveCount && !found; ++i) {
        if (live[i] == object) {
            live[i] = live[--liveCount];
            found = 1;
        }
    }
    pthread_mutex_unlock(&liveLock);
    return found;
}

/* Counts the game's calls of a function; true when this one is to fail. */
static int failsNow(const char* function, long* calls) {
    ++*calls;
    if (strcmp(function, failName) == 0 && *calls == failAt) {
        record("fail %s %ld", function, *calls);
        return 1;
    }
    return 0;
}

#define REAL(function) ((__typeof__(&function))dlsym(RTLD_NEXT, #function))

/* A start-up call that answers true or false. */
#define STARTUP_CALL(function, parameters, arguments)               \
    bool function parameters {                                      \
        static long calls;                                          \
        if (!fromGame(__builtin_return_address(0)))                 \
            return REAL(function) arguments;                        \
        if (failsNow(#function, &calls)) return false;              \
        const bool result = REAL(function) arguments;               \
        if (result) record("call %s", #function);                   \
        return result;                                              \
    }

STARTUP_CALL(al_install_system, (int version, int (*atexitFunction)(void (*)(void))),
             (version, atexitFunction))
STARTUP_CALL(al_install_keyboard, (void), ())
STARTUP_CALL(al_install_mouse, (void), ())
STARTUP_CALL(al_init_ttf_addon, (void), ())
STARTUP_CALL(al_install_audio, (void), ())
STARTUP_CALL(al_init_acodec_addon, (void), ())
STARTUP_CALL(al_init_image_addon, (void), ())

bool al_reserve_samples(int count) {
    static long calls;
    if (!fromGame(__builtin_return_address(0))) return REAL(al_reserve_samples)(count);
    if (failsNow("al_reserve_samples", &calls)) return false;
    const bool result = REAL(al_reserve_samples)(count);
    if (result) record("call al_reserve_samples %d", count);
    return result;
}

/* A call that creates a library object and answers null when it cannot. The
 * details are printed after the handle. */
#define CREATE_CALL(type, function, kind, parameters, arguments, format, ...) \
    type* function parameters {                                              \
        static long calls;                                                   \
        if (!fromGame(__builtin_return_address(0)))                          \
            return REAL(function) arguments;                                 \
        if (failsNow(#function, &calls)) return NULL;                        \
        type* made = REAL(function) arguments;                               \
        if (made) {                                                          \
            madeByGame(made);                                                \
            record("create " kind " %p" format, (void*)made, __VA_ARGS__);   \
        }                                                                    \
        return made;                                                         \
    }

CREATE_CALL(ALLEGRO_TIMER, al_create_timer, "timer", (double period), (period), " %.9g", period)
CREATE_CALL(ALLEGRO_DISPLAY, al_create_display, "display", (int width, int height), (width, height),
            " %d %d", width, height)
CREATE_CALL(ALLEGRO_EVENT_QUEUE, al_create_event_queue, "queue", (void), (), "%s", "")
CREATE_CALL(ALLEGRO_FONT, al_load_ttf_font, "font", (const char* path, int size, int flags),
            (path, size, flags), " %s %d", path, size)
CREATE_CALL(ALLEGRO_SAMPLE, al_load_sample, "sample", (const char* path), (path), " %s", path)
CREATE_CALL(ALLEGRO_BITMAP, al_load_bitmap, "bitmap", (const char* path), (path), " %s", path)

#define DESTROY_CALL(type, function, kind)                          \
    void function(type* object) {                                   \
        if (fromGame(__builtin_return_address(0)) &&                \
            destroyedByGame(object))                                \
            record("destroy " kind " %p", (void*)object);           \
        REAL(function)(object);                                     \
    }

DESTROY_CALL(ALLEGRO_TIMER, al_destroy_timer, "timer")
DESTROY_CALL(ALLEGRO_DISPLAY, al_destroy_display, "display")
DESTROY_CALL(ALLEGRO_EVENT_QUEUE, al_destroy_event_queue, "queue")
DESTROY_CALL(ALLEGRO_FONT, al_destroy_font, "font")
DESTROY_CALL(ALLEGRO_SAMPLE, al_destroy_sample, "sample")
DESTROY_CALL(ALLEGRO_BITMAP, al_destroy_bitmap, "bitmap")

static const char* modeName(ALLEGRO_PLAYMODE mode) {
    switch (mode) {
        case ALLEGRO_PLAYMODE_ONCE: return "once";
        case ALLEGRO_PLAYMODE_LOOP: return "loop";
        case ALLEGRO_PLAYMODE_BIDIR: return "bidir";
        default: return "other";
    }
}

bool al_play_sample(ALLEGRO_SAMPLE* sample, float gain, float pan, float speed, ALLEGRO_PLAYMODE mode,
                    ALLEGRO_SAMPLE_ID* id) {
    const bool played = REAL(al_play_sample)(sample, gain, pan, speed, mode, id);
    if (fromGame(__builtin_return_address(0))) {
        char idText[48] = "-";
        if (id) snprintf(idText, sizeof idText, "%d:%d", id->_index, id->_id);
        record("play %p %.9g %.9g %.9g %s %s %d", (void*)sample, gain, pan, speed, modeName(mode), idText,
               played);
    }
    return played;
}

void al_stop_sample(ALLEGRO_SAMPLE_ID* id) {
    if (fromGame(__builtin_return_address(0))) record("stop %d:%d", id->_index, id->_id);
    REAL(al_stop_sample)(id);
}

/* The timers, which the game starts and stops as something needs them. */
void al_start_timer(ALLEGRO_TIMER* timer) {
    if (fromGame(__builtin_return_address(0))) record("timer start %p", (void*)timer);
    REAL(al_start_timer)(timer);
}

void al_stop_timer(ALLEGRO_TIMER* timer) {
    if (fromGame(__builtin_return_address(0))) record("timer stop %p", (void*)timer);
    REAL(al_stop_timer)(timer);
}

void al_set_timer_speed(ALLEGRO_TIMER* timer, double period) {
    if (fromGame(__builtin_return_address(0))) record("timer speed %p %.9g", (void*)timer, period);
    REAL(al_set_timer_speed)(timer, period);
}

/* The mixer taken off the sound device's voice while the sound is off. */
bool al_detach_mixer(ALLEGRO_MIXER* mixer) {
    if (fromGame(__builtin_return_address(0))) record("mixer detach");
    return REAL(al_detach_mixer)(mixer);
}

bool al_attach_mixer_to_voice(ALLEGRO_MIXER* mixer, ALLEGRO_VOICE* voice) {
    if (fromGame(__builtin_return_address(0))) record("mixer attach");
    return REAL(al_attach_mixer_to_voice)(mixer, voice);
}
