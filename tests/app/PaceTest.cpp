#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/KelvoGUI.h"
#include "play/PlayScreen.h"
#include "puzzle/ShortestSolution.h"
#include "screens/ScreenId.h"
#include "support/GameFixture.h"
#include "support/PacedLoop.h"
#include "support/CraneKeys.h"

// The game keeps its pace whatever the screen: every tick of the drawing
// timer steps it once, however many ticks one frame shows. On a screen whose
// flip waits for a 30, 60 or 144 Hz refresh, or on a machine that now and
// then takes 50 ms over a frame, every move takes the time it takes with
// flips that never wait, within a tick, and every frame shows the scene as
// the same number of steps leaves it with flips that never wait: no wagon
// passes through another or beyond its stop, however many steps a frame
// catches up on.

namespace kelvo {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using Span = GameClock::Span;

Span seconds(double value) { return duration_cast<Span>(std::chrono::duration<double>(value)); }

const Span oneTick = seconds(1.0 / KelvoGUI::frameRate);
// What the clock's rounding of a tick's length may add up to over a move.
const Span rounding = std::chrono::microseconds(10);

struct Pace {
    const char* name;
    double refreshHz;  // 0: the flip never waits
    int slowEvery;
    int slowMs;
};

const Pace paces[] = {
    {"a 30 Hz screen", 30, 0, 0},
    {"a 60 Hz screen", 60, 0, 0},
    {"a 144 Hz screen", 144, 0, 0},
    {"a 60 Hz screen that drops a frame of 50 ms now and then", 60, 7, 50},
    {"free flips with a frame of 50 ms now and then", 0, 5, 50},
};


// One journey through a game: keys played with flips that never wait to set
// the scene, then the keys whose moves are measured.
struct Journey {
    std::string name;
    std::vector<int> setUp;
    std::vector<int> measured;
};

// A wagon is carried from under the track station onto the siding, and the
// empty crane comes back.
const std::vector<int> wagonToSiding = {ALLEGRO_KEY_A,    ALLEGRO_KEY_DOWN, ALLEGRO_KEY_UP,   ALLEGRO_KEY_LEFT,
                                        ALLEGRO_KEY_DOWN, ALLEGRO_KEY_UP,   ALLEGRO_KEY_RIGHT};

struct Measured {
    std::vector<test::PacedLoop::Step> steps;
    GameClock::Moment pressedAt;
};

class PaceTest : public test::GameFixture, public ::testing::WithParamInterface<Pace> {
protected:
    // A game dealing a formable order, the same one every time it is asked.
    void startFormableGame() {
        ASSERT_TRUE(startGameWithOrder([this](const std::vector<int>& order) {
            if (dealt) {
                return order == *dealt;
            }
            if (!ShortestSolution::find(std::vector<std::int32_t>(order.begin(), order.end()))) {
                return false;
            }
            dealt = order;
            return true;
        }));
        loop.setFlip(Span::zero());
        ASSERT_TRUE(loop.settle(std::chrono::seconds(1)));
    }

    std::vector<int> shortestGame() {
        const std::optional<std::vector<CraneCommand>> commands =
            ShortestSolution::find(std::vector<std::int32_t>(dealt->begin(), dealt->end()));
        std::vector<int> keys;
        for (CraneCommand command : *commands) {
            keys.push_back(test::keyFor(command));
        }
        return keys;
    }

    // Plays the journey in a new game, its measured keys with the given
    // flips, each as soon as the last move is seen to stand.
    std::vector<Measured> play(const Journey& journey, Span flip, int slowEvery, Span slow) {
        startFormableGame();
        std::vector<Measured> moves;
        if (HasFatalFailure()) {
            return moves;
        }
        for (int key : journey.setUp) {
            loop.press(key);
            EXPECT_TRUE(loop.runUntilStill(std::chrono::seconds(5)));
        }
        loop.setFlip(flip, slowEvery, slow);
        for (int key : journey.measured) {
            loop.press(key);
            EXPECT_TRUE(loop.runUntilStill(std::chrono::seconds(30))) << "still moving after 30 s";
            moves.push_back({loop.stepsSincePress(), loop.pressedAt()});
        }
        gui.showScreen(menuScreen);
        return moves;
    }

