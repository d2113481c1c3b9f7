#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

// How a level draws its wanted order (see Levels.def).
enum class Deal { Cycle, Balanced };

// One level of the game: its train, its deal and its clock. Levels are data:
// the rows of Levels.def are the only place that names them.
struct Level {
    const char* key;
    const char* name;
    std::int32_t wagons;
    Deal deal;
    std::int32_t clockSeconds;
};

// Every level in the menu's order; the first is the classic, the default.
const std::vector<Level>& allLevels();
// The first level, which a new player finds chosen and which every game
// kept before levels existed was played in.
const Level& classicLevel();
// The level kept under this key, or none.
const Level* levelByKey(const std::string& key);

}  // namespace kelvo
