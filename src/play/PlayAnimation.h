#pragma once

namespace kelvo {

// What the play screen animates, one frame per redraw.
enum class PlayAnimation : int {
    Idle = 0,
    RaiseCrane = 1,
    LowerCrane = 2,
    CraneToSiding = 3,
    CraneToTrack = 4,
    RollOut = 5,
    RollIn = 9,
};

}  // namespace kelvo
