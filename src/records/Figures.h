#pragma once

#include <optional>

#include "puzzle/GameOutcome.h"

namespace kelvo {

// The figures the menu's board shows of the games of one level, kept up to
// date game by game.
class Figures {
public:
    // Counts a game of the level; true when it sets a new best time, that
    // is a formed order that took fewer tenths than every formed order
    // before it.
    bool add(const GameResult& game);

    // Every game, a game left before its end included.
    int played() const { return games; }
    // The right answers: formed orders and impossible orders called impossible.
    int won() const { return rightAnswers; }
    // The fewest tenths a formed order took; nothing before the first one.
    std::optional<int> bestTenths() const { return fastest; }
    // Right answers in a row up to the latest game; any other ending breaks it.
    int currentRun() const { return run; }
    int bestRun() const { return longestRun; }

private:
    int games = 0;
    int rightAnswers = 0;
    std::optional<int> fastest;
    int run = 0;
    int longestRun = 0;
};

}  // namespace kelvo
