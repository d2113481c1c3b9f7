#pragma once

namespace kelvo {

// The sound library's voice, through which the mixer feeds the sound
// device. While the mixer is attached the device is fed without end,
// silence too, and its threads wake hundreds of times a second, so the
// mixer is taken off the voice while nothing may sound and put back when
// something may. The samples on the mixer stay where they are.
class SoundVoice {
public:
    // True once the mixer feeds the voice, or did already.
    static bool open();
    static void close();
};

}  // namespace kelvo
