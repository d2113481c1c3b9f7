#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/WagonNumbers.h"

// A game under way pauses on P, the Pause key or the window losing the
// focus, and stands still until P, Pause, Space or a click plays on. A pause
// of any length at any moment costs exactly the play time around it.
namespace kelvo {
namespace {

using std::chrono::milliseconds;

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
        now.incoming = test::wagonNumbers(gui.getPuzzle().incomingList());
        now.siding = test::wagonNumbers(gui.getPuzzle().sidingList());
        now.outgoing = test::wagonNumbers(gui.getPuzzle().outgoingList());
        now.held = gui.getPuzzle().heldWagon().number();
        now.seconds = secondsLeft();
        now.over = gui.getPuzzle().isGameOver();
        now.animation = play()->getAnimation();
        for (const char* name : {"craneComposing", "wagon0", "wagon1", "wagon2", "wagon3", "wagon4"}) {
            now.places.push_back(drawing(name)->getPosition());
        }
        return now;
    }

    // A game with a wagon rolling in under the crane, mid-way.
    void startGameWithAWagonRolling() {
        startGameAndWaitForPlay();
        passSeconds(3);
        keyChar(ALLEGRO_KEY_A);
        frame(10);
        ASSERT_EQ(play()->getAnimation(), PlayAnimation::RollIn);
    }
};

TEST_F(PauseTest, APausedGameStandsStillOverManyTicksAndPlaysOnFromTheSameFrame) {
    startGameWithAWagonRolling();
    keyDown(ALLEGRO_KEY_P);
    ASSERT_TRUE(gui.isPaused());
    frame(1);
    const GameState paused = state();
    const std::uint64_t framesBefore = gui.getFramesDrawn();

    for (int second = 0; second < 70; ++second) {
        passSeconds(1);
        clockTick();
        animTick(12);
        frame(ticksPerSecond / 10);
        // Keys and a pointer moving over the hidden board change nothing.
        keyChar(ALLEGRO_KEY_D);
        keyChar(ALLEGRO_KEY_LEFT);
        keyChar(ALLEGRO_KEY_I);
        pointAt(100 + second * 10, 300);
    }

    EXPECT_EQ(state(), paused) << "the paused game moved";
    EXPECT_FALSE(gui.getPuzzle().isGameOver());
    EXPECT_EQ(gui.getFramesDrawn(), framesBefore) << "a paused game drew frames";

    keyDown(ALLEGRO_KEY_P);
    EXPECT_FALSE(gui.isPaused());
    const Point wagonBefore = drawing("wagon0")->getPosition();
    // The loop redraws once the key is handled, and the wagon takes its
    // step at once.
    gui.redrawIfDue();
    EXPECT_EQ(drawing("wagon0")->getPosition(), Point(wagonBefore.x + PlayScreen::moveStep, wagonBefore.y))
        << "the animation did not go on from where it stood";
    passSeconds(1);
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
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        keyDown(ALLEGRO_KEY_P);
        ASSERT_TRUE(gui.isPaused());
        ASSERT_FALSE(gui.isMusicPlaying());
        way.playOn();
        EXPECT_FALSE(gui.isPaused());
        EXPECT_TRUE(gui.isMusicPlaying());
        EXPECT_FALSE(gui.getPuzzle().isGameOver());
        const int before = secondsLeft();
        passSeconds(1);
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
    windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);

    animTick(20);
    keyChar(ALLEGRO_KEY_I);
    ASSERT_TRUE(gui.getPuzzle().isGameOver());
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

// ---- what a pause costs ----

enum class PauseWay { PKey, FocusLost };

// The player plays for a while, then pauses for a while, and so on.
struct Stretch {
    int playedMs;
    int pausedMs;
};

struct PauseCase {
    const char* what;
    PauseWay way;
    std::vector<Stretch> stretches;
    // Played after the last pause.
    int thenPlayedMs;
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.what; }

class PauseCostTest : public PauseTest, public ::testing::WithParamInterface<PauseCase> {
protected:
    void pause(PauseWay way) {
        if (way == PauseWay::PKey) {
            keyDown(ALLEGRO_KEY_P);
        } else {
            windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
        }
        ASSERT_TRUE(gui.isPaused());
    }
    void playOn(PauseWay way) {
        if (way == PauseWay::FocusLost) {
            windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
            ASSERT_TRUE(gui.isPaused());
        }
        keyDown(ALLEGRO_KEY_P);
        ASSERT_FALSE(gui.isPaused());
    }
    // The clock shows the whole seconds left of the play time so far, and
    // the game has had exactly that play time.
    void expectPlayed(int playedMs, const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(gui.getSession().played(), milliseconds(playedMs));
        EXPECT_EQ(secondsLeft(), 60 - playedMs / 1000);
    }
};

