#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "puzzle/CalendarDay.h"
#include "puzzle/GameOutcome.h"

namespace kelvo {

// The figures the menu's board shows of the games of one level, kept up to
// date game by game.
class Figures {
public:
    // The records a game has just set.
    struct NewBests {
        // A formed order that took fewer tenths than every formed order before it.
        bool time = false;
        // A formed order that took fewer moves beyond the fewest than every
        // formed order before it whose moves are known.
        bool extraMoves = false;
        bool any() const { return time || extraMoves; }
    };

    // Counts a game of the level, and says which records it set.
    NewBests add(const GameResult& game);

    // Every game, a game left before its end included.
    int played() const { return games; }
    // The right answers: formed orders and impossible orders called impossible.
    int won() const { return rightAnswers; }
    // The fewest tenths a formed order took; nothing before the first one.
    std::optional<int> bestTenths() const { return fastest; }
    // The fewest moves beyond the fewest that form its order that a formed
    // order took; nothing before the first one whose moves are known.
    std::optional<std::int32_t> fewestExtraMoves() const { return leastExtra; }
    // Right answers in a row up to the latest game; any other ending breaks it.
    int currentRun() const { return run; }
    int bestRun() const { return longestRun; }
    // Whether the day's order was played in the level that day.
    bool playedDay(const CalendarDay& day) const { return days.count(day.daysSince1970()) != 0; }
    // The days in a row, up to today or yesterday, whose order was played:
    // a day not yet played today leaves yesterday's run standing.
    int dayStreak(const CalendarDay& today) const;

private:
    int games = 0;
    int rightAnswers = 0;
    std::optional<int> fastest;
    std::optional<std::int32_t> leastExtra;
    int run = 0;
    int longestRun = 0;
    std::set<std::int64_t> days;
};

}  // namespace kelvo
