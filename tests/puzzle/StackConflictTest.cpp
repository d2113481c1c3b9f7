#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/StackConflict.h"
#include "support/StackOrder.h"

// The judge of every wanted order: the three wagons named for an order that
// cannot be formed, held against the tests' own stack plan on every order
// of up to seven wagons.
namespace kelvo {
namespace {

using Order = std::vector<std::int32_t>;

// Some of the wagons, in the order they are wanted, numbered 1 up as they
// would come in if they were the whole train.
Order alone(const Order& wagons) {
    Order renumbered;
    for (std::int32_t wagon : wagons) {
        const auto below = [wagon](std::int32_t other) { return other < wagon; };
        renumbered.push_back(static_cast<std::int32_t>(std::count_if(wagons.begin(), wagons.end(), below)) + 1);
    }
    return renumbered;
}

Order numbersIn(const std::string& text) {
    Order numbers;
    std::string digits;
    for (char c : text + ".") {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (!digits.empty()) {
            numbers.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    return numbers;
}

// ---------------------------------------------------------------------------

// Orders of up to seven wagons, the longest train the game is made for.
constexpr std::int32_t mostWagons = 7;

std::vector<Order> everyOrderUpToSeven() {
    std::vector<Order> orders;
    for (std::int32_t count = 0; count <= mostWagons; ++count) {
        const std::vector<Order> ofCount = test::everyOrderOf(count);
        orders.insert(orders.end(), ofCount.begin(), ofCount.end());
    }
    return orders;
}

// A stack forms as many orders of n wagons as the n-th Catalan number
// counts, which keeps the plan that the judge is held against honest too.
TEST(StackConflictTest, NamesThreeWagonsExactlyForTheOrdersTheStackPlanCannotForm) {
    const int formableCounts[mostWagons + 1] = {1, 1, 2, 5, 14, 42, 132, 429};
    for (std::int32_t count = 0; count <= mostWagons; ++count) {
        int formable = 0;
        for (const Order& wanted : test::everyOrderOf(count)) {
            SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
            const bool forms = test::canBeFormed(wanted);
            ASSERT_EQ(StackConflict::find(wanted).has_value(), !forms);
            formable += forms ? 1 : 0;
        }
        EXPECT_EQ(formable, formableCounts[count]) << count << " wagons";
    }
}

TEST(StackConflictTest, TheThreeAloneCannotBeFormedAndNoTwoOfThemMakeThePoint) {
    for (const Order& wanted : everyOrderUpToSeven()) {
        const std::optional<StackConflict> conflict = StackConflict::find(wanted);
        if (!conflict) continue;
        const Order three = conflict->wagons();
        SCOPED_TRACE("wanted " + testing::PrintToString(wanted) + ", named " + testing::PrintToString(three));
        ASSERT_EQ(three, (Order{conflict->leavesFirst(), conflict->lower(), conflict->higher()}));
        EXPECT_GT(conflict->leavesFirst(), conflict->higher());
        EXPECT_GT(conflict->higher(), conflict->lower());

        Order inWantedOrder;
        std::copy_if(wanted.begin(), wanted.end(), std::back_inserter(inWantedOrder), [&](std::int32_t wagon) {
            return std::count(three.begin(), three.end(), wagon) == 1;
        });
        EXPECT_EQ(inWantedOrder, three);
        EXPECT_FALSE(test::canBeFormed(alone(three)));
        for (std::size_t left = 0; left < three.size(); ++left) {
            Order two = three;
            two.erase(two.begin() + static_cast<std::ptrdiff_t>(left));
            EXPECT_TRUE(test::canBeFormed(alone(two))) << "without " << three[left];
        }
    }
}

// The first to leave is named with the other two, the higher on top of the
// lower, and then the lower as the one that must leave before the higher.
TEST(StackConflictTest, TheSentenceNamesTheThreeInTheRolesTheRuleGivesThem) {
    for (const Order& wanted : everyOrderUpToSeven()) {
        const std::optional<StackConflict> conflict = StackConflict::find(wanted);
        if (!conflict) continue;
        SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
        const std::int32_t first = conflict->leavesFirst();
        const std::int32_t low = conflict->lower();
        const std::int32_t high = conflict->higher();
        const std::string sentence = conflict->sentence();
        EXPECT_EQ(numbersIn(sentence), (Order{first, low, high, high, low, low, high})) << sentence;
        EXPECT_LE(sentence.size(), 90u) << sentence;
    }
}

// Of several, the three whose first wagon leaves earliest, then the second,
// then the third.
TEST(StackConflictTest, PicksTheThreeThatLeaveEarliest) {
    struct Case {
        Order wanted;
        Order named;
    };
    const Case cases[] = {
        {{3, 1, 2, 4, 5}, {3, 1, 2}},
        {{5, 1, 2, 3, 4}, {5, 1, 2}},
        // 2 is first, but only 1 is lower than it.
        {{2, 4, 1, 3, 5}, {4, 1, 3}},
        // 4 leaves first; 5 is higher, so 1 is the earliest lower one, and 3
        // the earliest between them, though 2 would be a smaller number.
        {{4, 5, 1, 3, 2}, {4, 1, 3}},
        {{5, 4, 1, 2, 3}, {5, 1, 2}},
        // 5 stands between 1 and 2 but is no part of it.
        {{4, 1, 5, 2, 3}, {4, 1, 2}},
        {{1, 2, 5, 3, 4}, {5, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wanted " + testing::PrintToString(c.wanted));
        const std::optional<StackConflict> conflict = StackConflict::find(c.wanted);
        ASSERT_TRUE(conflict.has_value());
        EXPECT_EQ(conflict->wagons(), c.named);
    }
}

TEST(StackConflictTest, SaysWhyInPlainWords) {
    const std::optional<StackConflict> conflict = StackConflict::find({5, 1, 2, 3, 4});
    ASSERT_TRUE(conflict.has_value());
    EXPECT_EQ(conflict->sentence(),
              "5 leaves before 1 and 2, so 2 waits in the siding on top of 1, yet 1 must leave before 2.");
}

TEST(StackConflictTest, FindsNothingInAnOrderAStackCanForm) {
    const Order formable[] = {{}, {1}, {2, 1}, {3, 2, 1}, {1, 3, 2}, {2, 3, 4, 5, 1}};
    for (const Order& wanted : formable) {
        SCOPED_TRACE("wanted " + testing::PrintToString(wanted));
        EXPECT_FALSE(StackConflict::find(wanted).has_value());
    }
}

}  // namespace
}  // namespace kelvo
