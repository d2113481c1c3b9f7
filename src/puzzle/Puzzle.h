#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "puzzle/GameOutcome.h"
#include "puzzle/Wagon.h"
#include "puzzle/WagonList.h"

namespace kelvo {

// One shunting puzzle and its rules. Wagons come in on the incoming track in
// ascending order; the crane takes the front wagon of the incoming track or
// of the siding and puts it in front of the siding or at the back of the
// outgoing track. The siding is therefore a stack. A refused move returns
// false and changes nothing; moves do not ask whether the game is over, so
// callers ask isGameOver() before they offer one.
class Puzzle {
public:
    static constexpr std::int32_t wagonsPerGame = 5;
    // The second that seeds the draw of the wanted order.
    using Clock = std::time_t (*)();

    // The game draws from the wall clock; tests fix the second to draw a
    // chosen order.
    void setClock(Clock source) { clock = source; }

    void prepare();
    void addWagon(const Wagon& wagon);
    void startGame();
    bool isGameOver() const;
    void finishGame();

    bool isHolding() const { return held.number() != -1; }
    Wagon heldWagon() const { return held; }
    bool takeFromIncoming();
    bool takeFromSiding();
    bool dropOnSiding();
    bool deliver();
    void declareImpossible();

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
    WagonList& outgoingList() { return outgoing; }
    // Read-only views of the tracks, for checks that watch a game.
    const WagonList& incomingList() const { return incoming; }
    const WagonList& sidingList() const { return siding; }
    const WagonList& outgoingList() const { return outgoing; }

private:
    void shuffleTarget();
    void checkSolvable();
    void judgeOrder();
    bool deliveredAsWanted() const;
    void endWith(GameOutcome ending);

    std::int32_t wagonCount = wagonsPerGame;
    WagonList incoming;
    WagonList siding;
    // The wanted order in positions 0 to wagonCount - 1, the delivered wagons after it.
    WagonList outgoing;
    WagonList checkIncoming;
    WagonList checkTarget;
    bool solvable = false;
    Wagon held;
    bool gameOver = true;
    bool won = false;
    GameOutcome outcome = GameOutcome::Left;
    Clock clock = wallClock;
    // The train as the game began: its wagons in incoming order, and the order wanted.
    std::vector<Wagon> startingTrain;
    std::vector<std::int32_t> wanted;
    bool replaying = false;
    bool formedInReplay = false;

    static std::time_t wallClock() { return std::time(nullptr); }
};

}  // namespace kelvo
