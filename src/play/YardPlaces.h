#pragma once

#include <string>

#include "draw/Point.h"

namespace kelvo {

// Where the yard's things stand for a train of a given length, and which
// drawings show them. Trains of up to five wagons have the long wagons and
// the large plates; longer ones have shorter wagons and smaller plates, so
// that the incoming train, a siding stacked with the whole train and the
// finished train all stand within the picture, and seven plates fit on the
// station's rail. The crane rises higher over a taller stack.
//
// Positions move in steps of 5 from their start, so every start, stop and
// threshold here is chosen to land on the stations and the stops.
class YardPlaces {
public:
    // What differs between the long wagons and the short ones.
    struct Size;

    // The crane's two stations, and its height when a game begins: raised
    // over the track.
    static constexpr int sidingStationX = 234;
    static constexpr int trackStationX = 499;
    static constexpr int craneStartY = -258;

    static const YardPlaces& forTrain(int wagonCount);

    int wagonCount() const { return count; }

    // Wagon number index + 1: its drawing, its picture and where it waits,
    // from right to left, wagon 1 nearest the crane.
    std::string wagonName(int index) const;
    std::string wagonPicture(int index) const;
    Point wagonStart(int index) const;
    int wagonWidth() const;

    // A raising crane stops on the first step above this.
    int raisedLimitY() const { return raised; }
    // Lowered at the track station the crane stops at y -8, where a wagon
    // standing under it hangs exactly on the hook.
    int trackLoweredLimitY() const { return -10; }
    // At the siding the crane stops one stack level higher for every wagon
    // standing there, and one level higher still when it carries a wagon, so
    // that it sets the wagon on top of the stack or reaches down to the top wagon.
    int sidingEmptyLimitY() const { return -115; }
    int sidingCarryingLimitY() const { return -145; }
    int stackLevel() const { return 30; }
    // The first wagon set down stands on this bed.
    Point sidingBed() const { return Point(239, 435); }
    // A rolling wagon stops on the first step past this, under the track
    // station, where the crane's hook meets the lug on its roof.
    int rollInLimitX() const;

    // The plate of wagon number `number`, and where the plate of the
    // wagon to leave `fromRight`-th stands: the first at the right.
    std::string plateName(int number) const;
    Point plate(int fromRight) const;

    // Show why's marks: mark i's drawings, and where they stand from the
    // top-left corner of the plate or the wagon they mark.
    std::string plateMarkName(int mark) const;
    std::string wagonMarkName(int mark) const;
    std::string plateMarkPicture() const;
    std::string wagonMarkPicture() const;
    Point plateMarkOffset() const;
    Point wagonMarkOffset() const;

private:
    YardPlaces(int count, int raised, const Size& size) : count(count), raised(raised), size(size) {}

    int count;
    int raised;
    const Size& size;
};

}  // namespace kelvo
