#pragma once

#include <string>
#include <vector>

namespace kelvo::test {

// A broken invariant: its short name, by which a run may be told to look
// past it, and what was seen.
struct Violation {
    std::string invariant;
    std::string detail;
};

using Violations = std::vector<Violation>;

}  // namespace kelvo::test
