#include <gtest/gtest.h>

#include <chrono>

#include "app/LoopTimers.h"
#include "support/ManualClock.h"

// Which timers tick, as the loop asks after every event and frame.
namespace kelvo {
namespace {

class LoopTimersTest : public ::testing::Test {
protected:
    void SetUp() override { timers.setClock(&clock); }

    // The loop's look after an event: no start sequence, and nothing drawn every tick.
    bool look(bool moving = false) { return timers.follow(false, moving, false); }

    test::ManualClock clock;
    LoopTimers timers;
};

TEST_F(LoopTimersTest, TicksUntilATickFindsNothingNewToDrawThenSleeps) {
    EXPECT_FALSE(look());
    EXPECT_TRUE(clock.frames) << "the first frame of all is never drawn";
    timers.frameMade(true, std::nullopt);
    look();
    EXPECT_TRUE(clock.frames) << "a drawn frame may change the next";
    timers.frameMade(false, std::nullopt);
    look();
    EXPECT_FALSE(clock.frames);
    EXPECT_FALSE(clock.frameAlarm);

    timers.frameMade(true, std::nullopt);
    look();
    EXPECT_TRUE(clock.frames) << "a frame drawn for an event woke no tick after it";
}

TEST_F(LoopTimersTest, WhatMovesWakesTheTimerWithItsFirstStepDueAtOnceAndKeepsItTicking) {
    timers.frameMade(false, std::nullopt);
    look();
    ASSERT_FALSE(clock.frames);

    EXPECT_TRUE(look(true)) << "the first step waits for a tick";
    EXPECT_TRUE(clock.frames);
    EXPECT_FALSE(look(true)) << "a second first step";
    // Frames that show nothing new do not stop what moves.
    timers.frameMade(false, std::nullopt);
    EXPECT_FALSE(look(true));
    EXPECT_TRUE(clock.frames);
    look(false);
    EXPECT_FALSE(clock.frames) << "the timer ticks on after everything stands";
}

TEST_F(LoopTimersTest, AFrameThatAskedForASoundComesAgainAtItsMomentAndNoSooner) {
    const GameClock::Moment trainEnds = clock.moment + std::chrono::milliseconds(2500);
    timers.frameMade(false, trainEnds);
    look();
    EXPECT_FALSE(clock.frames);
    ASSERT_TRUE(clock.frameAlarm);
    EXPECT_EQ(*clock.frameAlarm, trainEnds);

    // Events meanwhile leave the alarm alone; something that moves ticks, and the alarm follows after.
    clock.frameAlarm.reset();
    look();
    EXPECT_FALSE(clock.frameAlarm) << "an event set the same alarm again";
    EXPECT_TRUE(look(true));
    EXPECT_TRUE(clock.frames);
    look();
    EXPECT_EQ(clock.frameAlarm, trainEnds);

    timers.frameMade(false, std::nullopt);
    look();
    EXPECT_FALSE(clock.frames);
    EXPECT_FALSE(clock.frameAlarm) << "a frame that asked for no sound is still called for";
}

TEST_F(LoopTimersTest, TheAnimationTimerRunsThroughTheStartSequenceAlone) {
    timers.follow(true, false, false);
    EXPECT_TRUE(clock.animation);
    timers.follow(false, false, false);
    EXPECT_FALSE(clock.animation);
}

TEST_F(LoopTimersTest, DrawingEveryTickKeepsTheTimerTicking) {
    timers.frameMade(false, std::nullopt);
    timers.follow(false, false, true);
    EXPECT_TRUE(clock.frames);
}

}  // namespace
}  // namespace kelvo
