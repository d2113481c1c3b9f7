#include "userfiles/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

// What a temporary file's name adds to the file's: the marker and as many
// letters, drawn at random, as the alphabet below holds.
const char* const marker = ".writing-";
const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t drawn = 6;

// The names of this process's temporary files, where a signal handler may
// read them: fixed storage, and a state that says when a name is whole.
// A few writes at once at the most; one more is not removed at the end, and
// the next copy removes it instead.
enum : int { freeSlot, filling, whole };
constexpr int slotCount = 8;
struct Slot {
    std::atomic<int> state{freeSlot};
    char name[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the states");
Slot slots[slotCount];

int hold(const std::string& name) {
    if (name.size() >= PATH_MAX) {
        return -1;
    }
    for (int index = 0; index < slotCount; ++index) {
        int expected = freeSlot;
        if (slots[index].state.compare_exchange_strong(expected, filling)) {
            std::memcpy(slots[index].name, name.c_str(), name.size() + 1);
            slots[index].state.store(whole, std::memory_order_release);
            return index;
        }
    }
    return -1;
}

void release(int slot) {
    if (slot >= 0) {
        slots[slot].state.store(freeSlot, std::memory_order_release);
    }
}

// Safe in a signal handler: it only reads the slots and unlinks.
void removeHeld() {
    for (Slot& slot : slots) {
        if (slot.state.load(std::memory_order_acquire) == whole) {
            unlink(slot.name);
        }
    }
}

// The signals that end a program unless it handles them: those Git cleans
// up on, and the limit on a file's size, which strikes as a file is written.
const int endingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ};
struct sigaction before[NSIG];

void removeAndPassOn(int signal) {
    const int fault = errno;
    removeHeld();
    // Blocked while it is handled, the signal raised again arrives as soon
    // as this returns, and does what it did before.
    sigaction(signal, &before[signal], nullptr);
    raise(signal);
    errno = fault;
}

// Locked by this copy and still at its name. A copy removing stale files
// may have taken it in the moment after it was made: then it holds the
// lock, or has removed the file.
bool isOwn(int descriptor) {
    int locked;
    do {
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    // On a file system without locks no copy can tell whose a file is: its
    // temporary files are written, and left, as they always were.
    if (locked != 0 && errno == EWOULDBLOCK) {
        return false;
    }
    struct stat status {};
    return fstat(descriptor, &status) == 0 && status.st_nlink > 0;
}

bool isTemporaryName(const std::string& entry, const std::string& fileName) {
    const std::string start = fileName + marker;
    return entry.size() == start.size() + drawn && entry.compare(0, start.size(), start) == 0 &&
           entry.find_first_not_of(letters, start.size()) == std::string::npos;
}

// Removes the file when no copy holds its lock; only a regular file, never
// a link or what it points to.
void removeIfStale(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        unlink(path.c_str());
    }
    close(descriptor);
}

}  // namespace

void TemporaryFile::removeWhenTheGameEnds() {
    // Twice would hand each signal on to this handler itself.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    std::atexit(removeHeld);
    for (const int signal : endingSignals) {
        struct sigaction current {};
        sigaction(signal, nullptr, &current);
        // A game started to ignore a signal, as nohup does, goes on through it.
        if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction removing {};
        removing.sa_handler = removeAndPassOn;
        sigemptyset(&removing.sa_mask);
        removing.sa_flags = SA_RESTART;
        sigaction(signal, &removing, &before[signal]);
    }
}

void TemporaryFile::removeStale(const std::string& beside) {
    const auto slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : beside.substr(0, slash == 0 ? 1 : slash);
    const std::string fileName = beside.substr(slash == std::string::npos ? 0 : slash + 1);
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(entries)) {
        if (isTemporaryName(entry->d_name, fileName)) {
            removeIfStale(folder + "/" + entry->d_name);
        }
    }
    closedir(entries);
}

TemporaryFile::TemporaryFile(const std::string& beside) : beside(beside) {
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = beside + marker;
        for (std::size_t letter = 0; letter < drawn; ++letter) {
            name += letters[pick() % (sizeof letters - 1)];
        }
        // Created with 0666, it gets what the umask leaves, as every new
        // file of the player's does.
        descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            error = errno;
            return;
        }
        if (descriptor >= 0 && isOwn(descriptor)) {
            // A signal before this leaves the file to the next copy.
            slot = hold(name);
            return;
        }
        if (descriptor >= 0) {
            close(descriptor);
            descriptor = -1;
        }
    }
    error = EEXIST;
}

TemporaryFile::~TemporaryFile() {
    if (descriptor < 0) {
        return;
    }
    if (!placed) {
        unlink(name.c_str());
    }
    release(slot);
    close(descriptor);
}

bool TemporaryFile::takePlace() {
    // Still open, and so still locked, while it is renamed: until it has its
    // place, no copy takes it for one left behind.
    if (std::rename(name.c_str(), beside.c_str()) != 0) {
        return false;
    }
    placed = true;
    release(slot);
    slot = -1;
    return true;
}

}  // namespace kelvo
