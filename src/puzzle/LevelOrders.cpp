#include "puzzle/LevelOrders.h"

#include <algorithm>
#include <numeric>

#include "puzzle/StackConflict.h"

namespace kelvo {

namespace {

// Whether the order takes one cycle through every place: wagon n stands at
// place n - 1 before the deal, and at its place in the order after it.
bool isOneCycle(const LevelOrders::Order& order) {
    std::size_t place = 0;
    for (std::size_t step = 1; step <= order.size(); ++step) {
        place = static_cast<std::size_t>(order[place] - 1);
        if (place == 0) {
            return step == order.size();
        }
    }
    return false;
}

}  // namespace

LevelOrders::LevelOrders(const Level& level) {
    Order order(static_cast<std::size_t>(level.wagons));
    std::iota(order.begin(), order.end(), 1);
    do {
        if (level.deal == Deal::Cycle && !isOneCycle(order)) {
            continue;
        }
        (StackConflict::find(order) ? impossible_ : formable_).push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
}

bool LevelOrders::isDealt(const Level& level, const Order& order) {
    Order sorted = order;
    std::sort(sorted.begin(), sorted.end());
    Order train(static_cast<std::size_t>(level.wagons));
    std::iota(train.begin(), train.end(), 1);
    return sorted == train && (level.deal != Deal::Cycle || isOneCycle(order));
}

}  // namespace kelvo
