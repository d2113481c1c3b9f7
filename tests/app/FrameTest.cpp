#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/PlayScreen.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/StackOrder.h"
#include "support/WindowPicture.h"

// A frame is drawn when what it would show differs from what the window
// shows: at the next drawing tick, or at once when the player made the
// change. A screen that stands still draws nothing. The window is read back
// from the X server and set against a full redraw of the scene.

namespace kelvo {
namespace {

constexpr int ticksPerSecond = 120;
// The start sequence's ticks up to its one-tick flash of the play screen.
constexpr int ticksToFlash = 9;

class FrameTest : public test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (!HasFatalFailure()) {
            // The window's own events of start-up and the first menu frame.
            frame(3);
        }
    }

    // Frames drawn while the drawing timer ticks the given number of times.
    std::uint64_t framesOver(int ticks) {
        const std::uint64_t before = gui.getFramesDrawn();
        frame(ticks);
        return gui.getFramesDrawn() - before;
    }

    // Frames drawn as the loop finds no event waiting, with no tick.
    std::uint64_t framesAtOnce() {
        const std::uint64_t before = gui.getFramesDrawn();
        gui.redrawIfDue();
        return gui.getFramesDrawn() - before;
    }

    void expectWindowShowsTheScene(const std::string& after) {
        EXPECT_EQ(test::pictureDifference(test::shownInWindow(gui), test::freshRedraw(gui)), "") << "after " << after;
    }

    // The change shows at the next tick, in one frame, and the screen then
    // stands still.
    void expectDrawnOnceAndStill(const std::string& change) {
        EXPECT_EQ(framesOver(1), 1u) << change << " drew no frame at the next tick";
        expectWindowShowsTheScene(change);
        EXPECT_EQ(framesOver(ticksPerSecond / 2), 0u) << "frames drawn after " << change;
    }

    Point centreOf(const std::string& name) {
        IDrawing* target = drawing(name);
        const Point at = target->getPosition();
        return Point(at.x + target->getWidth() / 2, at.y + target->getHeight() / 2);
    }

    void clickOn(const std::string& name) {
        const Point centre = centreOf(name);
        clickAt(centre.x, centre.y);
    }

    void pointOnto(const std::string& name) {
        const Point centre = centreOf(name);
        pointAt(centre.x, centre.y);
    }
};

TEST_F(FrameTest, AScreenThatStandsStillDrawsNoFrame) {
    for (int id : {menuScreen, howToPlayScreen, aboutScreen}) {
        SCOPED_TRACE("screen " + std::to_string(id));
        gui.showScreen(id);
        frame();
        EXPECT_EQ(framesOver(2 * ticksPerSecond), 0u);
        expectWindowShowsTheScene("two seconds");
    }

    // The way the game once drew, which the benchmark measures against.
    gui.setDrawEveryTick(true);
    EXPECT_EQ(framesOver(ticksPerSecond), static_cast<std::uint64_t>(ticksPerSecond));
}

TEST_F(FrameTest, AStandingGameDrawsOneFrameASecondForItsClock) {
    startGameAndWaitForPlay();
    frame();
    for (int second = 1; second <= 3; ++second) {
        SCOPED_TRACE("second " + std::to_string(second));
        passSeconds(1);
        EXPECT_EQ(framesOver(ticksPerSecond), 1u);
        EXPECT_EQ(secondsLeft(), 60 - second);
        expectWindowShowsTheScene("a second of the clock");
    }
}

// One game from the menu and back, a change at a time.
TEST_F(FrameTest, EveryChangeIsDrawnByTheNextTick) {
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> journey = {
        {"the pointer onto Start", [&] { pointOnto("startF"); }},
        {"the pointer off Start", [&] { pointAt(100, 550); }},
        {"the sound switched off", [&] { clickOn("soundN"); }},
        {"the sound switched on", [&] { clickOn("soundF"); }},
        {"How to play", [&] { clickOn("howToPlayF"); }},
        {"the next page", [&] { clickOn("right"); }},
        {"the page before", [&] { clickOn("left"); }},
        {"back from How to play", [&] { clickOn("zback"); }},
        {"About", [&] { clickOn("aboutF"); }},
        {"back from About", [&] { clickOn("zback"); }},
        {"Start", [&] { clickOn("startF"); }},
        {"the flash of the play screen", [&] { animTick(ticksToFlash); }},
        {"the transition screen after the flash", [&] { animTick(); }},
        {"the game", [&] { animTick(); }},
        {"a second of the clock", [&] { passSeconds(1); }},
        {"the pointer onto Impossible", [&] { pointOnto("impossibleF"); }},
        {"Escape", [&] { keyUp(ALLEGRO_KEY_ESCAPE); }},
    };
    for (const Change& change : journey) {
        change.make();
        expectDrawnOnceAndStill(change.what);
    }
}

