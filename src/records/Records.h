#pragma once

#include <optional>
#include <string>
#include <vector>

#include "puzzle/GameOutcome.h"

namespace kelvo {

// Every finished game, oldest first, and the figures the menu shows of them.
// The figures are kept up to date game by game, so that asking for them
// costs nothing however long the list grows.
class Records {
public:
    // Appends a game; true when it sets a new best time, that is a formed
    // order that took fewer tenths than every formed order before it. The
    // time is brought into the clock's minute, so that every game kept can
    // be written and read back.
    bool add(const GameResult& game);

    const std::vector<GameResult>& games() const { return finished; }
    // Every game, a game left before its end included.
    int played() const { return static_cast<int>(finished.size()); }
    // The right answers: formed orders and impossible orders called impossible.
    int won() const { return rightAnswers; }
    // The fewest tenths a formed order took; nothing before the first one.
    std::optional<int> bestTenths() const { return fastest; }
    // Right answers in a row up to the latest game; any other ending breaks it.
    int currentRun() const { return run; }
    int bestRun() const { return longestRun; }

    // A time in tenths as the records file and the board write it: "16.3".
    static std::string tenthsAsSeconds(int tenths);

private:
    std::vector<GameResult> finished;
    int rightAnswers = 0;
    std::optional<int> fastest;
    int run = 0;
    int longestRun = 0;
};

}  // namespace kelvo
