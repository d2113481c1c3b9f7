/*
 * Runs a TimerClock against real Allegro timers and checks which of them run, at what period, and
 * which one sends the next event. The fixture makes three timers and one queue that hears them
 * all; each test builds its clock over those timers, asks it for ticks, then reads the answer from
 * the timers and the queue. Ticks stay queued after a timer stops, so a test that goes on to
 * another timer empties the queue first.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <allegro5/allegro.h>

#include "app/TimerClock.h"
#include "support/AllegroEnvironment.h"

// The game's clock and its timers: each stands until the game asks it to
// tick, ticks as asked, and stands again when told to.
namespace kelvo {
namespace {

constexpr double framePeriod = 1.0 / 120.0;
// Ten frames long: 10/120 s, about 83 ms.
constexpr double animationPeriod = 10.0 / 120.0;

class TimerClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureAllegro();
        playTimer = al_create_timer(1.0);
        drawTimer = al_create_timer(framePeriod);
        animTimer = al_create_timer(animationPeriod);
        queue = al_create_event_queue();
        ASSERT_NE(playTimer, nullptr);
        ASSERT_NE(drawTimer, nullptr);
        ASSERT_NE(animTimer, nullptr);
        ASSERT_NE(queue, nullptr);
        for (ALLEGRO_TIMER* timer : {playTimer, drawTimer, animTimer}) {
            al_register_event_source(queue, al_get_timer_event_source(timer));
        }
    }
    void TearDown() override {
        al_destroy_event_queue(queue);
        for (ALLEGRO_TIMER* timer : {playTimer, drawTimer, animTimer}) {
            al_destroy_timer(timer);
        }
    }

    // However busy the machine, the tick comes.
    ALLEGRO_TIMER* nextTickSource() {
        // Takes the oldest event, whichever timer sent it. If the 30 seconds run out, event is
        // never filled in, so its source must not be read.
        ALLEGRO_EVENT event;
        return al_wait_for_event_timed(queue, &event, 30.0) ? event.timer.source : nullptr;
    }
    bool noTimerStarted() const {
        return !al_get_timer_started(playTimer) && !al_get_timer_started(drawTimer) &&
               !al_get_timer_started(animTimer);
    }

    ALLEGRO_TIMER* playTimer = nullptr;
    ALLEGRO_TIMER* drawTimer = nullptr;
    ALLEGRO_TIMER* animTimer = nullptr;
    ALLEGRO_EVENT_QUEUE* queue = nullptr;
};

TEST_F(TimerClockTest, ThePlayTimerTicksOnceTheWaitAskedForIsOverAndStandsWhenToldTo) {
    TimerClock clock(playTimer, drawTimer, animTimer, framePeriod);
    EXPECT_TRUE(noTimerStarted());

    // Read before wakeAt, so time spent between the two calls may shorten the period a little; 35
    // to 45 ms passes.
    const GameClock::Moment asked = clock.now();
    clock.wakeAt(asked + std::chrono::milliseconds(40));
    EXPECT_TRUE(al_get_timer_started(playTimer));
    EXPECT_NEAR(al_get_timer_speed(playTimer), 0.040, 0.005);
    ASSERT_EQ(nextTickSource(), playTimer) << "no tick came";
    EXPECT_GE(clock.now() - asked, std::chrono::milliseconds(39)) << "the tick came before its time";

    clock.stopWaking();
    EXPECT_TRUE(noTimerStarted());
}

// A second already due still gets a tick, at once; so does a frame.
TEST_F(TimerClockTest, AMomentAlreadyPastWakesAtOnce) {
    TimerClock clock(playTimer, drawTimer, animTimer, framePeriod);
    clock.wakeAt(clock.now() - std::chrono::seconds(3));
    EXPECT_TRUE(al_get_timer_started(playTimer));
    // An Allegro timer needs a period above zero, so three seconds ago cannot be passed on as it
    // is; up to 1 ms counts as at once.
    EXPECT_LE(al_get_timer_speed(playTimer), 0.001);
    EXPECT_EQ(nextTickSource(), playTimer) << "no tick came";
    clock.stopWaking();
    // With so short a period the play timer may have ticked several times before it stopped; a
    // leftover tick would be taken for the frame below.
    al_flush_event_queue(queue);

    clock.frameAt(clock.now() - std::chrono::seconds(1));
    EXPECT_LE(al_get_timer_speed(drawTimer), 0.001);
    EXPECT_EQ(nextTickSource(), drawTimer) << "no frame came";
    clock.stopFrames();
    EXPECT_TRUE(noTimerStarted());
}

// The drawing timer ticks at the frame rate, or once for a frame due later
// and at the frame rate again when asked; the animation timer at its own.
TEST_F(TimerClockTest, TheDrawingAndAnimationTimersTickAsAskedAndStand) {
    TimerClock clock(playTimer, drawTimer, animTimer, framePeriod);

    clock.frameAt(clock.now() + std::chrono::milliseconds(50));
    EXPECT_TRUE(al_get_timer_started(drawTimer));
    EXPECT_NEAR(al_get_timer_speed(drawTimer), 0.050, 0.005);
    // Read after frameAt, when part of the 50 ms may be gone, hence the lower bound of 40.
    const GameClock::Moment asked = clock.now();
    ASSERT_EQ(nextTickSource(), drawTimer) << "the frame asked for never came";
    EXPECT_GE(clock.now() - asked, std::chrono::milliseconds(40)) << "the frame came before its time";

    clock.tickFrames();
    EXPECT_TRUE(al_get_timer_started(drawTimer));
    // The 50 ms of the single frame must not linger here: the period is back to 1/120 s.
    EXPECT_DOUBLE_EQ(al_get_timer_speed(drawTimer), framePeriod);
    clock.stopFrames();
    EXPECT_FALSE(al_get_timer_started(drawTimer));

    clock.runAnimation(true);
    EXPECT_TRUE(al_get_timer_started(animTimer));
    EXPECT_DOUBLE_EQ(al_get_timer_speed(animTimer), animationPeriod);
    // Drops frames queued since tickFrames. An animation tick lost with them does no harm, as the
    // running timer sends another.
    al_flush_event_queue(queue);
    EXPECT_EQ(nextTickSource(), animTimer) << "the animation timer did not tick";
    clock.runAnimation(false);
    EXPECT_TRUE(noTimerStarted());
}

TEST_F(TimerClockTest, ItsTimeIsTheSteadyClocks) {
    TimerClock clock(playTimer, drawTimer, animTimer, framePeriod);
    // The steady clock never runs backwards, so a reading of it must lie between these two, or
    // equal one of them.
    const auto before = std::chrono::steady_clock::now();
    const GameClock::Moment now = clock.now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::chrono::steady_clock::now());
}

}  // namespace
}  // namespace kelvo
