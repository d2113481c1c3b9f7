#include "userfiles/UserFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "userfiles/TemporaryFile.h"

namespace kelvo {

namespace {

// Links to links are followed this far, as the kernel does.
constexpr int maxLinks = 40;
// A copy holds the lock for one line and its sync; one that holds it far
// longer has stopped, and is not waited for without end.
constexpr auto lockPatience = std::chrono::seconds(2);
// Each new attempt means another copy took the file away within the moment
// this one looked at it; copies do that only to a damaged file, once.
constexpr int placeAttempts = 8;

UserFile::Stamp stampOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its links are followed: the one a write
// replaces. Nothing, with errno set, for a loop of links.
std::optional<std::string> linkTarget(std::string path) {
    for (int hop = 0; hop < maxLinks; ++hop) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX), '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target[0] == '/' ? target : folderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Makes each missing folder of the path, as mkdir -p does. The folders
// hold the player's own files, so only the player may look into them.
bool makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// Where a write goes: the file the path leads to once its links are
// followed, in its own folder, made if need be. Whatever stands there must
// be a regular file, or nothing yet.
UserFile::Outcome placeOf(const std::string& path, std::string& target, struct stat& status, bool& existed) {
    const auto followed = linkTarget(path);
    if (!followed) {
        return {UserFile::Fault::Write, errno};
    }
    target = *followed;
    if (!makeFolders(folderOf(target))) {
        return {UserFile::Fault::Folder, errno};
    }
    existed = lstat(target.c_str(), &status) == 0;
    if (existed && !S_ISREG(status.st_mode)) {
        return {UserFile::Fault::NotRegular, 0};
    }
    return {};
}

// A long text may take more than one write; a short one goes on where it
// stopped. A write that makes no progress would go on for ever, and leaves
// errno as it was, so it is taken for the failure it is.
bool writeAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count == 0) {
            errno = EIO;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// A new name is only lasting once the folder that holds it is on disk.
bool syncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = fsync(descriptor) == 0;
    const int fault = errno;
    close(descriptor);
    errno = fault;
    return synced;
}

// Waits a while for the lock; a file system without locks is written all
// the same, as it always was.
bool lock(int descriptor, int kind) {
    const auto deadline = std::chrono::steady_clock::now() + lockPatience;
    while (flock(descriptor, kind | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Whether the open file is still the one the name leads to: another copy
// may have kept it aside, or replaced it, while this one waited for it.
bool isAt(int descriptor, const std::string& name) {
    struct stat opened {};
    struct stat named {};
    return fstat(descriptor, &opened) == 0 && lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Opens the file a line is added to, made if need be, under its lock. A
// file that another copy took away while this one waited for the lock is
// let go for the one that now stands at its name.
UserFile::Outcome openLocked(const std::string& path, std::string& target, int& descriptor) {
    for (int attempt = 0; attempt < placeAttempts; ++attempt) {
        struct stat status {};
        bool existed = false;
        if (const UserFile::Outcome refused = placeOf(path, target, status, existed);
            refused.fault != UserFile::Fault::Nothing) {
            return refused;
        }
        descriptor = open(target.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            return {UserFile::Fault::Write, errno};
        }
        UserFile::Outcome refused;
        if (fstat(descriptor, &status) != 0) {
            refused = {UserFile::Fault::Write, errno};
        } else if (!S_ISREG(status.st_mode)) {
            refused = {UserFile::Fault::NotRegular, 0};
        } else if (!lock(descriptor, LOCK_EX)) {
            refused = {UserFile::Fault::Write, EWOULDBLOCK};
        } else if (isAt(descriptor, target)) {
            return {};
        }
        close(descriptor);
        descriptor = -1;
        if (refused.fault != UserFile::Fault::Nothing) {
            return refused;
        }
    }
    return {UserFile::Fault::Write, EAGAIN};
}

// Writes the text to a temporary file beside the target, with the mode of
// the file it replaces, and renames it over the target. Its descriptor is
// closed only once it has its place, which keeps it locked till then; the
// sync has told of any write that failed.
UserFile::Outcome writeInPlace(const std::string& target, const std::string& text, const struct stat* replaced) {
    TemporaryFile temporary(target);
    const int descriptor = temporary.getDescriptor();
    if (descriptor < 0) {
        return {UserFile::Fault::Write, temporary.getError()};
    }
    // The new file takes the old one's place in one step, or not at all.
    if (!writeAll(descriptor, text) || (replaced && fchmod(descriptor, replaced->st_mode & 07777) != 0) ||
        fsync(descriptor) != 0 || !temporary.takePlace()) {
        return {UserFile::Fault::Write, errno};
    }
    if (!syncFolder(folderOf(target))) {
        return {UserFile::Fault::Sync, errno};
    }
    return {};
}

}  // namespace

bool UserFile::Stamp::operator==(const Stamp& other) const {
    return device == other.device && node == other.node && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

UserFile::Contents UserFile::read(std::size_t limit) const {
    Contents contents;
    const auto fail = [&contents](Found found, int error) {
        contents.found = found;
        contents.error = error;
        return contents;
    };
    // A FIFO or a device is never opened: opening one may wait for a writer
    // or set a machine going.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? fail(Found::Missing, 0) : fail(Found::Unreadable, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(Found::NotRegular, 0);
    }
    // Should something else take the file's place meanwhile, opening it
    // still does not wait.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT ? fail(Found::Missing, 0) : fail(Found::Unreadable, errno);
    }
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int fault = errno;
        close(descriptor);
        return S_ISREG(status.st_mode) ? fail(Found::Unreadable, fault) : fail(Found::NotRegular, 0);
    }
    if (!lock(descriptor, LOCK_SH)) {
        close(descriptor);
        return fail(Found::Unreadable, EWOULDBLOCK);
    }
    // The state is taken under the lock, so that it is the one read.
    fstat(descriptor, &status);
    contents.stamp = stampOf(status);
    char buffer[65536];
    ssize_t count = 0;
    while (contents.text.size() <= limit) {
        count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        contents.text.append(buffer, static_cast<std::size_t>(count));
    }
    const int fault = errno;
    close(descriptor);
    if (count < 0) {
        contents.text.clear();
        return fail(Found::Unreadable, fault);
    }
    contents.found = contents.text.size() > limit ? Found::TooLong : Found::Text;
    return contents;
}

std::optional<UserFile::Stamp> UserFile::stamp() const {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return stampOf(status);
}

void UserFile::removeStaleTemporaries() const {
    if (const auto target = linkTarget(path)) {
        TemporaryFile::removeStale(*target);
    }
}

UserFile::Outcome UserFile::replace(const std::string& text) const {
    std::string target;
    struct stat status {};
    bool existed = false;
    if (const Outcome refused = placeOf(path, target, status, existed); refused.fault != Fault::Nothing) {
        return refused;
    }
    // The old file's lock is held until the new one has its name, so that a
    // copy keeping the old one aside finds it replaced. One closed to the
    // player's reading is replaced all the same, as it always was.
    const int old = existed ? open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW) : -1;
    if (old >= 0 && !lock(old, LOCK_EX)) {
        close(old);
        return {Fault::Write, EWOULDBLOCK};
    }
    const Outcome written = writeInPlace(target, text, existed ? &status : nullptr);
    if (old >= 0) {
        close(old);
    }
    return written;
}

UserFile::Outcome UserFile::append(const std::string& line, const std::string& heading, std::size_t limit,
                                   std::optional<Stamp>& stamp, bool onlyIfUnchanged) const {
    std::string target;
    int descriptor = -1;
    if (const Outcome refused = openLocked(path, target, descriptor); refused.fault != Fault::Nothing) {
        return refused;
    }
    const std::string folder = folderOf(target);
    const auto finish = [descriptor](Outcome outcome) {
        close(descriptor);
        return outcome;
    };
    // Only under the lock is the end of the file where this line goes. The
    // file is open for reading too, to see how its last line ends.
    struct stat status {};
    fstat(descriptor, &status);
    const off_t size = status.st_size;
    const bool wasKnown = size == 0 ? !stamp || stamp->size == 0 : stamp && *stamp == stampOf(status);
    if (onlyIfUnchanged && !wasKnown) {
        return finish({Fault::Changed, 0});
    }
    std::string text = size == 0 ? heading + line : line;
    if (char last = '\n'; size > 0 && pread(descriptor, &last, 1, size - 1) == 1 && last != '\n') {
        text = "\n" + line;
    }
    if (static_cast<std::size_t>(size) + text.size() > limit) {
        return finish({Fault::TooLong, 0});
    }
    if (!writeAll(descriptor, text)) {
        const int fault = errno;
        // Half a line would make the whole file unreadable.
        if (ftruncate(descriptor, size) != 0) {
            return finish({Fault::Torn, fault});
        }
        return finish({Fault::Write, fault});
    }
    if (wasKnown && fstat(descriptor, &status) == 0) {
        stamp = stampOf(status);
    }
    // The line is in place; a slow disk's sync holds up no other copy.
    flock(descriptor, LOCK_UN);
    // A file made just now lasts a crash only once its folder is on disk.
    if (fsync(descriptor) != 0 || (size == 0 && !syncFolder(folder))) {
        return finish({Fault::Sync, errno});
    }
    return finish({});
}

UserFile::Aside UserFile::keepAside(const Stamp& judged) const {
    // Through a link, the file it points to is kept aside in its own folder,
    // and the link stays where the player made it.
    const auto target = linkTarget(path);
    if (!target) {
        return {Aside::Result::Failed, "", errno};
    }
    const int descriptor = open(target->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0) {
        return errno == ENOENT ? Aside{Aside::Result::Changed, "", EAGAIN} : Aside{Aside::Result::Failed, "", errno};
    }
    const auto finish = [descriptor](Aside aside) {
        close(descriptor);
        return aside;
    };
    // Under the lock no copy adds to the file or replaces it, so a line is
    // added either to the file as judged, before, or to the next, after.
    if (!lock(descriptor, LOCK_EX)) {
        return finish({Aside::Result::Failed, "", EWOULDBLOCK});
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || stampOf(status) != judged || !isAt(descriptor, *target)) {
        return finish({Aside::Result::Changed, "", EAGAIN});
    }
    // Linking first means a kept file is never replaced: the link fails
    // where the name is taken, and the next name is tried.
    for (int number = 1;; ++number) {
        const std::string name = *target + ".damaged" + (number == 1 ? "" : "-" + std::to_string(number));
        if (link(target->c_str(), name.c_str()) == 0) {
            if (unlink(target->c_str()) == 0) {
                return finish({Aside::Result::Kept, name, 0});
            }
            const int fault = errno;
            unlink(name.c_str());
            return finish({Aside::Result::Failed, "", fault});
        }
        if (errno != EEXIST) {
            return finish({Aside::Result::Failed, "", errno});
        }
    }
}

}  // namespace kelvo
