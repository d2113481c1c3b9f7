#include "play/ConflictMarks.h"

#include <string>
#include <utility>

#include "draw/IDrawing.h"
#include "screens/Screen.h"

namespace kelvo {

namespace {

const std::string plateMarkName = "zmarkPlate";
const std::string wagonMarkName = "zmarkWagon";
// Where a mark stands from the top-left corner of its plate or its wagon;
// the marks' names draw them over both.
const Point plateMarkOffset(-1, -26);
const Point wagonMarkOffset(-6, 19);

}  // namespace

ConflictMarks::ConflictMarks(const Screen& screen) : screen(screen) {}

void ConflictMarks::show(const std::vector<std::int32_t>& wagons) {
    marked = wagons;
    for (std::size_t mark = 0; mark < marked.size(); ++mark) {
        screen.findDrawing(plateMarkName + std::to_string(mark))->setVisible(true);
        screen.findDrawing(wagonMarkName + std::to_string(mark))->setVisible(true);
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
        const std::string number = std::to_string(marked[mark]);
        const std::string wagon = "wagon" + std::to_string(marked[mark] - 1);
        const std::pair<IDrawing*, Point> marks[] = {
            {screen.findDrawing(plateMarkName + std::to_string(mark)), over("tn" + number, plateMarkOffset)},
            {screen.findDrawing(wagonMarkName + std::to_string(mark)), over(wagon, wagonMarkOffset)},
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
    for (std::size_t mark = 0; mark < markCount; ++mark) {
        screen.findDrawing(plateMarkName + std::to_string(mark))->setVisible(false);
        screen.findDrawing(wagonMarkName + std::to_string(mark))->setVisible(false);
    }
}

}  // namespace kelvo
