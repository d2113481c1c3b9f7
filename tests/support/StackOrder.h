#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvo::test {

// The tests' own way of telling whether a wanted order can be formed, kept
// apart from the game's: a plain run of the wagons through a stack. They
// come in as 1, 2, 3, …; each wanted wagon either comes straight through,
// the ones before it parked on the siding, or is fetched from the top of
// the siding. Where the next wanted wagon lies under another one, or is
// no wagon of the train, the order cannot be formed.
enum class StackMove { Through, Park, Fetch };

struct StackPlan {
    // The moves as far as they go.
    std::vector<StackMove> moves;
    bool forms = true;
};

inline StackPlan stackPlan(const std::vector<int>& wanted) {
    StackPlan plan;
    std::vector<int> siding;  // top last
    int next = 1;
    for (int number : wanted) {
        if (!siding.empty() && siding.back() == number) {
            siding.pop_back();
            plan.moves.push_back(StackMove::Fetch);
            continue;
        }
        if (number < next || number > static_cast<int>(wanted.size())) {
            plan.forms = false;
            return plan;
        }
        for (; next < number; ++next) {
            siding.push_back(next);
            plan.moves.push_back(StackMove::Park);
        }
        ++next;
        plan.moves.push_back(StackMove::Through);
    }
    return plan;
}

inline bool canBeFormed(const std::vector<int>& wanted) { return stackPlan(wanted).forms; }

// Every order of the wagons 1 to count, whether the shuffle can draw it or not.
inline std::vector<std::vector<std::int32_t>> everyOrderOf(std::int32_t count) {
    std::vector<std::vector<std::int32_t>> orders;
    std::vector<std::int32_t> order;
    for (std::int32_t n = 1; n <= count; ++n) {
        order.push_back(n);
    }
    do {
        orders.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return orders;
}

}  // namespace kelvo::test
