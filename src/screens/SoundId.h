#pragma once

namespace kelvo {

// The ids of the sound table: two looping tunes and four effects.
enum SoundId : int {
    menuMusic = 0,
    gameMusic = 1,
    craneDownSound = 2,
    craneUpSound = 3,
    trainSound = 4,
    startSound = 5,
};

}  // namespace kelvo
