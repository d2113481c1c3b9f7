/*
 * Builds the path of a player's file from the environment, and takes relative folders out of that
 * environment. Both rest on one test, that a value begins with a slash, so an unset, empty or
 * relative variable gives no folder. The clean-up changes the environment of the whole process, so
 * no other thread may be reading it meanwhile.
 */
#include "userfiles/UserFolders.h"

#include <cstdlib>
#include <sstream>

namespace kelvo {

namespace {

bool isAbsolute(const char* value) { return value != nullptr && value[0] == '/'; }

std::optional<std::string> absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (!isAbsolute(value)) {
        return std::nullopt;
    }
    return value;
}

const char* const folderVariables[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                       "XDG_RUNTIME_DIR"};
const char* const listVariables[] = {"XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

}  // namespace

std::optional<std::string> UserFolders::locate(const char* variable, const char* underHome, const char* name) {
    if (const auto folder = absoluteFolder(variable)) {
        // Nothing is put between the parts, so the name brings its own slash: "/data" and "/x"
        // give "/data/x".
        return *folder + name;
    }
    if (const auto home = absoluteFolder("HOME")) {
        return *home + underHome + name;
    }
    return std::nullopt;
}

void UserFolders::dropRelative() {
    for (const char* variable : folderVariables) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text is not absolute either, and goes too.
        if (value != nullptr && !isAbsolute(value)) {
            unsetenv(variable);
        }
    }
    for (const char* variable : listVariables) {
        const char* value = std::getenv(variable);
        if (value == nullptr) {
            continue;
        }
        std::istringstream entries(value);
        std::string entry;
        std::string kept;
        // Empty entries fail the test as relative ones do: "a:/b::/c" is kept as "/b:/c".
        while (std::getline(entries, entry, ':')) {
            if (isAbsolute(entry.c_str())) {
                kept += (kept.empty() ? "" : ":") + entry;
            }
        }
        // An empty list means the convention's defaults, as an unset one does.
        if (kept.empty()) {
            unsetenv(variable);
        } else if (kept != value) {
            setenv(variable, kept.c_str(), 1);
        }
    }
}

}  // namespace kelvo
