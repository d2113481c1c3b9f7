#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "screens/ScreenId.h"
#include "support/AppEvents.h"
#include "support/GameFixture.h"

// Ctrl+Q ends the game from every screen as the window's close button
// does: exit code 1, a game under way kept as left with the time it was
// played, a game left in its start sequence not kept, a verdict kept once,
// and nothing else on the way out.
namespace kelvo {
namespace {

class QuitTest : public test::GameFixture, public testing::WithParamInterface<std::tuple<int, int>> {
public:
    // Where the player stands when the game is asked to end, and the games
    // kept then and by the ending.
    struct Moment {
        const char* name;
        void (QuitTest::*reach)();
        std::size_t keptBefore;
        std::optional<GameResult> keptByQuitting;
    };
    struct Way {
        const char* name;
        void (QuitTest::*quit)();
    };
    static const Moment moments[];
    static const Way ways[];

    enum MomentIndex { onTheMenu, onTheAboutPage, onAHowToPlayPage, inTheStartSequence, inTheStartFlash,
                       inAGameUnderWay, inAPausedGame, withAVerdict, outOfTime, momentCount };
    enum WayIndex { windowClosed, ctrlQ, heldCtrlQ, ctrlQWithTheLocksOn };

protected:
    std::vector<GameResult> kept() { return gui.getRecords().games(); }

    // The key char of Q with the modifiers held, as the library sends it.
    void qChar(int modifiers, bool repeat = false) {
        ALLEGRO_EVENT event = test::appKeyEvent(gui, ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_Q);
        event.keyboard.modifiers = modifiers;
        event.keyboard.repeat = repeat;
        gui.dispatch(event);
    }

    // The whole stroke: the keys go down without modifiers, and the
    // character carries them.
    void pressCtrlQ() {
        keyDown(ALLEGRO_KEY_LCTRL);
        keyDown(ALLEGRO_KEY_Q);
        qChar(ALLEGRO_KEYMOD_CTRL);
    }
    // The first character came before the window had the keyboard.
    void holdCtrlQ() { qChar(ALLEGRO_KEYMOD_CTRL, true); }
    void pressCtrlQWithTheLocksOn() { qChar(ALLEGRO_KEYMOD_CTRL | ALLEGRO_KEYMOD_NUMLOCK | ALLEGRO_KEYMOD_CAPSLOCK); }

