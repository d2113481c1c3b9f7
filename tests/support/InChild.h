#pragma once

#include <functional>
#include <string>

namespace kelvo::test {

// Runs the work in a child process and returns what it said; a limit set,
// a signal ignored or a user taken on there ends with the child, whatever
// the work's assertions do. A child that does not finish within the time
// limit is a hang, and fails.
std::string inChild(const std::function<std::string()>& work, unsigned timeLimitSeconds = 60);

}  // namespace kelvo::test
