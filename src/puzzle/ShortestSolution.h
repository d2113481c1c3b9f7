#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/CraneCommand.h"

namespace kelvo {

// The fewest commands that form a wanted order, to show how a game could
// have been won. They start as every game starts: wagons 1 to n on the
// incoming track in ascending order, the crane raised at the track station
// with nothing on it, and the siding empty. Each is one that the yard
// (Yard) accepts where the commands before it, each carried out to its end,
// leave the crane and the wagons, and after the last the outgoing train
// stands in the wanted order.
class ShortestSolution {
public:
    // The wanted order lists the wagons 1 to n, the first to leave first.
    // Nothing when it cannot be formed (StackConflict says why). Of several
    // shortest ways the same one is given every time.
    static std::optional<std::vector<CraneCommand>> find(const std::vector<std::int32_t>& wanted);
};

}  // namespace kelvo
