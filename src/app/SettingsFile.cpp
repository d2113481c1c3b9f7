/*
 * Turns the remembered window settings into key=value text and back. Reading fetches the whole
 * text through UserFile::read, then UserFile::firstProblem feeds it line by line to understand,
 * which fills one WindowSettings as it goes. A single bad line discards everything gathered so far
 * in favour of the defaults. Writing composes the complete text first and leaves the disk work to
 * UserFile::replace.
 */
#include "app/SettingsFile.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "app/UserFile.h"

namespace kelvo {

namespace {

const char* const fileName = "/movra/settings.conf";
// Reading and writing share this key, so the two cannot drift apart in spelling.
const std::string pauseKey = "pause-on-focus-loss";
// A settings file is a few lines; anything longer is not one.
constexpr std::size_t maxFileSize = 65536;

// Reads a whole number that is all digits and within the limits.
bool readSide(const std::string& text, int low, int high, int& side) {
    // Five digits make at most 99999, so stoi cannot overflow and throw. A sign or inner space
    // fails the digit test; "00300" passes as 300, but "000300" is one character too long.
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
    // A character other than blank is known to exist here, so the search from the end always finds
    // one. For " 12 " first is 1 and the last is 2, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// What is wrong with one line, or nothing.
std::string understand(const std::string& line, WindowSettings& settings) {
    // Only the first '=' splits the line: "width=3=4" has the value "3=4", which readSide refuses.
    // A key given twice keeps its last value, and one left out keeps its default.
    const auto equals = line.find('=');
    if (equals == std::string::npos) {
        return "a line without '='";
    }
    const std::string key = trimmed(line.substr(0, equals));
    const std::string value = trimmed(line.substr(equals + 1));
    if (key == "width") {
        return readSide(value, SettingsFile::minWidth, SettingsFile::maxSide, settings.width) ? "" : "a width out of range";
    }
    if (key == "height") {
        return readSide(value, SettingsFile::minHeight, SettingsFile::maxSide, settings.height) ? ""
                                                                                               : "a height out of range";
    }
    if (key == "fullscreen" || key == pauseKey) {
        // The match is exact, so "Yes", "true" and an empty value are all faults.
        if (value == "yes" || value == "no") {
            (key == pauseKey ? settings.pauseOnFocusLoss : settings.fullscreen) = value == "yes";
            return "";
        }
        return key + " neither yes nor no";
    }
    return "an unknown setting";
}

}  // namespace

std::optional<std::string> SettingsFile::defaultPath() {
    return UserFile::locate("XDG_CONFIG_HOME", "/.config", fileName);
}

WindowSettings SettingsFile::read(std::ostream& complaints) const {
    const WindowSettings defaults;
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << path << ": " << why << "; starting with the defaults\n";
        return defaults;
    };
    const UserFile::Contents contents = UserFile::read(path, maxFileSize);
    // No file is what every first run finds; that needs no word.
    if (contents.missing) {
        return defaults;
    }
    // Must come before the empty check: a failed read also leaves the text empty and would be
    // reported as an empty file.
    if (contents.error != 0) {
        return complain(std::string("cannot be read (") + std::strerror(contents.error) + ")");
    }
    // The text may be cut off at this point, so it must not reach the line reader.
    if (contents.tooLong) {
        return complain("is far too long");
    }
    if (contents.text.empty()) {
        return complain("is empty");
    }
    // Starts from the defaults and is changed line by line, so after a fault it may be half filled
    // and is not returned.
    WindowSettings settings;
    const std::string problem = UserFile::firstProblem(
        contents.text, [&settings](const std::string& line) {
            const std::string fault = understand(line, settings);
            return fault.empty() ? fault : "has " + fault;
        });
    if (!problem.empty()) {
        return complain(problem);
    }
    return settings;
}

bool SettingsFile::write(const WindowSettings& settings, std::ostream& complaints) const {
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << path << ": " << why << "; the window is not remembered\n";
        return false;
    };
    // Clamping affects the written text only, not the caller's settings: a width of 200 is stored
    // as 300.
    const std::string text = "# Movra remembers its window here, and whether a game pauses when it loses the focus.\n"
                             "width=" + std::to_string(std::clamp(settings.width, minWidth, maxSide)) + "\n" +
                             "height=" + std::to_string(std::clamp(settings.height, minHeight, maxSide)) + "\n" +
                             "fullscreen=" + (settings.fullscreen ? "yes" : "no") + "\n" +
                             pauseKey + "=" + (settings.pauseOnFocusLoss ? "yes" : "no") + "\n";
    const UserFile::Outcome replaced = UserFile::replace(path, text);
    if (replaced.fault == UserFile::Fault::Folder) {
        return complain(std::string("cannot make its folder (") + std::strerror(replaced.error) + ")");
    }
    if (replaced.fault == UserFile::Fault::Write) {
        return complain(std::string("cannot be written (") + std::strerror(replaced.error) + ")");
    }
    // A folder that would not sync holds the new file all the same.
    return true;
}

}  // namespace kelvo
