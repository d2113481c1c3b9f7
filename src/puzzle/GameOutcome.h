#pragma once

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
// second, and the level it was played in.
struct GameResult {
    GameOutcome outcome = GameOutcome::Left;
    int tenthsPlayed = 0;
    const Level* level = &classicLevel();

    bool operator==(const GameResult& other) const {
        return outcome == other.outcome && tenthsPlayed == other.tenthsPlayed && level == other.level;
    }
};

inline bool isRightAnswer(GameOutcome outcome) {
    return outcome == GameOutcome::Formed || outcome == GameOutcome::ImpossibleRight;
}

}  // namespace kelvo
