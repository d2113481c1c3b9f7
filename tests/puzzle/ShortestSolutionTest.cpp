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
#include "puzzle/Yard.h"
#include "support/StackOrder.h"

// The shortest solution is played on a real puzzle through the crane's
// commands, and measured against a sweep of every command sequence.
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

// A game whose wanted order is the given one, as if the shuffle had drawn it.
void startGameWanting(Puzzle& puzzle, const Order& wanted) {
    puzzle.setClock([] { return std::time_t{0}; });
    puzzle.prepare(static_cast<std::int32_t>(wanted.size()));
    for (std::int32_t n = 1; n <= puzzle.getWagonCount(); ++n) {
        puzzle.addWagon(Wagon(n, "wagon" + std::to_string(n - 1)));
    }
    puzzle.startGame();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::int32_t number = wanted[i];
        puzzle.outgoingList().at(static_cast<std::int32_t>(i)) = Wagon(number, "wagon" + std::to_string(number - 1));
    }
}

char digit(std::int32_t wagon) { return static_cast<char>('0' + wagon); }

std::string trainOf(const Yard& yard) {
    std::string train;
    for (std::int32_t i = 0; i < yard.outgoing().size(); ++i) train += digit(yard.outgoing().at(i).number());
    return train;
}

// One breadth-first sweep, level by level, over every yard the commands
// reach from the start, with nothing pruned. It gives the fewest commands
// to every complete train that can be formed at all.
std::map<std::string, std::size_t> sweepFewestCommands(std::int32_t count) {
    Yard start;
    for (std::int32_t n = 1; n <= count; ++n) start.addWagon(Wagon(n, ""));
    std::map<std::string, std::size_t> fewest;
    std::set<std::string> seen{start.describe()};
    std::vector<Yard> level{start};
    for (std::size_t commands = 0; !level.empty(); ++commands) {
        std::vector<Yard> nextLevel;
        for (const Yard& yard : level) {
            if (yard.outgoing().size() == count) fewest.emplace(trainOf(yard), commands);
            for (CraneCommand command : allCommands) {
                Yard after = yard;
                if (!after.obey(command, true)) continue;
                after.finish();
                if (seen.insert(after.describe()).second) nextLevel.push_back(after);
            }
        }
        level.swap(nextLevel);
    }
    return fewest;
}

// The fewest commands to each order of five wagons that can be formed.
const std::map<std::string, std::size_t>& fewestCommandsForFive() {
    static const std::map<std::string, std::size_t> fewest = sweepFewestCommands(5);
    return fewest;
}

std::string asTrain(const Order& order) {
    std::string train;
    for (std::int32_t wagon : order) train += digit(wagon);
    return train;
}

// ---------------------------------------------------------------------------

// Each command is given as the play screen gives it, once the one before
// has ended. Trains of up to seven wagons, the longest the game is made for.
TEST(ShortestSolutionTest, EveryOrderAStackFormsIsFormedByTheCraneOnARealPuzzleAndNoOther) {
    for (std::int32_t count = 1; count <= 7; ++count) {
        for (const Order& wanted : test::everyOrderOf(count)) {
            SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
            const std::optional<Commands> solution = ShortestSolution::find(wanted);
            ASSERT_EQ(solution.has_value(), test::canBeFormed(wanted));
            if (!solution) continue;
            Puzzle puzzle;
            startGameWanting(puzzle, wanted);
            for (std::size_t i = 0; i < solution->size(); ++i) {
                SCOPED_TRACE("command " + std::to_string(i + 1) + ": " + keyOf((*solution)[i]));
                ASSERT_FALSE(puzzle.isGameOver());
                ASSERT_TRUE(puzzle.obey((*solution)[i]));
                puzzle.finishCommand();
            }
            EXPECT_TRUE(puzzle.isGameOver());
            EXPECT_EQ(puzzle.getOutcome(), GameOutcome::Formed);
        }
    }
}

TEST(ShortestSolutionTest, AgreesWithASweepOfEveryCommandSequenceOnWhichOrdersFormAndHowFewCommandsThatTakes) {
    const auto& fewest = fewestCommandsForFive();
    EXPECT_EQ(fewest.size(), 42u);
    for (const Order& wanted : test::everyOrderOf(5)) {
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
    for (const Order& wanted : test::everyOrderOf(5)) {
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
        {{1, 2, 3, 4, 5, 6, 7}, 14},
        // 1 parked (5), 2 to 7 in and out (12), 1 back (6).
        {{2, 3, 4, 5, 6, 7, 1}, 23},
        // 1 to 6 parked (5 + 5 * 7), 7 in and out (2), 6 back (6), 5 to 1 back (5 * 7).
        {{7, 6, 5, 4, 3, 2, 1}, 83},
        // 1 parked (5), 2 to 8 in and out (14), 1 back (6).
        {{2, 3, 4, 5, 6, 7, 8, 1}, 25},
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
