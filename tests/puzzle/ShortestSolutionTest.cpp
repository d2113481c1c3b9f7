#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "puzzle/CraneCommand.h"
#include "puzzle/Puzzle.h"
#include "puzzle/ShortestSolution.h"
#include "puzzle/Wagon.h"
#include "support/StackOrder.h"

// The shortest solution is played on a real puzzle through the play
// screen's rules, and measured against a sweep of every key sequence.
namespace kelvo {
namespace {

using Order = std::vector<std::int32_t>;
using Commands = std::vector<CraneCommand>;

constexpr CraneCommand allCommands[] = {CraneCommand::RollIn, CraneCommand::RollOut,  CraneCommand::Raise,
                                        CraneCommand::Lower,  CraneCommand::ToSiding, CraneCommand::ToTrack};

const char* keyOf(CraneCommand command) {
    switch (command) {
        case CraneCommand::RollIn: return "A";
        case CraneCommand::RollOut: return "D";
        case CraneCommand::Raise: return "Up";
        case CraneCommand::Lower: return "Down";
        case CraneCommand::ToSiding: return "Left";
        case CraneCommand::ToTrack: return "Right";
    }
    return "?";
}

// ---------------------------------------------------------------------------
// The play screen's keys on a real puzzle: what PlayScreen::onKey accepts
// and what its arrival steps do, with the puzzle's own moves. The crane's
// hook and each wagon's "stands" flag are kept as the screen keeps them on
// its drawings.

class ScreenOnPuzzle {
public:
    ScreenOnPuzzle() {
        puzzle.setClock([] { return std::time_t{0}; });
        puzzle.prepare();
        for (std::int32_t n = 1; n <= puzzle.getWagonCount(); ++n) {
            puzzle.addWagon(Wagon(n, "wagon" + std::to_string(n - 1)));
            stands[n] = true;
        }
        puzzle.startGame();
    }

    bool press(CraneCommand command) {
        const bool downAtTrack = lowered && !atSiding;
        switch (command) {
            case CraneCommand::RollIn:
                return !puzzle.isGameOver() && !downAtTrack && puzzle.takeFromIncoming();
            case CraneCommand::RollOut:
                if (puzzle.isGameOver() || downAtTrack || !puzzle.isHolding() || onHook != -1) return false;
                delivered.push_back(puzzle.heldWagon().number());
                return puzzle.deliver();
            case CraneCommand::Raise:
                lowered = false;
                return true;
            case CraneCommand::Lower:
                lowered = true;
                if (atSiding) {
                    arriveAtSiding();
                } else {
                    arriveAtTrack();
                }
                return true;
            case CraneCommand::ToSiding:
                if (lowered || atSiding) return false;
                atSiding = true;
                return true;
            case CraneCommand::ToTrack:
                if (lowered || !atSiding) return false;
                atSiding = false;
                return true;
        }
        return false;
    }

    Puzzle puzzle;
    Order delivered;

private:
    void arriveAtTrack() {
        if (!puzzle.isHolding()) return;
        const std::int32_t wagon = puzzle.heldWagon().number();
        if (stands[wagon]) {
            hook(wagon);
        } else {
            unhook(wagon);
        }
    }

    void arriveAtSiding() {
        if (puzzle.isHolding()) {
            if (onHook != -1) {
                unhook(onHook);
                EXPECT_TRUE(puzzle.dropOnSiding());
            }
        } else if (puzzle.takeFromSiding()) {
            hook(puzzle.heldWagon().number());
        }
    }

    void hook(std::int32_t wagon) {
        stands[wagon] = false;
        onHook = wagon;
    }

    void unhook(std::int32_t wagon) {
        stands[wagon] = true;
        onHook = -1;
    }

    bool atSiding = false;
    bool lowered = false;
    std::int32_t onHook = -1;
    std::map<std::int32_t, bool> stands;
};

// ---------------------------------------------------------------------------
// A second, separate model of the keys, for measuring: the wagons as digits,
// and one breadth-first sweep, level by level, over every scene the keys
// reach from the start, with nothing pruned. It gives the fewest keys to
// every complete train that can be formed at all.

struct Scene {
    std::int32_t nextIn = 1;
    std::int32_t held = 0;  // no wagon
    bool hooked = false;
    bool overSiding = false;
    bool down = false;
    std::string siding;  // bottom first
    std::string train;

