/*
 * Drives a game into a pause by key or window event, tries to disturb it and checks that it
 * resumes where it stood. Snapshots of the puzzle, the clock, the animation and the drawn
 * positions are compared to show that nothing moved. Much depends on the order of events: a focus
 * loss during the start sequence takes effect only when that sequence ends, unless the focus comes
 * back first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/WagonNumbers.h"

// A game under way pauses on P, the Pause key or the window losing the
// focus, and stands still until P, Pause, Space or a click plays on.
namespace kelvo {
namespace {

// Sets how many frames the long pause test asks for: a tenth of this, 12, in each of its rounds.
constexpr int ticksPerSecond = 120;

// Everything of a game that a pause must leave as it is.
struct GameState {
    std::vector<int> incoming;
    std::vector<int> siding;
    std::vector<int> outgoing;
    int held = -1;
    int seconds = 0;
    bool over = false;
    PlayAnimation animation = PlayAnimation::Idle;
    // Positions on the screen, which show movement within an animation while the wagon lists and
    // the animation state stay equal.
    std::vector<Point> places;

    bool operator==(const GameState& other) const {
        return incoming == other.incoming && siding == other.siding && outgoing == other.outgoing &&
               held == other.held && seconds == other.seconds && over == other.over &&
               animation == other.animation && places == other.places;
    }
};

class PauseTest : public test::GameFixture {
protected:
    // The cast is unchecked, so the screen registered under playScreen has to be a PlayScreen.
    PlayScreen* play() { return static_cast<PlayScreen*>(screen(playScreen)); }

    GameState state() {
        GameState now;
        now.incoming = test::wagonNumbers(gui.puzzle.incomingList());
        now.siding = test::wagonNumbers(gui.puzzle.sidingList());
        // as_const selects the const form of outgoingList, so that taking a snapshot goes through
        // read-only access.
        now.outgoing = test::wagonNumbers(std::as_const(gui.puzzle).outgoingList());
        now.held = gui.puzzle.heldWagon().number();
        now.seconds = secondsLeft();
        now.over = gui.puzzle.isGameOver();
        now.animation = play()->getAnimation();
        // Places are compared index by index, so the names must keep one fixed order for every
        // snapshot.
        for (const char* name : {"craneComposing", "wagon0", "wagon1", "wagon2", "wagon3", "wagon4"}) {
            now.places.push_back(drawing(name)->getPosition());
        }
        return now;
    }

    // A game with a wagon rolling in under the crane, mid-way.
    void startGameWithAWagonRolling() {
        startGameAndWaitForPlay();
        playTick(3);
        keyChar(ALLEGRO_KEY_A);
        frame(10);
        // Ten frames must be too few to finish the roll; otherwise the pause would be tested on a
        // game with nothing moving.
        ASSERT_EQ(play()->getAnimation(), PlayAnimation::RollIn);
    }
};

TEST_F(PauseTest, APausedGameStandsStillOverManyTicksAndPlaysOnFromTheSameFrame) {
    startGameWithAWagonRolling();
    keyDown(ALLEGRO_KEY_P);
    ASSERT_TRUE(gui.isPaused());
    // Gives the pause one frame to show itself before the count is read, so that the count below
    // covers only the time spent paused.
    frame(1);
    const GameState paused = state();
    const std::uint64_t framesBefore = gui.getFramesDrawn();

    // Seventy seconds are more than a whole game of 60, so a clock that still ran would end the
    // game and not merely change the seconds.
    for (int second = 0; second < 70; ++second) {
        playTick();
        animTick(12);
        frame(ticksPerSecond / 10);
        // Keys and a pointer moving over the hidden board change nothing.
        keyChar(ALLEGRO_KEY_D);
        keyChar(ALLEGRO_KEY_LEFT);
        // Outside a pause this key ends the game at once, which the isGameOver check below would
        // catch.
        keyChar(ALLEGRO_KEY_I);
        pointAt(100 + second * 10, 300);
    }

    EXPECT_EQ(state(), paused) << "the paused game moved";
    EXPECT_FALSE(gui.puzzle.isGameOver());
    EXPECT_EQ(gui.getFramesDrawn(), framesBefore) << "a paused game drew frames";

    keyDown(ALLEGRO_KEY_P);
    EXPECT_FALSE(gui.isPaused());
    const Point wagonBefore = drawing("wagon0")->getPosition();
    frame(1);
    // One frame moves the rolling wagon by exactly one moveStep to the right; a larger jump would
    // mean the animation had caught up on the paused time.
    EXPECT_EQ(drawing("wagon0")->getPosition(), Point(wagonBefore.x + PlayScreen::moveStep, wagonBefore.y))
        << "the animation did not go on from where it stood";
    playTick();
    // Only the tick after the pause counts; the 70 ticks during it are neither applied nor saved
    // up.
    EXPECT_EQ(secondsLeft(), paused.seconds - 1);
}

TEST_F(PauseTest, PPauseSpaceOrAClickPlaysOn) {
    struct Way {
        const char* name;
        std::function<void()> playOn;
    };
    const Way ways[] = {
        {"P", [this] { keyDown(ALLEGRO_KEY_P); }},
        {"Pause", [this] { keyDown(ALLEGRO_KEY_PAUSE); }},
        {"Space", [this] { keyDown(ALLEGRO_KEY_SPACE); }},
        // Over the Impossible! button under the card, which the click must not press.
        {"a click", [this] { clickAt(880, 80); }},
    };
    startGameAndWaitForPlay();
    // All ways run in one game, so each has to leave it running and unfinished for the next.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        keyDown(ALLEGRO_KEY_P);
        ASSERT_TRUE(gui.isPaused());
        ASSERT_FALSE(gui.isMusicPlaying());
        way.playOn();
        EXPECT_FALSE(gui.isPaused());
        EXPECT_TRUE(gui.isMusicPlaying());
        EXPECT_FALSE(gui.puzzle.isGameOver());
        const int before = secondsLeft();
        // A tick shows that the clock really runs again, beyond the paused flag being cleared.
        playTick();
        EXPECT_EQ(secondsLeft(), before - 1);
    }
}

// On X the library reports one press of the Pause key as the key going
// down and the next as it coming up; each pauses or plays on once.
TEST_F(PauseTest, ThePauseKeyComingUpIsAPressOfItsOwn) {
    startGameAndWaitForPlay();
    keyDown(ALLEGRO_KEY_PAUSE);
    ASSERT_TRUE(gui.isPaused());
    keyUp(ALLEGRO_KEY_PAUSE);
    EXPECT_FALSE(gui.isPaused());
    keyDown(ALLEGRO_KEY_PAUSE);
    EXPECT_TRUE(gui.isPaused());
}

TEST_F(PauseTest, OnlyAGameUnderWayPauses) {
    keyDown(ALLEGRO_KEY_P);
    EXPECT_FALSE(gui.isPaused()) << "on the menu";

    gui.showScreen(playScreen);
    animTick(3);
    keyDown(ALLEGRO_KEY_P);
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    EXPECT_FALSE(gui.isPaused()) << "during the start sequence";
    // The focus must come back here, or the game would pause as soon as its start sequence ended
    // and the verdict check below would begin in a pause.
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);

    animTick(20);
    // Ends the game whether or not the declaration is right, which is enough to bring up the
    // verdict.
    keyChar(ALLEGRO_KEY_I);
    ASSERT_TRUE(gui.puzzle.isGameOver());
    keyDown(ALLEGRO_KEY_P);
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    EXPECT_FALSE(gui.isPaused()) << "with the verdict shown";
}

TEST_F(PauseTest, LosingTheFocusPausesUnlessTheSettingSaysNo) {
    startGameAndWaitForPlay();
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    EXPECT_TRUE(gui.isPaused());
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
    EXPECT_TRUE(gui.isPaused()) << "the focus coming back plays on before the player is ready";
    keyDown(ALLEGRO_KEY_P);
    ASSERT_FALSE(gui.isPaused());

    // The settings are read, changed in one field and set as a whole, so the other window settings
    // stay as they were.
    WindowSettings settings = gui.getWindowSettings();
    settings.pauseOnFocusLoss = false;
    gui.setWindowSettings(settings);
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    EXPECT_FALSE(gui.isPaused());
    EXPECT_FALSE(gui.getWindowSettings().pauseOnFocusLoss) << "the setting is not kept for the next run";
}

TEST_F(PauseTest, AGameStartedAndLeftForAnotherWindowWaitsPausedOnceItsClockWouldRun) {
    gui.showScreen(playScreen);
    animTick(3);
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    // Runs the start sequence to its end with the window still unfocused; the earlier loss must be
    // remembered until then.
    animTick(20);
    ASSERT_TRUE(onScreen(playScreen));
    EXPECT_TRUE(gui.isPaused());
    // Plays on, so that the second half does not begin with a pause left over from the first.
    keyDown(ALLEGRO_KEY_P);

    // Back in the window before the start ends, the game runs.
    gui.showScreen(menuScreen);
    gui.showScreen(playScreen);
    animTick(3);
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
    animTick(20);
    EXPECT_FALSE(gui.isPaused());
}

TEST_F(PauseTest, NoSoundPlaysInAPauseAndTheSoundKeyWaitsForThePlayer) {
    startGameAndWaitForPlay();
    keyDown(ALLEGRO_KEY_P);
    keyDown(ALLEGRO_KEY_M);
    EXPECT_FALSE(gui.isSoundOn());
    // The second press restores the sound setting, so only the pause can be what keeps the music
    // silent.
    keyDown(ALLEGRO_KEY_M);
    EXPECT_TRUE(gui.isSoundOn());
    EXPECT_FALSE(gui.isMusicPlaying()) << "switching the sound on started the music in a pause";
    keyDown(ALLEGRO_KEY_P);
    EXPECT_TRUE(gui.isMusicPlaying());
}

TEST_F(PauseTest, EscapeLeavesAPausedGameForTheMenuWithItsMusic) {
    startGameAndWaitForPlay();
    keyDown(ALLEGRO_KEY_P);
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_TRUE(onScreen(menuScreen));
    EXPECT_FALSE(gui.isPaused());
    EXPECT_TRUE(gui.isMusicPlaying());
    // Music playing is not enough: the id tells the menu's music from the game's.
    EXPECT_EQ(gui.getMusicId(), 0);

    // The next game starts unpaused, and pauses again.
    startGameAndWaitForPlay();
    // Leaving by Escape must clear the pause itself, or it would carry over into this new game.
    EXPECT_FALSE(gui.isPaused());
    keyDown(ALLEGRO_KEY_PAUSE);
    EXPECT_TRUE(gui.isPaused());
}

}  // namespace
}  // namespace kelvo
