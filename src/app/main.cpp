#include <cstdio>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/CommandLine.h"
#include "app/KelvoGUI.h"
#include "app/PixelMemory.h"
#include "app/SettingsFile.h"
#include "records/RecordsFile.h"
#include "userfiles/TemporaryFile.h"
#include "userfiles/UserFolders.h"

namespace {

// The code BSD's sysexits gives a command used the wrong way.
constexpr int usageError = 64;

// Without a home there is nowhere the settings belong; guessing one, such as
// the file system's root, would scatter them.
const char* const noSettingsFolder =
    "movra: no folder for settings (XDG_CONFIG_HOME and HOME are unset or not absolute paths); "
    "the window is not remembered\n";
const char* const noRecordsFolder =
    "movra: no folder for records (XDG_DATA_HOME and HOME are unset or not absolute paths); "
    "the games are not kept\n";

}  // namespace

int main(int argc, char** argv) {
    const kelvo::CommandLine options(argc, argv);
    switch (options.getAction()) {
        case kelvo::CommandLine::Action::ShowHelp:
            std::fputs(kelvo::CommandLine::usage, stdout);
            return 0;
        case kelvo::CommandLine::Action::ShowVersion:
            std::puts("movra " MOVRA_VERSION);
            return 0;
        case kelvo::CommandLine::Action::RefuseUnknown:
            std::fprintf(stderr, "movra: unknown option %s\n%s", options.getUnknown().c_str(),
                         kelvo::CommandLine::usage);
            return usageError;
        case kelvo::CommandLine::Action::RefuseValue:
            std::fprintf(stderr, "movra: %s\n", options.getProblem().c_str());
            return usageError;
        case kelvo::CommandLine::Action::Play:
            break;
    }

    kelvo::UserFolders::dropRelative();
    kelvo::TemporaryFile::removeWhenTheGameEnds();
    kelvo::PixelMemory::install();
    std::optional<kelvo::SettingsFile> settingsFile;
    if (auto path = kelvo::SettingsFile::defaultPath()) {
        settingsFile.emplace(std::move(*path));
    } else {
        std::cerr << noSettingsFolder;
    }
    const kelvo::WindowSettings remembered = settingsFile ? settingsFile->read(std::cerr) : kelvo::WindowSettings();
    kelvo::WindowSettings start = remembered;
    start.fullscreen = options.getFullscreen().value_or(remembered.fullscreen);

    kelvo::KelvoGUI game;
    game.setWindowSettings(start);
    if (options.getOrder()) {
        game.dealGiven(*options.getOrder());
    } else if (options.getDay()) {
        game.dealDay(*options.getDay());
    }
    if (auto path = kelvo::RecordsFile::defaultPath()) {
        kelvo::RecordsFile recordsFile(std::move(*path));
        // A file that could not be read is not written over this run.
        if (std::optional<kelvo::Records> kept = recordsFile.read(std::cerr)) {
            game.setRecords(std::move(*kept), std::move(recordsFile));
        }
    } else {
        std::cerr << noRecordsFolder;
    }
    try {
        game.init();
    } catch (const std::runtime_error&) {
        // fatal has reported the failure and released everything.
        return game.getExitCode();
    }
    while (game.getExitCode() == 0) {
        game.runOnce();
    }
    kelvo::WindowSettings last = game.getWindowSettings();
    // An option chooses the start of one run; only the player's own switch is remembered.
    if (last.fullscreen == start.fullscreen) {
        last.fullscreen = remembered.fullscreen;
    }
    game.shutdown();
    if (settingsFile) {
        settingsFile->write(last, std::cerr);
    }
    return game.getExitCode();
}
