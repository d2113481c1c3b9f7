#pragma once

#include <map>
#include <string>
#include <vector>

#include "puzzle/GameOutcome.h"
#include "records/Figures.h"

namespace kelvo {

// Every finished game, oldest first, and the figures the menu shows of each
// level's games. The figures are kept up to date game by game, so that
// asking for them costs nothing however long the list grows.
class Records {
public:
    // Appends a game, and says which records of its level it set. The
    // time is brought into its level's clock, so that every game kept can
    // be written and read back.
    Figures::NewBests add(const GameResult& game);

    const std::vector<GameResult>& games() const { return finished; }
    // The figures of the level's games; all naught before its first game.
    const Figures& of(const Level& level) const;

    // A time in tenths as the records file and the board write it: "16.3".
    static std::string tenthsAsSeconds(int tenths);

private:
    std::vector<GameResult> finished;
    std::map<const Level*, Figures> figures;
};

}  // namespace kelvo
