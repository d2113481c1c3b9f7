#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/Level.h"
#include "screens/HowToPlayScreen.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/GameFixture.h"

// The whole game by keyboard: Tab and the arrows walk the buttons of the
// menu, the about page and the how-to-play pages, Enter or Space presses
// the highlighted one, I declares impossible and M switches the sound.
namespace kelvo {
namespace {

class KeyboardTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The pointer rests on the menu's background, over no button.
        pointAt(60, 580);
    }

    std::string focused() { return gui.getCurrentScreen()->getFocused(); }

    void tab(bool backwards = false) {
        ALLEGRO_EVENT event = test::appKeyEvent(gui, ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_TAB);
        event.keyboard.modifiers = backwards ? ALLEGRO_KEYMOD_SHIFT : 0;
        gui.dispatch(event);
    }

    // The names of the highlights that show on the current screen.
    std::vector<std::string> highlights() {
        std::vector<std::string> shown;
        for (const char* name : {"startN", "levelBoardLit", "levelPreviousN", "levelNextN", "howToPlayN", "aboutN",
                                 "dayN", "soundNLit", "soundFLit", "zbackLit", "leftLit", "rightLit"}) {
            const Screen* current = gui.getCurrentScreen();
            if (current->hasDrawing(name) && current->findDrawing(name)->isVisible()) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }

    using Names = std::vector<std::string>;
};

TEST_F(KeyboardTest, TabAndTheArrowsWalkTheMenusButtonsAndShowTheHighlight) {
    struct Step {
        int keycode;
        bool shift;
        const char* focus;
        const char* highlight;
    };
    const Step walk[] = {
        {ALLEGRO_KEY_TAB, false, "startF", "startN"},       {ALLEGRO_KEY_TAB, false, "levelBoard", "levelBoardLit"},
        {ALLEGRO_KEY_DOWN, false, "howToPlayF", "howToPlayN"}, {ALLEGRO_KEY_TAB, false, "aboutF", "aboutN"},
        {ALLEGRO_KEY_RIGHT, false, "dayF", "dayN"},         {ALLEGRO_KEY_TAB, false, "soundN", "soundNLit"},
        {ALLEGRO_KEY_TAB, false, "startF", "startN"},       {ALLEGRO_KEY_TAB, true, "soundN", "soundNLit"},
        {ALLEGRO_KEY_UP, false, "dayF", "dayN"},            {ALLEGRO_KEY_UP, false, "aboutF", "aboutN"},
        {ALLEGRO_KEY_LEFT, false, "howToPlayF", "howToPlayN"}, {ALLEGRO_KEY_UP, false, "levelBoard", "levelBoardLit"},
        {ALLEGRO_KEY_UP, false, "startF", "startN"},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(std::string("to ") + step.focus);
        if (step.keycode == ALLEGRO_KEY_TAB) {
            tab(step.shift);
        } else {
            keyChar(step.keycode);
        }
        EXPECT_EQ(focused(), step.focus);
        EXPECT_EQ(highlights(), Names{step.highlight});
    }
}

TEST_F(KeyboardTest, EnterAndSpacePressOnlyTheHighlightedButton) {
    keyChar(ALLEGRO_KEY_ENTER);
    keyChar(ALLEGRO_KEY_SPACE);
    EXPECT_TRUE(onScreen(menuScreen)) << "a key pressed a button that showed no highlight";

    tab();
    tab();
    tab();
    keyChar(ALLEGRO_KEY_SPACE);
    ASSERT_TRUE(onScreen(howToPlayScreen));
    EXPECT_EQ(focused(), "") << "the focus came along to the next screen";
    tab();
    ASSERT_EQ(focused(), "zback");
    EXPECT_EQ(highlights(), Names{"zbackLit"});
    keyChar(ALLEGRO_KEY_PAD_ENTER);
    ASSERT_TRUE(onScreen(menuScreen));
    EXPECT_EQ(highlights(), Names{}) << "a highlight stayed on the menu";

    tab();
    ALLEGRO_EVENT altEnter = test::appKeyEvent(gui, ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_ENTER);
    altEnter.keyboard.modifiers = ALLEGRO_KEYMOD_ALT;
    gui.dispatch(altEnter);
    gui.toggleFullscreen();
    EXPECT_TRUE(onScreen(menuScreen)) << "Alt+Enter, the fullscreen switch, pressed Start";
    keyChar(ALLEGRO_KEY_ENTER);
    EXPECT_TRUE(onScreen(transitionScreen)) << "Enter on Start started no game";
}

// The pointer and the keys share one highlight: the last to move owns it,
// on the buttons the keyboard walks to and on the level's arrows, which it
// does not.
TEST_F(KeyboardTest, APointerMoveTakesTheHighlightBackAndAKeyPressNeverActsThroughItUnseen) {
    const struct {
        const char* lit;
        Point at;
    } buttons[] = {{"aboutN", Point(600, 480)}, {"levelPreviousN", Point(58, 181)}, {"levelNextN", Point(314, 181)}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.lit);
        const Level* chosen = &gui.getLevel();
        pointAt(button.at.x, button.at.y);
        ASSERT_EQ(highlights(), Names{button.lit});

        tab();
        EXPECT_EQ(focused(), "startF");
        EXPECT_EQ(highlights(), Names{"startN"}) << "the pointer's highlight stayed beside the keyboard's";
        // A click where the pointer stands acts on nothing: the button shows no highlight.
        gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, button.at.x, button.at.y));
        EXPECT_TRUE(onScreen(menuScreen));
        EXPECT_EQ(&gui.getLevel(), chosen) << "a click acted through a highlight that had gone";

        pointAt(button.at.x + 5, button.at.y);
        EXPECT_EQ(focused(), "");
        EXPECT_EQ(highlights(), Names{button.lit});
        keyChar(ALLEGRO_KEY_ENTER);
        EXPECT_TRUE(onScreen(menuScreen)) << "Enter pressed the pointer's button";
        EXPECT_EQ(&gui.getLevel(), chosen) << "Enter pressed the pointer's arrow";
    }
}

