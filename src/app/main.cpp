#include <stdexcept>

#include "app/KelvoGUI.h"

int main() {
    kelvo::KelvoGUI game;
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
