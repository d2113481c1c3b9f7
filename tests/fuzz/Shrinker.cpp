#include "fuzz/Shrinker.h"

#include <algorithm>
#include <utility>

namespace kelvo::test {

Shrinker::Shrinker(StillFails stillFails, std::chrono::seconds budget)
    : stillFails(std::move(stillFails)), deadline(std::chrono::steady_clock::now() + budget) {}

bool Shrinker::outOfTime() const { return std::chrono::steady_clock::now() > deadline; }

std::vector<Step> Shrinker::shrink(std::vector<Step> steps) {
    for (;;) {
        const std::size_t length = steps.size();
        steps = shorten(leaveOut(std::move(steps)));
        if (steps.size() == length || outOfTime()) {
            return steps;
        }
    }
}

// Tries leaving out each of n parts in turn, going on with the next part
// after one that could go; n doubles when a whole round lets nothing go, up
// to single steps.
std::vector<Step> Shrinker::leaveOut(std::vector<Step> steps) {
    std::size_t parts = 2;
    while (steps.size() >= 2 && !outOfTime()) {
        parts = std::min(parts, steps.size());
        const std::size_t partSize = (steps.size() + parts - 1) / parts;
        bool shrunk = false;
        for (std::size_t begin = 0; begin < steps.size() && !outOfTime();) {
            const std::size_t end = std::min(begin + partSize, steps.size());
            std::vector<Step> rest(steps.begin(), steps.begin() + begin);
            rest.insert(rest.end(), steps.begin() + end, steps.end());
            if (!rest.empty() && stillFails(rest)) {
                steps = std::move(rest);
                shrunk = true;
            } else {
                begin = end;
            }
        }
        if (!shrunk) {
            if (partSize == 1) {
                break;
            }
            parts *= 2;
        }
    }
    return steps;
}

// Cuts each run of frames and each wait down to the fewest frames or
// milliseconds that still fail, by halving the range between a count known
// to pass (none at all, which leaving out has tried) and one known to fail.
std::vector<Step> Shrinker::shorten(std::vector<Step> steps) {
    for (std::size_t i = 0; i < steps.size() && !outOfTime(); ++i) {
        if (steps[i].kind() != Step::Kind::Frames && steps[i].kind() != Step::Kind::Wait) {
            continue;
        }
        int passes = 0;
        int fails = steps[i].count();
        while (fails - passes > 1 && !outOfTime()) {
            const int middle = (passes + fails) / 2;
            std::vector<Step> fewer = steps;
            fewer[i] = steps[i].withCount(middle);
            if (stillFails(fewer)) {
                fails = middle;
                steps = std::move(fewer);
            } else {
                passes = middle;
            }
        }
    }
    return steps;
}

}  // namespace kelvo::test