// A movement that leaves the pointer where it was (a wheel turn, a slide
// along the bars) brings the pointer's highlight back all the same, so the
// keyboard's focus must go with it.
TEST_F(KeyboardTest, AMovementInPlaceTakesTheHighlightBackToo) {
    pointAt(600, 300);
    tab();
    tab();
    tab();
    ASSERT_EQ(highlights(), Names{"howToPlayN"});
    pointAt(600, 300);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(highlights(), Names{"startN"});
    keyChar(ALLEGRO_KEY_ENTER);
    EXPECT_TRUE(onScreen(menuScreen)) << "Enter pressed a button that showed no highlight";
}

// The switch focused by keys and clicked by the pointer swaps its picture;
// the focus goes along to the picture that now shows.
TEST_F(KeyboardTest, AClickOnTheFocusedSoundSwitchTakesTheFocusAlong) {
    pointAt(1170, 30);
    keyChar(ALLEGRO_KEY_UP);
    ASSERT_EQ(focused(), "soundN");
    gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 1170, 30));
    EXPECT_FALSE(gui.isSoundOn());
    EXPECT_EQ(focused(), "soundF");
    EXPECT_EQ(highlights(), Names{"soundFLit"});
}

TEST_F(KeyboardTest, LeftAndRightTurnTheHowToPlayPagesAndUpAndDownWalkItsButtons) {
    tab();
    tab();
    tab();
    keyChar(ALLEGRO_KEY_ENTER);
    ASSERT_TRUE(onScreen(howToPlayScreen));
    const auto page = [this] { return -drawing("howPlayFull")->getPosition().x / 1200; };
    constexpr int lastPage = HowToPlayScreen::pages - 1;

    keyChar(ALLEGRO_KEY_LEFT);
    EXPECT_EQ(page(), 0) << "turned before the first page";
    for (int next = 1; next <= lastPage; ++next) {
        keyChar(ALLEGRO_KEY_RIGHT);
        EXPECT_EQ(page(), next);
    }
    keyChar(ALLEGRO_KEY_RIGHT);
    EXPECT_EQ(page(), lastPage) << "turned past the last page";

    // On the last page the buttons are the back button, the sound switch and the left arrow.
    keyChar(ALLEGRO_KEY_UP);
    EXPECT_EQ(focused(), "left");
    EXPECT_EQ(highlights(), Names{"leftLit"});
    keyChar(ALLEGRO_KEY_ENTER);
    EXPECT_EQ(page(), lastPage - 1);
    for (int back = lastPage - 1; back > 0; --back) {
        keyChar(ALLEGRO_KEY_ENTER);
    }
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(focused(), "") << "the focus stayed on an arrow that went away";
    EXPECT_EQ(highlights(), Names{});
    keyChar(ALLEGRO_KEY_DOWN);
    EXPECT_EQ(focused(), "zback");
}

TEST_F(KeyboardTest, MSwitchesTheSoundOnEveryScreenAndTheFocusedSwitchFollows) {
    keyChar(ALLEGRO_KEY_UP);
    ASSERT_EQ(focused(), "soundN");
    keyDown(ALLEGRO_KEY_M);
    EXPECT_FALSE(gui.isSoundOn());
    EXPECT_FALSE(drawing("soundN")->isVisible());
    EXPECT_TRUE(drawing("soundF")->isVisible());
    EXPECT_EQ(focused(), "soundF");
    EXPECT_EQ(highlights(), Names{"soundFLit"});
    keyChar(ALLEGRO_KEY_ENTER);
    EXPECT_TRUE(gui.isSoundOn()) << "Enter on the switch";
    EXPECT_EQ(highlights(), Names{"soundNLit"});

    gui.showScreen(playScreen);
    ASSERT_TRUE(onScreen(transitionScreen));
    keyDown(ALLEGRO_KEY_M);
    EXPECT_FALSE(gui.isSoundOn()) << "during the start sequence";
    animTick(11);  // the rest of the start sequence
    ASSERT_TRUE(onScreen(playScreen));
    EXPECT_TRUE(drawing("soundF")->isVisible());
    keyDown(ALLEGRO_KEY_M);
    EXPECT_TRUE(gui.isSoundOn());
    EXPECT_TRUE(gui.isMusicPlaying());
    EXPECT_TRUE(drawing("soundN")->isVisible());
}

TEST_F(KeyboardTest, IDeclaresImpossibleAsTheButtonDoesButNotInAPause) {
    startGameAndWaitForPlay();
    keyDown(ALLEGRO_KEY_P);
    keyChar(ALLEGRO_KEY_I);
    EXPECT_FALSE(gui.getPuzzle().isGameOver());
    keyDown(ALLEGRO_KEY_P);
    // Mid-move, as the button, it does not wait for the crane.
    keyChar(ALLEGRO_KEY_DOWN);
    keyChar(ALLEGRO_KEY_I);
    EXPECT_TRUE(gui.getPuzzle().isGameOver());
    const GameOutcome outcome = gui.getPuzzle().getOutcome();
    EXPECT_TRUE(outcome == GameOutcome::ImpossibleRight || outcome == GameOutcome::ImpossibleWrong);
}

}  // namespace
}  // namespace kelvo
