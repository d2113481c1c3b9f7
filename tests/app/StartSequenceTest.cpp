#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/GameFixture.h"

namespace kelvo {
namespace {

using StartSequenceTest = test::GameFixture;

constexpr int plateY = 417;

// Where the plate of the wagon wanted at position j of the outgoing train
// stands: the first one at the right, each next one 27 pixels to its left.
Point plateFor(int j) { return Point(820 + 27 * 5 - 27 * (j + 1), plateY); }

TEST_F(StartSequenceTest, NewGameShowsTheTransitionScreenAndStartsThePuzzle) {
    for (int i = 0; i < 5; ++i) {
        drawing("wagon" + std::to_string(i))->setVisible(false);
    }
    gui.showScreen(playScreen);

    EXPECT_TRUE(onScreen(transitionScreen));
    EXPECT_EQ(gui.getStartStep(), 1);
    EXPECT_FALSE(gui.getPuzzle().isGameOver());
    EXPECT_EQ(gui.getPuzzle().getWagonCount(), 5);
    EXPECT_EQ(gui.getMusicId(), 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(shows(playScreen, "wagon" + std::to_string(i))) << "wagon" << i;
    }
}

TEST_F(StartSequenceTest, NewGameSetsOutOnePlatePerWantedWagonFromRightToLeft) {
    // The plates stand anywhere, hidden and with stray flags before.
    for (int n = 1; n <= 5; ++n) {
        IDrawing* plate = drawing("tn" + std::to_string(n));
        plate->setPosition(Point(10 * n, 10 * n));
        plate->setVisible(false);
        plate->addFlags(0x1011);
    }
    gui.showScreen(playScreen);

    const WagonList& wanted = gui.getPuzzle().outgoingList();
    ASSERT_GE(wanted.size(), 5);
    std::set<int> numbers;
    for (int j = 0; j < 5; ++j) {
        const int n = wanted.at(j).number();
        numbers.insert(n);
        const std::string plate = "tn" + std::to_string(n);
        SCOPED_TRACE(plate + " for position " + std::to_string(j));
        EXPECT_EQ(drawing(plate)->getPosition(), plateFor(j));
        EXPECT_TRUE(shows(playScreen, plate));
        EXPECT_EQ(drawing(plate)->getFlags(), 0);
    }
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5})) << "each wagon is wanted once";
}

TEST_F(StartSequenceTest, NewGameRequestDuringTheSequenceChangesNothing) {
    gui.showScreen(playScreen);
    animTick(3);
    ASSERT_EQ(gui.getStartStep(), 4);
    // A mark that a new game would wipe out: a wagon taken, a plate moved.
    ASSERT_TRUE(gui.commandCrane(CraneCommand::RollIn));
    const int held = gui.getPuzzle().heldWagon().number();
    drawing("tn1")->setPosition(Point(5, 5));

    gui.showScreen(playScreen);

    EXPECT_EQ(gui.getStartStep(), 4);
    EXPECT_TRUE(onScreen(transitionScreen));
    EXPECT_TRUE(gui.getPuzzle().isHolding());
    EXPECT_EQ(gui.getPuzzle().heldWagon().number(), held);
    EXPECT_EQ(drawing("tn1")->getPosition(), Point(5, 5));
}

TEST_F(StartSequenceTest, AnimationTicksFlashThePlayScreenAndThenShowIt) {
    struct Step {
        int screenId;
        int startStep;
    };
    // After tick k (k = 1 to 11, then one more).
    const Step afterTick[] = {
        {transitionScreen, 2}, {transitionScreen, 3}, {transitionScreen, 4}, {transitionScreen, 5},
        {transitionScreen, 6}, {transitionScreen, 7}, {transitionScreen, 8}, {transitionScreen, 9},
        {playScreen, 10},      {transitionScreen, 11}, {playScreen, 12},    {playScreen, 12},
    };
    gui.showScreen(playScreen);
    ASSERT_EQ(gui.getStartStep(), 1);
    int tick = 0;
    for (const Step& expected : afterTick) {
        animTick();
        ++tick;
        SCOPED_TRACE("tick " + std::to_string(tick));
        EXPECT_TRUE(onScreen(expected.screenId));
        EXPECT_EQ(gui.getStartStep(), expected.startStep);
        EXPECT_FALSE(gui.getPuzzle().isGameOver());
    }
}

