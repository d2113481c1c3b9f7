#pragma once

#include <optional>
#include <string>

namespace kelvo {

// The folders the base-directory convention names for a player's files.
class UserFolders {
public:
    // $variable + name when the variable holds an absolute path, else
    // $HOME + underHome + name; nothing when neither is absolute.
    static std::optional<std::string> locate(const char* variable, const char* underHome, const char* name);

    // The convention calls a relative folder invalid: it would name another
    // folder from every working directory, and the game changes its own.
    // The libraries read these variables too, so the invalid values are
    // taken out of the environment before any of them starts: a folder
    // variable that is relative goes, and a list keeps its absolute entries.
    static void dropRelative();
};

}  // namespace kelvo
