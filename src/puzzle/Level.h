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
// The level kept under this key, or none.
const Level* levelByKey(const std::string& key);

}  // namespace kelvo
