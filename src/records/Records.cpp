/*
 * Stores a finished game and counts the same clamped copy in the figures found by its level's
 * address.
 */
#include "records/Records.h"

#include <algorithm>

#include "puzzle/GameClock.h"

namespace kelvo {

Figures::NewBests Records::add(const GameResult& game) {
    GameResult kept = game;
    kept.tenthsPlayed = std::clamp(game.tenthsPlayed, 0, GameClock(*game.level).gameTenths());
    finished.push_back(kept);
    return figures[kept.level].add(kept);
}

const Figures& Records::of(const Level& level) const {
    static const Figures none;
    const auto found = figures.find(&level);
    return found == figures.end() ? none : found->second;
}

std::string Records::tenthsAsSeconds(int tenths) {
    // Needs a count of naught or more, which add's clamp ensures: -5 would give "0.-5".
    return std::to_string(tenths / 10) + '.' + std::to_string(tenths % 10);
}

}  // namespace kelvo
