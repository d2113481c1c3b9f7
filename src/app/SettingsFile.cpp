#include "app/SettingsFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <variant>

#include "userfiles/UserFolders.h"

namespace kelvo {

namespace {

const char* const fileName = "/movra/settings.conf";
// Written as the game first wrote it, long before it kept the level: a
// heading of another wording would be kept as the player's own line.
const std::string heading = "# Movra remembers its window here, and whether a game pauses when it loses the focus.";
// A settings file is a few lines; anything longer is not one.
constexpr std::size_t maxFileSize = 65536;

std::string because(int fault) {
    return std::string(" (") + std::strerror(fault) + ")";
}

// A key whose value is a whole number within limits, as the window's sides.
struct WholeNumber {
    int WindowSettings::*value;
    int low;
    int high;

    std::string accepted() const {
        return "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
    }
    // All digits and within the limits; no side has more than five digits,
    // so stoi never overflows.
    bool take(const std::string& text, WindowSettings& settings) const {
        if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        const int number = std::stoi(text);
        if (number < low || number > high) {
            return false;
        }
        settings.*value = number;
        return true;
    }
    // Brought within the limits, so that what is written is always read back.
    std::string written(const WindowSettings& settings) const {
        return std::to_string(std::clamp(settings.*value, low, high));
    }
};

struct YesOrNo {
    bool WindowSettings::*value;

    std::string accepted() const { return "yes or no"; }
    bool take(const std::string& text, WindowSettings& settings) const {
        if (text != "yes" && text != "no") {
            return false;
        }
        settings.*value = text == "yes";
        return true;
    }
    std::string written(const WindowSettings& settings) const { return settings.*value ? "yes" : "no"; }
};

// A level's key, as the records file keeps it too.
struct LevelKey {
    const Level* WindowSettings::*value;

    std::string accepted() const {
        std::string keys;
        for (const Level& level : allLevels()) {
            keys += (keys.empty() ? "" : ", ") + std::string(level.key);
        }
        return "one of " + keys;
    }
    bool take(const std::string& text, WindowSettings& settings) const {
        const Level* level = levelByKey(text);
        if (!level) {
            return false;
        }
        settings.*value = level;
        return true;
    }
    std::string written(const WindowSettings& settings) const { return (settings.*value)->key; }
};

// One of the game's own keys: the values it accepts and where the settings
// hold it, which gives its default, the value the settings start with, and
// how it is written.
struct Key {
    const char* name;
    std::variant<WholeNumber, YesOrNo, LevelKey> rule;

    std::string accepted() const {
        return std::visit([](const auto& kind) { return kind.accepted(); }, rule);
    }
    bool take(const std::string& text, WindowSettings& settings) const {
        return std::visit([&](const auto& kind) { return kind.take(text, settings); }, rule);
    }
    std::string written(const WindowSettings& settings) const {
        return std::visit([&](const auto& kind) { return kind.written(settings); }, rule);
    }
};

// The game's keys, in the order it writes them.
const Key keys[] = {
    {"width", WholeNumber{&WindowSettings::width, SettingsFile::minWidth, SettingsFile::maxSide}},
    {"height", WholeNumber{&WindowSettings::height, SettingsFile::minHeight, SettingsFile::maxSide}},
    {"fullscreen", YesOrNo{&WindowSettings::fullscreen}},
    {"pause-on-focus-loss", YesOrNo{&WindowSettings::pauseOnFocusLoss}},
    {"level", LevelKey{&WindowSettings::level}},
};

const Key* keyNamed(const std::string& name) {
    const auto found = std::find_if(std::begin(keys), std::end(keys), [&](const Key& key) { return name == key.name; });
    return found == std::end(keys) ? nullptr : &*found;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    // A character other than blank is known to exist here, so the search from the end always finds
    // one. For " 12 " first is 1 and the last is 2, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A key as any version of the game writes one; a line with anything else
// before its "=" is not a setting.
bool isKey(const std::string& key) {
    return !key.empty() && key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") == std::string::npos;
}

struct Setting {
    std::string key;
    std::string value;
};

std::optional<Setting> settingOf(const TextLines::Line& line) {
    const auto equals = line.text.find('=');
    if (line.isComment() || equals == std::string::npos) {
        return std::nullopt;
    }
    const std::string key = trimmed(line.text.substr(0, equals));
    if (!isKey(key)) {
        return std::nullopt;
    }
    return Setting{key, trimmed(line.text.substr(equals + 1))};
}

// What makes a file no settings file; nothing when it is one.
std::string damageOf(const UserFile::Contents& contents) {
    if (contents.found == UserFile::Found::TooLong) {
        return "is far too long";
    }
    // A line of its own that is not understood is the player's to mend; a
    // file with no setting in it at all, or no text, is something else that
    // took its name.
    const std::vector<TextLines::Line> lines = TextLines::of(contents.text);
    const bool anyComment = std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.isComment(); });
    const bool anySetting = std::any_of(lines.begin(), lines.end(), [](const auto& line) { return settingOf(line); });
    return contents.text.find('\0') != std::string::npos || (!anyComment && !anySetting) ? "is not a settings file" : "";
}

}  // namespace

