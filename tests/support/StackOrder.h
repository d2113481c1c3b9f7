#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kelvo::test {

// Whether a wanted order can be formed when wagons come in as 1, 2, 3, …
// and the siding is a stack.
inline bool canBeFormed(const std::vector<int>& wanted) {
    std::vector<int> siding;
    int next = 1;
    for (int number : wanted) {
        while ((siding.empty() || siding.back() != number) && next <= static_cast<int>(wanted.size())) {
            siding.push_back(next++);
        }
        if (siding.empty() || siding.back() != number) {
            return false;
        }
        siding.pop_back();
    }
    return true;
}

// All 120 orders of five wagons, whether the shuffle can draw them or not.
inline std::vector<std::vector<std::int32_t>> everyOrderOfFive() {
    std::vector<std::vector<std::int32_t>> orders;
    std::vector<std::int32_t> order{1, 2, 3, 4, 5};
    do {
        orders.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return orders;
}

}  // namespace kelvo::test
