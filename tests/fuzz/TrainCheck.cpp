#include "fuzz/TrainCheck.h"

#include <set>

#include "app/KelvoGUI.h"
#include "app/Layout.h"
#include "draw/ComposedDrawing.h"
#include "play/PlayScreen.h"
#include "play/YardPlaces.h"
#include "screens/ScreenId.h"

namespace kelvo::test {

namespace {

// A move goes on in steps of moveStep while its limit is not passed, so it
// ends on the first position of its grid past the limit. The stations and
// limits are those of the yard laid out for the train under way.
constexpr int step = PlayScreen::moveStep;

const char* const craneName = "craneComposing";
const char* const locoName = "loco";

int gridOffset(int value) { return ((value % step) + step) % step; }

// The smallest value at or past the limit on the grid that gridPoint lies on.
int firstAtOrPast(int limit, int gridPoint) {
    int value = limit - gridOffset(limit) + gridOffset(gridPoint);
    return value < limit ? value + step : value;
}

// The incoming track's row: every wagon waits and is delivered on it.
int trackY(const YardPlaces& places) { return places.wagonStart(0).y; }

// A wagon rolls in until it has passed the limit; it is hooked there.
int trackWagonX(const YardPlaces& places) {
    return firstAtOrPast(places.rollInLimitX() + 1, places.wagonStart(0).x);
}

std::string at(Point p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

}  // namespace

TrainCheck::TrainCheck(KelvoGUI& gui) : gui(gui) {}

PlayScreen* TrainCheck::play() { return static_cast<PlayScreen*>(gui.getScreen(playScreen)); }

ComposedDrawing* TrainCheck::crane() { return static_cast<ComposedDrawing*>(gui.getDrawing(craneName)); }

IDrawing* TrainCheck::drawingOf(const Wagon& wagon) { return gui.getDrawing(wagon.name()); }

const YardPlaces& TrainCheck::places() const { return YardPlaces::forTrain(gui.getPuzzle().getWagonCount()); }

void TrainCheck::checkGame(Violations& found) {
    checkTracks(found);
    if (found.empty()) {
        checkPlaces(found);
    }
}

// The train's wagons, each number once, each on one track: incoming, held, siding
// or delivered to the outgoing train (whose first places, one a wagon,
// hold the wanted order).
void TrainCheck::checkTracks(Violations& found) {
    const Puzzle& puzzle = gui.getPuzzle();
    const int count = puzzle.getWagonCount();
    std::multiset<int> numbers;
    for (int i = 0; i < puzzle.incomingList().size(); ++i) numbers.insert(puzzle.incomingList().at(i).number());
    for (int i = 0; i < puzzle.sidingList().size(); ++i) numbers.insert(puzzle.sidingList().at(i).number());
    for (int i = count; i < puzzle.outgoingList().size(); ++i) numbers.insert(puzzle.outgoingList().at(i).number());
    if (puzzle.isHolding()) numbers.insert(puzzle.heldWagon().number());
    std::string listed;
    for (int n : numbers) listed += " " + std::to_string(n);
    bool once = static_cast<int>(numbers.size()) == count;
    for (int n = 1; n <= count; ++n) {
        once = once && numbers.count(n) == 1;
    }
    if (!once) {
        found.push_back({"wagon-tracks", "the tracks hold wagons" + listed + " instead of 1 to " + std::to_string(count)});
    }
    const int standing = puzzle.yard().standingOnSiding();
    if (standing != puzzle.sidingList().size()) {
        found.push_back({"wagon-tracks", "the crane counts " + std::to_string(standing) +
                                             " wagons on the siding, the puzzle " +
                                             std::to_string(puzzle.sidingList().size())});
    }
}

void TrainCheck::checkPlaces(Violations& found) {
    const Puzzle& puzzle = gui.getPuzzle();
    const YardPlaces& yard = places();
    for (int i = 0; i < puzzle.incomingList().size(); ++i) {
        const Wagon& wagon = puzzle.incomingList().at(i);
        expectAt(wagon, yard.wagonStart(wagon.number() - 1), "waiting on the incoming track", found);
    }
    const int onSiding = puzzle.sidingList().size();
    for (int i = 0; i < onSiding; ++i) {
        // The siding is a stack: the front of the list is its top.
        const int below = onSiding - 1 - i;
        const Point place(YardPlaces::sidingStationX + hangOffset().x, sidingLoweredY(true, below) + hangOffset().y);
        expectAt(puzzle.sidingList().at(i), place, "on the siding above " + std::to_string(below) + " wagons", found);
    }
    int obstacleX = gui.getDrawing(locoName)->getPosition().x;
    for (int i = puzzle.getWagonCount(); i < puzzle.outgoingList().size(); ++i) {
        const Wagon& wagon = puzzle.outgoingList().at(i);
        const Point place(stopBefore(obstacleX, drawingOf(wagon)->getWidth()), trackY(yard));
        expectAt(wagon, place, "delivered " + std::to_string(i - puzzle.getWagonCount() + 1) + ". to the outgoing train",
                 found);
        obstacleX = place.x;
    }
    if (puzzle.isHolding()) {
        checkHeld(puzzle.heldWagon(), found);
    } else if (crane()->getSecond() != nullptr) {
        found.push_back({"wagon-places", "the crane carries a wagon while none is held"});
    }
    for (int n = 0; n < puzzle.getWagonCount(); ++n) {
        IDrawing* wagon = gui.getDrawing(yard.wagonName(n));
        if (!wagon || !wagon->isVisible()) {
            found.push_back({"wagon-places", yard.wagonName(n) + " is not shown during a game"});
        }
    }
}

// The held wagon hangs on the crane, rolls in or out, or stands on the
// track under the crane's track station.
void TrainCheck::checkHeld(const Wagon& held, Violations& found) {
    IDrawing* wagon = drawingOf(held);
    if (crane()->getSecond() != nullptr && crane()->getSecond() != wagon) {
        found.push_back({"wagon-places", "the crane carries another wagon than the held " + held.name()});
        return;
    }
    if (crane()->getSecond() == wagon) {
        const Point c = crane()->getPosition();
        expectAt(held, Point(c.x + hangOffset().x, c.y + hangOffset().y), "hanging on the crane at " + at(c), found);
        return;
    }
    const Point p = wagon ? wagon->getPosition() : Point();
    const PlayAnimation animation = play()->getAnimation();
    const YardPlaces& yard = places();
    const int hookedX = trackWagonX(yard);
    const int y = trackY(yard);
    if (animation == PlayAnimation::RollIn) {
        const int from = yard.wagonStart(held.number() - 1).x;
        if (p.y != y || p.x < from || p.x > hookedX || gridOffset(p.x - from) != 0) {
            found.push_back({"wagon-places", held.name() + " rolling in stands at " + at(p) + ", off the track between x " +
                                                 std::to_string(from) + " and " + std::to_string(hookedX)});
        }
        return;
    }
    if (animation == PlayAnimation::RollOut) {
        const Puzzle& puzzle = gui.getPuzzle();
        const int delivered = puzzle.outgoingList().size();
        const int obstacleX = delivered > puzzle.getWagonCount()
                                  ? drawingOf(puzzle.outgoingList().at(delivered - 1))->getPosition().x
                                  : gui.getDrawing(locoName)->getPosition().x;
        const int to = stopBefore(obstacleX, wagon ? wagon->getWidth() : 0);
        if (p.y != y || p.x < hookedX || p.x > to || gridOffset(p.x - hookedX) != 0) {
            found.push_back({"wagon-places", held.name() + " rolling out stands at " + at(p) + ", off the track between x " +
                                                 std::to_string(hookedX) + " and " + std::to_string(to)});
        }
        return;
    }
    expectAt(held, Point(hookedX, y), "held on the track under the crane", found);
}

void TrainCheck::expectAt(const Wagon& wagon, Point expected, const std::string& place, Violations& found) {
    IDrawing* drawing = drawingOf(wagon);
    if (!drawing) {
        found.push_back({"wagon-places", "wagon " + std::to_string(wagon.number()) + " has no drawing named '" +
                                             wagon.name() + "'"});
        return;
    }
    if (drawing->getPosition() != expected) {
        found.push_back({"wagon-places", wagon.name() + " (number " + std::to_string(wagon.number()) + "), " + place +
                                             ", stands at " + at(drawing->getPosition()) + " instead of " + at(expected)});
    }
}

// A crane at rest stands at the station the play screen believes it at,
// and a lowered one as low as lowering there goes.
void TrainCheck::checkCrane(Violations& found) {
    PlayScreen* screen = play();
    if (screen->getAnimation() != PlayAnimation::Idle) {
        return;
    }
    const bool atTrack = screen->getCranePosition() == PlayScreen::trackStation;
    const Point c = crane()->getPosition();
    const int stationX = atTrack ? YardPlaces::trackStationX : YardPlaces::sidingStationX;
    if (c.x != stationX) {
        found.push_back({"crane", std::string("the crane rests at ") + at(c) + " though the play screen has it at the " +
                                      (atTrack ? "track" : "siding") + " station, x " + std::to_string(stationX)});
        return;
    }
    if (!screen->isCraneLowered()) {
        return;
    }
    const int loweredY = atTrack ? firstAtOrPast(places().trackLoweredLimitY(), c.y)
                                 : sidingLoweredY(crane()->getSecond() != nullptr,
                                                  gui.getPuzzle().yard().standingOnSiding());
    if (c.y != loweredY) {
        found.push_back({"crane", std::string("the crane rests at ") + at(c) + ", lowered at the " +
                                      (atTrack ? "track" : "siding") + " station, instead of at y " +
                                      std::to_string(loweredY)});
    }
}

int TrainCheck::stopBefore(int obstacleX, int width) const {
    int x = trackWagonX(places());
    while (x + width <= obstacleX) {
        x += step;
    }
    return x;
}

// A wagon hooked at the track hangs where it stood, so its offset to the
// crane is that of the track place to the crane lowered at the track.
Point TrainCheck::hangOffset() {
    const int craneY = crane()->getPosition().y;
    const YardPlaces& yard = places();
    return Point(trackWagonX(yard) - YardPlaces::trackStationX,
                 trackY(yard) - firstAtOrPast(yard.trackLoweredLimitY(), craneY));
}

// Lowered at the siding the crane stops one stack level higher for each
// wagon below, and one more while it carries one.
int TrainCheck::sidingLoweredY(bool carrying, int wagonsBelow) {
    const YardPlaces& yard = places();
    const int limit =
        (carrying ? yard.sidingCarryingLimitY() : yard.sidingEmptyLimitY()) - yard.stackLevel() * wagonsBelow;
    return firstAtOrPast(limit, crane()->getPosition().y);
}

}  // namespace kelvo::test
