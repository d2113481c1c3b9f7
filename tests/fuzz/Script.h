#pragma once

#include <string>
#include <vector>

#include "fuzz/Step.h"

namespace kelvo::test {

// A fuzz script as text: one step a line. Blank lines and lines starting
// with '#' are notes for the reader.
std::string scriptText(const std::vector<Step>& steps);
bool writeScript(const std::string& path, const std::vector<Step>& steps);
// The steps of a script file; false, with the bad line, when a line is not a step.
bool readScript(const std::string& path, std::vector<Step>& steps, std::string& problem);

}  // namespace kelvo::test
