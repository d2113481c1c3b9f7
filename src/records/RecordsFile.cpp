#include "records/RecordsFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "puzzle/GameClock.h"
#include "userfiles/TextLines.h"
#include "userfiles/UserFolders.h"

namespace kelvo {

namespace {

const char* const fileName = "/movra/records";
const char* const heading = "# Movra's finished games, oldest first: how each ended and the seconds it took\n";

// The file's word for each ending, in the order of GameOutcome.
const char* const endings[] = {"formed", "impossible-right", "impossible-wrong", "wrong-order", "out-of-time", "left"};
static_assert(std::size(endings) == static_cast<std::size_t>(GameOutcome::Left) + 1, "a word for every ending");

std::string because(int fault) {
    return std::string(" (") + std::strerror(fault) + ")";
}

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// What is wrong with one line, or nothing; a game understood is added.
std::string understand(const std::string& line, Records& records) {
    const auto space = line.find(' ');
    if (space == std::string::npos) {
        return "is not understood";
    }
    const std::string word = line.substr(0, space);
    // The level's key follows the seconds; a line without one was written
    // before there were levels, and is a classic game.
    const auto keySpace = line.find(' ', space + 1);
    const bool keyed = keySpace != std::string::npos;
    const std::string figure = line.substr(space + 1, keyed ? keySpace - space - 1 : std::string::npos);
    const Level* level = keyed ? levelByKey(line.substr(keySpace + 1)) : &classicLevel();
    const auto ending = std::find(std::begin(endings), std::end(endings), word);
    // Seconds to a tenth, "16.3", or, on a line without a level, whole
    // seconds, "42".
    const auto point = figure.find('.');
    const bool toATenth = point != std::string::npos;
    const std::string whole = figure.substr(0, point);
    const std::string tenth = toATenth ? figure.substr(point + 1) : "0";
    if (ending == std::end(endings) || !level || (keyed && !toATenth) || !isDigits(whole) || tenth.size() != 1 ||
        !isDigits(tenth)) {
        return "is not understood";
    }
    const int clockTenths = GameClock(*level).gameTenths();
    // The game never writes more digits before the point than its longest
    // clock has; more might overflow stoi.
    const int tenths = whole.size() > 3 ? clockTenths + 1 : std::stoi(whole) * 10 + (tenth[0] - '0');
    if (tenths > clockTenths) {
        return "has seconds out of range";
    }
    // The earlier version kept the whole seconds left on the clock; what
    // they leave of the minute is the time the game took.
    const int tenthsPlayed = toATenth ? tenths : clockTenths - tenths;
    records.add({static_cast<GameOutcome>(ending - std::begin(endings)), tenthsPlayed, level});
    return "";
}

// The first line that is not understood, as "line N " and what is wrong.
std::string firstProblem(const std::string& text, Records& records) {
    for (const TextLines::Line& line : TextLines::of(text)) {
        if (line.isComment()) {
            continue;
        }
        const std::string problem = understand(line.text, records);
        if (!problem.empty()) {
            return "line " + std::to_string(line.number) + " " + problem;
        }
    }
    return "";
}

}  // namespace

std::optional<std::string> RecordsFile::defaultPath() {
    return UserFolders::locate("XDG_DATA_HOME", "/.local/share", fileName);
}

std::optional<Records> RecordsFile::read(std::ostream& complaints) {
    for (int reading = 1;; ++reading) {
        const UserFile::Contents contents = file.read(maxFileSize);
        switch (contents.found) {
            case UserFile::Found::Missing:
                // No file is what every first run finds; that needs no word.
                known.reset();
                return Records();
            case UserFile::Found::NotRegular:
                return refuse("is not a regular file, and is left alone", complaints);
            case UserFile::Found::Unreadable:
                return refuse("cannot be read" + because(contents.error), complaints);
            case UserFile::Found::TooLong:
            case UserFile::Found::Text:
                break;
        }
        Records records;
        const std::string problem =
            contents.found == UserFile::Found::TooLong ? "is far too long" : firstProblem(contents.text, records);
        if (problem.empty()) {
            known = contents.stamp;
            return records;
        }
        const UserFile::Aside aside = file.keepAside(contents.stamp);
        if (aside.result != UserFile::Aside::Result::Changed || reading == UserFile::readingsToKeepAside) {
            return keptAside(problem, aside, complaints);
        }
    }
}

// Damaged records are kept for whoever wants to mend them, and the game
// starts new ones; if they cannot be kept, they are not added to.
std::optional<Records> RecordsFile::keptAside(const std::string& problem, const UserFile::Aside& aside,
                                              std::ostream& complaints) {
    if (aside.result != UserFile::Aside::Result::Kept) {
        return refuse(problem + " and cannot be kept aside" + because(aside.error), complaints);
    }
    complaints << "movra: " << getPath() << ": " << problem << "; kept aside as " << aside.name
               << ", starting new records\n";
    // Whatever stands at the path now is another copy's, not yet read.
    known.reset();
    return Records();
}

std::optional<Records> RecordsFile::refuse(const std::string& why, std::ostream& complaints) const {
    complaints << "movra: " << getPath() << ": " << why << "; this run's games will not be saved\n";
    return std::nullopt;
}

bool RecordsFile::changedSinceRead() const { return file.stamp() != known; }

bool RecordsFile::add(const GameResult& game, std::ostream& complaints) {
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << getPath() << ": " << why << "\n";
        return false;
    };
    // A classic game's line stands as it did before there were levels, so
    // that a player who keeps to the classic keeps a file every version reads.
    const std::string level = game.level == &classicLevel() ? "" : std::string(" ") + game.level->key;
    const std::string line = endings[static_cast<std::size_t>(game.outcome)] +
                             (' ' + Records::tenthsAsSeconds(game.tenthsPlayed)) + level + '\n';
    const UserFile::Outcome added = file.append(line, heading, maxFileSize, known);
    switch (added.fault) {
        case UserFile::Fault::Nothing:
            return true;
        case UserFile::Fault::Folder:
            return complain("cannot make its folder" + because(added.error) + "; the game is not saved");
        case UserFile::Fault::NotRegular:
            return complain("is not a regular file; the game is not saved, and it is left alone");
        case UserFile::Fault::TooLong:
            // What read would call damaged is never written.
            return complain("would grow too long to read back; the game is not saved");
        case UserFile::Fault::Write:
            return complain("cannot be written" + because(added.error) + "; the game is not saved");
        case UserFile::Fault::Torn:
            return complain("was cut short by a failed write and could not be mended" + because(added.error));
        case UserFile::Fault::Sync:
            complain("keeps the game, but it may not last a crash" + because(added.error));
            return true;
    }
    return false;
}

}  // namespace kelvo
