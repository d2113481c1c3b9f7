// Prints the wanted order that a game started now would draw, one number a
// line, by setting up a puzzle exactly as the game does. Run it under the
// same fixed clock as the game to know the game's order in advance.
#include <cstdio>
#include <string>

#include "puzzle/Puzzle.h"

int main() {
    kelvo::Puzzle puzzle;
    puzzle.prepare();
    for (int i = 0; i < puzzle.getWagonCount(); ++i) {
        puzzle.addWagon(kelvo::Wagon(i + 1, "wagon" + std::to_string(i)));
    }
    puzzle.startGame();
    for (int j = 0; j < puzzle.getWagonCount(); ++j) {
        std::printf("%d\n", puzzle.outgoingList().at(j).number());
    }
    return 0;
}
