#include "play/YardPlaces.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace kelvo {

struct YardPlaces::Size {
    const char* wagonName;
    int wagonWidth;
    int wagonSpacing;
    // Wagon 1 waits here, its followers wagonSpacing apart to its left.
    int firstWagonX;
    int rollInLimitX;
    const char* plateName;
    int plateWidth;
    int plateSpacing;
    int plateY;
    const char* plateMarkName;
    const char* wagonMarkName;
    const char* plateMarkPicture;
    const char* wagonMarkPicture;
    Point plateMarkOffset;
};

namespace {

// Five long wagons stand 90 apart from x 3 to 443; seven short ones 65
// apart from x 8 to 458, left of the roll-in signal, so that a mark on the
// last stays inside the picture. A long wagon stops at
// x 503 and a short one at x 513: both carry their lug under the hook at x 543.
const YardPlaces::Size& longWagons();
const YardPlaces::Size& shortWagons();

constexpr int longestTrain = 7;
constexpr int longWagonTrain = 5;

// The station's rail for the plates, from x 814 to 960 (centre 887): seven
// small plates 21 apart fill it, five large ones 27 apart stand centred.
constexpr int plateRailCentreX = 887;

// The raised crane's hook (crane row 552) passes over a whole train stacked
// on the siding with a few pixels to spare, and so does a carried wagon over
// the stack one shorter; the classic's crane stops higher than that needs.
constexpr int classicRaisedY = -283;
constexpr int hookReach = 552;
constexpr int stackClearance = 5;
constexpr int firstStackedBodyTop = 405;

// The crane moves 5 px a step from its start, so it stops on the highest
// of its steps that clears the stack.
int raisedStopY(int wagonCount, int stackLevel) {
    const int fullStackTop = firstStackedBodyTop - stackLevel * (wagonCount - 1);
    const int clear = std::min(classicRaisedY, fullStackTop - hookReach - stackClearance);
    const int stepsUp = (YardPlaces::craneStartY - clear + 4) / 5;
    return YardPlaces::craneStartY - 5 * stepsUp;
}

}  // namespace

const YardPlaces& YardPlaces::forTrain(int wagonCount) {
    static const std::array<YardPlaces, longestTrain> places = [] {
        std::array<YardPlaces, longestTrain> made = {
            YardPlaces(1, 0, longWagons()), YardPlaces(2, 0, longWagons()), YardPlaces(3, 0, longWagons()),
            YardPlaces(4, 0, longWagons()), YardPlaces(5, 0, longWagons()), YardPlaces(6, 0, shortWagons()),
            YardPlaces(7, 0, shortWagons())};
        for (YardPlaces& train : made) {
            // The stop is the first step past the limit.
            train.raised = raisedStopY(train.count, train.stackLevel()) + 5;
        }
        return made;
    }();
    if (wagonCount < 1 || wagonCount > longestTrain) {
        throw std::out_of_range("no yard is laid out for " + std::to_string(wagonCount) + " wagons");
    }
    return places[static_cast<std::size_t>(wagonCount - 1)];
}

std::string YardPlaces::wagonName(int index) const { return size.wagonName + std::to_string(index); }

std::string YardPlaces::wagonPicture(int index) const { return wagonName(index); }

Point YardPlaces::wagonStart(int index) const { return Point(size.firstWagonX - size.wagonSpacing * index, 517); }

int YardPlaces::wagonWidth() const { return size.wagonWidth; }

int YardPlaces::rollInLimitX() const { return size.rollInLimitX; }

std::string YardPlaces::plateName(int number) const { return size.plateName + std::to_string(number); }

Point YardPlaces::plate(int fromRight) const {
    const int span = size.plateWidth + size.plateSpacing * (count - 1);
    const int leftX = (2 * plateRailCentreX - span) / 2;
    return Point(leftX + size.plateSpacing * (count - fromRight), size.plateY);
}

std::string YardPlaces::plateMarkName(int mark) const { return size.plateMarkName + std::to_string(mark); }

std::string YardPlaces::wagonMarkName(int mark) const { return size.wagonMarkName + std::to_string(mark); }

std::string YardPlaces::plateMarkPicture() const { return size.plateMarkPicture; }

std::string YardPlaces::wagonMarkPicture() const { return size.wagonMarkPicture; }

Point YardPlaces::plateMarkOffset() const { return size.plateMarkOffset; }

// The wagon's mark stands 6 px out of its left side and 19 px below its
// picture's top, over the body, whatever the wagon's length.
Point YardPlaces::wagonMarkOffset() const { return Point(-6, 19); }

namespace {

const YardPlaces::Size& longWagons() {
    static const YardPlaces::Size size = {
        "wagon", 80, 90, 363, 498, "tn", 25, 27, 417, "zmarkPlate", "zmarkWagon", "markPlate", "markWagon",
        Point(-1, -26)};
    return size;
}

// Small plates stand on the rail like the large ones, their bottoms at y 447.
const YardPlaces::Size& shortWagons() {
    static const YardPlaces::Size size = {"wagonSmall",      60,
                                          65,                398,
                                          508,               "tnSmall",
                                          19,                21,
                                          422,               "zmarkPlateSmall",
                                          "zmarkWagonSmall", "markPlateSmall",
                                          "markWagonSmall",  Point(-1, -20)};
    return size;
}

}  // namespace

}  // namespace kelvo
