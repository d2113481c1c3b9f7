#include "app/GameSetUp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/DrawingFactory.h"
#include "draw/IDrawing.h"
#include "puzzle/Level.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Wagon.h"
#include "screens/IContext.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"

namespace kelvo {

namespace {

// The number plates stand on the station, the first wanted wagon's at the right.
constexpr int plateLeftX = 820;
constexpr int plateSpacing = 27;
constexpr int plateY = 417;

}  // namespace

// The start sequence switches screens without resetting them, so a player
// who leaves from its transition screen leaves the play screen unreset, with
// whatever the pointer lit there during the flash. Each game therefore
// begins on a reset play screen with the scene in its start places.
void GameSetUp::deal(const Level& level, const std::optional<std::vector<std::int32_t>>& wanted) {
    Screen* play = context.getScreen(playScreen);
    play->reset();
    context.restartScene();
    puzzle.prepare(level.wagons);
    for (int i = 0; i < puzzle.getWagonCount(); ++i) {
        const std::string name = "wagon" + std::to_string(i);
        puzzle.addWagon(Wagon(i + 1, name));
        if (IDrawing* wagon = play->findDrawing(name)) {
            wagon->setVisible(true);
        }
    }
    if (wanted) {
        puzzle.startGame(*wanted);
    } else {
        puzzle.startGame();
    }

    const int count = puzzle.getWagonCount();
    const std::vector<std::int32_t>& plates = puzzle.wantedOrder();
    for (std::size_t j = 0; j < plates.size(); ++j) {
        const int fromRight = static_cast<int>(j) + 1;
        drawings.loadDrawing("tn" + std::to_string(plates[j]), plateLeftX + plateSpacing * (count - fromRight),
                             plateY, 0, true, "");
    }
}

}  // namespace kelvo
