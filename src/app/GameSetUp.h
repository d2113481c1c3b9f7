#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo {

class Dealer;
class DrawingFactory;
class IContext;
struct Level;
class Puzzle;

// Sets a new game out: the play screen reset with the scene in its start
// places, the puzzle dealt its wagons and a wanted order, the wagons shown
// on the play screen, and the number plates laid out in the wanted order.
class GameSetUp {
public:
    GameSetUp(IContext& context, DrawingFactory& drawings, Puzzle& puzzle, Dealer& dealer)
        : context(context), drawings(drawings), puzzle(puzzle), dealer(dealer) {}

    // A game of the level: its train, and the wanted order given or else
    // one as the level deals it.
    void deal(const Level& level, const std::optional<std::vector<std::int32_t>>& wanted = std::nullopt);

private:
    IContext& context;
    DrawingFactory& drawings;
    Puzzle& puzzle;
    Dealer& dealer;
};

}  // namespace kelvo
