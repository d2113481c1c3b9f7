#include "app/GameSound.h"

#include <chrono>
#include <iostream>

#include <allegro5/allegro_acodec.h>

#include "app/GameSession.h"
#include "app/IClock.h"
#include "app/SoundVoice.h"
#include "assets/AssetCatalogue.h"
#include "screens/SoundId.h"

namespace kelvo {

namespace {

// The looping music holds one instance, so one effect plays at a time.
constexpr int reservedSamples = 2;
constexpr float effectGain = 2.1f;

const char* const soundKeys[] = {"soundPathIntro", "soundPathPlaying", "soundDown",
                                 "soundUp",        "soundTrain",       "soundShock"};

}  // namespace

const char* GameSound::open() {
    if (!al_install_audio()) return "failed to initialize audio!\n";
    if (!al_init_acodec_addon()) return "failed to initialize audio codecs!\n";
    if (!al_reserve_samples(reservedSamples)) return "failed to reserve samples!\n";
    for (int id = menuMusic; id <= startSound; ++id) {
        const char* path = assetPath(soundKeys[id]);
        samples[id] = path ? al_load_sample(path) : nullptr;
        if (!samples[id]) {
            return "failed to load audio clip sample!\n";
        }
    }
    return nullptr;
}

void GameSound::close() {
    for (auto& [id, sample] : samples) {
        if (sample) al_destroy_sample(sample);
    }
    samples.clear();
}

void GameSound::toggle() {
    soundOn = !soundOn;
    updateMusic();
}

void GameSound::setMusic(int id) {
    if (id == musicId) {
        return;
    }
    musicId = id;
    if (musicPlaying) {
        al_stop_sample(&musicSampleId);
        musicPlaying = false;
    }
    updateMusic();
}

// The library cannot hold a played sample and go on later, so a pause stops
// the tune and playing on starts it again.
void GameSound::updateMusic() {
    const bool wanted = soundOn && !session.isPaused();
    if (wanted != musicPlaying) {
        if (wanted) {
            if (!SoundVoice::open()) {
                std::cerr << "the sound device did not open again; the game goes on without sound\n";
            }
            al_play_sample(samples[musicId], 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_LOOP, &musicSampleId);
        } else {
            al_stop_sample(&musicSampleId);
        }
        musicPlaying = wanted;
    }
}

// Letting the device go holds the loop up while the device takes what was
// sent, a few buffers, so it waits while a game's clock runs, which would
// run on meanwhile, and happens once the game is paused, over or left.
void GameSound::follow() {
    if (!soundOn && session.phase() != GameSession::Phase::Playing) {
        SoundVoice::close();
    }
}

// With the music holding one of the two reserved instances, an effect that
// still sounds makes the library refuse the next one; that one is not heard.
bool GameSound::playEffect(int id) {
    if (!soundOn || session.isPaused()) {
        return false;
    }
    auto entry = samples.find(id);
    if (entry != samples.end() && entry->second &&
        al_play_sample(entry->second, effectGain, 0.0f, 1.0f, ALLEGRO_PLAYMODE_ONCE, nullptr)) {
        const double seconds =
            static_cast<double>(al_get_sample_length(entry->second)) / al_get_sample_frequency(entry->second);
        effectEnd = clock->now() + std::chrono::duration_cast<GameClock::Span>(std::chrono::duration<double>(seconds));
    }
    return true;
}

}  // namespace kelvo
