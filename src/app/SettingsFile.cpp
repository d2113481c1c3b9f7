#include "app/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

const char* const fileName = "/movra/settings.conf";
// A settings file is a few lines; anything longer is not one.
constexpr std::size_t maxFileSize = 65536;

// The base-directory convention asks that a relative path be ignored: it
// would name a different folder from every working directory.
std::optional<std::string> absoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return value;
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

// What is wrong with one line, or nothing.
std::string understand(const std::string& line, WindowSettings& settings) {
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
    if (key == "fullscreen") {
        if (value == "yes" || value == "no") {
            settings.fullscreen = value == "yes";
            return "";
        }
        return "fullscreen neither yes nor no";
    }
    return "an unknown setting";
}

// Makes each missing folder of the path, as mkdir -p does.
bool makeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            return true;
        }
    }
}

}  // namespace

std::optional<std::string> SettingsFile::defaultPath() {
    if (const auto configHome = absoluteFolder("XDG_CONFIG_HOME")) {
        return *configHome + fileName;
    }
    if (const auto home = absoluteFolder("HOME")) {
        return *home + "/.config" + fileName;
    }
    return std::nullopt;
}

WindowSettings SettingsFile::read(std::ostream& complaints) const {
    const WindowSettings defaults;
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << path << ": " << why << "; starting with the defaults\n";
        return defaults;
    };
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // No file is what every first run finds; that needs no word.
    if (descriptor < 0 && errno == ENOENT) {
        return defaults;
    }
    if (descriptor < 0) {
        return complain(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    std::string text;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(descriptor, buffer, sizeof buffer)) > 0 && text.size() <= maxFileSize) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    const int fault = errno;
    close(descriptor);
    if (count < 0) {
        return complain(std::string("cannot be read (") + std::strerror(fault) + ")");
    }
    if (text.size() > maxFileSize) {
        return complain("is far too long");
    }
    if (text.empty()) {
        return complain("is empty");
    }
    WindowSettings settings;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = trimmed(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::string problem = understand(line, settings);
        if (!problem.empty()) {
            return complain("line " + std::to_string(number) + " has " + problem);
        }
    }
    return settings;
}

bool SettingsFile::write(const WindowSettings& settings, std::ostream& complaints) const {
    const auto complain = [&](const std::string& why) {
        complaints << "movra: " << path << ": " << why << "; the window is not remembered\n";
        return false;
    };
    const auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return complain(std::string("cannot make its folder (") + std::strerror(errno) + ")");
    }
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return complain(std::string("cannot be written (") + std::strerror(errno) + ")");
    }
    const std::string text = "# Movra remembers its window here.\n"
                             "width=" + std::to_string(std::clamp(settings.width, minWidth, maxSide)) + "\n" +
                             "height=" + std::to_string(std::clamp(settings.height, minHeight, maxSide)) + "\n" +
                             "fullscreen=" + (settings.fullscreen ? "yes" : "no") + "\n";
    const bool written = ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         fchmod(descriptor, 0644) == 0 && fsync(descriptor) == 0;
    const bool closed = close(descriptor) == 0;
    // A new file takes the old one's place in one step, or not at all.
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int fault = errno;
        std::remove(temporary.c_str());
        return complain(std::string("cannot be written (") + std::strerror(fault) + ")");
    }
    return true;
}

}  // namespace kelvo
