#include "fuzz/SoundLog.h"

#include <allegro5/allegro_audio.h>

namespace {

kelvo::test::SoundLog started;

}  // namespace

// The linker hands the game's calls of al_play_sample to __wrap_al_play_sample
// and the library's own function to __real_al_play_sample.
extern "C" bool __real_al_play_sample(ALLEGRO_SAMPLE* sample, float gain, float pan, float speed,
                                      ALLEGRO_PLAYMODE mode, ALLEGRO_SAMPLE_ID* id);

extern "C" bool __wrap_al_play_sample(ALLEGRO_SAMPLE* sample, float gain, float pan, float speed,
                                      ALLEGRO_PLAYMODE mode, ALLEGRO_SAMPLE_ID* id) {
    if (mode == ALLEGRO_PLAYMODE_ONCE) {
        ++started.effects;
    } else {
        ++started.loops;
    }
    return __real_al_play_sample(sample, gain, pan, speed, mode, id);
}

namespace kelvo::test {

SoundLog SoundLog::now() { return started; }

}  // namespace kelvo::test