    std::string key() const {
        return std::to_string(nextIn) + std::to_string(held) + (hooked ? "h" : "-") + (overSiding ? "s" : "t") +
               (down ? "v" : "^") + siding + "|" + train;
    }
};

char digit(std::int32_t wagon) { return static_cast<char>('0' + wagon); }

std::optional<Scene> pressKey(Scene scene, CraneCommand command, std::int32_t count) {
    const bool wagonsMayRoll = !(scene.down && !scene.overSiding);
    switch (command) {
        case CraneCommand::RollIn:
            if (!wagonsMayRoll || scene.held != 0 || scene.nextIn > count) return std::nullopt;
            scene.held = scene.nextIn++;
            return scene;
        case CraneCommand::RollOut:
            if (!wagonsMayRoll || scene.held == 0 || scene.hooked) return std::nullopt;
            scene.train += digit(scene.held);
            scene.held = 0;
            return scene;
        case CraneCommand::Raise:
            scene.down = false;
            return scene;
        case CraneCommand::Lower:
            scene.down = true;
            if (!scene.overSiding) {
                if (scene.held != 0) scene.hooked = !scene.hooked;
            } else if (scene.held != 0 && scene.hooked) {
                scene.siding += digit(scene.held);
                scene.held = 0;
                scene.hooked = false;
            } else if (scene.held == 0 && !scene.siding.empty()) {
                scene.held = scene.siding.back() - '0';
                scene.siding.pop_back();
                scene.hooked = true;
            }
            return scene;
        case CraneCommand::ToSiding:
        case CraneCommand::ToTrack:
            if (scene.down || scene.overSiding == (command == CraneCommand::ToSiding)) return std::nullopt;
            scene.overSiding = !scene.overSiding;
            return scene;
    }
    return std::nullopt;
}

std::map<std::string, std::size_t> sweepFewestKeys(std::int32_t count) {
    std::map<std::string, std::size_t> fewest;
    std::set<std::string> seen{Scene{}.key()};
    std::vector<Scene> level{Scene{}};
    for (std::size_t keys = 0; !level.empty(); ++keys) {
        std::vector<Scene> nextLevel;
        for (const Scene& scene : level) {
            if (static_cast<std::int32_t>(scene.train.size()) == count) fewest.emplace(scene.train, keys);
            for (CraneCommand command : allCommands) {
                const std::optional<Scene> after = pressKey(scene, command, count);
                if (after && seen.insert(after->key()).second) nextLevel.push_back(*after);
            }
        }
        level.swap(nextLevel);
    }
    return fewest;
}

// The fewest keys to each order of five wagons that can be formed.
const std::map<std::string, std::size_t>& fewestKeysForFive() {
    static const std::map<std::string, std::size_t> fewest = sweepFewestKeys(5);
    return fewest;
}

std::string asTrain(const Order& order) {
    std::string train;
    for (std::int32_t wagon : order) train += digit(wagon);
    return train;
}

// ---------------------------------------------------------------------------

TEST(ShortestSolutionTest, EveryFormableOrderOfFiveIsFormedByTheScreensKeysOnARealPuzzle) {
    int formed = 0;
    for (const Order& wanted : test::everyOrderOfFive()) {
        SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
        const std::optional<Commands> solution = ShortestSolution::find(wanted);
        if (!solution) continue;
        ++formed;
        ScreenOnPuzzle screen;
        for (std::size_t i = 0; i < solution->size(); ++i) {
            SCOPED_TRACE("command " + std::to_string(i + 1) + ": " + keyOf((*solution)[i]));
            ASSERT_FALSE(screen.puzzle.isGameOver());
            ASSERT_TRUE(screen.press((*solution)[i]));
        }
        EXPECT_TRUE(screen.puzzle.isGameOver());
        EXPECT_EQ(screen.delivered, wanted);
    }
    EXPECT_EQ(formed, 42);
}

TEST(ShortestSolutionTest, AgreesWithASweepOfEveryKeySequenceOnWhichOrdersFormAndHowFewKeysThatTakes) {
    const auto& fewest = fewestKeysForFive();
    EXPECT_EQ(fewest.size(), 42u);
    for (const Order& wanted : test::everyOrderOfFive()) {
        SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
        const std::optional<Commands> solution = ShortestSolution::find(wanted);
        const auto swept = fewest.find(asTrain(wanted));
        ASSERT_EQ(solution.has_value(), swept != fewest.end());
        if (solution) {
            EXPECT_EQ(solution->size(), swept->second);
        }
    }
}

// Of the 24 orders the game's shuffle draws, one cycle through all five
// positions each, these five can be formed.
TEST(ShortestSolutionTest, FormsExactlyTheFiveDrawableOrdersThatAStackAllows) {
    const std::set<Order> formableDrawn = {
        {2, 3, 4, 5, 1}, {2, 4, 5, 3, 1}, {3, 4, 2, 5, 1}, {3, 5, 4, 2, 1}, {4, 3, 5, 2, 1}};
    int drawable = 0;
    for (const Order& wanted : test::everyOrderOfFive()) {
        std::int32_t position = 0;
        int steps = 0;
        do {
            position = wanted[static_cast<std::size_t>(position)] - 1;
            ++steps;
        } while (position != 0);
        if (steps != 5) continue;
        ++drawable;
        SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
        EXPECT_EQ(ShortestSolution::find(wanted).has_value(), formableDrawn.count(wanted) == 1);
    }
    EXPECT_EQ(drawable, 24);
}

// Worked out by hand. A wagon rolled in and out straight away takes A, D. One
// parked first takes A, Down, Up, Left, Down to reach the siding, and Down,
// Up, Right, Down, Up, D to leave it; a second parked wagon takes A, Up,
// Right, Down, Up, Left, Down, since the crane is still down at the siding,
// and a wagon taken back after one has rolled out from the track takes Left
// and those six. A and D need not wait for the crane to leave the siding.
TEST(ShortestSolutionTest, TakesAsFewCommandsAsWorkedOutByHand) {
    struct Case {
        Order wanted;
        std::optional<std::size_t> commands;
    };
    const Case cases[] = {
        {{}, 0},
        {{1}, 2},
        {{1, 2, 3, 4, 5}, 10},
        // 1 parked (5), 2 in and out (2), 1 back (6), 3 to 5 (6).
        {{2, 1, 3, 4, 5}, 19},
        // 1 to 3 in and out (6), 4 parked (5), 5 in and out (2), 4 back (6).
        {{1, 2, 3, 5, 4}, 19},
        // 1 parked (5), 2 to 5 in and out (8), 1 back (6).
        {{2, 3, 4, 5, 1}, 19},
        // 1 to 4 parked (5 + 3 * 7), 5 in and out (2), 4 back (6), 3 to 1 back (3 * 7).
        {{5, 4, 3, 2, 1}, 55},
        {{3, 1, 2}, std::nullopt},
        {{5, 1, 2, 3, 4}, std::nullopt},
        // Not the wagons 1 to n: nothing to form.
        {{2}, std::nullopt},
        {{1, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wanted " + testing::PrintToString(c.wanted));
        const std::optional<Commands> solution = ShortestSolution::find(c.wanted);
        ASSERT_EQ(solution.has_value(), c.commands.has_value());
        if (solution) {
            EXPECT_EQ(solution->size(), *c.commands);
        }
    }
}

TEST(ShortestSolutionTest, RollsEachWagonStraightThroughWhenTheyAreWantedAsTheyCome) {
    Commands expected;
    for (int wagon = 0; wagon < 5; ++wagon) {
        expected.push_back(CraneCommand::RollIn);
        expected.push_back(CraneCommand::RollOut);
    }
    EXPECT_EQ(ShortestSolution::find({1, 2, 3, 4, 5}), expected);
}

}  // namespace
}  // namespace kelvo
