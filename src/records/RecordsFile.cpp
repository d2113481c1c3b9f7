#include "records/RecordsFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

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

// The words of a line, split at single spaces.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t space; (space = line.find(' ', from)) != std::string::npos; from = space + 1) {
        words.push_back(line.substr(from, space - from));
    }
    words.push_back(line.substr(from));
    return words;
}

// A count of moves as the file writes it, or none: no more digits than any
// game makes moves, so that stoi cannot overflow.
std::optional<std::int32_t> countOf(const std::string& text) {
    if (!isDigits(text) || text.size() > 6) {
        return std::nullopt;
    }
    return std::stoi(text);
}

// The fields that follow the level, as "moves=23 fewest=19 day=2027-01-04",
// each at most once, into the game; false for any other word. The moves
// and the fewest come together, and only with a formed order.
bool takeFields(const std::vector<std::string>& fields, GameResult& game) {
    std::optional<std::int32_t> moves;
    for (const std::string& field : fields) {
        const auto equals = field.find('=');
        const std::string name = field.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : field.substr(equals + 1);
        if (name == "moves" && !moves) {
            moves = countOf(value);
            if (!moves) return false;
        } else if (name == "fewest" && !game.fewest) {
            game.fewest = countOf(value);
            if (!game.fewest) return false;
        } else if (name == "day" && !game.day) {
            game.day = CalendarDay::parse(value);
            if (!game.day) return false;
        } else {
            return false;
        }
    }
    if (moves.has_value() != game.fewest.has_value()) {
        return false;
    }
    if (moves) {
        if (game.outcome != GameOutcome::Formed || *moves < *game.fewest) return false;
        game.moves = *moves;
    }
    return true;
}

// What is wrong with one line, or nothing; a game understood is added.
std::string understand(const std::string& line, Records& records) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() < 2) {
        return "is not understood";
    }
    const std::string& figure = words[1];
    // The level's key follows the seconds; a line without one was written
    // before there were levels, or is a classic game. The fields follow.
    const bool keyed = words.size() > 2 && words[2].find('=') == std::string::npos;
    const std::size_t firstField = keyed ? 3 : 2;
    const bool extended = keyed || words.size() > firstField;
    const Level* level = keyed ? levelByKey(words[2]) : &classicLevel();
    const auto ending = std::find(std::begin(endings), std::end(endings), words[0]);
    // Seconds to a tenth, "16.3", or, on a line with nothing after them,
    // whole seconds, "42".
    const auto point = figure.find('.');
    const bool toATenth = point != std::string::npos;
    const std::string whole = figure.substr(0, point);
    const std::string tenth = toATenth ? figure.substr(point + 1) : "0";
    if (ending == std::end(endings) || !level || (extended && !toATenth) || !isDigits(whole) ||
        tenth.size() != 1 || !isDigits(tenth)) {
        return "is not understood";
    }
    GameResult game{static_cast<GameOutcome>(ending - std::begin(endings)), 0, level};
    if (!takeFields({words.begin() + static_cast<std::ptrdiff_t>(firstField), words.end()}, game)) {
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
    game.tenthsPlayed = toATenth ? tenths : clockTenths - tenths;
    records.add(game);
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
    return addLine(game, complaints, false) == Added::Kept;
}

RecordsFile::Added RecordsFile::addIfUpToDate(const GameResult& game, std::ostream& complaints) {
    return addLine(game, complaints, true);
}

// A classic game's line without moves or a day stands as it did before
// there were levels, so that such a game keeps a file every version reads.
std::string RecordsFile::lineOf(const GameResult& game) {
    std::string line = endings[static_cast<std::size_t>(game.outcome)] +
                       (' ' + Records::tenthsAsSeconds(game.tenthsPlayed));
    if (game.level != &classicLevel()) {
        line += std::string(" ") + game.level->key;
    }
    if (game.outcome == GameOutcome::Formed && game.fewest) {
        line += " moves=" + std::to_string(game.moves) + " fewest=" + std::to_string(*game.fewest);
    }
    if (game.day) {
        line += " day=" + game.day->text();
    }
    return line + '\n';
}

RecordsFile::Added RecordsFile::addLine(const GameResult& game, std::ostream& complaints, bool onlyIfUpToDate) {
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << getPath() << ": " << why << "\n";
        return Added::NotKept;
    };
    const UserFile::Outcome added = file.append(lineOf(game), heading, maxFileSize, known, onlyIfUpToDate);
    switch (added.fault) {
        case UserFile::Fault::Nothing:
            return Added::Kept;
        case UserFile::Fault::Changed:
            return Added::Behind;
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
            return Added::Kept;
    }
    return Added::NotKept;
}

}  // namespace kelvo
