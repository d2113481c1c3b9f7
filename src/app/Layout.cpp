#include "app/Layout.h"

#include <algorithm>
#include <set>

#include "draw/DrawingFlag.h"
#include "puzzle/Level.h"
#include "screens/HowToPlayScreen.h"
#include "screens/ScreenId.h"

namespace kelvo {

const char* const craneBuiltAfter = "craneRedComp";

namespace {

constexpr int scenery = sceneryBit;

// The how-to-play page markers stand 87 pixels apart, centred under the
// window, with the dots of the separator in the gaps between them.
constexpr int markerSpacing = 87;
constexpr int firstMarkerX = 410 + markerSpacing * (5 - HowToPlayScreen::pages) / 2;
constexpr int separatorX = firstMarkerX + 34;
constexpr int buttonAt = flagSwapOnHover;

const std::vector<Placement> onNoScreen = {};

// Trains of different lengths share their wagons, plates and marks when
// they have the same sizes; each drawing comes once, where it first appears.
void addOnce(std::vector<LayoutRow>& rows, std::set<std::string>& added, LayoutRow row) {
    if (added.insert(row.name).second) {
        rows.push_back(std::move(row));
    }
}

}  // namespace

std::vector<const YardPlaces*> levelTrains() {
    std::vector<const YardPlaces*> trains;
    for (const Level& level : allLevels()) {
        const YardPlaces* train = &YardPlaces::forTrain(level.wagons);
        if (std::find(trains.begin(), trains.end(), train) == trains.end()) {
            trains.push_back(train);
        }
    }
    return trains;
}

std::vector<LayoutRow> startLayout() {
    const std::vector<const YardPlaces*> trains = levelTrains();
    std::set<std::string> added;
    // The "N" picture of a button is its highlighted twin; it is placed on a
    // screen the first time the pointer swaps it in. The sound switch's
    // "soundF" stands hidden wherever "soundN" stands, so that one of the
    // two shows on every screen whichever screen it was clicked on.
    std::vector<LayoutRow> rows = {
        {"aaabackgroundMenu", "", 0, 0, 0, true, {{menuScreen, true}, {playScreen, true}, {aboutScreen, true}}},
        {"aaabackgroundF", "", 0, 0, 0, true, {{transitionScreen, true}, {howToPlayScreen, true}}},
        {"aaabackgroundO", "", 0, 0, 0, true, {{playScreen, true}}},
        {"icon", "", 0, 0, 0, true, onNoScreen},
        {"startF", "", 405, 263, buttonAt, true, {{menuScreen, true}}},
        {"startN", "", 399, 257, flagStartGame | flagSwapOnLeave, true, onNoScreen},
        // The level's board stands in the sky over the menu's crane, left of
        // the title; the menu writes the level's name and clock on it.
        {"levelBoard", "", 28, 146, 0, true, {{menuScreen, true}}},
        {"levelPreviousF", "", 38, 161, buttonAt, true, {{menuScreen, true}}},
        {"levelPreviousN", "", 35, 158, flagPreviousLevel | flagSwapOnLeave, true, onNoScreen},
        {"levelNextF", "", 294, 161, buttonAt, true, {{menuScreen, true}}},
        {"levelNextN", "", 291, 158, flagNextLevel | flagSwapOnLeave, true, onNoScreen},
        {"howToPlayF", "", 432, 355, buttonAt, true, {{menuScreen, true}}},
        {"howToPlayN", "", 426, 350, flagShowHowToPlay | flagSwapOnLeave, true, onNoScreen},
        {"howPlayFull", "", 0, 0, 0, true, {{howToPlayScreen, true}}},
        {"impossibleF", "", 761, 49, buttonAt, true, {{playScreen, true}}},
        {"impossibleN", "", 754, 42, flagDeclareImpossible | flagSwapOnLeave, true, onNoScreen},
        {"aboutF", "", 522, 445, buttonAt, true, {{menuScreen, true}}},
        {"aboutN", "", 517, 440, flagShowAbout | flagSwapOnLeave, true, onNoScreen},
        {"soundN", "", 1150, 10, flagToggleSound, true,
         {{menuScreen, true}, {playScreen, true}, {aboutScreen, true}, {howToPlayScreen, true}}},
        {"soundF", "", 1150, 10, flagToggleSound, true,
         {{menuScreen, false}, {playScreen, false}, {aboutScreen, false}, {howToPlayScreen, false}}},
        {"sliderSeparator", "", separatorX, 565, 0, true, {{howToPlayScreen, true}}},
        {"zhowPlayBig", "", 387, 20, 0, true, {{howToPlayScreen, true}}},
        {"correctAnswer", "", 331, 222, 0, true, {{playScreen, false}}},
        {"cincorrectAnswer", "", 278, 222, 0, true, {{playScreen, false}}},
    };

    // Every new game lays the number plates out anew and shows its own.
    for (const YardPlaces* train : trains) {
        const bool classic = train == trains.front();
        for (int n = 1; n <= train->wagonCount(); ++n) {
            const Point at = train->plate(train->wagonCount() + 1 - n);
            addOnce(rows, added, {train->plateName(n), "", at.x, at.y, 0, true, {{playScreen, classic}}});
        }
    }

    const std::vector<LayoutRow> scene = {
        {"station", "", 794, 438, 0, true, {{playScreen, true}}},
        {"loco", "", 1090, 531, flagSolid | scenery, true, {{playScreen, true}}},
        {"platform", "", 27, 427, scenery, true, {{playScreen, true}}},
        {"light1N", "", 470, 535, scenery, true, {{playScreen, false}}},
        {"light2N", "", 611, 535, scenery, true, {{playScreen, false}}},
        {"light1F", "", 470, 529, scenery, true, {{playScreen, true}}},
        {"light2F", "", 611, 529, scenery, true, {{playScreen, true}}},
    };
    rows.insert(rows.end(), scene.begin(), scene.end());
    // The bed of the siding, on which the first wagon set down stands.
    const Point bed = trains.front()->sidingBed();
    rows.push_back({"wagon", "", bed.x, bed.y, flagSolid, true, {{playScreen, true}}});

    for (const YardPlaces* train : trains) {
        for (int i = 0; i < train->wagonCount(); ++i) {
            const Point at = train->wagonStart(i);
            addOnce(rows, added,
                    {train->wagonName(i), train->wagonPicture(i), at.x, at.y, wagonStartFlags, true, {{playScreen, false}}});
        }
    }

    // The how-to-play page markers share two pictures; the first page is
    // current.
    for (int i = 0; i < HowToPlayScreen::pages; ++i) {
        const std::string marker = "sliderNode" + std::to_string(i);
        const int x = firstMarkerX + markerSpacing * i;
        rows.push_back({marker + "N", "sliderNodeN", x, 553, 0, i == 0, {{howToPlayScreen, i == 0}}});
        rows.push_back({marker + "F", "sliderNodeF", x, 553, 0, true, {{howToPlayScreen, true}}});
    }

    const std::vector<LayoutRow> rest = {
        {"left", "", 23, 262, flagPreviousPage, true, {{howToPlayScreen, false}}},
        {"right", "", 1130, 262, flagNextPage, true, {{howToPlayScreen, true}}},
        {"aboutInfo", "", 0, 0, 0, true, {{aboutScreen, true}}},
        {"craneGreenComp", "", craneImageStart.x, craneImageStart.y, craneImageFlags, true, {{playScreen, false}}},
        {"craneRedComp", "", craneImageStart.x, craneImageStart.y, craneImageFlags, true, {{playScreen, false}}},
        {"zback", "", 20, 10, flagBackToMenu, true, {{aboutScreen, true}, {playScreen, true}, {howToPlayScreen, true}}},
        // The keyboard's highlight of the buttons without a highlighted twin,
        // drawn over the button, 6 pixels larger on every side.
        {"zbackLit", "", 14, 4, 0, true, {{aboutScreen, false}, {howToPlayScreen, false}}},
        {"soundNLit", "", 1144, 4, 0, true, {{menuScreen, false}, {aboutScreen, false}, {howToPlayScreen, false}}},
        {"soundFLit", "", 1144, 4, 0, true, {{menuScreen, false}, {aboutScreen, false}, {howToPlayScreen, false}}},
        {"levelBoardLit", "", 22, 140, 0, true, {{menuScreen, false}}},
        {"leftLit", "", 17, 256, 0, true, {{howToPlayScreen, false}}},
        {"rightLit", "", 1124, 256, 0, true, {{howToPlayScreen, false}}},
        // The play screen shows the card alone while a game is paused.
        {"pausedCard", "", 0, 0, 0, true, onNoScreen},
        {"recordsBoard", "", 846, 172, 0, true, {{menuScreen, true}}},
        {"bestTimeBadge", "", 592, 132, 0, true, {{playScreen, false}}},
        {"bestMovesBadge", "", 592, 132, 0, true, {{playScreen, false}}},
        {"bestBothBadge", "", 592, 132, 0, true, {{playScreen, false}}},
        // Right of About, over the grass and left of the station; the menu
        // writes whether today's order is played, and the days in a row,
        // on its lower half.
        {"dayF", "", 686, 438, buttonAt, true, {{menuScreen, true}}},
        {"dayN", "", 680, 432, flagStartDay | flagSwapOnLeave, true, onNoScreen},
        // Below either verdict, right of the crane and left of the plates.
        {"showWhyF", "", 592, 362, buttonAt, true, {{playScreen, false}}},
        {"showWhyN", "", 586, 356, flagShowWhy | flagSwapOnLeave, true, onNoScreen},
        // After a game of the day: in the sky right of the new best time's
        // badge, below the Impossible! button and above either verdict.
        {"shareF", "", 934, 150, buttonAt, true, {{playScreen, false}}},
        {"shareN", "", 928, 144, flagShare | flagSwapOnLeave, true, onNoScreen},
    };
    rows.insert(rows.end(), rest.begin(), rest.end());

    // The marks of the three wagons that cannot pass each other, placed
    // over their plates and wagons when shown. Names are the layering, so
    // theirs sort after the plates', the wagons' and the station's.
    for (const YardPlaces* train : trains) {
        for (int i = 0; i < 3; ++i) {
            addOnce(rows, added, {train->plateMarkName(i), train->plateMarkPicture(), 0, 0, 0, true, {{playScreen, false}}});
        }
        for (int i = 0; i < 3; ++i) {
            addOnce(rows, added, {train->wagonMarkName(i), train->wagonMarkPicture(), 0, 0, 0, true, {{playScreen, false}}});
        }
    }
    return rows;
}

}  // namespace kelvo
