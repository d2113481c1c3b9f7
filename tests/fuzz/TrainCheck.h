#pragma once

#include <string>

#include "draw/Point.h"
#include "fuzz/Violation.h"

namespace kelvo {
class ComposedDrawing;
class IDrawing;
class KelvoGUI;
class PlayScreen;
class Wagon;
class YardPlaces;
}  // namespace kelvo

namespace kelvo::test {

// The wagons and the crane against the puzzle's tracks: during a game every
// wagon is on exactly one track and its drawing stands where that track
// puts it, and on the play screen a crane at rest stands at the station
// that the screen believes it at. The expected places follow from the yard
// laid out for the train under way, the 5-pixel steps and the pictures' sizes.
class TrainCheck {
public:
    explicit TrainCheck(KelvoGUI& gui);

    void checkGame(Violations& found);
    void checkCrane(Violations& found);

private:
    void checkTracks(Violations& found);
    void checkPlaces(Violations& found);
    void checkHeld(const Wagon& held, Violations& found);
    void expectAt(const Wagon& wagon, Point expected, const std::string& place, Violations& found);

    IDrawing* drawingOf(const Wagon& wagon);
    // The yard laid out for the train of the game under way.
    const YardPlaces& places() const;
    PlayScreen* play();
    ComposedDrawing* crane();
    // Where a rolling-out wagon of the given width stops in front of
    // something whose left edge stands at obstacleX.
    int stopBefore(int obstacleX, int width) const;
    Point hangOffset();
    int sidingLoweredY(bool carrying, int wagonsBelow);

    KelvoGUI& gui;
};

}  // namespace kelvo::test
