#pragma once

#include <optional>
#include <string>

namespace kelvo {

// The game's options: --help, --version, and --fullscreen or --window to
// choose how this run starts; the last of those two given wins.
class CommandLine {
public:
    enum class Action { Play, ShowHelp, ShowVersion, RefuseUnknown };

    static const char* const usage;

    CommandLine(int argc, const char* const* argv);

    Action getAction() const { return action; }
    // Set when an option chose the start mode for this run.
    std::optional<bool> getFullscreen() const { return fullscreen; }
    const std::string& getUnknown() const { return unknown; }

private:
    Action action = Action::Play;
    std::optional<bool> fullscreen;
    std::string unknown;
};

}  // namespace kelvo
