#include "app/GameSetUp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/DrawingFactory.h"
#include "app/Layout.h"
#include "draw/IDrawing.h"
#include "play/YardPlaces.h"
#include "puzzle/Dealer.h"
#include "puzzle/Level.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Wagon.h"
#include "screens/IContext.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"

namespace kelvo {

// The start sequence switches screens without resetting them, so a player
// who leaves from its transition screen leaves the play screen unreset, with
// whatever the pointer lit there during the flash. Each game therefore
// begins on a reset play screen with the scene in its start places.
void GameSetUp::deal(const Level& level, const std::optional<std::vector<std::int32_t>>& wanted) {
    Screen* play = context.getScreen(playScreen);
    play->reset();
    puzzle.prepare(level.wagons);
    context.restartScene();
    const YardPlaces& train = YardPlaces::forTrain(puzzle.getWagonCount());
    for (int i = 0; i < puzzle.getWagonCount(); ++i) {
        const std::string name = train.wagonName(i);
        puzzle.addWagon(Wagon(i + 1, name));
        if (IDrawing* wagon = play->findDrawing(name)) {
            wagon->setVisible(true);
        }
    }
    if (wanted) {
        puzzle.startGame(*wanted);
    } else {
        dealer.deal(level, puzzle);
    }

    // The plates stand on the station, the first wanted wagon's at the right.
    for (const YardPlaces* other : levelTrains()) {
        for (int number = 1; number <= other->wagonCount(); ++number) {
            if (IDrawing* plate = play->findDrawing(other->plateName(number))) {
                plate->setVisible(false);
            }
        }
    }
    const std::vector<std::int32_t>& plates = puzzle.wantedOrder();
    for (std::size_t j = 0; j < plates.size(); ++j) {
        const Point at = train.plate(static_cast<int>(j) + 1);
        drawings.loadDrawing(train.plateName(plates[j]), at.x, at.y, 0, true, "");
    }
}

}  // namespace kelvo