    void stayOnTheMenu() {}
    void openTheAboutPage() { gui.showScreen(aboutScreen); }
    void turnToTheSecondHowToPlayPage() {
        gui.showScreen(howToPlayScreen);
        keyChar(ALLEGRO_KEY_RIGHT);
    }
    void startAGame() {
        gui.showScreen(playScreen);
        animTick(3);
        ASSERT_TRUE(onScreen(transitionScreen));
    }
    void startAGameToItsFlash() {
        gui.showScreen(playScreen);
        animTick(9);
        ASSERT_TRUE(onScreen(playScreen)) << "not the flash of the play screen";
        ASSERT_NE(gui.getStartStep(), 12) << "the start sequence is over";
    }
    void playSevenSeconds() {
        startGameAndWaitForPlay();
        passSeconds(7);
    }
    void pauseAfterSevenSeconds() {
        playSevenSeconds();
        keyDown(ALLEGRO_KEY_P);
        ASSERT_TRUE(gui.isPaused());
    }
    void declareImpossibleAfterSevenSeconds() {
        playSevenSeconds();
        keyChar(ALLEGRO_KEY_I);
        frame(2);
    }
    void letTheClockRunOut() {
        startGameAndWaitForPlay();
        passSeconds(60);
        frame(2);
    }
};

const QuitTest::Moment QuitTest::moments[] = {
    {"OnTheMenu", &QuitTest::stayOnTheMenu, 0, std::nullopt},
    {"OnTheAboutPage", &QuitTest::openTheAboutPage, 0, std::nullopt},
    {"OnAHowToPlayPage", &QuitTest::turnToTheSecondHowToPlayPage, 0, std::nullopt},
    {"InTheStartSequence", &QuitTest::startAGame, 0, std::nullopt},
    {"InTheStartSequencesFlash", &QuitTest::startAGameToItsFlash, 0, std::nullopt},
    {"InAGameUnderWay", &QuitTest::playSevenSeconds, 0, GameResult{GameOutcome::Left, 70}},
    {"InAPausedGame", &QuitTest::pauseAfterSevenSeconds, 0, GameResult{GameOutcome::Left, 70}},
    {"WithAVerdict", &QuitTest::declareImpossibleAfterSevenSeconds, 1, std::nullopt},
    {"OutOfTime", &QuitTest::letTheClockRunOut, 1, std::nullopt},
};

const QuitTest::Way QuitTest::ways[] = {
    {"WindowClosed", &QuitTest::closeWindow},
    {"CtrlQ", &QuitTest::pressCtrlQ},
    {"HeldCtrlQ", &QuitTest::holdCtrlQ},
    {"CtrlQWithTheLocksOn", &QuitTest::pressCtrlQWithTheLocksOn},
};
static_assert(std::size(QuitTest::moments) == QuitTest::momentCount);

TEST_P(QuitTest, EndsWithExitCodeOneAndKeepsTheGameAsAClosedWindowDoes) {
    const Moment& moment = moments[std::get<0>(GetParam())];
    const Way& way = ways[std::get<1>(GetParam())];
    (this->*moment.reach)();
    if (HasFatalFailure()) return;
    ASSERT_EQ(kept().size(), moment.keptBefore);
    ASSERT_EQ(gui.getExitCode(), 0);
    const Screen* shown = gui.getCurrentScreen();
    const Point page = drawing("howPlayFull")->getPosition();
    const bool musicPlaying = gui.isMusicPlaying();
    std::vector<GameResult> expected = kept();
    if (moment.keptByQuitting) {
        expected.push_back(*moment.keptByQuitting);
    }

    (this->*way.quit)();
    // The loop draws what is due before it ends.
    frame();

    EXPECT_EQ(gui.getExitCode(), 1);
    EXPECT_EQ(kept(), expected);
    EXPECT_TRUE(gui.getPuzzle().isGameOver());
    EXPECT_EQ(gui.getCurrentScreen(), shown) << "the screen changed on the way out";
    EXPECT_EQ(drawing("howPlayFull")->getPosition(), page) << "a page turned on the way out";
    EXPECT_FALSE(gui.isPaused()) << "the game was not left";
    EXPECT_EQ(gui.isMusicPlaying(), musicPlaying) << "the music changed on the way out";
}

std::string caseName(const testing::TestParamInfo<std::tuple<int, int>>& info) {
    return std::string(QuitTest::moments[std::get<0>(info.param)].name) + "_" +
           QuitTest::ways[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(EveryMoment, QuitTest,
                         testing::Combine(testing::Range(0, static_cast<int>(QuitTest::momentCount)),
                                          testing::Values(QuitTest::windowClosed, QuitTest::ctrlQ)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(OtherCtrlQs, QuitTest,
                         testing::Combine(testing::Values(QuitTest::inAGameUnderWay),
                                          testing::Values(QuitTest::heldCtrlQ, QuitTest::ctrlQWithTheLocksOn)),
                         caseName);

using KeysThatDoNotQuitTest = test::GameFixture;

// Q alone, Q with other modifiers, Ctrl with other keys, and the keys of
// Ctrl+Q going down or up: the library gives modifiers only with the
// character. Escape on the menu does nothing either.
TEST_F(KeysThatDoNotQuitTest, NoOtherKeyEndsTheGameOrTheProgram) {
    struct Key {
        const char* name;
        ALLEGRO_EVENT_TYPE type;
        int keycode;
        int modifiers;
    };
    const Key keys[] = {
        {"Q", ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_Q, 0},
        {"Shift+Q", ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_Q, ALLEGRO_KEYMOD_SHIFT},
        {"Alt+Q", ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_Q, ALLEGRO_KEYMOD_ALT},
        {"Ctrl+W", ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_W, ALLEGRO_KEYMOD_CTRL},
        {"Ctrl+C", ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_C, ALLEGRO_KEYMOD_CTRL},
        {"Q going down with Ctrl", ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Q, ALLEGRO_KEYMOD_CTRL},
        {"Q coming up with Ctrl", ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_Q, ALLEGRO_KEYMOD_CTRL},
    };
    const auto press = [this](const Key& key) {
        ALLEGRO_EVENT event = test::appKeyEvent(gui, key.type, key.keycode);
        event.keyboard.modifiers = key.modifiers;
        gui.dispatch(event);
    };

    for (const Key& key : keys) {
        SCOPED_TRACE(std::string(key.name) + " on the menu");
        press(key);
        EXPECT_EQ(gui.getExitCode(), 0);
        EXPECT_TRUE(onScreen(menuScreen));
    }
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(gui.getExitCode(), 0);
    EXPECT_TRUE(onScreen(menuScreen));

    startGameAndWaitForPlay();
    for (const Key& key : keys) {
        SCOPED_TRACE(std::string(key.name) + " in a game");
        press(key);
        EXPECT_EQ(gui.getExitCode(), 0);
        EXPECT_FALSE(gui.getPuzzle().isGameOver());
        EXPECT_TRUE(onScreen(playScreen));
    }
    EXPECT_TRUE(gui.getRecords().games().empty());
}

}  // namespace
}  // namespace kelvo
