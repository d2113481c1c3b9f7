#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>

#include <sys/types.h>

namespace kelvo {

// A small file of the player's own. Reading takes only a regular file and
// never blocks on anything else at the path. Writing keeps the player's
// arrangement: through a symbolic link the file it points to is written, in
// its own folder, with its mode; a new file gets the mode the umask leaves
// of 0666, and new folders are the player's alone (0700). Every copy of the
// game running at once may read and write the same file.
class UserFile {
public:
    // Where a write stopped, with the error number it met. Torn: a line
    // was cut short and could not be taken back. Changed: the file was not
    // in the state the line was to follow, and nothing was written.
    enum class Fault { Nothing, Folder, NotRegular, TooLong, Write, Torn, Sync, Changed };
    struct Outcome {
        Fault fault = Fault::Nothing;
        int error = 0;
    };

    // One state of the file: any write by any copy makes a different one.
    struct Stamp {
        dev_t device = 0;
        ino_t node = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const Stamp& other) const;
        bool operator!=(const Stamp& other) const { return !(*this == other); }
    };

    enum class Found { Missing, NotRegular, Unreadable, TooLong, Text };
    // What reading found: the whole text, with the state it was read in, or
    // why there is none (an error number for an unreadable file).
    struct Contents {
        Found found = Found::Missing;
        int error = 0;
        std::string text;
        Stamp stamp;
    };

    explicit UserFile(std::string path) : path(std::move(path)) {}
    const std::string& getPath() const { return path; }

    // Reads the file whole, stopping soon after the limit. A copy appending
    // to it at the same moment is waited for, so that no line is seen half
    // written.
    Contents read(std::size_t limit) const;

    // The file's state now; nothing when there is no file.
    std::optional<Stamp> stamp() const;

    // Makes the file's folders as mkdir -p does, writes the text to a
    // temporary file beside it, syncs it and renames it over the file, then
    // syncs the folder. Until the rename the old file stays as it was, and
    // a temporary file that failed is removed. The old file's lock is held
    // meanwhile, so that no copy keeps the new one aside for the old.
    Outcome replace(const std::string& text) const;

    // Removes the temporary files that copies killed while they replaced
    // the file left beside it; those of copies writing now stay.
    void removeStaleTemporaries() const;

    // Adds one line at the end, in one write under a lock that every copy
    // takes: lines of copies writing at once never mix. A file another copy
    // takes away while this one waits for the lock is let go for the one
    // then at the path. The line is synced once the lock is given up. A new
    // or empty file begins with the heading. A file whose last line lacks
    // its end gets one first. A line that would take the file past the
    // limit is refused; one cut short by a full disk is taken back. When the
    // file was in the state given before the line was added, its state after
    // comes back in the stamp, so the caller knows it has read everything in
    // the file. Only if that state is asked for, a file in any other one
    // is left as it was, and the fault says it changed.
    Outcome append(const std::string& line, const std::string& heading, std::size_t limit,
                   std::optional<Stamp>& stamp, bool onlyIfUnchanged = false) const;

    // What became of a file to be kept aside: kept under a name of its own;
    // changed by another copy since it was judged, or taken away, and so to
    // be read and judged again (EAGAIN); or not kept, with the error number.
    struct Aside {
        enum class Result { Kept, Changed, Failed };
        Result result = Result::Failed;
        std::string name;
        int error = 0;
    };
    // A file that another copy changes between its reading and its keeping
    // aside is read and judged again, this many times at most.
    static constexpr int readingsToKeepAside = 8;

    // Gives the file, in the state it was judged in, a name of its own in
    // its folder, under which it is kept unchanged. It takes the lock that
    // every write takes, so that no line of another copy lands in the file
    // after it was judged.
    Aside keepAside(const Stamp& judged) const;

private:
    std::string path;
};

}  // namespace kelvo
