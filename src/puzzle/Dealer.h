#pragma once

#include <cstdint>
#include <map>
#include <random>

#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"

namespace kelvo {

class Puzzle;

// Deals each new game's wanted order as its level says. The classic keeps
// the puzzle's own shuffle, seeded by the second each game starts. A
// balanced level deals an order that can be formed or one that cannot with
// one chance in two, so that calling "Impossible!" is right half the time,
// and then any order of that kind alike; its generator is seeded once per
// run.
class Dealer {
public:
    // Seeded from the system's source of randomness.
    Dealer();
    // Seeded as given, so that a test deals the same games every run.
    explicit Dealer(std::uint32_t seed) : generator(seed) {}

    // Starts the puzzle's game, whose train of the level's wagons has been added.
    void deal(const Level& level, Puzzle& puzzle);

private:
    const LevelOrders::Order& draw(const Level& level);

    std::mt19937 generator;
    // Each level's orders, listed the first time the level is dealt.
    std::map<const Level*, LevelOrders> orders;
};

}  // namespace kelvo
