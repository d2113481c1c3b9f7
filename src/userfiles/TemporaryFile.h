#pragma once

#include <string>

namespace kelvo {

// A file written beside one of the player's files, that then takes its
// place in one step: it is never left behind. It is removed when its write
// fails, and when the game ends before it has its place: at exit, or by a
// signal that ends the game. One left by a copy killed outright, which no
// handler outlives, is removed by the next copy that starts. The copy that
// writes a temporary file holds its lock until the file has its place; the
// kernel lets go of the lock however the copy ends, so a temporary file no
// copy holds is one no copy is writing. A process number would not tell as
// much: it is taken again by other programs, and means nothing to a copy in
// another sandbox or on another machine that shares the player's home.
class TemporaryFile {
public:
    // At exit, and on each signal that ends the game unless it was started
    // to ignore it, this process's temporary files are removed before the
    // signal does what it did before.
    static void removeWhenTheGameEnds();

    // Removes the temporary files that no copy is writing beside the file.
    static void removeStale(const std::string& beside);

    // Makes one beside the file, for this copy alone to write; its
    // descriptor is below 0, and its error tells why, when it cannot.
    explicit TemporaryFile(const std::string& beside);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int getDescriptor() const { return descriptor; }
    int getError() const { return error; }
    // Renames it over the file it was made beside; false, with errno set,
    // when it cannot.
    bool takePlace();

private:
    std::string beside;
    std::string name;
    int descriptor = -1;
    int error = 0;
    // Where its name stands for the removal at the end; below 0 for none.
    int slot = -1;
    bool placed = false;
};

}  // namespace kelvo
