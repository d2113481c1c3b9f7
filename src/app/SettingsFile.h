#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/WindowSettings.h"
#include "userfiles/TextLines.h"
#include "userfiles/UserFile.h"

namespace kelvo {

// The small file that remembers the window between runs, as lines of
// key=value: width, height, fullscreen and pause-on-focus-loss (yes or
// no), and level (a level's key); "#" starts a comment.
// Reading never stops the game, and takes the file key by key: a missing
// file is a first run and gives the defaults quietly; a value not
// understood gives its key's default with one line on the complaint stream.
// Every line the game does not own, a key of a newer version, a typo or
// the player's comment, is written back as it stood. A file that is not a
// settings file at all is kept aside, as a damaged records file is; one
// that cannot be read, is not a regular file, or cannot be kept aside, is
// left alone and not written over that run. Writing replaces the file whole
// or leaves it as it was.
class SettingsFile {
public:
    static constexpr int minWidth = 300;
    static constexpr int minHeight = 150;
    static constexpr int maxSide = 16384;

    explicit SettingsFile(std::string path) : file(std::move(path)) {}

    // $XDG_CONFIG_HOME/movra/settings.conf, or under $HOME/.config when that
    // is not an absolute path; nothing when neither is.
    static std::optional<std::string> defaultPath();

    const std::string& getPath() const { return file.getPath(); }
    WindowSettings read(std::ostream& complaints);
    // The size is brought into the range read accepts, so that what is
    // written is always read back.
    bool write(const WindowSettings& settings, std::ostream& complaints) const;

private:
    // Each line's setting into the settings, or its one-line complaint; the
    // lines that are not the game's own are kept.
    WindowSettings takeIn(const std::vector<TextLines::Line>& lines, std::ostream& complaints);
    // The defaults, with the file kept aside, or left alone, and why.
    WindowSettings keptAside(const std::string& why, const UserFile::Aside& aside, std::ostream& complaints);
    WindowSettings leaveAlone(const std::string& why, std::ostream& complaints);
    void say(const std::string& what, std::ostream& complaints) const;

    UserFile file;
    // The lines read that are not the game's own, in the file's order.
    std::vector<std::string> keptLines;
    // The file read could not be taken in, and is left as it is.
    bool leftAlone = false;
};

}  // namespace kelvo