// The clock of an earlier game was run down a little. A new game's clock
// shows its full time from the moment the game is set up, the one-tick flash
// of the play screen included, however long the start takes, and runs only
// once the play screen stands: its first second is a whole one.
TEST_F(StartSequenceTest, ClockShowsTheFullTimeAtOnceAndRunsOnlyOnceThePlayScreenStands) {
    startGameAndWaitForPlay();
    passSeconds(3);
    ASSERT_EQ(secondsLeft(), 57);
    gui.showScreen(menuScreen);
    passSeconds(2);

    gui.showScreen(playScreen);
    for (int tick = 1; tick <= 10; ++tick) {
        passTime(std::chrono::milliseconds(700));
        clockTick();
        animTick();
        EXPECT_EQ(secondsLeft(), 60) << "after tick " << tick;
    }
    animTick();
    ASSERT_EQ(gui.getStartStep(), 12);
    EXPECT_EQ(secondsLeft(), 60);
    passTime(std::chrono::milliseconds(999));
    EXPECT_EQ(secondsLeft(), 60) << "the first second was cut short";
    passTime(std::chrono::milliseconds(1));
    EXPECT_EQ(secondsLeft(), 59);
}

// Sixty seconds of play, shown as 60 down to 1, and the game is lost the
// moment the last one is over.
TEST_F(StartSequenceTest, ClockRunningOutEndsTheGame) {
    startGameAndWaitForPlay();
    passSeconds(59);
    EXPECT_EQ(secondsLeft(), 1);
    passTime(std::chrono::milliseconds(999));
    EXPECT_EQ(secondsLeft(), 1);
    EXPECT_FALSE(gui.getPuzzle().isGameOver());
    passTime(std::chrono::milliseconds(1));
    EXPECT_TRUE(gui.getPuzzle().isGameOver());
    EXPECT_FALSE(gui.getPuzzle().isWon());
    EXPECT_EQ(secondsLeft(), 0);
    EXPECT_TRUE(onScreen(playScreen)) << "the verdict shows on the play screen";
}

// The play timer's tick may come late, or not at all: a move the player
// makes once the minute is up still comes too late.
TEST_F(StartSequenceTest, AMoveAfterTheMinuteIsUpIsTooLateThoughNoTickSaidSo) {
    ASSERT_TRUE(startGameWithOrder([](const std::vector<int>&) { return true; }));
    clock.moment += std::chrono::seconds(60);
    keyChar(ALLEGRO_KEY_I);
    EXPECT_TRUE(gui.getPuzzle().isGameOver());
    EXPECT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::OutOfTime);
    ASSERT_FALSE(gui.getRecords().games().empty());
    EXPECT_EQ(gui.getRecords().games().back(), (GameResult{GameOutcome::OutOfTime, 600}));
}

TEST_F(StartSequenceTest, ClockStopsWhenTheGameIsOver) {
    startGameAndWaitForPlay();
    passSeconds(5);
    keyChar(ALLEGRO_KEY_I);
    ASSERT_TRUE(gui.getPuzzle().isGameOver());
    passSeconds(5);
    clockTick();
    frame(2);
    EXPECT_EQ(secondsLeft(), 55);
}

TEST_F(StartSequenceTest, AnimationTicksChangeNothingAfterReturningToTheMenu) {
    gui.showScreen(playScreen);
    animTick(3);
    gui.showScreen(menuScreen);
    ASSERT_EQ(gui.getStartStep(), 12);
    animTick(12);
    EXPECT_TRUE(onScreen(menuScreen));
    EXPECT_EQ(gui.getStartStep(), 12);
    EXPECT_TRUE(gui.getPuzzle().isGameOver());
}

