#include "app/SoundVoice.h"

#include <allegro5/allegro_audio.h>

namespace kelvo {

// The voice plays exactly while a mixer is attached to it.
bool SoundVoice::open() {
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    ALLEGRO_VOICE* voice = al_get_default_voice();
    if (!mixer || !voice) {
        return false;
    }
    return al_get_voice_playing(voice) || al_attach_mixer_to_voice(mixer, voice);
}

void SoundVoice::close() {
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    ALLEGRO_VOICE* voice = al_get_default_voice();
    if (mixer && voice && al_get_voice_playing(voice)) {
        al_detach_mixer(mixer);
    }
}

}  // namespace kelvo
