#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "records/Records.h"

namespace kelvo {

// The file that keeps every finished game between runs: a comment line, then
// one line per game, oldest first, of how it ended and the seconds it took,
// to a tenth, as "formed 16.3" or "left 0.0". A whole figure, as "formed 42",
// is a line the game's earlier version wrote: the seconds left on its clock,
// read as the time taken to the whole second, so that no game kept then is
// lost. Lines starting with "#" and empty lines are skipped. Writing
// replaces the file whole or leaves it as it was; each complaint is one line
// on the given stream.
class RecordsFile {
public:
    // Over seven hundred thousand games; a longer file was not written by
    // the game, and write refuses to make one.
    static constexpr std::size_t maxFileSize = 16 * 1024 * 1024;

    explicit RecordsFile(std::string path) : path(std::move(path)) {}

    // $XDG_DATA_HOME/movra/records, or under $HOME/.local/share when that is
    // not an absolute path; nothing when neither is.
    static std::optional<std::string> defaultPath();

    const std::string& getPath() const { return path; }
    // No file is a first run and gives empty records quietly. A damaged file
    // is kept aside beside it, under a name no other file has, and gives
    // empty records. Nothing means the file could not be read, or not kept
    // aside: the game plays on without writing over it this run.
    std::optional<Records> read(std::ostream& complaints) const;
    bool write(const Records& records, std::ostream& complaints) const;

private:
    std::string path;
};

}  // namespace kelvo
