#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

// Three wagons of a wanted order that already make it impossible on their
// own. The one that leaves first has the highest number, so the other two
// came in before it and both wait in the siding when it leaves, the higher
// one on top because it came in later; yet the lower one must leave before
// the higher one. An order can be formed through a stack exactly when it
// holds no such three, and no two wagons alone ever make it impossible.
class StackConflict {
public:
    // Nothing when the wanted order can be formed. Of several such three,
    // the one whose first wagon leaves earliest, then whose second does,
    // then whose third does.
    static std::optional<StackConflict> find(const std::vector<std::int32_t>& wanted);

    std::int32_t leavesFirst() const { return first; }
    std::int32_t lower() const { return low; }
    std::int32_t higher() const { return high; }
    // The three in the order they are wanted.
    std::vector<std::int32_t> wagons() const { return {first, low, high}; }
    // Why, in one sentence for the player, naming the three by number.
    std::string sentence() const;

private:
    StackConflict(std::int32_t leavesFirst, std::int32_t lower, std::int32_t higher);

    std::int32_t first;
    std::int32_t low;
    std::int32_t high;
};

}  // namespace kelvo
