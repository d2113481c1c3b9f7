#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "puzzle/Dealer.h"
#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Wagon.h"
#include "support/StackOrder.h"

// The deal of each level: the classic's shuffle as it always was, and the
// balanced levels' even chance of an order that can be formed, with every
// order of the level in reach.
namespace kelvo {
namespace {

using Order = std::vector<std::int32_t>;

const Level& level(const char* key) {
    const Level* found = levelByKey(key);
    EXPECT_NE(found, nullptr) << key;
    return found ? *found : classicLevel();
}

// A new game of the level's train on the puzzle, its order dealt.
Order dealOne(Dealer& dealer, const Level& chosen, Puzzle& puzzle) {
    puzzle.prepare(chosen.wagons);
    for (int i = 0; i < chosen.wagons; ++i) {
        puzzle.addWagon(Wagon(i + 1, "wagon" + std::to_string(i)));
    }
    dealer.deal(chosen, puzzle);
    return puzzle.wantedOrder();
}

std::time_t dealSecond = 0;
std::time_t atDealSecond() { return dealSecond; }

class BalancedDealTest : public testing::TestWithParam<const char*> {};

// Each deal is formable with chance one half, so over n deals the formable
// count has a standard deviation of sqrt(n) / 2; a fair deal strays past
// five of them about once in two million runs, a deal that leans even a
// few percent one way does in nearly every run. The rarest order is dealt
// with chance 1 / (2 * the larger kind's count): fifty times that count in
// deals leaves it undealt with chance e^-25, so that the whole level is in
// reach with near certainty.
TEST_P(BalancedDealTest, DealsAFormableOrderHalfTheTimeAndEveryOrderOfTheLevel) {
    const Level& chosen = level(GetParam());
    ASSERT_EQ(chosen.deal, Deal::Balanced);
    const LevelOrders orders(chosen);
    const std::size_t largerKind = std::max(orders.formable().size(), orders.impossible().size());
    const int deals = static_cast<int>(50 * largerKind);
    Dealer dealer(20260101);
    Puzzle puzzle;
    std::map<Order, int> dealt;
    int formable = 0;
    for (int i = 0; i < deals; ++i) {
        const Order order = dealOne(dealer, chosen, puzzle);
        ASSERT_TRUE(LevelOrders::isDealt(chosen, order)) << testing::PrintToString(order);
        formable += test::canBeFormed(std::vector<int>(order.begin(), order.end())) ? 1 : 0;
        ++dealt[order];
    }
    const double deviation = std::sqrt(static_cast<double>(deals)) / 2;
    EXPECT_NEAR(formable, deals / 2.0, 5 * deviation) << formable << " of " << deals << " deals formable";
    EXPECT_EQ(dealt.size(), orders.count()) << "orders dealt in " << deals << " deals";
}

INSTANTIATE_TEST_SUITE_P(Levels, BalancedDealTest, testing::Values("five", "six", "seven"));

// The classic keeps the puzzle's own shuffle, seeded by the second the game
// starts: whatever the dealer's own generator, each second deals the order
// the puzzle alone would.
TEST(DealerTest, TheClassicDealsThePuzzlesOwnShuffleOfTheSecond) {
    Dealer oneSeed(1);
    Dealer otherSeed(2);
    std::map<Order, int> dealt;
    for (dealSecond = 0; dealSecond < 400; ++dealSecond) {
        Puzzle alone;
        alone.setClock(atDealSecond);
        alone.prepare();
        for (int i = 0; i < Puzzle::wagonsPerGame; ++i) {
            alone.addWagon(Wagon(i + 1, "wagon" + std::to_string(i)));
        }
        alone.startGame();
        Puzzle first;
        first.setClock(atDealSecond);
        Puzzle second;
        second.setClock(atDealSecond);

        const Order order = dealOne(oneSeed, classicLevel(), first);
        EXPECT_EQ(order, alone.wantedOrder()) << "second " << dealSecond;
        EXPECT_EQ(dealOne(otherSeed, classicLevel(), second), order) << "second " << dealSecond;
        ++dealt[order];
    }
    EXPECT_EQ(dealt.size(), LevelOrders(classicLevel()).count());
}

TEST(DealerTest, DealersSeededAlikeDealAlikeAndOtherSeedsDealOtherwise) {
    const Level& seven = level("seven");
    Dealer first(7);
    Dealer second(7);
    Dealer other(8);
    Puzzle puzzle;
    std::vector<Order> firstOrders;
    std::vector<Order> secondOrders;
    std::vector<Order> otherOrders;
    for (int i = 0; i < 20; ++i) {
        firstOrders.push_back(dealOne(first, seven, puzzle));
        secondOrders.push_back(dealOne(second, seven, puzzle));
        otherOrders.push_back(dealOne(other, seven, puzzle));
    }
    EXPECT_EQ(firstOrders, secondOrders);
    EXPECT_NE(firstOrders, otherOrders);
}

}  // namespace
}  // namespace kelvo
