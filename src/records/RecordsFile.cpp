#include "records/RecordsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <unistd.h>

#include "app/UserFile.h"
#include "puzzle/GameClock.h"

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
    const std::string figure = line.substr(space + 1);
    const auto ending = std::find(std::begin(endings), std::end(endings), word);
    // Seconds to a tenth, "16.3", or whole seconds, "42".
    const auto point = figure.find('.');
    const bool toATenth = point != std::string::npos;
    const std::string whole = figure.substr(0, point);
    const std::string tenth = toATenth ? figure.substr(point + 1) : "0";
    if (ending == std::end(endings) || !isDigits(whole) || tenth.size() != 1 || !isDigits(tenth)) {
        return "is not understood";
    }
    // The game never writes more than two digits before the point; more
    // might overflow stoi.
    const int tenths = whole.size() > 2 ? GameClock::gameTenths + 1 : std::stoi(whole) * 10 + (tenth[0] - '0');
    if (tenths > GameClock::gameTenths) {
        return "has seconds out of range";
    }
    // The earlier version kept the whole seconds left on the clock; what
    // they leave of the minute is the time the game took.
    const int tenthsPlayed = toATenth ? tenths : GameClock::gameTenths - tenths;
    records.add({static_cast<GameOutcome>(ending - std::begin(endings)), tenthsPlayed});
    return "";
}

// Gives the damaged file a name of its own in the same folder and returns
// that name. Linking first means a kept file is never replaced: the link
// fails where the name is taken, and the next name is tried.
std::optional<std::string> keepAside(const std::string& path) {
    for (int number = 1;; ++number) {
        const std::string name = path + ".damaged" + (number == 1 ? "" : "-" + std::to_string(number));
        if (link(path.c_str(), name.c_str()) == 0) {
            if (unlink(path.c_str()) == 0) {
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

}  // namespace

std::optional<std::string> RecordsFile::defaultPath() {
    return UserFile::locate("XDG_DATA_HOME", "/.local/share", fileName);
}

std::optional<Records> RecordsFile::read(std::ostream& complaints) const {
    const auto refuse = [&](const std::string& why) -> std::optional<Records> {
        complaints << "movra: " << path << ": " << why << "; this run's games will not be saved\n";
        return std::nullopt;
    };
    // Damaged records are kept for whoever wants to mend them, and the game
    // starts new ones; if they cannot be kept, they are not written over.
    const auto damaged = [&](const std::string& why) -> std::optional<Records> {
        const auto keptAs = keepAside(path);
        if (!keptAs) {
            const int fault = errno;
            return refuse(why + " and cannot be kept aside" + because(fault));
        }
        complaints << "movra: " << path << ": " << why << "; kept aside as " << *keptAs << ", starting new records\n";
        return Records();
    };
    const UserFile::Contents contents = UserFile::read(path, maxFileSize);
    // No file is what every first run finds; that needs no word.
    if (contents.missing) {
        return Records();
    }
    if (contents.error != 0) {
        return refuse("cannot be read" + because(contents.error));
    }
    if (contents.tooLong) {
        return damaged("is far too long");
    }
    Records records;
    const std::string problem =
        UserFile::firstProblem(contents.text, [&records](const std::string& line) { return understand(line, records); });
    if (!problem.empty()) {
        return damaged(problem);
    }
    return records;
}

bool RecordsFile::write(const Records& records, std::ostream& complaints) const {
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << path << ": " << why << "\n";
        return false;
    };
    std::string text = heading;
    for (const GameResult& game : records.games()) {
        text += endings[static_cast<std::size_t>(game.outcome)];
        text += ' ' + Records::tenthsAsSeconds(game.tenthsPlayed) + '\n';
    }
    // What read would call damaged is never written.
    if (text.size() > maxFileSize) {
        return complain("would grow too long to read back; the file is left as it was");
    }
    const UserFile::Outcome replaced = UserFile::replace(path, text);
    switch (replaced.fault) {
        case UserFile::Fault::None:
            break;
        case UserFile::Fault::Folder:
            return complain("cannot make its folder" + because(replaced.error) + "; the games are not saved");
        case UserFile::Fault::Write:
            return complain("cannot be written" + because(replaced.error) + "; the file is left as it was");
        case UserFile::Fault::Sync:
            return complain("was replaced but may not last a crash" + because(replaced.error));
    }
    return true;
}

}  // namespace kelvo
