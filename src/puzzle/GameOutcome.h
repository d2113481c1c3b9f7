#pragma once

#include <cstdint>
#include <optional>

#include "puzzle/CalendarDay.h"
#include "puzzle/Level.h"

namespace kelvo {

// How a game ended. The right answers are a formed order and an impossible
// order declared impossible.
enum class GameOutcome : int {
    Formed,
    ImpossibleRight,
    ImpossibleWrong,
    WrongOrder,
    OutOfTime,
    Left,
};

// One finished game: how it ended, the play time it took, in tenths of a
// second, and the level it was played in; for a formed order, the moves it
// took and the fewest that form it; for the first game of a day's order,
// that day.
struct GameResult {
    GameOutcome outcome = GameOutcome::Left;
    int tenthsPlayed = 0;
    const Level* level = &classicLevel();
    std::int32_t moves = 0;
    std::optional<std::int32_t> fewest = std::nullopt;
    std::optional<CalendarDay> day = std::nullopt;

    bool operator==(const GameResult& other) const {
        return outcome == other.outcome && tenthsPlayed == other.tenthsPlayed && level == other.level &&
               moves == other.moves && fewest == other.fewest && day == other.day;
    }
};

inline bool isRightAnswer(GameOutcome outcome) {
    return outcome == GameOutcome::Formed || outcome == GameOutcome::ImpossibleRight;
}

}  // namespace kelvo
