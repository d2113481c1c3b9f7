#include "app/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "userfiles/TextLines.h"
#include "userfiles/UserFolders.h"

namespace kelvo {

namespace {

const char* const fileName = "/movra/settings.conf";
const std::string heading = "# Movra remembers its window here, and whether a game pauses when it loses the focus.";
const std::string pauseKey = "pause-on-focus-loss";
// A settings file is a few lines; anything longer is not one.
constexpr std::size_t maxFileSize = 65536;

std::string because(int fault) {
    return std::string(" (") + std::strerror(fault) + ")";
}

// Reads a whole number that is all digits and within the limits.
bool readSide(const std::string& text, int low, int high, int& side) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int value = std::stoi(text);
    if (value < low || value > high) {
        return false;
    }
    side = value;
    return true;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A key as any version of the game writes one; a line with anything else
// before its "=" is not a setting.
bool isKey(const std::string& key) {
    return !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") == std::string::npos;
}

enum class Reading { Understood, BadValue, UnknownKey };

// Takes one setting into the settings, or says why it could not.
Reading understand(const std::string& key, const std::string& value, WindowSettings& settings) {
    if (key == "width") {
        return readSide(value, SettingsFile::minWidth, SettingsFile::maxSide, settings.width) ? Reading::Understood
                                                                                              : Reading::BadValue;
    }
    if (key == "height") {
        return readSide(value, SettingsFile::minHeight, SettingsFile::maxSide, settings.height) ? Reading::Understood
                                                                                                : Reading::BadValue;
    }
    if (key == "fullscreen" || key == pauseKey) {
        if (value != "yes" && value != "no") {
            return Reading::BadValue;
        }
        (key == pauseKey ? settings.pauseOnFocusLoss : settings.fullscreen) = value == "yes";
        return Reading::Understood;
    }
    return Reading::UnknownKey;
}

// What a bad value is taken for, as the file would say it.
std::string defaultOf(const std::string& key) {
    const WindowSettings defaults;
    if (key == "width") {
        return std::to_string(defaults.width);
    }
    if (key == "height") {
        return std::to_string(defaults.height);
    }
    return (key == pauseKey ? defaults.pauseOnFocusLoss : defaults.fullscreen) ? "yes" : "no";
}

std::string ruleOf(const std::string& key) {
    if (key == "width") {
        return "a whole number from " + std::to_string(SettingsFile::minWidth) + " to " +
               std::to_string(SettingsFile::maxSide);
    }
    if (key == "height") {
        return "a whole number from " + std::to_string(SettingsFile::minHeight) + " to " +
               std::to_string(SettingsFile::maxSide);
    }
    return "yes or no";
}

}  // namespace

std::optional<std::string> SettingsFile::defaultPath() {
    return UserFolders::locate("XDG_CONFIG_HOME", "/.config", fileName);
}

WindowSettings SettingsFile::read(std::ostream& complaints) {
    const WindowSettings defaults;
    keptLines.clear();
    leftAlone = false;
    const auto say = [&](const std::string& what) { complaints << "movra: " << getPath() << ": " << what << "\n"; };
    // Whatever cannot be taken in is kept for the player, beside the file
    // or where it is; never written over unread.
    const auto notASettingsFile = [&](const std::string& why) {
        if (const auto keptAs = file.keepAside()) {
            say(why + "; kept aside as " + *keptAs + ", starting with the defaults");
        } else {
            const int fault = errno;
            say(why + " and cannot be kept aside" + because(fault) +
                "; starting with the defaults, and the window is not remembered");
            leftAlone = true;
        }
        return defaults;
    };
    const UserFile::Contents contents = file.read(maxFileSize);
    switch (contents.found) {
        case UserFile::Found::Missing:
            // No file is what every first run finds; that needs no word.
            return defaults;
        case UserFile::Found::NotRegular:
            say("is not a regular file; starting with the defaults, and it is left alone");
            leftAlone = true;
            return defaults;
        case UserFile::Found::Unreadable:
            // Held by another copy a while, or closed to the player, it may
            // well be a good file: only what was read can be judged.
            say("cannot be read" + because(contents.error) + "; starting with the defaults, and it is left alone");
            leftAlone = true;
            return defaults;
        case UserFile::Found::TooLong:
            return notASettingsFile("is far too long");
        case UserFile::Found::Text:
            break;
    }
    if (contents.text.empty()) {
        say("is empty; starting with the defaults");
        return defaults;
    }
    const std::vector<TextLines::Line> lines = TextLines::of(contents.text);
    const auto isSetting = [](const TextLines::Line& line) {
        const auto equals = line.text.find('=');
        return !line.isComment() && equals != std::string::npos && isKey(trimmed(line.text.substr(0, equals)));
    };
    // A line of its own that is not understood is the player's to mend; a
    // file with no setting in it at all, or no text, is something else that
    // took its name.
    const bool anyComment = std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.isComment(); });
    if (contents.text.find('\0') != std::string::npos ||
        (!anyComment && std::none_of(lines.begin(), lines.end(), isSetting))) {
        return notASettingsFile("is not a settings file");
    }
    WindowSettings settings;
    for (const TextLines::Line& line : lines) {
        const std::string where = "line " + std::to_string(line.number) + " ";
        if (line.isComment()) {
            if (line.text != heading) {
                keptLines.push_back(line.text);
            }
            continue;
        }
        if (!isSetting(line)) {
            say(where + "is not a setting (key=value); it is kept as it stands");
            keptLines.push_back(line.text);
            continue;
        }
        const auto equals = line.text.find('=');
        const std::string key = trimmed(line.text.substr(0, equals));
        switch (understand(key, trimmed(line.text.substr(equals + 1)), settings)) {
            case Reading::Understood:
                break;
            case Reading::BadValue:
                say(where + "gives " + key + " a value that is not " + ruleOf(key) + "; using its default, " +
                    defaultOf(key));
                break;
            case Reading::UnknownKey:
                say(where + "has a setting this version does not know, " + key + "; it is kept as it stands");
                keptLines.push_back(line.text);
                break;
        }
    }
    return settings;
}

bool SettingsFile::write(const WindowSettings& settings, std::ostream& complaints) const {
    // Why it is left alone was said as it was read.
    if (leftAlone) {
        return false;
    }
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << getPath() << ": " << why << "; the window is not remembered\n";
        return false;
    };
    std::string text = heading + "\n" +
                       "width=" + std::to_string(std::clamp(settings.width, minWidth, maxSide)) + "\n" +
                       "height=" + std::to_string(std::clamp(settings.height, minHeight, maxSide)) + "\n" +
                       "fullscreen=" + (settings.fullscreen ? "yes" : "no") + "\n" +
                       pauseKey + "=" + (settings.pauseOnFocusLoss ? "yes" : "no") + "\n";
    for (const std::string& line : keptLines) {
        text += line + "\n";
    }
    const UserFile::Outcome replaced = file.replace(text);
    switch (replaced.fault) {
        case UserFile::Fault::Folder:
            return complain("cannot make its folder" + because(replaced.error));
        case UserFile::Fault::NotRegular:
            return complain("is no longer a regular file, and is left alone");
        case UserFile::Fault::Write:
        case UserFile::Fault::Torn:
        case UserFile::Fault::TooLong:
            return complain("cannot be written" + because(replaced.error));
        case UserFile::Fault::Nothing:
        case UserFile::Fault::Sync:
            // A folder that would not sync holds the new file all the same.
            return true;
    }
    return true;
}

}  // namespace kelvo
