#pragma once

#include <cstdint>
#include <vector>

#include "puzzle/Level.h"

namespace kelvo {

// The wanted orders a level can deal, each first wagon to leave first, split
// by whether they can be formed; both lists in ascending lexical order. The
// classic's shuffle makes one cycle through all places, so it deals only the
// orders in which following each place to its wagon's place visits every
// place; a balanced level deals every order of its wagons.
class LevelOrders {
public:
    using Order = std::vector<std::int32_t>;

    explicit LevelOrders(const Level& level);

    const std::vector<Order>& formable() const { return formable_; }
    const std::vector<Order>& impossible() const { return impossible_; }
    std::size_t count() const { return formable_.size() + impossible_.size(); }

    // Whether an order of the level's wagons is one its deal makes.
    static bool isDealt(const Level& level, const Order& order);

private:
    std::vector<Order> formable_;
    std::vector<Order> impossible_;
};

}  // namespace kelvo
