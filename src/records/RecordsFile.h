#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>

#include "records/Records.h"
#include "userfiles/UserFile.h"

namespace kelvo {

// The file that keeps every finished game between runs: a comment line, then
// one line per game, oldest first, of how it ended, the seconds it took, to
// a tenth, and its level's key, as "formed 16.3 six" or "left 0.0 seven".
// A classic game's line has no key, as every line had before there were
// levels: "formed 16.3" (one that names the key, "formed 16.3 classic", is
// read as well). Fields follow: a formed order's moves and the fewest that
// form it, "moves=23 fewest=19", both kept so that the moves beyond the
// fewest can be told and a line whose moves fall short of the fewest is
// seen to be damaged; and the first game of a day's order names the day,
// "day=2027-01-04". A line without them was written before the moves were
// counted and reads on as before. A whole figure, as "formed 42", is a line the
// game's earlier version still wrote: the seconds left on its clock, read as
// the time taken to the whole second, so that no game kept then is lost.
// Lines starting with "#" and empty lines are skipped. A line this version
// does not understand, as a level of a newer version, makes the file one
// it cannot read: it is kept aside whole, as a damaged file is, and never
// written over.
// The file is only ever added to, a line per game as it ends, so that every
// copy of the game running at once keeps its games in it; each copy reads
// the others' games when the file has changed. Each complaint is one line on
// the given stream.
class RecordsFile {
public:
    // Over seven hundred thousand games; a longer file was not written by
    // the game, and it adds no line that would make one.
    static constexpr std::size_t maxFileSize = 16 * 1024 * 1024;

    explicit RecordsFile(std::string path) : file(std::move(path)) {}

    // $XDG_DATA_HOME/movra/records, or under $HOME/.local/share when that is
    // not an absolute path; nothing when neither is.
    static std::optional<std::string> defaultPath();

    const std::string& getPath() const { return file.getPath(); }
    // No file is a first run and gives empty records quietly. A damaged file
    // is kept aside beside it as it was read, under a name no other file
    // has, and gives empty records; one another copy changes meanwhile is
    // read again, so that a game it adds goes to the records that follow
    // and never into the damaged file. Nothing means the file could not be
    // read, or not kept aside, or is not a file at all: the game plays on
    // without adding to it this run.
    std::optional<Records> read(std::ostream& complaints);
    // Whether anything but this copy has changed the file since it was last
    // read here.
    bool changedSinceRead() const;
    // Adds the game at the end of the file; false when it is not kept.
    bool add(const GameResult& game, std::ostream& complaints);
    // What became of a game added only to a file this copy has read whole.
    enum class Added {
        Kept,
        NotKept,
        // Another copy added to the file since this one read it: the game
        // was not added, and the file is to be read again first.
        Behind,
    };
    // Adds the game unless another copy has added to the file since it was
    // read here, judged under the lock every copy takes to add: so a game
    // that must be the first of its kind is added only by a copy that knows
    // every game before it.
    Added addIfUpToDate(const GameResult& game, std::ostream& complaints);

private:
    static std::string lineOf(const GameResult& game);
    Added addLine(const GameResult& game, std::ostream& complaints, bool onlyIfUpToDate);
    // Empty records with the damaged file kept aside, or nothing, and why.
    std::optional<Records> keptAside(const std::string& problem, const UserFile::Aside& aside,
                                     std::ostream& complaints);
    std::optional<Records> refuse(const std::string& why, std::ostream& complaints) const;

    UserFile file;
    // The file as this copy last knew it; nothing when there was none.
    std::optional<UserFile::Stamp> known;
};

}  // namespace kelvo
