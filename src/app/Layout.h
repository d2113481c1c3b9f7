#pragma once

#include <string>
#include <vector>

#include "draw/DrawingFlag.h"
#include "draw/Point.h"
#include "play/YardPlaces.h"

namespace kelvo {

// Inert bits that some drawings carry all the same.
constexpr int sceneryBit = inertBit800;
constexpr int craneBits = inertBit40 | inertBit80 | inertBit100 | inertBit200;

// A wagon stands in the incoming train with both state bits set until it is first hooked.
constexpr int wagonStartFlags = flagSolid | flagFree | flagCarried | sceneryBit;
constexpr int craneImageFlags = flagSolid | flagFree | craneBits;

// The crane images rest one pixel below the crane itself, so that the
// thresholds of the crane's moves land on its stations.
const Point craneImageStart(YardPlaces::trackStationX, YardPlaces::craneStartY + 1);
const Point craneStart(YardPlaces::trackStationX, YardPlaces::craneStartY);

// Where start-up puts a drawing: on which screen, and whether it shows there.
struct Placement {
    int screenId;
    bool visible;
};

// One drawing of the start-up layout: loaded from its image, then placed on
// each listed screen in turn. An empty asset key means the name is the key.
struct LayoutRow {
    std::string name;
    std::string assetKey;
    int x;
    int y;
    int flags;
    bool visible;
    std::vector<Placement> placements;
};

// Every drawing of the game in load order, with the wagons, the plates and
// the marks of every level's train. The crane is composed from its images
// after the row named craneBuiltAfter.
std::vector<LayoutRow> startLayout();
extern const char* const craneBuiltAfter;

// The places of every level's train, one for each length.
std::vector<const YardPlaces*> levelTrains();

}  // namespace kelvo
