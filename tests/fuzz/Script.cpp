/*
 * Turns steps into script text and back, one line each, leaving the format of a line to Step.
 */
#include "fuzz/Script.h"

#include <fstream>

namespace kelvo::test {

std::string scriptText(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) {
        text += step.line() + "\n";
    }
    return text;
}

bool writeScript(const std::string& path, const std::vector<Step>& steps) {
    std::ofstream file(path);
    file << scriptText(steps);
    return static_cast<bool>(file);
}

bool readScript(const std::string& path, std::vector<Step>& steps, std::string& problem) {
    std::ifstream file(path);
    if (!file) {
        problem = "cannot read " + path;
        return false;
    }
    std::string line;
    // Notes are numbered too, so the number in the message is the line's place in the file.
    for (int number = 1; std::getline(file, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const std::optional<Step> step = Step::parse(line);
        if (!step) {
            problem = path + ":" + std::to_string(number) + ": not a step: " + line;
            return false;
        }
        // Steps are appended, and those before a bad line stay in the caller's vector after a
        // failure.
        steps.push_back(*step);
    }
    return true;
}

}  // namespace kelvo::test
