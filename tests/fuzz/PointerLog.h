#pragma once

#include <map>
#include <set>
#include <utility>

#include "draw/Point.h"

namespace kelvo {
class IDrawing;
class Screen;
}  // namespace kelvo

namespace kelvo::test {

// Where in the picture each screen has seen the pointer since the current
// visit began: the places of its movements, and the places a change of the
// window moved it to. A visit begins whenever the player goes to another
// screen; the start sequence's own flips between the transition and the
// play screen are part of the visit that the new game began.
class PointerLog {
public:
    void record(const Screen* screen, Point pointer);
    void newVisit();
    // Whether the screen saw the pointer inside the drawing's hover area,
    // which takes both edges in.
    bool sawOver(const Screen* screen, IDrawing* drawing) const;

private:
    std::map<const Screen*, std::set<std::pair<int, int>>> seen;
};

}  // namespace kelvo::test
