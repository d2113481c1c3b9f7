// The game as it drew before it skipped unchanged frames: a frame on every
// drawing tick. The benchmark measures the game against it. It starts as
// the game does, in the default window or, given --fullscreen, fullscreen,
// and finds "data.dat" beside itself as the game does.
#include <cstring>
#include <stdexcept>

#include "app/KelvoGUI.h"
#include "app/PixelMemory.h"
#include "app/WindowSettings.h"

int main(int argc, char** argv) {
    kelvo::PixelMemory::install();
    kelvo::WindowSettings window;
    window.fullscreen = argc == 2 && std::strcmp(argv[1], "--fullscreen") == 0;

    kelvo::KelvoGUI game;
    game.setWindowSettings(window);
    game.setDrawEveryTick(true);
    try {
        game.init();
    } catch (const std::runtime_error&) {
        // fatal has reported the failure and released everything.
        return game.getExitCode();
    }
    while (game.getExitCode() == 0) {
        game.runOnce();
    }
    game.shutdown();
    return game.getExitCode();
}
