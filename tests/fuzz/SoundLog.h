#pragma once

#include <cstdint>

namespace kelvo::test {

// The samples the game has started so far, as it asked the sound library
// for them. The fuzzer is linked with --wrap=al_play_sample, so every call
// of the game's passes through here on its way to the library.
struct SoundLog {
    // Played once: the effects.
    std::uint64_t effects = 0;
    // Played in a loop: the music.
    std::uint64_t loops = 0;

    static SoundLog now();
};

}  // namespace kelvo::test
