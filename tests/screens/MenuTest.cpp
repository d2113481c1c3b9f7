/*
 * Checks what a click on a button makes a Screen do: toggle the music, switch screens, or finish a
 * running game first. The test context records each such call as text in ctx.calls, so most tests
 * click and then compare that list. A second thing checked throughout is whether the press is
 * consumed, which ends the walk over the screen's drawings, or goes on to the drawings after the
 * button.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "draw/Drawing.h"
#include "draw/DrawingFlag.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Wagon.h"
#include "screens/Screen.h"
#include "screens/ScreenId.h"
#include "screens/ScreenClicks.h"
#include "support/Events.h"
#include "support/TestContext.h"

namespace kelvo {
namespace {

using test::clickOn;
using test::mouseEvent;

// Records whether the game was over at the moment the screen switched.
class SwitchWatchingContext : public test::TestContext {
public:
    // The state is noted before the call is passed on, so it shows the puzzle as it was when the
    // switch was asked for.
    void showScreen(int id) override {
        gameOverAtSwitch.push_back(puzzle.isGameOver());
        TestContext::showScreen(id);
    }

    std::vector<bool> gameOverAtSwitch;
};

// Leaves the puzzle prepared but not started, with a full set of wagons. The numbers run from 1
// while the names run from "wagon0".
void fillPuzzle(Puzzle& puzzle) {
    puzzle.prepare();
    for (int i = 0; i < Puzzle::wagonsPerGame; ++i) {
        puzzle.addWagon(Wagon(i + 1, "wagon" + std::to_string(i)));
    }
}

class MenuTest : public ::testing::Test {
protected:
    SwitchWatchingContext ctx;
};

// ---------------------------------------------------------------- sound switch

class SoundSwitchTest : public MenuTest {
protected:
    SoundSwitchTest() {
        ctx.addDrawing("aaabackgroundMenu", Point(0, 0), 1200, 600);
        ctx.addDrawing("soundN", Point(1150, 10), 40, 40, flagToggleSound);
        // "soundF" is registered with the context but not placed on the menu, so the first click
        // has to add it there.
        ctx.addDrawing("soundF", Point(1150, 10), 40, 40, flagToggleSound);
        // A back button under the switch, later in name order, that would
        // show the menu if it saw the press.
        ctx.addDrawing("zback", Point(1140, 0), 60, 60, flagBackToMenu);
        ctx.place("aaabackgroundMenu", menuScreen, true);
        ctx.place("soundN", menuScreen, true);
        ctx.place("zback", menuScreen, true);
        menu = ctx.getScreen(menuScreen);
    }

    Screen* menu;
};

TEST_F(SoundSwitchTest, AClickTogglesTheMusicSwapsTheIconAndEndsTheWalk) {
    EXPECT_TRUE(clickOn(*menu, "soundN"));

    // The pointer is at (1170, 30), which lies on "zback" too. A missing "showScreen 0" therefore
    // proves that the walk ended at the switch.
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"toggleMusic"});
    EXPECT_FALSE(menu->findDrawing("soundN")->isVisible());
    // An ASSERT, because the next line uses the pointer that findDrawing() returns.
    ASSERT_TRUE(menu->hasDrawing("soundF"));
    EXPECT_TRUE(menu->findDrawing("soundF")->isVisible());
}

TEST_F(SoundSwitchTest, ASecondClickSwapsTheIconBack) {
    clickOn(*menu, "soundN");

    // "soundF" comes before "soundN" in name order and both lie under the pointer. Had the walk
    // gone on, the icon just shown could have taken the same press and toggled the music again.
    EXPECT_TRUE(clickOn(*menu, "soundF"));

    EXPECT_EQ(ctx.calls, (std::vector<std::string>{"toggleMusic", "toggleMusic"}));
    EXPECT_TRUE(menu->findDrawing("soundN")->isVisible());
    EXPECT_FALSE(menu->findDrawing("soundF")->isVisible());
}

// The icons are shared by every screen, and "soundF" stands only where it
// was swapped in.
TEST_F(SoundSwitchTest, AClickOnTheMenuHidesTheSwitchOnTheAboutScreenToo) {
    ctx.place("soundN", aboutScreen, true);
    Screen* about = ctx.getScreen(aboutScreen);

    clickOn(*menu, "soundN");

    // Both screens hold the same Drawing, so hiding it on one hides it on the other. The
    // swapped-in twin is added only to the screen that was clicked.
    EXPECT_FALSE(about->findDrawing("soundN")->isVisible());
    EXPECT_FALSE(about->hasDrawing("soundF"));
}

// ---------------------------------------------------------------- click actions

struct ClickCase {
    const char* what;
    int flags;
    std::vector<std::string> calls;
    // Whether the press ends the walk, which is also what handleEvent() returns.
    bool consumed;
};

class ClickActionTest : public MenuTest, public ::testing::WithParamInterface<ClickCase> {
protected:
    ClickActionTest() {
        ctx.addDrawing("buttonN", Point(400, 250), 400, 100, GetParam().flags);
        ctx.addDrawing("buttonF", Point(400, 250), 400, 100, flagSwapOnHover);
    }
};

TEST_P(ClickActionTest, AClickRunsTheActionOfTheFirstActionBit) {
    const ClickCase& c = GetParam();
    Screen screen(&ctx);
    screen.addDrawing("buttonN", ctx.getDrawing("buttonN"), true);

    // The screen holds only this button, so the result comes from the button alone.
    EXPECT_EQ(clickOn(screen, "buttonN"), c.consumed) << c.what;

    EXPECT_EQ(ctx.calls, c.calls) << c.what;
}

// A press that the button does not consume goes on to the drawings after it:
// here a hovered sound switch, whose toggle shows that it saw the press.
TEST_P(ClickActionTest, TheDrawingsAfterTheButtonSeeThePressUnlessItConsumedIt) {
    const ClickCase& c = GetParam();
    ctx.addDrawing("zzsoundN", Point(0, 0), 1200, 600, flagToggleSound);
    ctx.addDrawing("zzsoundF", Point(0, 0), 1200, 600, flagToggleSound);
    Screen screen(&ctx);
    screen.addDrawing("buttonN", ctx.getDrawing("buttonN"), true);
    screen.addDrawing("zzsoundN", ctx.getDrawing("zzsoundN"), true);

    // True in every case: either the button consumes the press or the switch behind it does. The
    // switch covers the whole window, and its name sorts after "buttonN".
    EXPECT_TRUE(clickOn(screen, "buttonN")) << c.what;

    std::vector<std::string> expected = c.calls;
    if (!c.consumed) {
        expected.push_back("toggleMusic");
    }
    EXPECT_EQ(ctx.calls, expected) << c.what;
    // The switch hides itself when it toggles, so it is still visible only if the press never got
    // to it.
    EXPECT_EQ(screen.findDrawing("zzsoundN")->isVisible(), c.consumed) << c.what;
}

// A button runs one action even when several bits are set. The combined rows fix the order: sound,
// start, back, about, how to play. Only the sound action consumes the press. The last row sets
// bits for which a plain Screen must make no call.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ClickActionTest,
    ::testing::Values(
        ClickCase{"start", flagStartGame | flagSwapOnLeave, {"showScreen 1"}, false},
        ClickCase{"back to the menu", flagBackToMenu, {"showScreen 0"}, false},
        ClickCase{"about", flagShowAbout | flagSwapOnLeave, {"showScreen 2"}, false},
        ClickCase{"how to play", flagShowHowToPlay | flagSwapOnLeave, {"showScreen 5"}, false},
        ClickCase{"sound before start", flagToggleSound | flagStartGame, {"toggleMusic"}, true},
        ClickCase{"start before back", flagStartGame | flagBackToMenu | flagShowAbout, {"showScreen 1"}, false},
        ClickCase{"back before about", flagBackToMenu | flagShowAbout | flagShowHowToPlay, {"showScreen 0"},
                  false},
        ClickCase{"about before how to play", flagShowAbout | flagShowHowToPlay, {"showScreen 2"}, false},
        ClickCase{"no action bit", flagSwapOnLeave | flagSolid | flagFree | flagCarried | flagDeclareImpossible | 0x800,
                  {}, false}));

TEST_F(MenuTest, TheStartButtonStartsAGameOnlyWhenPressedWithThePointerOnIt) {
    ctx.addDrawing("startF", Point(405, 263), 390, 80, flagSwapOnHover);
    ctx.addDrawing("startN", Point(399, 257), 402, 92, flagStartGame | flagSwapOnLeave);
    ctx.place("startF", menuScreen, true);
    Screen* menu = ctx.getScreen(menuScreen);

    menu->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, 100, 100));
    EXPECT_FALSE(menu->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 100, 100)));
    EXPECT_TRUE(ctx.calls.empty());

    // Onto the button: the first movement swaps in the highlight, the next
    // one finds the pointer over it, and the highlight takes the press.
    menu->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, 500, 300));
    // Without this second movement the highlight would not be hovered yet, and the press would do
    // nothing.
    menu->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, 501, 300));
    EXPECT_FALSE(menu->handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 501, 300)));
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 1"});
}

// ---------------------------------------------------------------- back button

class BackButtonTest : public MenuTest {
protected:
    BackButtonTest() {
        ctx.addDrawing("zback", Point(20, 10), 60, 40, flagBackToMenu);
        ctx.place("zback", playScreen, true);
        ctx.place("zback", aboutScreen, true);
    }
};

// The parameter is the id of the screen whose back button is clicked. A game can still be running
// while the about screen is up, so both screens must finish it.
class BackButtonDuringAGameTest : public BackButtonTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackButtonDuringAGameTest, FinishesTheGameBeforeShowingTheMenu) {
    fillPuzzle(ctx.puzzle);
    ctx.puzzle.startGame();
    ASSERT_FALSE(ctx.puzzle.isGameOver());

    EXPECT_FALSE(clickOn(*ctx.getScreen(GetParam()), "zback"));

    EXPECT_TRUE(ctx.puzzle.isGameOver());
    EXPECT_EQ(ctx.puzzle.outgoingList().size(), 0);
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 0"});
    // The game must already be over when the switch happens; a check after the click alone would
    // not show the order of the two steps.
    EXPECT_EQ(ctx.gameOverAtSwitch, std::vector<bool>{true});
}

INSTANTIATE_TEST_SUITE_P(Screens, BackButtonDuringAGameTest, ::testing::Values(playScreen, aboutScreen));

// A prepared puzzle that has not started is over; finishing it would empty
// its lists.
TEST_F(BackButtonTest, WithoutARunningGameItOnlyShowsTheMenu) {
    fillPuzzle(ctx.puzzle);
    ASSERT_TRUE(ctx.puzzle.isGameOver());
    // The full list makes the later check meaningful, since finishing the game would leave it
    // empty.
    ASSERT_EQ(ctx.puzzle.outgoingList().size(), Puzzle::wagonsPerGame);

    clickOn(*ctx.getScreen(aboutScreen), "zback");

    EXPECT_EQ(ctx.puzzle.outgoingList().size(), Puzzle::wagonsPerGame);
    EXPECT_EQ(ctx.calls, std::vector<std::string>{"showScreen 0"});
}

}  // namespace
}  // namespace kelvo
