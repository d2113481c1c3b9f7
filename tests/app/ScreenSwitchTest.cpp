#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "draw/ComposedDrawing.h"
#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/GameFixture.h"

namespace kelvo {
namespace {

// Where start-up puts the sound switch and the back button.
constexpr int soundSwitchX = 1160;
constexpr int soundSwitchY = 20;
constexpr int backButtonX = 30;
constexpr int backButtonY = 20;
// Inside the start button on the menu.
constexpr int startButtonX = 500;
constexpr int startButtonY = 300;

// A click on the switch is checked on all four screens, not just where it happened, since a
// picture swapped on the current screen alone would otherwise go unnoticed.
const int screensWithSoundSwitch[] = {menuScreen, playScreen, aboutScreen, howToPlayScreen};

class ScreenSwitchTest : public test::GameFixture {
protected:
    // Brings the application to a screen the way a player gets there; the
    // play screen with a game under way.
    void goTo(int id) {
        // Showing the menu ends a game left by an earlier round, so the play screen below comes
        // with a new one.
        gui.showScreen(menuScreen);
        if (id == playScreen) {
            // Asking for the play screen only starts the sequence at step 1 on the transition
            // screen; the play screen stands after eleven animation ticks, at step 12.
            startGameAndWaitForPlay();
        } else {
            gui.showScreen(id);
        }
        // A failed ASSERT leaves this function only; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(onScreen(id)) << "could not reach screen " << id;
    }

    void expectBackOnTheMenu() {
        EXPECT_TRUE(onScreen(menuScreen));
        EXPECT_TRUE(gui.getPuzzle().isGameOver());
        EXPECT_EQ(gui.getStartStep(), 12);
        EXPECT_EQ(gui.getMusicId(), 0);
        EXPECT_TRUE(gui.isMusicPlaying());
    }
};

TEST_F(ScreenSwitchTest, ShowsTheAboutAndHowToPlayScreensWithTheMusicThatPlays) {
    for (int id : {aboutScreen, howToPlayScreen}) {
        SCOPED_TRACE("screen " + std::to_string(id));
        goTo(menuScreen);
        gui.showScreen(id);
        EXPECT_TRUE(onScreen(id));
        EXPECT_EQ(gui.getMusicId(), 0);
        EXPECT_TRUE(gui.isMusicPlaying());

        // During a game the game music stays, and so does the game.
        goTo(playScreen);
        gui.showScreen(id);
        EXPECT_TRUE(onScreen(id));
        EXPECT_EQ(gui.getMusicId(), 1);
        EXPECT_TRUE(gui.isMusicPlaying());
        EXPECT_FALSE(gui.getPuzzle().isGameOver());
    }
}

// The transition screen comes only with a new game; ids without a screen of
// their own only take the pointer highlight off the current screen.
TEST_F(ScreenSwitchTest, OnlyResetsTheCurrentScreenForIdsItDoesNotShow) {
    for (int id : {int{transitionScreen}, 4, 6, -1}) {
        SCOPED_TRACE("screen " + std::to_string(id));
        const bool existed = gui.getScreens().all().count(id) != 0;
        pointAt(startButtonX, startButtonY);
        ASSERT_TRUE(shows(menuScreen, "startN"));
        ASSERT_FALSE(shows(menuScreen, "startF"));

        gui.showScreen(id);
        EXPECT_TRUE(onScreen(menuScreen));
        EXPECT_TRUE(shows(menuScreen, "startF"));
        EXPECT_FALSE(shows(menuScreen, "startN"));
        EXPECT_FALSE(drawing("startN")->isHovered());
        EXPECT_EQ(gui.getStartStep(), 12);
        EXPECT_EQ(gui.getMusicId(), 0);
        EXPECT_TRUE(gui.isMusicPlaying());
        EXPECT_EQ(gui.getScreens().all().count(id) != 0, existed) << "a screen was created";
    }
}

TEST_F(ScreenSwitchTest, MenuDuringAGameEndsItAndPutsTheWagonsAndTheCraneBack) {
    startGameAndWaitForPlay();
    ASSERT_FALSE(gui.getPuzzle().isGameOver());
    ASSERT_EQ(gui.getMusicId(), 1);

    // A game in the middle: a wagon hangs on the crane away from its
    // station, another has been taken off the track and one is hidden.
    auto* crane = dynamic_cast<ComposedDrawing*>(drawing("craneComposing"));
    ASSERT_NE(crane, nullptr);
    drawing("wagon0")->setPosition(Point(234, 400));
    drawing("wagon0")->removeFlags(0x1000);
    drawing("wagon1")->setPosition(Point(700, 517));
    drawing("wagon3")->setVisible(false);
    drawing("craneRedComp")->setPosition(Point(234, -120));
    drawing("craneRedComp")->setVisible(true);
    crane->setChildren(drawing("craneRedComp"), drawing("wagon0"));

    gui.showScreen(menuScreen);

    expectBackOnTheMenu();
    for (int i = 0; i < 5; ++i) {
        const std::string name = "wagon" + std::to_string(i);
        SCOPED_TRACE(name);
        EXPECT_EQ(drawing(name)->getPosition(), Point(363 - 90 * i, 517));
        EXPECT_TRUE(drawing(name)->isVisible());
        EXPECT_EQ(drawing(name)->getFlags(), 0x3c00);
    }
    for (const char* name : {"craneGreenComp", "craneRedComp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(drawing(name)->getPosition(), Point(499, -257));
        EXPECT_FALSE(drawing(name)->isVisible());
        EXPECT_EQ(drawing(name)->getFlags(), 0x17c0);
    }
    EXPECT_EQ(crane->getPosition(), Point(499, -258));
    EXPECT_EQ(crane->getFirst(), drawing("craneGreenComp"));
    EXPECT_EQ(crane->getSecond(), nullptr);
}

TEST_F(ScreenSwitchTest, BackButtonLeadsToTheMenuFromEveryScreenThatHasIt) {
    // Only the play screen comes with a game under way, so only there does the click have a game
    // to end.
    for (int id : {aboutScreen, howToPlayScreen, playScreen}) {
        SCOPED_TRACE("screen " + std::to_string(id));
        goTo(id);
        clickAt(backButtonX, backButtonY);
        expectBackOnTheMenu();
    }
}

TEST_F(ScreenSwitchTest, BackButtonFinishesAGameUnderWay) {
    goTo(playScreen);
    ASSERT_FALSE(gui.getPuzzle().isGameOver());
    clickAt(backButtonX, backButtonY);
    EXPECT_TRUE(gui.getPuzzle().isGameOver());
    EXPECT_TRUE(onScreen(menuScreen));
}

// The switch's two pictures stand on every screen that has the switch, so
// whichever screen it is clicked on, every screen shows the one that fits.
// One movement may carry the pointer from one lit button straight onto
// another; a press there acts on that button alone.
TEST_F(ScreenSwitchTest, APressAfterAJumpFromStartOntoAboutShowsAboutAndStartsNoGame) {
    // The centre is worked out from the button's own place and size, so the test holds if the
    // buttons are moved.
    const auto centreOf = [&](const char* name) {
        IDrawing* button = drawing(name);
        return Point(button->getPosition().x + button->getWidth() / 2,
                     button->getPosition().y + button->getHeight() / 2);
    };
    const Point start = centreOf("startF");
    pointAt(start.x, start.y);
    ASSERT_TRUE(shows(menuScreen, "startN"));
    const Point about = centreOf("aboutF");
    // The pointer goes from one button to the other in a single event, with none over the space
    // between. Start must give up its highlight on this event, or it would answer the press as
    // well and set the start step to 1.
    gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, about.x, about.y));
    gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, about.x, about.y));
    EXPECT_TRUE(onScreen(aboutScreen));
    EXPECT_EQ(gui.getStartStep(), 12) << "a game started";
}

