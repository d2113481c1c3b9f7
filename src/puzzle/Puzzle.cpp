#include "puzzle/Puzzle.h"

#include <cstdlib>
#include <utility>

namespace kelvo {

// A game can end while a wagon is still rolling out or hanging over the
// siding, and that animation may still make its move afterwards. Emptying
// every list here keeps such a late record out of the next game.
void Puzzle::prepare() {
    wagonCount = wagonsPerGame;
    held = Wagon();
    replaying = false;
    startingTrain.clear();
    wanted.clear();
    incoming.clear();
    siding.clear();
    outgoing.clear();
    checkIncoming.clear();
    checkTarget.clear();
}

void Puzzle::addWagon(const Wagon& wagon) {
    startingTrain.push_back(wagon);
    incoming.pushBack(wagon);
    checkIncoming.pushBack(wagon);
    outgoing.pushBack(wagon);
    checkTarget.pushBack(wagon);
}

void Puzzle::startGame() {
    shuffleTarget();
    wanted.clear();
    for (std::int32_t i = 0; i < wagonCount && i < outgoing.size(); ++i) {
        wanted.push_back(outgoing.at(i).number());
    }
    checkSolvable();
    replaying = false;
    gameOver = false;
    outcome = GameOutcome::Left;
    held = Wagon();
}

bool Puzzle::isGameOver() const {
    return gameOver || (incoming.empty() && siding.empty() && !isHolding());
}

void Puzzle::finishGame() {
    gameOver = true;
    incoming.clear();
    siding.clear();
    outgoing.clear();
    checkTarget.clear();
    checkIncoming.clear();
}

bool Puzzle::takeFromIncoming() {
    if (incoming.empty() || isHolding()) {
        return false;
    }
    held = incoming.at(0);
    incoming.popFront();
    return true;
}

bool Puzzle::takeFromSiding() {
    if (siding.empty() || isHolding()) {
        return false;
    }
    held = siding.at(0);
    siding.popFront();
    return true;
}

bool Puzzle::dropOnSiding() {
    if (!isHolding()) {
        return false;
    }
    siding.pushFront(held);
    held = Wagon();
    return true;
}

bool Puzzle::deliver() {
    if (!isHolding()) {
        return false;
    }
    outgoing.pushBack(held);
    held = Wagon();
    if (outgoing.size() == 2 * wagonCount) {
        if (replaying) {
            formedInReplay = deliveredAsWanted();
            finishGame();
        } else {
            judgeOrder();
            endWith(won ? GameOutcome::Formed : GameOutcome::WrongOrder);
        }
    }
    return true;
}

void Puzzle::declareImpossible() {
    if (replaying) {
        return;
    }
    won = !solvable;
    endWith(won ? GameOutcome::ImpossibleRight : GameOutcome::ImpossibleWrong);
}

void Puzzle::timeUp() {
    if (replaying) {
        return;
    }
    won = false;
    endWith(GameOutcome::OutOfTime);
}

void Puzzle::beginReplay() {
    finishGame();
    for (const Wagon& wagon : startingTrain) {
        incoming.pushBack(wagon);
        outgoing.pushBack(wagon);
    }
    // The wanted records in front of the outgoing train, as the game had them.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(wanted.size()); ++i) {
        for (const Wagon& wagon : startingTrain) {
            if (wagon.number() == wanted[static_cast<std::size_t>(i)]) {
                outgoing.at(i) = wagon;
            }
        }
    }
    held = Wagon();
    gameOver = false;
    replaying = true;
    formedInReplay = false;
}

// finishGame leaves the outcome as the game began it, Left, so an ending
// from within the puzzle names itself first.
void Puzzle::endWith(GameOutcome ending) {
    outcome = ending;
    finishGame();
}

// Sattolo's shuffle: r stays below i, so the wanted order is one cycle
// through all positions and no wagon keeps its place. The generator is
// seeded at every game, so games started in the same second want the same order.
void Puzzle::shuffleTarget() {
    std::srand(static_cast<unsigned>(clock()));
    for (std::int32_t i = outgoing.size() - 1; i > 0; --i) {
        const std::int32_t r = std::rand() % i;
        std::swap(outgoing.at(i), outgoing.at(r));
        std::swap(checkTarget.at(i), checkTarget.at(r));
    }
}

// Replays the wanted order against a simulated siding. Position p marks the
// wagon on top of the siding, or the next incoming one when the siding is
// empty; a wanted wagon below that one is buried in the stack.
void Puzzle::checkSolvable() {
    solvable = true;
    std::int32_t p = 0;
    while (!checkIncoming.empty()) {
        const std::int32_t wanted = checkTarget.at(0).number();
        checkTarget.popFront();
        if (wanted < checkIncoming.at(p).number()) {
            solvable = false;
            return;
        }
        while (checkIncoming.at(p).number() != wanted) {
            ++p;
        }
        checkIncoming.removeAt(p);
        p = p > 0 ? p - 1 : 0;
    }
}

void Puzzle::judgeOrder() { won = deliveredAsWanted(); }

bool Puzzle::deliveredAsWanted() const {
    for (std::int32_t i = 0; i < wagonCount; ++i) {
        if (outgoing.at(i).number() != outgoing.at(wagonCount + i).number()) {
            return false;
        }
    }
    return true;
}

}  // namespace kelvo
