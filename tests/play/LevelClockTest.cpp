/*
 * Plays out the formable orders of a level on a simulated play screen and compares the slowest
 * with the level's clock. For each order the shortest solution gives the commands, each command
 * goes in as a key press, and the frames until the crane is idle are added up. The largest sum,
 * turned into seconds, sets the limit. One scene serves the whole level, so it goes back to the
 * menu before each order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "play/CraneAnimation.h"
#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"
#include "puzzle/ShortestSolution.h"
#include "support/PlayScene.h"
#include "support/CraneKeys.h"

// Each level's clock leaves the player room: half as long again as the
// slowest of its orders takes at the crane's own pace, played in the
// fewest moves with every key given the moment the last movement ends.
namespace kelvo::test {
namespace {


struct Slowest {
    std::vector<int> order;
    int frames = 0;
};

class LevelClockTest : public testing::TestWithParam<Level> {};

TEST_P(LevelClockTest, GivesHalfAsLongAgainAsTheSlowestOrderTakesInTheFewestMoves) {
    const Level& level = GetParam();
    PlayScene scene(level.wagons);
    Slowest slowest;
    const LevelOrders orders(level);
    for (const LevelOrders::Order& order : orders.formable()) {
        const std::vector<int> wanted(order.begin(), order.end());
        scene.leaveToMenu();
        scene.startGame(wanted);
        const std::optional<std::vector<CraneCommand>> commands = ShortestSolution::find(wanted);
        ASSERT_TRUE(commands.has_value()) << testing::PrintToString(wanted);
        int frames = 0;
        for (CraneCommand command : *commands) {
            // The next command waits until the movement before it has ended, as the screen ignores
            // commands while an animation runs.
            ASSERT_TRUE(scene.press(keyFor(command))) << testing::PrintToString(wanted);
            frames += scene.runToIdle();
        }
        ASSERT_TRUE(scene.puzzle().isWon()) << testing::PrintToString(wanted);
        // On equal frame counts the order found first stays the slowest.
        if (frames > slowest.frames) {
            slowest = {wanted, frames};
        }
    }
    const double seconds = slowest.frames / CraneAnimation::stepsPerSecond;
    RecordProperty("slowestOrder", testing::PrintToString(slowest.order));
    RecordProperty("slowestSeconds", std::to_string(seconds));
    std::cout << level.key << ": slowest " << testing::PrintToString(slowest.order) << " in " << seconds
              << " s; clock " << level.clockSeconds << " s, at least " << std::ceil(1.5 * seconds) << " s\n";
    // An order of 40 seconds, say, needs a clock of at least 60.
    EXPECT_GE(level.clockSeconds, 1.5 * seconds) << "the slowest order " << testing::PrintToString(slowest.order);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelClockTest, testing::ValuesIn(allLevels()),
                         [](const testing::TestParamInfo<Level>& info) { return std::string(info.param.key); });

}  // namespace
}  // namespace kelvo::test
