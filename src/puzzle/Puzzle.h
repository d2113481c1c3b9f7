#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

#include "puzzle/CraneCommand.h"
#include "puzzle/GameOutcome.h"
#include "puzzle/Wagon.h"
#include "puzzle/WagonList.h"
#include "puzzle/Yard.h"

namespace kelvo {

// One shunting puzzle: its yard, the wanted order and the game's life.
// Wagons come in on the incoming track in ascending order; the crane takes
// the front wagon of the incoming track or of the siding and puts it in
// front of the siding or at the back of the outgoing track. The siding is
// therefore a stack. The yard (Yard) holds the tracks and the crane and
// decides every move; the puzzle adds that a delivery completing the train
// ends the game. The four moves do not ask whether the game is over, so
// callers ask isGameOver() before they offer one; the crane's commands ask
// it themselves.
class Puzzle {
public:
    // The train of the classic game; each level may bring a train of its own.
    static constexpr std::int32_t wagonsPerGame = 5;
    // The second that seeds the draw of the wanted order.
    using Clock = std::time_t (*)();

    // The game draws from the wall clock; tests fix the second to draw a
    // chosen order.
    void setClock(Clock source) { clock = source; }

    // A new game of the given number of wagons, which are added next.
    void prepare(std::int32_t wagons = wagonsPerGame);
    void addWagon(const Wagon& wagon);
    // Starts the game with the classic's shuffle of the train.
    void startGame();
    // Starts the game wanting the given order of the wagons added, first to
    // leave first; anything else is refused with std::invalid_argument.
    void startGame(const std::vector<std::int32_t>& order);
    bool isGameOver() const;
    void finishGame();

    bool isHolding() const { return yard_.isHolding(); }
    Wagon heldWagon() const { return yard_.heldWagon(); }
    bool takeFromIncoming() { return yard_.takeFromIncoming(); }
    bool takeFromSiding() { return yard_.takeFromSiding(); }
    bool dropOnSiding() { return yard_.dropOnSiding(); }
    bool deliver();
    void declareImpossible();

    // The crane as the play screen commands it, during a game and after.
    // Each command the yard accepts during the game is one of the player's
    // moves; the crane answering after the verdict, or in a replay, is not.
    bool obey(CraneCommand command);
    std::int32_t movesMade() const { return moves; }
    // The fewest moves that form the wanted order, known once the player
    // has formed it; none for any other ending.
    std::optional<std::int32_t> fewestMoves() const { return fewest; }
    // The command under way ends; a delivery may end the game.
    Yard::Arrival finishCommand();
    // The scene is set back, as when the play screen is left.
    void setBackCrane() { yard_.setBack(); }
    const Yard& yard() const { return yard_; }

    // The game clock ran out before an answer came: the game is lost.
    void timeUp();

    // The wanted order of the last game, first wagon first; it outlasts the
    // game's end.
    const std::vector<std::int32_t>& wantedOrder() const { return wanted; }
    // Sets the last game's wagons back where it began, with the same wanted
    // order, to show how it could be played. The moves work as in a game,
    // but a replay is not one: the last delivery ends it without a verdict,
    // an impossible claim and the time running out do nothing, and the
    // game's outcome stays as it was.
    void beginReplay();
    bool isReplay() const { return replaying; }
    // The replay's train left in the wanted order.
    bool replayFormed() const { return replaying && gameOver && formedInReplay; }
    bool isWon() const { return won; }
    // How the last game ended; a game finished from outside, as when the
    // player leaves, was left.
    GameOutcome getOutcome() const { return outcome; }
    std::int32_t getWagonCount() const { return wagonCount; }
    // The wanted order in positions 0 to wagonCount - 1, the delivered wagons after it.
    WagonList& outgoingList() { return yard_.outgoing(); }
    // Read-only views of the tracks, for checks that watch a game.
    const WagonList& incomingList() const { return yard_.incoming(); }
    const WagonList& sidingList() const { return yard_.siding(); }
    const WagonList& outgoingList() const { return yard_.outgoing(); }

private:
    void shuffleTarget();
    void begin();
    void afterDelivery();
    void judgeOrder();
    bool deliveredAsWanted() const;
    void endWith(GameOutcome ending);

    std::int32_t wagonCount = wagonsPerGame;
    Yard yard_;
    // Whether the wanted order can be formed at all.
    bool solvable = false;
    bool gameOver = true;
    bool won = false;
    GameOutcome outcome = GameOutcome::Left;
    Clock clock = wallClock;
    // The train as the game began: its wagons in incoming order, and the order wanted.
    std::vector<Wagon> startingTrain;
    std::vector<std::int32_t> wanted;
    bool replaying = false;
    bool formedInReplay = false;
    std::int32_t moves = 0;
    std::optional<std::int32_t> fewest;

    static std::time_t wallClock() { return std::time(nullptr); }
};

}  // namespace kelvo