// The screens share their drawings, and with them the hover flags. The play
// screen flashes during the start sequence; a pointer that lit the sound
// switch there and then left it while the transition screen showed must
// not have the game's press switch the sound once the play screen is back.
TEST_F(ScreenSwitchTest, APointerThatLeftAButtonWhileAnotherScreenShowedPressesNothingThere) {
    const Point away(600, 480);
    goTo(menuScreen);
    clickAt(startButtonX, startButtonY);
    animTick(9);
    ASSERT_TRUE(onScreen(playScreen)) << "the play screen does not flash";
    pointAt(soundSwitchX, soundSwitchY);
    animTick();
    ASSERT_TRUE(onScreen(transitionScreen));
    gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_AXES, away.x, away.y));
    animTick();
    ASSERT_TRUE(onScreen(playScreen));
    ASSERT_EQ(gui.getSession().phase(), GameSession::Phase::Playing);
    ASSERT_TRUE(gui.isSoundOn());

    gui.dispatch(test::appMouseEvent(gui, ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, away.x, away.y));
    EXPECT_TRUE(gui.isSoundOn()) << "a press away from the sound switch switched the sound";
    clickAt(soundSwitchX, soundSwitchY);
    EXPECT_FALSE(gui.isSoundOn()) << "a press on the sound switch did not switch the sound";
}

TEST_F(ScreenSwitchTest, SoundSwitchShowsItsStateOnEveryScreen) {
    struct Clicks {
        int offOn;
        int onAgainOn;
    };
    // The rows form a ring in which each screen switches the sound off once and on once. Each
    // round ends with the sound on, as the next one needs it.
    const Clicks clicks[] = {
        {menuScreen, aboutScreen},
        {aboutScreen, howToPlayScreen},
        {howToPlayScreen, playScreen},
        {playScreen, menuScreen},
    };
    auto expectSwitchShowing = [this](const char* shown, const char* hidden) {
        for (int id : screensWithSoundSwitch) {
            SCOPED_TRACE("on screen " + std::to_string(id));
            EXPECT_TRUE(shows(id, shown));
            EXPECT_FALSE(shows(id, hidden));
        }
    };

    for (const Clicks& click : clicks) {
        SCOPED_TRACE("off on screen " + std::to_string(click.offOn) + ", on again on screen " +
                     std::to_string(click.onAgainOn));
        goTo(click.offOn);
        clickAt(soundSwitchX, soundSwitchY);
        EXPECT_FALSE(gui.isSoundOn());
        EXPECT_FALSE(gui.isMusicPlaying());
        expectSwitchShowing("soundF", "soundN");

        // In the third round this starts a game in silence: the game music is only chosen, and the
        // click below sets it playing.
        goTo(click.onAgainOn);
        clickAt(soundSwitchX, soundSwitchY);
        EXPECT_TRUE(gui.isSoundOn());
        EXPECT_TRUE(gui.isMusicPlaying());
        expectSwitchShowing("soundN", "soundF");
    }
}

