/*
 * Checks how a level's orders are split into formable and impossible ones, and which orders count
 * as dealt. A parameterized test walks both lists of each level in its table and asks the stack
 * plan and isDealt about every entry. Two further tests cover the classic: one starts a game for
 * each of many seconds and compares the orders drawn with the two lists joined, the other puts
 * hand-picked orders to isDealt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Wagon.h"
#include "support/StackOrder.h"

// The orders each level deals, held against the tests' own stack plan and,
// for the classic, against what the puzzle's own shuffle draws.
namespace kelvo {
namespace {

using Order = LevelOrders::Order;

// The expected figures are fixed by counting: n wagons have n! orders, of which a single stack
// forms the Catalan number, so five give 120 and 42. The classic's 24 are the 4! single cycles
// through five places.
struct LevelCounts {
    const char* key;
    std::size_t orders;
    std::size_t formable;
};

class LevelOrdersTest : public testing::TestWithParam<LevelCounts> {};

TEST_P(LevelOrdersTest, SplitsEveryDealtOrderAsTheStackPlanDoes) {
    const Level* level = levelByKey(GetParam().key);
    ASSERT_NE(level, nullptr);
    const LevelOrders orders(*level);
    EXPECT_EQ(orders.count(), GetParam().orders);
    EXPECT_EQ(orders.formable().size(), GetParam().formable);
    // One set serves both lists, so an order repeated within a list or present in both fails the
    // insert.
    std::set<Order> seen;
    for (const auto* list : {&orders.formable(), &orders.impossible()}) {
        for (const Order& order : *list) {
            const std::vector<int> wanted(order.begin(), order.end());
            // The list's address tells which half is being walked, so the stack plan must say yes
            // for the formable list and no for the other.
            EXPECT_EQ(test::canBeFormed(wanted), list == &orders.formable()) << testing::PrintToString(order);
            EXPECT_TRUE(LevelOrders::isDealt(*level, order)) << testing::PrintToString(order);
            EXPECT_TRUE(seen.insert(order).second) << "listed twice: " << testing::PrintToString(order);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelOrdersTest,
                         testing::Values(LevelCounts{"classic", 24, 5}, LevelCounts{"five", 120, 42},
                                         LevelCounts{"six", 720, 132}, LevelCounts{"seven", 5040, 429}),
                         [](const testing::TestParamInfo<LevelCounts>& info) { return std::string(info.param.key); });

// The clock function takes no arguments, so the loop hands it the second through this variable.
std::time_t fixedSecond = 0;
std::time_t atFixedSecond() { return fixedSecond; }

TEST(LevelOrdersClassicTest, ListsExactlyTheOrdersTheClassicShuffleDraws) {
    std::set<Order> drawn;
    for (fixedSecond = 0; fixedSecond < 20000; ++fixedSecond) {
        Puzzle puzzle;
        puzzle.setClock(atFixedSecond);
        puzzle.prepare(Puzzle::wagonsPerGame);
        for (std::int32_t n = 1; n <= Puzzle::wagonsPerGame; ++n) {
            puzzle.addWagon(Wagon(n, "wagon" + std::to_string(n - 1)));
        }
        puzzle.startGame();
        drawn.insert(puzzle.wantedOrder());
    }
    const LevelOrders classic(*levelByKey("classic"));
    std::set<Order> listed(classic.formable().begin(), classic.formable().end());
    listed.insert(classic.impossible().begin(), classic.impossible().end());
    // Set equality fails both ways: on an order drawn but not listed, and on one listed but never
    // drawn in these seconds.
    EXPECT_EQ(drawn, listed);
}

TEST(LevelOrdersClassicTest, TellsAnOrderTheClassicNeverDealsFromOneItDoes) {
    const Level& classic = *levelByKey("classic");
    const Level& five = *levelByKey("five");
    const struct {
        Order order;
        bool classicDeals;
        bool fiveDeals;
    } cases[] = {
        {{2, 3, 4, 5, 1}, true, true},    // one cycle through all five places
        {{1, 2, 3, 4, 5}, false, true},   // every wagon keeps its place
        {{2, 1, 4, 5, 3}, false, true},   // two cycles
        {{1, 2, 3, 4}, false, false},     // a wagon short
        {{1, 2, 3, 4, 4}, false, false},  // a wagon twice
        {{1, 2, 3, 4, 6}, false, false},  // no such wagon
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOrders::isDealt(classic, c.order), c.classicDeals) << testing::PrintToString(c.order);
        EXPECT_EQ(LevelOrders::isDealt(five, c.order), c.fiveDeals) << testing::PrintToString(c.order);
    }
}

}  // namespace
}  // namespace kelvo
