#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/CalendarDay.h"

namespace kelvo {

// The game's options: --help, --version, and --fullscreen or --window to
// choose how this run starts; the last of those two given wins. --order
// or --day makes every game of the run deal one wanted order: the one
// given, or the day's.
class CommandLine {
public:
    enum class Action { Play, ShowHelp, ShowVersion, RefuseUnknown, RefuseValue };

    static const char* const usage;

    CommandLine(int argc, const char* const* argv);

    Action getAction() const { return action; }
    // Set when an option chose the start mode for this run.
    std::optional<bool> getFullscreen() const { return fullscreen; }
    const std::string& getUnknown() const { return unknown; }
    // What is wrong with an option's value, in one line.
    const std::string& getProblem() const { return problem; }
    // The wanted order given, first to leave first.
    const std::optional<std::vector<std::int32_t>>& getOrder() const { return order; }
    const std::optional<CalendarDay>& getDay() const { return day; }

    // An order of 5, 6 or 7 wagons numbered from 1, each once, written
    // like 3,1,4,5,2; or none.
    static std::optional<std::vector<std::int32_t>> parseOrder(const std::string& text);

private:
    void refuse(const std::string& why);

    Action action = Action::Play;
    std::optional<bool> fullscreen;
    std::string unknown;
    std::string problem;
    std::optional<std::vector<std::int32_t>> order;
    std::optional<CalendarDay> day;
};

}  // namespace kelvo
