#include "userfiles/UserFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

// Links to links are followed this far, as the kernel does.
constexpr int maxLinks = 40;
// A copy holds the lock for one line and its sync; one that holds it far
// longer has stopped, and is not waited for without end.
constexpr auto lockPatience = std::chrono::seconds(2);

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

// A temporary file beside the one it will replace. Created with 0666, it
// gets what the umask leaves, as every new file of the player's does.
int makeTemporary(const std::string& beside, std::string& name) {
    std::random_device seed;
    std::mt19937 pick(seed());
    const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = beside + ".";
        for (int letter = 0; letter < 6; ++letter) {
            name += letters[pick() % (sizeof letters - 1)];
        }
        const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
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

UserFile::Outcome UserFile::replace(const std::string& text) const {
    std::string target;
    struct stat status {};
    bool existed = false;
    if (const Outcome refused = placeOf(path, target, status, existed); refused.fault != Fault::Nothing) {
        return refused;
    }
    const std::string folder = folderOf(target);
    std::string temporary;
    const int descriptor = makeTemporary(target, temporary);
    if (descriptor < 0) {
        return {Fault::Write, errno};
    }
    int fault = 0;
    if (!writeAll(descriptor, text) || (existed && fchmod(descriptor, status.st_mode & 07777) != 0) ||
        fsync(descriptor) != 0) {
        fault = errno;
    }
    if (close(descriptor) != 0 && fault == 0) {
        fault = errno;
    }
    // The new file takes the old one's place in one step, or not at all.
    if (fault == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        fault = errno;
    }
    if (fault != 0) {
        unlink(temporary.c_str());
        return {Fault::Write, fault};
    }
    if (!syncFolder(folder)) {
        return {Fault::Sync, errno};
    }
    return {};
}

UserFile::Outcome UserFile::append(const std::string& line, const std::string& heading, std::size_t limit,
                                   std::optional<Stamp>& stamp) const {
    std::string target;
    struct stat status {};
    bool existed = false;
    if (const Outcome refused = placeOf(path, target, status, existed); refused.fault != Fault::Nothing) {
        return refused;
    }
    const std::string folder = folderOf(target);
    const int descriptor = open(target.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return {Fault::Write, errno};
    }
    const auto finish = [descriptor](Outcome outcome) {
        close(descriptor);
        return outcome;
    };
    if (fstat(descriptor, &status) != 0) {
        return finish({Fault::Write, errno});
    }
    if (!S_ISREG(status.st_mode)) {
        return finish({Fault::NotRegular, 0});
    }
    if (!lock(descriptor, LOCK_EX)) {
        return finish({Fault::Write, EWOULDBLOCK});
    }
    // Only under the lock is the end of the file where this line goes. The
    // file is open for reading too, to see how its last line ends.
    fstat(descriptor, &status);
    const off_t size = status.st_size;
    const bool wasKnown = size == 0 ? !stamp || stamp->size == 0 : stamp && *stamp == stampOf(status);
    std::string text = line;
    if (size == 0) {
        text = heading + line;
    } else {
        char last = '\n';
        if (pread(descriptor, &last, 1, size - 1) == 1 && last != '\n') {
            text = "\n" + line;
        }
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

std::optional<std::string> UserFile::keepAside() const {
    // Through a link, the file it points to is kept aside in its own folder,
    // and the link stays where the player made it.
    const auto target = linkTarget(path);
    if (!target) {
        return std::nullopt;
    }
    // Linking first means a kept file is never replaced: the link fails
    // where the name is taken, and the next name is tried.
    for (int number = 1;; ++number) {
        const std::string name = *target + ".damaged" + (number == 1 ? "" : "-" + std::to_string(number));
        if (link(target->c_str(), name.c_str()) == 0) {
            if (unlink(target->c_str()) == 0) {
                return name;
            }
            const int fault = errno;
            unlink(name.c_str());
            errno = fault;
            return std::nullopt;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
}

}  // namespace kelvo
