#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "app/WindowSettings.h"

namespace kelvo {

// The small file that remembers the window between runs, as lines of
// key=value: width, height, fullscreen and pause-on-focus-loss (yes or
// no); "#" starts a comment.
// Reading never stops the game: a missing file is a first run and gives the
// defaults quietly; one that is empty, unreadable or not understood gives
// them with one line on the complaint stream. Writing replaces the file
// whole or leaves it as it was.
class SettingsFile {
public:
    static constexpr int minWidth = 300;
    static constexpr int minHeight = 150;
    static constexpr int maxSide = 16384;

    explicit SettingsFile(std::string path) : path(std::move(path)) {}

    // $XDG_CONFIG_HOME/movra/settings.conf, or under $HOME/.config when that
    // is not an absolute path; nothing when neither is.
    static std::optional<std::string> defaultPath();

    const std::string& getPath() const { return path; }
    WindowSettings read(std::ostream& complaints) const;
    // The size is brought into the range read accepts, so that what is
    // written is always read back.
    bool write(const WindowSettings& settings, std::ostream& complaints) const;

private:
    std::string path;
};

}  // namespace kelvo