// The clock is set against the play time at every step: a pause that drops
// a second, or one that hides a second, shows at once.
TEST_P(PauseCostTest, APauseCostsExactlyThePlayTimeAroundIt) {
    const PauseCase& c = GetParam();
    startGameAndWaitForPlay();
    int played = 0;
    int stretch = 0;
    for (const Stretch& s : c.stretches) {
        const std::string which = "stretch " + std::to_string(++stretch);
        passTime(milliseconds(s.playedMs));
        played += s.playedMs;
        if (played >= 60000) {
            break;
        }
        pause(c.way);
        expectPlayed(played, which + ", as the pause began");
        passTime(milliseconds(s.pausedMs));
        expectPlayed(played, which + ", at the end of the pause");
        playOn(c.way);
        expectPlayed(played, which + ", as the game played on");
        if (HasFailure()) return;
    }
    passTime(milliseconds(c.thenPlayedMs));
    played += c.thenPlayedMs;
    if (played < 60000) {
        expectPlayed(played, "after the last stretch");
        EXPECT_FALSE(gui.getPuzzle().isGameOver());
        return;
    }
    EXPECT_TRUE(gui.getPuzzle().isGameOver()) << "the game outlived its minute";
    EXPECT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::OutOfTime);
    EXPECT_EQ(secondsLeft(), 0);
    EXPECT_EQ(gui.getRecords().games().back(), (GameResult{GameOutcome::OutOfTime, 600}));
}

std::vector<Stretch> repeated(int times, Stretch stretch) { return std::vector<Stretch>(times, stretch); }

const PauseCase pauseCases[] = {
    {"a pause just before a second is due", PauseWay::PKey, {{950, 50}}, 49},
    {"the same, and the second comes", PauseWay::PKey, {{950, 50}}, 50},
    {"a pause across the moment a second is due", PauseWay::PKey, {{975, 50}}, 24},
    {"the same, and the second comes", PauseWay::PKey, {{975, 50}}, 25},
    {"a pause just after a second came", PauseWay::PKey, {{1000, 50}}, 999},
    {"the same, and the next second comes", PauseWay::PKey, {{1000, 50}}, 1000},
    {"a pause right as the clock starts", PauseWay::PKey, {{0, 700}}, 1000},
    {"a pause of a quarter of an hour", PauseWay::PKey, {{12345, 900000}}, 655},
    {"a short pause across each second, twenty times", PauseWay::PKey, repeated(20, {900, 200}), 0},
    {"a tap of P twice a second for half a minute", PauseWay::PKey, repeated(60, {250, 250}), 0},
    {"fifty short pauses", PauseWay::PKey, repeated(50, {1, 1}), 950},
    {"a pause in the last second, then the time runs out", PauseWay::PKey, {{59500, 10000}}, 500},
    {"a pause in the last second, and a moment before the end", PauseWay::PKey, {{59500, 10000}}, 499},
    {"pauses across every second to the end", PauseWay::PKey, repeated(60, {1000, 50}), 0},
    {"a pause by losing the focus, across a second", PauseWay::FocusLost, {{975, 50}}, 25},
    {"the focus lost across each second, ten times", PauseWay::FocusLost, repeated(10, {1000, 300}), 400},
    {"the focus lost in the last second", PauseWay::FocusLost, {{59950, 5000}}, 50},
};

INSTANTIATE_TEST_SUITE_P(PauseTest, PauseCostTest, ::testing::ValuesIn(pauseCases),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// A tick of the play timer only wakes the loop: however many come, early,
// late or in a pause, the clock follows the play time alone.
TEST_F(PauseTest, StrayTicksOfThePlayTimerChangeNothing) {
    startGameAndWaitForPlay();
    passTime(milliseconds(400));
    for (int i = 0; i < 30; ++i) {
        clockTick();
    }
    EXPECT_EQ(secondsLeft(), 60);
    keyDown(ALLEGRO_KEY_P);
    for (int i = 0; i < 30; ++i) {
        clockTick();
    }
    EXPECT_EQ(secondsLeft(), 60);
    keyDown(ALLEGRO_KEY_P);
    passTime(milliseconds(600));
    EXPECT_EQ(secondsLeft(), 59);
    EXPECT_EQ(gui.getSession().played(), milliseconds(1000));
}

// The play timer sleeps outside a game and in a pause, and is set for the
// moment the clock next shows another second.
TEST_F(PauseTest, ThePlayTimerIsSetForTheNextSecondOnlyWhileTheClockRuns) {
    EXPECT_FALSE(clock.alarm) << "on the menu";
    gui.showScreen(playScreen);
    animTick(10);
    EXPECT_FALSE(clock.alarm) << "in the start sequence";
    animTick();
    ASSERT_TRUE(clock.alarm);
    EXPECT_EQ(*clock.alarm - clock.moment, milliseconds(1000)) << "the first second is a whole one";
    passTime(milliseconds(1300));
    ASSERT_TRUE(clock.alarm);
    EXPECT_EQ(*clock.alarm - clock.moment, milliseconds(700));
    keyDown(ALLEGRO_KEY_P);
    EXPECT_FALSE(clock.alarm) << "in a pause";
    passTime(milliseconds(5000));
    keyDown(ALLEGRO_KEY_P);
    ASSERT_TRUE(clock.alarm);
    EXPECT_EQ(*clock.alarm - clock.moment, milliseconds(700)) << "after the pause";
    keyChar(ALLEGRO_KEY_I);
    EXPECT_FALSE(clock.alarm) << "with the verdict";
}

}  // namespace
}  // namespace kelvo
