#pragma once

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

// One finished game: how it ended and the play time it took, in tenths of
// a second.
struct GameResult {
    GameOutcome outcome = GameOutcome::Left;
    int tenthsPlayed = 0;

    bool operator==(const GameResult& other) const {
        return outcome == other.outcome && tenthsPlayed == other.tenthsPlayed;
    }
};

inline bool isRightAnswer(GameOutcome outcome) {
    return outcome == GameOutcome::Formed || outcome == GameOutcome::ImpossibleRight;
}

}  // namespace kelvo