    void expectSamePace(const Journey& journey) {
        const Pace& pace = GetParam();
        const std::vector<Measured> free = play(journey, Span::zero(), 0, Span::zero());
        const Span flip = pace.refreshHz > 0 ? seconds(1.0 / pace.refreshHz) : Span::zero();
        const std::vector<Measured> paced = play(journey, flip, pace.slowEvery, milliseconds(pace.slowMs));
        ASSERT_EQ(paced.size(), free.size());
        for (std::size_t move = 0; move < free.size(); ++move) {
            expectSameMove(free[move], paced[move], journey.name + ", move " + std::to_string(move + 1));
        }
        EXPECT_GT(loop.framesDrawn(), 0u);
    }

    // The move ends with the first step after which nothing moves, which
    // with flips that never wait is a frame of its own.
    static void expectSameMove(const Measured& free, const Measured& paced, const std::string& move) {
        std::size_t end = 0;
        while (end < free.steps.size() && (free.steps[end].after.animation != PlayAnimation::Idle ||
                                           free.steps[end].after.replaying)) {
            ++end;
        }
        ASSERT_LT(end, free.steps.size()) << move << " never ended";
        ASSERT_GT(paced.steps.size(), end) << move << " ended after fewer ticks than with flips that never wait";
        const Span freeTime = free.steps[end].due - free.pressedAt;
        const Span pacedTime = paced.steps[end].due - paced.pressedAt;
        const Span apart = pacedTime > freeTime ? pacedTime - freeTime : freeTime - pacedTime;
        EXPECT_LE(apart, oneTick + rounding)
            << move << " took " << duration_cast<milliseconds>(pacedTime).count() << " ms against "
            << duration_cast<milliseconds>(freeTime).count() << " ms with flips that never wait";
        for (std::size_t step = 0; step < paced.steps.size(); ++step) {
            if (!paced.steps[step].lastOfFrame) {
                continue;
            }
            const test::Scene& expected = free.steps[std::min(step, free.steps.size() - 1)].after;
            ASSERT_EQ(paced.steps[step].after, expected) << move << ": the frame after step " << step + 1
                                                         << " does not show what that step shows with free flips";
        }
    }

    test::PacedLoop loop{gui, clock};
    std::optional<std::vector<int>> dealt;
};

TEST_P(PaceTest, TheCraneMovesToTheSidingInTheTimeOfItsTicks) {
    expectSamePace({"the crane's move to the siding", {}, {ALLEGRO_KEY_LEFT}});
}

TEST_P(PaceTest, TheLastWagonRollsInInTheTimeOfItsTicks) {
    std::vector<int> fourOnTheSiding;
    for (int wagon = 0; wagon < 4; ++wagon) {
        fourOnTheSiding.insert(fourOnTheSiding.end(), wagonToSiding.begin(), wagonToSiding.end());
    }
    expectSamePace({"the last wagon's roll-in", fourOnTheSiding, {ALLEGRO_KEY_A}});
}

TEST_P(PaceTest, AWagonRollsOutToTheLocomotiveInTheTimeOfItsTicks) {
    expectSamePace({"a roll-out", {ALLEGRO_KEY_A}, {ALLEGRO_KEY_D}});
}

TEST_P(PaceTest, AWholeShortGameTakesTheTimeOfItsTicks) {
    startFormableGame();
    if (HasFatalFailure()) {
        return;
    }
    const std::vector<int> keys = shortestGame();
    gui.showScreen(menuScreen);
    expectSamePace({"the shortest game", {}, keys});
    EXPECT_TRUE(gui.getPuzzle().isWon()) << "the shortest game did not form its order";
}

TEST_P(PaceTest, ShowWhyReplaysTheShortestGameInTheTimeOfItsTicks) {
    expectSamePace({"Show why's replay", {ALLEGRO_KEY_I}, {ALLEGRO_KEY_W}});
}

INSTANTIATE_TEST_SUITE_P(Screens, PaceTest, ::testing::ValuesIn(paces),
                         [](const ::testing::TestParamInfo<Pace>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace kelvo
