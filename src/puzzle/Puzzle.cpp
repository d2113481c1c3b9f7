#include "puzzle/Puzzle.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "puzzle/ShortestSolution.h"
#include "puzzle/StackConflict.h"

namespace kelvo {

// A game can end while a wagon is still rolling out or hanging over the
// siding, and that animation may still make its move afterwards. Emptying
// every list here keeps such a late record out of the next game.
void Puzzle::prepare(std::int32_t wagons) {
    wagonCount = wagons;
    yard_.emptyCrane();
    replaying = false;
    startingTrain.clear();
    wanted.clear();
    yard_.forgetTracks();
}

void Puzzle::addWagon(const Wagon& wagon) {
    startingTrain.push_back(wagon);
    yard_.addWagon(wagon);
    yard_.outgoing().pushBack(wagon);
}

void Puzzle::startGame() {
    shuffleTarget();
    begin();
}

void Puzzle::startGame(const std::vector<std::int32_t>& order) {
    if (static_cast<std::int32_t>(order.size()) != wagonCount || startingTrain.size() != order.size()) {
        throw std::invalid_argument("a wanted order must name every wagon of the train once");
    }
    WagonList& outgoing = yard_.outgoing();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto wagon = std::find_if(startingTrain.begin(), startingTrain.end(),
                                        [&](const Wagon& w) { return w.number() == order[i]; });
        const bool repeated = std::find(order.begin(), order.begin() + i, order[i]) != order.begin() + i;
        if (wagon == startingTrain.end() || repeated) {
            throw std::invalid_argument("a wanted order must name every wagon of the train once");
        }
        outgoing.at(static_cast<std::int32_t>(i)) = *wagon;
    }
    begin();
}

void Puzzle::begin() {
    wanted.clear();
    const WagonList& outgoing = yard_.outgoing();
    for (std::int32_t i = 0; i < wagonCount && i < outgoing.size(); ++i) {
        wanted.push_back(outgoing.at(i).number());
    }
    solvable = !StackConflict::find(wanted);
    replaying = false;
    gameOver = false;
    outcome = GameOutcome::Left;
    moves = 0;
    fewest.reset();
    yard_.emptyCrane();
}

bool Puzzle::obey(CraneCommand command) {
    const bool inGame = !isGameOver();
    if (!yard_.obey(command, inGame)) {
        return false;
    }
    if (inGame && !replaying) {
        ++moves;
    }
    return true;
}

bool Puzzle::isGameOver() const {
    return gameOver || (yard_.incoming().empty() && yard_.siding().empty() && !isHolding());
}

void Puzzle::finishGame() {
    gameOver = true;
    yard_.forgetTracks();
}

bool Puzzle::deliver() {
    if (!yard_.deliver()) {
        return false;
    }
    afterDelivery();
    return true;
}

Yard::Arrival Puzzle::finishCommand() {
    const Yard::Arrival arrival = yard_.finish();
    if (arrival == Yard::Arrival::Delivered) {
        afterDelivery();
    }
    return arrival;
}

void Puzzle::afterDelivery() {
    if (yard_.outgoing().size() != 2 * wagonCount) {
        return;
    }
    if (replaying) {
        formedInReplay = deliveredAsWanted();
        finishGame();
    } else {
        judgeOrder();
        if (won) {
            fewest = static_cast<std::int32_t>(ShortestSolution::find(wanted)->size());
        }
        endWith(won ? GameOutcome::Formed : GameOutcome::WrongOrder);
    }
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
    WagonList& outgoing = yard_.outgoing();
    for (const Wagon& wagon : startingTrain) {
        yard_.addWagon(wagon);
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
    yard_.emptyCrane();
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
    WagonList& outgoing = yard_.outgoing();
    for (std::int32_t i = outgoing.size() - 1; i > 0; --i) {
        const std::int32_t r = std::rand() % i;
        std::swap(outgoing.at(i), outgoing.at(r));
    }
}

void Puzzle::judgeOrder() { won = deliveredAsWanted(); }

bool Puzzle::deliveredAsWanted() const {
    const WagonList& outgoing = yard_.outgoing();
    for (std::int32_t i = 0; i < wagonCount; ++i) {
        if (outgoing.at(i).number() != outgoing.at(wagonCount + i).number()) {
            return false;
        }
    }
    return true;
}

}  // namespace kelvo
