#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "fuzz/Step.h"

namespace kelvo::test {

// Shrinks a failing script to one that still fails the same way and from
// which no single step can be left out (delta debugging, ddmin, with
// complements only: steps are an order in time, and a part cut out of the
// middle rarely fails alone). Runs of frames and waits are then cut down to
// the fewest frames and milliseconds that still fail. The search stops when
// its time is up, with the shortest script found by then.
class Shrinker {
public:
    using StillFails = std::function<bool(const std::vector<Step>&)>;

    Shrinker(StillFails stillFails, std::chrono::seconds budget);

    std::vector<Step> shrink(std::vector<Step> steps);
    bool finished() const { return !outOfTime(); }

private:
    std::vector<Step> leaveOut(std::vector<Step> steps);
    std::vector<Step> shorten(std::vector<Step> steps);
    bool outOfTime() const;

    StillFails stillFails;
    std::chrono::steady_clock::time_point deadline;
};

}  // namespace kelvo::test
