/*
 * Shows marks over the wagons that block an order and keeps them in place as the scene moves. The
 * train's places and wagon numbers that show stores are what follow reads on each call, until hide
 * empties the list.
 */
#include "play/ConflictMarks.h"

#include <string>
#include <utility>

#include "draw/IDrawing.h"
#include "play/YardPlaces.h"
#include "screens/Screen.h"

namespace kelvo {

ConflictMarks::ConflictMarks(const Screen& screen) : screen(screen) {}

void ConflictMarks::show(const YardPlaces& train, const std::vector<std::int32_t>& wagons) {
    // Only the address is kept, so the places must outlive their use by follow and hide.
    places = &train;
    marked = wagons;
    for (std::size_t mark = 0; mark < marked.size(); ++mark) {
        screen.findDrawing(train.plateMarkName(static_cast<int>(mark)))->setVisible(true);
        screen.findDrawing(train.wagonMarkName(static_cast<int>(mark)))->setVisible(true);
    }
    follow();
}

// A mark moves only when its place has changed, so that a still scene
// shows no change to draw.
void ConflictMarks::follow() {
    const auto over = [this](const std::string& name, Point offset) {
        const Point at = screen.findDrawing(name)->getPosition();
        return Point(at.x + offset.x, at.y + offset.y);
    };
    for (std::size_t mark = 0; mark < marked.size(); ++mark) {
        const int index = static_cast<int>(mark);
        // Plates are named by the wagon's number, wagons by that number less one: for wagon 3,
        // plateName(3) and wagonName(2).
        const std::pair<IDrawing*, Point> marks[] = {
            {screen.findDrawing(places->plateMarkName(index)),
             over(places->plateName(marked[mark]), places->plateMarkOffset())},
            {screen.findDrawing(places->wagonMarkName(index)),
             over(places->wagonName(marked[mark] - 1), places->wagonMarkOffset())},
        };
        for (const auto& [drawing, at] : marks) {
            if (drawing->getPosition() != at) {
                drawing->setPosition(at);
            }
        }
    }
}

void ConflictMarks::hide() {
    marked.clear();
    // Before the first show there are no places to name the marks by, and none has been turned on
    // here.
    if (!places) {
        return;
    }
    // Runs to markCount because marked is already empty.
    for (std::size_t mark = 0; mark < markCount; ++mark) {
        screen.findDrawing(places->plateMarkName(static_cast<int>(mark)))->setVisible(false);
        screen.findDrawing(places->wagonMarkName(static_cast<int>(mark)))->setVisible(false);
    }
}

}  // namespace kelvo
