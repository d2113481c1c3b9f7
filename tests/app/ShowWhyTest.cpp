/*
 * Drives a whole game through the test fixture to its verdict, then asks for the replay by key, by
 * keyboard focus or by pointer. Both tests begin with the same wrongly given up game, which leaves
 * one record and a stopped clock to compare against. The first lets the replay run to its end and
 * then leaves for the menu; the second breaks it off with Escape and plays another game, which
 * must count as usual.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/StackOrder.h"

// What the player is shown after the verdict is no game: the replay and the
// marks leave the records, the clock and the pause alone, whichever way the
// player asks and leaves.
namespace kelvo {
namespace {

using test::canBeFormed;

class ShowWhyTest : public test::GameFixture {
protected:
    // The cast is unchecked, so it relies on the id playScreen being registered with a PlayScreen.
    PlayScreen* play() { return static_cast<PlayScreen*>(gui.getScreen(playScreen)); }

    // A game whose order can be formed, given up as impossible after 7.3 s.
    void endAGameWrongly() {
        ASSERT_TRUE(startGameWithOrder(canBeFormed));
        // The clock shows a begun second as a whole one: 60 less 7.3 leaves 52.7, shown as 53.
        passTime(std::chrono::milliseconds(7300));
        keyChar(ALLEGRO_KEY_I);
        frame(2);
        ASSERT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::ImpossibleWrong);
        ASSERT_EQ(gui.getRecords().of(classicLevel()).played(), 1);
    }
};

TEST_F(ShowWhyTest, EachWayOfAskingReplaysTheGameWithoutTouchingTheRecordsTheClockOrThePause) {
    const struct {
        const char* what;
        std::function<void()> ask;
    } ways[] = {
        {"W", [this] { keyChar(ALLEGRO_KEY_W); }},
        {"Tab and Enter",
         [this] {
             keyChar(ALLEGRO_KEY_TAB);
             keyChar(ALLEGRO_KEY_ENTER);
         }},
        {"Tab and Space",
         [this] {
             keyChar(ALLEGRO_KEY_TAB);
             keyChar(ALLEGRO_KEY_SPACE);
         }},
        {"the pointer", [this] {
             const Point at = drawing("showWhyF")->getPosition();
             pointAt(at.x + 20, at.y + 20);
             clickAt(at.x + 20, at.y + 20);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Each way starts with empty records, because endAGameWrongly expects exactly one game
        // played; without this the second way would find two.
        gui.setRecords(Records(), std::nullopt);
        endAGameWrongly();
        const std::vector<GameResult> kept = gui.getRecords().games();
        const int shown = secondsLeft();
        ASSERT_TRUE(shows(playScreen, "showWhyF"));

        way.ask();
        ASSERT_TRUE(play()->isReplaying());
        EXPECT_FALSE(shows(playScreen, "showWhyF")) << "the button went with the verdict";
        EXPECT_FALSE(shows(playScreen, "showWhyN")) << "its highlighted twin too";
        // Neither a pause nor a lost focus stops a replay, nor does the clock run.
        keyDown(ALLEGRO_KEY_P);
        windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
        // Long enough to show on a running clock: 53 would have dropped to 50 by the comparison
        // with shown below.
        passSeconds(3);
        EXPECT_FALSE(gui.isPaused());
        windowEvent(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
        // The limit of 3000 frames makes a replay that never ends fail the next check instead of
        // hanging the test.
        for (int frames = 0; play()->isReplaying() && frames < 3000; ++frames) {
            frame();
        }
        EXPECT_FALSE(play()->isReplaying());
        EXPECT_TRUE(gui.getPuzzle().replayFormed());
        EXPECT_EQ(secondsLeft(), shown);
        EXPECT_EQ(gui.getRecords().games(), kept);
        EXPECT_EQ(gui.getPuzzle().getOutcome(), GameOutcome::ImpossibleWrong);

        gui.showScreen(menuScreen);
        frame(2);
        EXPECT_EQ(gui.getRecords().games(), kept) << "a replay is not recorded as it ends";
    }
}

TEST_F(ShowWhyTest, EscapeDuringAReplayGoesToTheMenuAndTheNextGameIsAGame) {
    endAGameWrongly();
    keyChar(ALLEGRO_KEY_W);
    frame(30);
    ASSERT_TRUE(play()->isReplaying());
    keyUp(ALLEGRO_KEY_ESCAPE);
    frame(2);
    EXPECT_TRUE(onScreen(menuScreen));
    EXPECT_EQ(gui.getRecords().of(classicLevel()).played(), 1);

    startGameAndWaitForPlay();
    EXPECT_FALSE(gui.getPuzzle().isReplay());
    EXPECT_FALSE(play()->isReplaying());
    EXPECT_FALSE(drawing("showWhyF")->isVisible());
    passSeconds(2);
    keyChar(ALLEGRO_KEY_I);
    frame(2);
    // The wrongly ended game and this one make two; the broken-off replay adds none. Two seconds
    // of play are kept as 20 tenths, with no time carried over from the replay.
    EXPECT_EQ(gui.getRecords().of(classicLevel()).played(), 2);
    EXPECT_EQ(gui.getRecords().games().back().tenthsPlayed, 20);
}

}  // namespace
}  // namespace kelvo