// An idle game would answer the player later than one that draws all the
// time, so what the player changes is drawn as soon as no event waits.
TEST_F(FrameTest, WhatThePlayerChangesIsDrawnAtOnceAndMovesNothingOn) {
    pointOnto("startF");
    EXPECT_EQ(framesAtOnce(), 1u) << "the lit Start button waited for a tick";
    expectWindowShowsTheScene("the pointer onto Start");
    EXPECT_EQ(framesOver(ticksPerSecond / 2), 0u);

    pointAt(100, 550);
    EXPECT_EQ(framesAtOnce(), 1u) << "Start stayed lit";
    pointAt(110, 560);
    EXPECT_EQ(framesAtOnce(), 0u) << "the pointer over the sky changes nothing";

    startGameAndWaitForPlay();
    frame();
    const Point crane = drawing("craneComposing")->getPosition();
    keyChar(ALLEGRO_KEY_DOWN);
    EXPECT_EQ(framesAtOnce(), 0u) << "the crane moves with the ticks alone";
    EXPECT_EQ(drawing("craneComposing")->getPosition(), crane);
    EXPECT_EQ(framesOver(1), 1u);
    EXPECT_EQ(drawing("craneComposing")->getPosition().y, crane.y + 5);

    // The way the game once drew waits for the tick.
    gui.setDrawEveryTick(true);
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(framesAtOnce(), 0u);
    EXPECT_EQ(framesOver(1), 1u);
}

TEST_F(FrameTest, TheVerdictShowsFromTheFrameAfterTheGameEndsAndThenStandsStill) {
    startGameAndWaitForPlay();
    frame();
    clickOn("impossibleF");
    ASSERT_TRUE(gui.getPuzzle().isGameOver());
    const std::string verdict = gui.getPuzzle().isWon() ? "correctAnswer" : "cincorrectAnswer";

    EXPECT_EQ(framesOver(1), 1u) << "the frame as the game ends";
    EXPECT_TRUE(shows(playScreen, verdict)) << "that frame makes the verdict visible";
    EXPECT_EQ(framesOver(1), 1u) << "the frame that shows the verdict";
    expectWindowShowsTheScene("the verdict");
    EXPECT_EQ(framesOver(ticksPerSecond), 0u);
}

TEST_F(FrameTest, TheCraneDrawsEveryTickWhileItMovesAndNothingOnceItStops) {
    startGameAndWaitForPlay();
    frame();
    keyChar(ALLEGRO_KEY_LEFT);
    // 53 frames to the siding, and one more that ends the move.
    EXPECT_EQ(framesOver(53), 53u);
    expectWindowShowsTheScene("the crane on its way");
    EXPECT_EQ(framesOver(ticksPerSecond / 2), 0u);
    expectWindowShowsTheScene("the crane at the siding");
}

// Why a game could or could not be won: a replay draws every tick while it
// moves and nothing once the train is formed; the marks and their sentence
// draw once and stand still.
TEST_F(FrameTest, AReplayDrawsWhileItMovesAndTheMarksDrawOnceAndStandStill) {
    for (const bool formable : {true, false}) {
        SCOPED_TRACE(formable ? "a replay" : "the marks");
        gui.showScreen(menuScreen);
        frame(2);
        ASSERT_TRUE(startGameWithOrder([formable](const std::vector<int>& order) {
            return test::canBeFormed(order) == formable;
        }));
        frame();
        keyChar(ALLEGRO_KEY_I);
        frame(3);
        keyChar(ALLEGRO_KEY_W);
        auto* play = static_cast<PlayScreen*>(gui.getScreen(playScreen));
        if (formable) {
            ASSERT_TRUE(play->isReplaying());
            int ticks = 0;
            std::uint64_t drawn = 0;
            for (; play->isReplaying() && ticks < 3000; ++ticks) {
                drawn += framesOver(1);
            }
            EXPECT_FALSE(play->isReplaying());
            // A command starts on the tick its animation's last frame ends,
            // so only those ticks may show nothing new.
            EXPECT_GE(drawn + 60, static_cast<std::uint64_t>(ticks));
            expectWindowShowsTheScene("the replay's end");
            EXPECT_EQ(framesOver(ticksPerSecond), 0u) << "the formed train stands still";
        } else {
            expectDrawnOnceAndStill("the marks");
        }
    }
}

// The window may lose its picture to another window, to a minimise or to a
// change of size; each of these draws the frame again, unchanged as it is.
TEST_F(FrameTest, AWindowThatMayHaveLostItsPictureIsDrawnAgainAtTheNextTick) {
    for (ALLEGRO_EVENT_TYPE type : {ALLEGRO_EVENT_DISPLAY_EXPOSE, ALLEGRO_EVENT_DISPLAY_SWITCH_IN}) {
        SCOPED_TRACE("event type " + std::to_string(type));
        windowEvent(type);
        EXPECT_EQ(framesOver(1), 1u);
        EXPECT_EQ(framesOver(ticksPerSecond / 2), 0u);
    }

    ASSERT_TRUE(al_resize_display(gui.getDisplay(), 800, 400));
    EXPECT_EQ(framesOver(1), 1u) << "a new size";
    expectWindowShowsTheScene("a new size");
    EXPECT_EQ(framesOver(ticksPerSecond / 2), 0u);
}

}  // namespace
}  // namespace kelvo
