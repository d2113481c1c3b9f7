/*
 * Walks an index through a stored command list, which stays whole so that length() keeps its
 * count.
 */
#include "play/Replay.h"

#include <utility>

namespace kelvo {

void Replay::start(std::vector<CraneCommand> replayed) {
    commands = std::move(replayed);
    given = 0;
    running = !commands.empty();
}

void Replay::stop() {
    commands.clear();
    given = 0;
    running = false;
}

std::optional<CraneCommand> Replay::next() {
    // Handing out the last command leaves running true; only the following call clears it.
    if (given == commands.size()) {
        running = false;
        return std::nullopt;
    }
    return commands[given++];
}

}  // namespace kelvo