std::optional<std::string> SettingsFile::defaultPath() {
    return UserFolders::locate("XDG_CONFIG_HOME", "/.config", fileName);
}

WindowSettings SettingsFile::read(std::ostream& complaints) {
    keptLines.clear();
    leftAlone = false;
    // What a copy killed as it wrote the file left is the game's own, and
    // goes without a word.
    file.removeStaleTemporaries();
    for (int reading = 1;; ++reading) {
        const UserFile::Contents contents = file.read(maxFileSize);
        switch (contents.found) {
            case UserFile::Found::Missing:
                // No file is what every first run finds; that needs no word.
                return WindowSettings();
            case UserFile::Found::NotRegular:
                return leaveAlone("is not a regular file", complaints);
            case UserFile::Found::Unreadable:
                // Held by another copy a while, or closed to the player, it
                // may well be a good file: only what was read can be judged.
                return leaveAlone("cannot be read" + because(contents.error), complaints);
            case UserFile::Found::TooLong:
            case UserFile::Found::Text:
                break;
        }
        if (contents.text.empty()) {
            say("is empty; starting with the defaults", complaints);
            return WindowSettings();
        }
        const std::string damage = damageOf(contents);
        if (damage.empty()) {
            return takeIn(TextLines::of(contents.text), complaints);
        }
        const UserFile::Aside aside = file.keepAside(contents.stamp);
        if (aside.result != UserFile::Aside::Result::Changed || reading == UserFile::readingsToKeepAside) {
            return keptAside(damage, aside, complaints);
        }
    }
}

WindowSettings SettingsFile::takeIn(const std::vector<TextLines::Line>& lines, std::ostream& complaints) {
    WindowSettings settings;
    for (const TextLines::Line& line : lines) {
        const std::string where = "line " + std::to_string(line.number) + " ";
        const std::optional<Setting> setting = settingOf(line);
        const Key* key = setting ? keyNamed(setting->key) : nullptr;
        if (key != nullptr) {
            if (!key->take(setting->value, settings)) {
                say(where + "gives " + key->name + " a value that is not " + key->accepted() + "; using its default, " +
                        key->written(WindowSettings()),
                    complaints);
            }
            continue;
        }
        if (setting) {
            say(where + "has a setting this version does not know, " + setting->key + "; it is kept as it stands",
                complaints);
        } else if (!line.isComment()) {
            say(where + "is not a setting (key=value); it is kept as it stands", complaints);
        }
        // The heading is the game's own, and written anew.
        if (line.text != heading) {
            keptLines.push_back(line.text);
        }
    }
    return settings;
}

// Whatever cannot be taken in is kept for the player, beside the file or
// where it is; never written over unread.
WindowSettings SettingsFile::keptAside(const std::string& why, const UserFile::Aside& aside, std::ostream& complaints) {
    if (aside.result == UserFile::Aside::Result::Kept) {
        say(why + "; kept aside as " + aside.name + ", starting with the defaults", complaints);
    } else {
        say(why + " and cannot be kept aside" + because(aside.error) +
                "; starting with the defaults, and the window is not remembered",
            complaints);
        leftAlone = true;
    }
    return WindowSettings();
}

WindowSettings SettingsFile::leaveAlone(const std::string& why, std::ostream& complaints) {
    say(why + "; starting with the defaults, and it is left alone", complaints);
    leftAlone = true;
    return WindowSettings();
}

void SettingsFile::say(const std::string& what, std::ostream& complaints) const {
    complaints << "movra: " << getPath() << ": " << what << "\n";
}

bool SettingsFile::write(const WindowSettings& settings, std::ostream& complaints) const {
    // Why it is left alone was said as it was read.
    if (leftAlone) {
        return false;
    }
    const auto complain = [&](const std::string& why) {
        say(why + "; the window is not remembered", complaints);
        return false;
    };
    std::string text = heading + "\n";
    for (const Key& key : keys) {
        text += key.name + ("=" + key.written(settings)) + "\n";
    }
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
        case UserFile::Fault::Changed:
            return complain("cannot be written" + because(replaced.error));
        case UserFile::Fault::Nothing:
        case UserFile::Fault::Sync:
            // A folder that would not sync holds the new file all the same.
            return true;
    }
    return true;
}

}  // namespace kelvo
