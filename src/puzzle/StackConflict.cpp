/*
 * Searches a wanted order for three wagons that a stack cannot release in turn, and words the
 * reason for the player.
 */
#include "puzzle/StackConflict.h"

#include <cstddef>

namespace kelvo {

StackConflict::StackConflict(std::int32_t leavesFirst, std::int32_t lower, std::int32_t higher)
    : first(leavesFirst), low(lower), high(higher) {}

// Walking the positions in leaving order makes the first three found the
// ones the stated rule picks.
std::optional<StackConflict> StackConflict::find(const std::vector<std::int32_t>& wanted) {
    const std::size_t count = wanted.size();
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            for (std::size_t k = j + 1; k < count; ++k) {
                // For 2 5 1 3, wagon 2 has no two lower ones after it, but 5 is followed by 1 and
                // then 3, so the result is (5, 1, 3); an order of fewer than three wagons never
                // gets here.
                if (wanted[j] < wanted[k] && wanted[k] < wanted[i]) {
                    return StackConflict(wanted[i], wanted[j], wanted[k]);
                }
            }
        }
    }
    return std::nullopt;
}

std::string StackConflict::sentence() const {
    const std::string a = std::to_string(first);
    const std::string b = std::to_string(low);
    const std::string c = std::to_string(high);
    return a + " leaves before " + b + " and " + c + ", so " + c + " waits in the siding on top of " + b +
           ", yet " + b + " must leave before " + c + ".";
}

}  // namespace kelvo