TEST_F(StartSequenceTest, AnimationTicksChangeNothingBeforeTheFirstGame) {
    animTick(12);
    EXPECT_TRUE(onScreen(menuScreen));
    EXPECT_EQ(gui.getStartStep(), 12);
}

TEST_F(StartSequenceTest, StartButtonOnTheMenuStartsAGame) {
    clickAt(500, 300);
    EXPECT_TRUE(onScreen(transitionScreen));
    EXPECT_EQ(gui.getStartStep(), 1);
    EXPECT_FALSE(gui.getPuzzle().isGameOver());
    // Leaving the menu took the highlight off the start button.
    EXPECT_TRUE(shows(menuScreen, "startF"));
    EXPECT_FALSE(shows(menuScreen, "startN"));
}

TEST_F(StartSequenceTest, SecondGameStartsAfterTheFirstHasEnded) {
    startGameAndWaitForPlay();
    keyChar(ALLEGRO_KEY_I);
    gui.showScreen(menuScreen);
    startGameAndWaitForPlay();
    EXPECT_TRUE(onScreen(playScreen));
    EXPECT_EQ(gui.getStartStep(), 12);
    EXPECT_FALSE(gui.getPuzzle().isGameOver());
    EXPECT_EQ(secondsLeft(), 60);
}

// What the player may try in the start sequence to end or play the game
// before its clock runs.
enum class Try { Char, Click, Down, FocusLost };

struct EarlyInput {
    const char* what;
    Try way;
    int keycode;
};

std::ostream& operator<<(std::ostream& out, const EarlyInput& input) { return out << input.what; }

class EarlyInputTest : public test::GameFixture, public ::testing::WithParamInterface<EarlyInput> {
protected:
    PlayScreen* play() { return static_cast<PlayScreen*>(screen(playScreen)); }

    void give(const EarlyInput& input) {
        switch (input.way) {
            case Try::Char:
                keyChar(input.keycode);
                break;
            case Try::Down:
                keyDown(input.keycode);
                break;
            case Try::Click:
                // Where the Impossible! button stands, with the pointer seen over it.
                clickAt(800, 70);
                gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_UP, 800, 70));
                break;
            case Try::FocusLost:
                windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
                windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
                break;
        }
    }
};