TEST_F(ScreenSwitchTest, PlaysTheGameMusicDuringAGameAndTheMenuMusicAfterIt) {
    gui.showScreen(playScreen);
    EXPECT_EQ(gui.getMusicId(), 1);
    EXPECT_TRUE(gui.isMusicPlaying());
    EXPECT_TRUE(gui.isSoundOn());

    // The game music plays on after the game has ended, until the menu.
    animTick(11);
    gui.declareImpossible();
    EXPECT_EQ(gui.getMusicId(), 1);

    gui.showScreen(menuScreen);
    EXPECT_EQ(gui.getMusicId(), 0);
    EXPECT_TRUE(gui.isMusicPlaying());
    EXPECT_TRUE(gui.isSoundOn());
}

TEST_F(ScreenSwitchTest, WithSoundOffANewGameOnlyChoosesTheMusicThatTheSwitchThenPlays) {
    gui.toggleMusic();
    ASSERT_FALSE(gui.isSoundOn());

    // The choice moves from 0 to 1 though nothing is heard. Were it put off, switching the sound
    // on below would play the menu music in a game.
    gui.showScreen(playScreen);
    EXPECT_EQ(gui.getMusicId(), 1);
    EXPECT_FALSE(gui.isMusicPlaying());
    EXPECT_FALSE(gui.isSoundOn());

    gui.toggleMusic();
    EXPECT_EQ(gui.getMusicId(), 1);
    EXPECT_TRUE(gui.isMusicPlaying());
    EXPECT_TRUE(gui.isSoundOn());
}

TEST_F(ScreenSwitchTest, ChoosingTheMusicThatPlaysChangesNothing) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        if (gui.isSoundOn() != soundOn) {
            gui.toggleMusic();
        }
        // Music 0 is chosen already. Choosing it again must not silence it with the sound on, nor
        // start it with the sound off.
        gui.setMusic(0);
        EXPECT_EQ(gui.getMusicId(), 0);
        EXPECT_EQ(gui.isMusicPlaying(), soundOn);
        EXPECT_EQ(gui.isSoundOn(), soundOn);
    }
}

TEST_F(ScreenSwitchTest, SwitchingSoundTwiceLeavesTheMusicPlaying) {
    gui.toggleMusic();
    gui.toggleMusic();
    EXPECT_TRUE(gui.isSoundOn());
    EXPECT_TRUE(gui.isMusicPlaying());
    EXPECT_EQ(gui.getMusicId(), 0);
}

TEST_F(ScreenSwitchTest, ReleasingEscapeAnywhereReturnsToTheMenuAndEndsTheGame) {
    struct Start {
        const char* where;
        std::function<void()> reach;
    };
    const Start starts[] = {
        {"menu", [] {}},
        {"about", [this] { gui.showScreen(aboutScreen); }},
        {"how to play", [this] { gui.showScreen(howToPlayScreen); }},
        {"play during a game", [this] { startGameAndWaitForPlay(); }},
        {"start sequence", [this] {
             gui.showScreen(playScreen);
             animTick(3);
         }},
        {"play after the game", [this] {
             startGameAndWaitForPlay();
             gui.declareImpossible();
         }},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.where);
        gui.showScreen(menuScreen);
        start.reach();
        keyUp(ALLEGRO_KEY_ESCAPE);
        expectBackOnTheMenu();
        // The sequence of the game that was left stays over.
        animTick(12);
        EXPECT_TRUE(onScreen(menuScreen));
    }
}

TEST_F(ScreenSwitchTest, PressingEscapeOrAnyOtherKeyReleaseDoesNotLeave) {
    struct Press {
        const char* what;
        std::function<void()> send;
    };
    const Press presses[] = {
        {"Escape down", [this] { keyDown(ALLEGRO_KEY_ESCAPE); }},
        {"Escape repeated", [this] { keyChar(ALLEGRO_KEY_ESCAPE); }},
        {"A released", [this] { keyUp(ALLEGRO_KEY_A); }},
        {"Backspace released", [this] { keyUp(ALLEGRO_KEY_BACKSPACE); }},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        gui.showScreen(aboutScreen);
        press.send();
        EXPECT_TRUE(onScreen(aboutScreen));

        goTo(playScreen);
        press.send();
        EXPECT_TRUE(onScreen(playScreen));
        EXPECT_FALSE(gui.getPuzzle().isGameOver());
        EXPECT_EQ(gui.getMusicId(), 1);
    }
}

}  // namespace
}  // namespace kelvo
