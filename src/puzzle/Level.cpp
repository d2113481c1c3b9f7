/*
 * Builds the level table once from the rows of Levels.def; both lookups hand out addresses into
 * that one unchanging table, so levels can be compared by pointer.
 */
#include "puzzle/Level.h"

namespace kelvo {

namespace {

constexpr Deal cycle = Deal::Cycle;
constexpr Deal balanced = Deal::Balanced;

}  // namespace

const std::vector<Level>& allLevels() {
    static const std::vector<Level> levels = {
#define MOVRA_LEVEL(key, name, wagons, deal, clock) {#key, name, wagons, deal, clock},
#include "puzzle/Levels.def"
#undef MOVRA_LEVEL
    };
    return levels;
}

// front() needs at least one row in the table.
const Level& classicLevel() { return allLevels().front(); }

const Level* levelByKey(const std::string& key) {
    for (const Level& level : allLevels()) {
        if (key == level.key) {
            return &level;
        }
    }
    return nullptr;
}

}  // namespace kelvo
