#pragma once

#include <map>

#include <allegro5/allegro_audio.h>

#include "puzzle/GameClock.h"

namespace kelvo {

class GameSession;
class IClock;

// The game's tunes and effects, and the one switch for both: with the sound
// off nothing plays, and the sound device is let go. The music loops while
// the sound is on and no game is paused; one effect sounds at a time.
class GameSound {
public:
    explicit GameSound(const GameSession& session) : session(session) {}

    void setClock(IClock* source) { clock = source; }
    // Starts the sound library and loads every tune and effect; the
    // failure's message, or none.
    const char* open();
    // Frees the tunes and effects.
    void close();

    void toggle();
    // The tune that loops from now on, by its sound id.
    void setMusic(int id);
    // The music starts or stops as the switch and the pause want it.
    void updateMusic();
    // After every event: lets the sound device go while nothing may sound.
    void follow();
    // True when the effect was asked for with the sound on and no game
    // paused, whether the library had room for it or not.
    bool playEffect(int id);

    // When the effect played last falls silent.
    GameClock::Moment effectEnds() const { return effectEnd; }
    bool isOn() const { return soundOn; }
    bool isMusicPlaying() const { return musicPlaying; }
    int getMusicId() const { return musicId; }

private:
    const GameSession& session;
    IClock* clock = nullptr;
    std::map<int, ALLEGRO_SAMPLE*> samples;
    ALLEGRO_SAMPLE_ID musicSampleId{};
    int musicId = -1;
    bool soundOn = false;
    bool musicPlaying = false;
    GameClock::Moment effectEnd{};
};

}  // namespace kelvo
