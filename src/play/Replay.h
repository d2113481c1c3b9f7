#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "puzzle/CraneCommand.h"

namespace kelvo {

// Show why's playback: the fewest commands that form the wanted order,
// given one at a time as a player gives them, each once the crane and the
// wagons stand again.
class Replay {
public:
    // A replay runs this many animation steps per frame.
    static constexpr int stepsPerFrame = 2;

    // Runs while it has commands to give or one under way.
    void start(std::vector<CraneCommand> commands);
    void stop();
    bool isRunning() const { return running; }
    std::size_t length() const { return commands.size(); }
    // The next command; after the last, none, and the replay has ended.
    std::optional<CraneCommand> next();

private:
    std::vector<CraneCommand> commands;
    std::size_t given = 0;
    bool running = false;
};

}  // namespace kelvo
