/*
 * Starts a puzzle's game, either by the puzzle's own shuffle or with an order drawn from the
 * level's lists.
 */
#include "puzzle/Dealer.h"

#include <vector>

#include "puzzle/Puzzle.h"

namespace kelvo {

Dealer::Dealer() : generator(std::random_device{}()) {}

void Dealer::deal(const Level& level, Puzzle& puzzle) {
    if (level.deal == Deal::Cycle) {
        puzzle.startGame();
    } else {
        puzzle.startGame(draw(level));
    }
}

const LevelOrders::Order& Dealer::draw(const Level& level) {
    // Keyed by the level's address; map entries never move, so the returned reference survives
    // later deals.
    const LevelOrders& dealt = orders.try_emplace(&level, level).first->second;
    const bool formable = std::bernoulli_distribution(0.5)(generator);
    const std::vector<LevelOrders::Order>& kind = formable ? dealt.formable() : dealt.impossible();
    // Both bounds are inclusive, hence the minus one.
    return kind[std::uniform_int_distribution<std::size_t>(0, kind.size() - 1)(generator)];
}

}  // namespace kelvo
