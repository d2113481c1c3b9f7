/*
 * Locates, replaces and reads small files through POSIX calls. Replacing runs in a fixed order:
 * folders, temporary file, sync, rename, folder sync; the outcome names the stage that failed. The
 * helpers report failure as false and leave the reason in errno, so a caller must take it before
 * making another call. Nothing is kept between calls.
 */
#include "app/UserFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

// The base-directory convention asks that a relative path be ignored: it
// would name a different folder from every working directory.
std::optional<std::string> absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    // Unset, empty and relative values are treated alike; an empty one has the terminating zero as
    // its first character.
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return value;
}

// Makes each missing folder of the path, as mkdir -p does.
bool makeFolders(const std::string& folder) {
    // Starting at 1 skips the root's slash. For "/a/b" the first pass makes "/a"; the next finds
    // no slash, takes the whole path and ends the loop.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST is the usual case, since most leading folders are already there.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

// A long text may take more than one write; a short one goes on where it stopped.
bool writeAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        // Interrupted before a byte was written, so the same stretch is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        // If 60 of 100 bytes went out, the next write starts at byte 60 and asks for 40.
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// A rename is only lasting once the folder that holds the name is on disk.
bool syncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = fsync(descriptor) == 0;
    // close may overwrite errno, which replace reads after this returns.
    const int fault = errno;
    close(descriptor);
    errno = fault;
    return synced;
}

}  // namespace

// No slash is added between the parts, so underHome and name must bring their own: "/cfg" and
// "/movra/settings.conf" give "/cfg/movra/settings.conf".
std::optional<std::string> UserFile::locate(const char* variable, const char* underHome, const char* name) {
    if (const auto folder = absoluteFolder(variable)) {
        return *folder + name;
    }
    if (const auto home = absoluteFolder("HOME")) {
        return *home + underHome + name;
    }
    return std::nullopt;
}

UserFile::Outcome UserFile::replace(const std::string& path, const std::string& text) {
    const auto slash = path.rfind('/');
    // "x" gives ".", "/x" gives "/" and "/a/x" gives "/a"; only the last kind may need making.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (slash != std::string::npos && slash > 0 && !makeFolders(folder)) {
        return {Fault::Folder, errno};
    }
    // The temporary file lies in the same folder because rename does not work across file systems.
    // mkstemp fills in the X's in place, so the string must be writable.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return {Fault::Write, errno};
    }
    int fault = 0;
    // mkstemp creates the file for its owner alone, hence the fchmod. The sync must precede the
    // rename, or a crash could leave the final name on incomplete contents. The chain stops at the
    // first failure, so errno belongs to that one.
    if (!writeAll(descriptor, text) || fchmod(descriptor, 0644) != 0 || fsync(descriptor) != 0) {
        fault = errno;
    }
    // close can report a late write error, but an earlier fault is the one kept.
    if (close(descriptor) != 0 && fault == 0) {
        fault = errno;
    }
    // The new file takes the old one's place in one step, or not at all.
    if (fault == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        fault = errno;
    }
    if (fault != 0) {
        unlink(temporary.c_str());
        return {Fault::Write, fault};
    }
    // The new file is already in place here, so Sync tells the caller that only its durability is
    // in doubt.
    if (!syncFolder(folder)) {
        return {Fault::Sync, errno};
    }
    return {};
}

UserFile::Contents UserFile::read(const std::string& path, std::size_t limit) {
    Contents contents;
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // A missing parent folder also gives ENOENT and counts as no file; a refused permission is
        // an error.
        contents.missing = errno == ENOENT;
        contents.error = contents.missing ? 0 : errno;
        return contents;
    }
    char buffer[65536];
    ssize_t count;
    // The limit is checked between chunks, so the text can pass it by up to one buffer. That
    // excess is what marks the file as too long below.
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0 && contents.text.size() <= limit) {
        contents.text.append(buffer, static_cast<std::size_t>(count));
    }
    const int fault = errno;
    close(descriptor);
    // A read that fails midway drops what it had gathered, so no caller sees part of a file.
    if (count < 0) {
        contents.error = fault;
        contents.text.clear();
    }
    contents.tooLong = contents.text.size() > limit;
    return contents;
}

std::string UserFile::firstProblem(const std::string& text, const LineReader& reader) {
    std::istringstream lines(text);
    std::string line;
    // Skipped lines are counted too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        // A '#' later in a line is not a comment; it reaches the reader as part of the value.
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        const std::string problem = reader(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
        if (!problem.empty()) {
            return "line " + std::to_string(number) + " " + problem;
        }
    }
    return "";
}

}  // namespace kelvo
