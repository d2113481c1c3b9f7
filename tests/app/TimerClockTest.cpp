#include <gtest/gtest.h>

#include <chrono>

#include <allegro5/allegro.h>

#include "app/TimerClock.h"
#include "support/AllegroEnvironment.h"

// The game's clock and its alarm: the play timer stands until the game asks
// to be woken, then ticks after the wait asked for, and stands again.
namespace kelvo {
namespace {

class TimerClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureAllegro();
        timer = al_create_timer(1.0);
        queue = al_create_event_queue();
        ASSERT_NE(timer, nullptr);
        ASSERT_NE(queue, nullptr);
        al_register_event_source(queue, al_get_timer_event_source(timer));
    }
    void TearDown() override {
        al_destroy_event_queue(queue);
        al_destroy_timer(timer);
    }

    ALLEGRO_TIMER* timer = nullptr;
    ALLEGRO_EVENT_QUEUE* queue = nullptr;
};

TEST_F(TimerClockTest, TheTimerTicksOnceTheWaitAskedForIsOverAndStandsWhenToldTo) {
    TimerClock clock(timer);
    EXPECT_FALSE(al_get_timer_started(timer));

    const GameClock::Moment asked = clock.now();
    clock.wakeAt(asked + std::chrono::milliseconds(40));
    EXPECT_TRUE(al_get_timer_started(timer));
    EXPECT_NEAR(al_get_timer_speed(timer), 0.040, 0.005);
    ALLEGRO_EVENT event;
    // However busy the machine, the tick comes, and not before its time.
    ASSERT_TRUE(al_wait_for_event_timed(queue, &event, 30.0)) << "no tick came";
    EXPECT_EQ(event.timer.source, timer);
    EXPECT_GE(clock.now() - asked, std::chrono::milliseconds(39));

    clock.stopWaking();
    EXPECT_FALSE(al_get_timer_started(timer));
}

// A second already due still gets a tick, at once.
TEST_F(TimerClockTest, AMomentAlreadyPastWakesAtOnce) {
    TimerClock clock(timer);
    clock.wakeAt(clock.now() - std::chrono::seconds(3));
    EXPECT_TRUE(al_get_timer_started(timer));
    EXPECT_LE(al_get_timer_speed(timer), 0.001);
    ALLEGRO_EVENT event;
    EXPECT_TRUE(al_wait_for_event_timed(queue, &event, 30.0)) << "no tick came";
    clock.stopWaking();
}

TEST_F(TimerClockTest, ItsTimeIsTheSteadyClocks) {
    TimerClock clock(timer);
    const auto before = std::chrono::steady_clock::now();
    const GameClock::Moment now = clock.now();
    EXPECT_GE(now, before);
    EXPECT_LE(now, std::chrono::steady_clock::now());
}

}  // namespace
}  // namespace kelvo