// In every step of the start sequence, the flash of the play screen
// included, nothing the player does ends the game or moves a wagon: the
// sequence runs on to the game, which starts whole with its full minute.
TEST_P(EarlyInputTest, NothingEndsOrPlaysTheGameBeforeItsClockRuns) {
    for (int ticks = 0; ticks <= 10; ++ticks) {
        SCOPED_TRACE("after " + std::to_string(ticks) + " animation ticks");
        gui.setRecords(Records(), std::nullopt);
        gui.showScreen(playScreen);
        animTick(ticks);
        ASSERT_TRUE(gui.getSession().inStartSequence());
        give(GetParam());
        frame(30);
        EXPECT_FALSE(gui.getPuzzle().isGameOver()) << "the game ended before its clock ran";
        EXPECT_FALSE(gui.getPuzzle().isHolding()) << "a wagon was taken before the clock ran";
        EXPECT_EQ(play()->getAnimation(), PlayAnimation::Idle);
        EXPECT_EQ(drawing("craneComposing")->getPosition(), Point(499, -258)) << "the crane moved";
        EXPECT_FALSE(gui.isPaused());

        animTick(11 - ticks);
        EXPECT_EQ(gui.getSession().phase(), GameSession::Phase::Playing);
        EXPECT_TRUE(onScreen(playScreen));
        EXPECT_EQ(secondsLeft(), 60);
        EXPECT_EQ(gui.getPuzzle().incomingList().size(), 5);
        EXPECT_TRUE(gui.getRecords().games().empty()) << "a game was kept before its clock ran";
        gui.showScreen(menuScreen);
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(StartSequenceTest, EarlyInputTest,
                         ::testing::Values(EarlyInput{"I", Try::Char, ALLEGRO_KEY_I},
                                           EarlyInput{"the Impossible! button", Try::Click, 0},
                                           EarlyInput{"A", Try::Char, ALLEGRO_KEY_A},
                                           EarlyInput{"D", Try::Char, ALLEGRO_KEY_D},
                                           EarlyInput{"Up", Try::Char, ALLEGRO_KEY_UP},
                                           EarlyInput{"Down", Try::Char, ALLEGRO_KEY_DOWN},
                                           EarlyInput{"Left", Try::Char, ALLEGRO_KEY_LEFT},
                                           EarlyInput{"Right", Try::Char, ALLEGRO_KEY_RIGHT},
                                           EarlyInput{"P", Try::Down, ALLEGRO_KEY_P},
                                           EarlyInput{"the focus lost and back", Try::FocusLost, 0}),
                         [](const ::testing::TestParamInfo<EarlyInput>& info) {
                             return "Input" + std::to_string(info.index);
                         });

// What the player may do during the one-tick flash of the play screen.
struct FlashInput {
    const char* what;
    int keycode;  // a key-char for this key, or 0 for the pointer onto "impossible"
};

std::ostream& operator<<(std::ostream& out, const FlashInput& input) { return out << input.what; }

class FlashThenEscapeTest : public test::GameFixture, public ::testing::WithParamInterface<FlashInput> {
protected:
    PlayScreen* play() { return static_cast<PlayScreen*>(screen(playScreen)); }
};

// A key or the pointer reaches the play screen during its flash, the
// transition screen returns and Escape is released before the game shows.
// The start sequence switched screens without a reset, so the play screen
// was left as the input made it; the next game must still start at rest
// (with a roll-in left running it would reach for a wagon it no longer has).
TEST_P(FlashThenEscapeTest, TheNextGameStartsOnAPlayScreenAtRest) {
    gui.showScreen(playScreen);
    animTick(9);
    ASSERT_TRUE(onScreen(playScreen)) << "the flash";
    if (GetParam().keycode != 0) {
        keyChar(GetParam().keycode);
    } else {
        pointAt(800, 70);
        ASSERT_TRUE(shows(playScreen, "impossibleN"));
    }
    animTick();
    ASSERT_TRUE(onScreen(transitionScreen));
    keyUp(ALLEGRO_KEY_ESCAPE);
    ASSERT_TRUE(onScreen(menuScreen));

    startGameAndWaitForPlay();
    frame(60);

    EXPECT_EQ(play()->getAnimation(), PlayAnimation::Idle);
    EXPECT_FALSE(play()->isCraneLowered());
    EXPECT_EQ(play()->getCranePosition(), PlayScreen::trackStation);
    EXPECT_EQ(drawing("craneComposing")->getPosition(), Point(499, -258)) << "the crane moved by itself";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(drawing("wagon" + std::to_string(i))->getPosition(), Point(363 - 90 * i, 517)) << i;
    }
    EXPECT_FALSE(gui.getPuzzle().isHolding());
    EXPECT_TRUE(shows(playScreen, "light1F"));
    EXPECT_FALSE(shows(playScreen, "light1N"));
    EXPECT_TRUE(shows(playScreen, "impossibleF"));
    EXPECT_FALSE(shows(playScreen, "impossibleN"));

    // And the game plays: A rolls the first wagon in under the crane.
    keyChar(ALLEGRO_KEY_A);
    frame(30);
    EXPECT_EQ(drawing("wagon0")->getPosition(), Point(503, 517));
}

INSTANTIATE_TEST_SUITE_P(StartSequenceTest, FlashThenEscapeTest,
                         ::testing::Values(FlashInput{"A", ALLEGRO_KEY_A}, FlashInput{"Down", ALLEGRO_KEY_DOWN},
                                           FlashInput{"Left", ALLEGRO_KEY_LEFT},
                                           FlashInput{"pointer on impossible", 0}));

}  // namespace
}  // namespace kelvo
