#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <allegro5/allegro_audio.h>

#include "draw/IDrawing.h"
#include "draw/Point.h"
#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"

// A screen that stands still wakes the loop for nothing: its drawing and
// animation timers sleep, and the play timer wakes it only while a game's
// clock runs. Whatever the player does starts what it needs at once.
namespace kelvo {
namespace {

const char* const craneName = "craneComposing";

class StillScreenTest : public test::GameFixture {
protected:
    // Frames as the drawing timer brings them, until it sleeps or waits for
    // a frame later on; false if it never stops ticking.
    bool settle() {
        for (int frames = 0; frames < 2000; ++frames) {
            if (!clock.frames) {
                return true;
            }
            frame();
        }
        return false;
    }
    void clickOn(const std::string& name) {
        const Point at = drawing(name)->getPosition();
        pointAt(at.x + 10, at.y + 10);
        clickAt(at.x + 10, at.y + 10);
    }
    void expectAsleep(bool clockRuns) {
        EXPECT_FALSE(clock.frames) << "the drawing timer ticks";
        EXPECT_FALSE(clock.frameAlarm) << "a frame is due later";
        EXPECT_FALSE(clock.animation) << "the animation timer runs";
        EXPECT_EQ(clock.alarm.has_value(), clockRuns) << "the play timer's alarm";
    }
};

TEST_F(StillScreenTest, NoTimerRunsOnAStillScreen) {
    const struct {
        const char* screen;
        bool soundOn;
        bool clockRuns;
        std::function<void()> reach;
    } screens[] = {
        {"the menu", true, false, [] {}},
        {"the menu, sound off", false, false, [] {}},
        {"how to play", true, false, [this] { clickOn("howToPlayF"); }},
        {"about", true, false, [this] { clickOn("aboutF"); }},
        {"a standing game", true, true, [this] { startGameAndWaitForPlay(); }},
        {"the paused card", true, false,
         [this] {
             startGameAndWaitForPlay();
             keyDown(ALLEGRO_KEY_P);
         }},
        {"the verdict, sound off", false, false,
         [this] {
             startGameAndWaitForPlay();
             keyChar(ALLEGRO_KEY_I);
         }},
    };
    for (const auto& still : screens) {
        SCOPED_TRACE(still.screen);
        keyUp(ALLEGRO_KEY_ESCAPE);
        if (gui.isSoundOn() != still.soundOn) {
            keyDown(ALLEGRO_KEY_M);
        }
        still.reach();
        ASSERT_TRUE(settle()) << "the drawing timer never stopped ticking";
        expectAsleep(still.clockRuns);
        // Time passes on a still screen, and the frame it shows stays drawn.
        const auto drawn = gui.getFramesDrawn();
        passSeconds(3);
        expectAsleep(still.clockRuns);
        if (!still.clockRuns) {
            EXPECT_EQ(gui.getFramesDrawn(), drawn);
        }
    }
}

// The verdict's train sounds again and again: the loop sleeps until it has
// played out, then makes the frame that asks for it once more.
TEST_F(StillScreenTest, TheVerdictWakesOnlyWhenItsTrainHasPlayedOut) {
    startGameAndWaitForPlay();
    keyChar(ALLEGRO_KEY_I);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(shows(playScreen, "cincorrectAnswer") || shows(playScreen, "correctAnswer"));
    ASSERT_TRUE(clock.frameAlarm) << "the train was not asked for again";
    EXPECT_GT(*clock.frameAlarm - clock.moment, std::chrono::milliseconds(500))
        << "the next frame comes long before the train has played out";

    const GameClock::Moment first = *clock.frameAlarm;
    clock.moment = first;
    frame();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(clock.frameAlarm) << "the train was asked for only once";
    EXPECT_GT(*clock.frameAlarm, first);
}

// With the sound off the mixer is taken off the sound device, which it
// would feed silence without end; it goes back on with the sound. Letting
// it go holds the loop up, so a game whose clock runs keeps it until the
// game is paused, over or left.
TEST_F(StillScreenTest, TheSoundDeviceIsLetGoWhileTheSoundIsOffAndNoClockRuns) {
    ALLEGRO_VOICE* const voice = al_get_default_voice();
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(al_get_voice_playing(voice));
    for (int round = 0; round < 2; ++round) {
        keyDown(ALLEGRO_KEY_M);
        EXPECT_FALSE(al_get_voice_playing(voice)) << "the sound device is still fed";
        keyDown(ALLEGRO_KEY_M);
        EXPECT_TRUE(gui.isMusicPlaying());
        EXPECT_EQ(al_get_default_voice(), voice);
        EXPECT_TRUE(al_get_voice_playing(voice)) << "the sound device did not come back";
    }

    const struct {
        const char* way;
        std::function<void()> stopTheClock;
    } ways[] = {
        {"a pause", [this] { keyDown(ALLEGRO_KEY_P); }},
        {"the verdict", [this] { keyChar(ALLEGRO_KEY_I); }},
        {"the menu", [this] { keyUp(ALLEGRO_KEY_ESCAPE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        startGameAndWaitForPlay();
        keyDown(ALLEGRO_KEY_M);
        EXPECT_TRUE(al_get_voice_playing(voice)) << "let go while the clock runs";
        way.stopTheClock();
        frame(2);
        EXPECT_FALSE(al_get_voice_playing(voice)) << "still fed once the clock stood";
        keyDown(ALLEGRO_KEY_M);
        keyUp(ALLEGRO_KEY_ESCAPE);
        EXPECT_TRUE(gui.isMusicPlaying());
        EXPECT_TRUE(al_get_voice_playing(voice));
    }
}

TEST_F(StillScreenTest, ThePointerLightingAButtonDrawsAtOnceThenTheTimerSleepsAgain) {
    ASSERT_TRUE(settle());
    const auto drawn = gui.getFramesDrawn();
    const Point at = drawing("startF")->getPosition();
    pointAt(at.x + 10, at.y + 10);
    gui.redrawIfDue();
    EXPECT_EQ(gui.getFramesDrawn(), drawn + 1) << "the lit button was not drawn at once";
    EXPECT_TRUE(clock.frames) << "a changed frame is followed by a tick";
    ASSERT_TRUE(settle());
    expectAsleep(false);
}

// A move starts the drawing timer and takes its first step at once, with no
// tick yet; it ticks until the crane stands, and sleeps then.
TEST_F(StillScreenTest, AMoveWakesTheDrawingTimerAndTakesItsFirstStepAtOnce) {
    startGameAndWaitForPlay();
    ASSERT_TRUE(settle());
    auto* play = static_cast<PlayScreen*>(gui.getScreen(playScreen));
    const Point before = drawing(craneName)->getPosition();

    keyChar(ALLEGRO_KEY_LEFT);
    EXPECT_TRUE(clock.frames) << "the key did not start the drawing timer";
    gui.redrawIfDue();
    EXPECT_NE(drawing(craneName)->getPosition(), before) << "the crane waited for a tick";

    ASSERT_TRUE(settle());
    EXPECT_EQ(play->getAnimation(), PlayAnimation::Idle);
    EXPECT_EQ(play->getCranePosition(), PlayScreen::sidingStation);
    expectAsleep(true);
}

TEST_F(StillScreenTest, TheStartSequenceRunsTheAnimationTimerAndNoLonger) {
    ASSERT_TRUE(settle());
    clickOn("startF");
    EXPECT_TRUE(clock.animation);
    animTick(10);
    EXPECT_TRUE(clock.animation);
    animTick();
    EXPECT_FALSE(clock.animation) << "the animation timer runs on once the play screen stands";
    ASSERT_TRUE(clock.alarm) << "the clock does not run";

    // Leaving during a start sequence stops it too.
    keyUp(ALLEGRO_KEY_ESCAPE);
    clickOn("startF");
    animTick(3);
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(clock.animation);
    ASSERT_TRUE(settle());
    expectAsleep(false);
}

}  // namespace
}  // namespace kelvo
