#pragma once

namespace kelvo {

// The play screen's commands to the crane and the wagons, one for each key.
enum class CraneCommand {
    RollIn,    // A: the next incoming wagon rolls in under the crane
    RollOut,   // D: the wagon standing under the crane rolls out to the train
    Raise,     // Up
    Lower,     // Down: hooks or sets down, or puts on or takes from the siding
    ToSiding,  // Left
    ToTrack,   // Right
};

}  // namespace kelvo
