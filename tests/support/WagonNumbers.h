#pragma once

#include <vector>

#include "puzzle/WagonList.h"

namespace kelvo::test {

// The numbers of a track's wagons, front first, to compare tracks at a glance.
inline std::vector<int> wagonNumbers(const WagonList& list) {
    std::vector<int> numbers;
    for (int i = 0; i < list.size(); ++i) {
        numbers.push_back(list.at(i).number());
    }
    return numbers;
}

}  // namespace kelvo::test
