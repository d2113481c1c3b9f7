// Prints how many commands the shortest replay of a wanted order takes, or
// "none" when it cannot be formed, by the game's own search. The order is
// given first wagon first, one number an argument.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "puzzle/ShortestSolution.h"

int main(int argc, char** argv) {
    std::vector<std::int32_t> wanted;
    for (int i = 1; i < argc; ++i) {
        wanted.push_back(static_cast<std::int32_t>(std::atoi(argv[i])));
    }
    if (const auto commands = kelvo::ShortestSolution::find(wanted)) {
        std::printf("%zu\n", commands->size());
    } else {
        std::printf("none\n");
    }
    return 0;
}
