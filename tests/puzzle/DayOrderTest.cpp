#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "puzzle/CalendarDay.h"
#include "puzzle/DayOrder.h"
#include "puzzle/Level.h"
#include "puzzle/LevelOrders.h"
#include "support/InChild.h"
#include "support/StackOrder.h"

// The order of the day: the same for a date and a level on every machine
// and in every run, drawn from the date in UTC.
namespace kelvo {
namespace {

using Order = std::vector<std::int32_t>;

const Level& level(const char* key) { return *levelByKey(key); }

CalendarDay day(const char* text) { return *CalendarDay::parse(text); }

std::string written(const Order& order) {
    std::string text;
    for (std::int32_t wagon : order) {
        text += std::to_string(wagon);
    }
    return text;
}

// ---- dates ----

TEST(CalendarDay, ReadsRealDatesOnlyAcrossTheYearsAndTheLeapDays) {
    struct Case {
        const char* text;
        bool real;
    };
    const Case cases[] = {
        {"2027-01-04", true},  {"2024-02-29", true},  {"2000-02-29", true},  {"1999-12-31", true},
        {"2023-02-29", false}, {"1900-02-29", false}, {"2100-02-29", false}, {"2027-04-31", false},
        {"2027-13-01", false}, {"2027-00-10", false}, {"2027-01-00", false}, {"2027-1-04", false},
        {"2027-01-4", false},  {"27-01-04", false},   {"2027/01/04", false}, {"2027-01-04x", false},
        {"", false},           {"2027-0a-04", false}, {"+027-01-04", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<CalendarDay> read = CalendarDay::parse(c.text);
        ASSERT_EQ(read.has_value(), c.real);
        if (read) {
            EXPECT_EQ(read->text(), c.text);
        }
    }
}

// Far from UTC either way, so that a local date would be another day at
// the turns tested here.
class InAFarZone : public testing::Test {
protected:
    void SetUp() override {
        const char* was = std::getenv("TZ");
        saved = was ? std::optional<std::string>(was) : std::nullopt;
    }
    void TearDown() override {
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    static void useZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

    std::optional<std::string> saved;
};

TEST_F(InAFarZone, TheDayTurnsAtMidnightUtc) {
    struct Turn {
        std::time_t lastSecond;
        const char* before;
        const char* after;
    };
    // The last second of each day before, written as seconds since 1970 in UTC.
    const Turn turns[] = {
        {1709251199, "2024-02-29", "2024-03-01"},
        {951782399, "2000-02-28", "2000-02-29"},
        {4107542399, "2100-02-28", "2100-03-01"},
        {-1, "1969-12-31", "1970-01-01"},
        {1798761599, "2026-12-31", "2027-01-01"},
    };
    // Written the POSIX way, so that they need no zone files: 14 hours
    // ahead of UTC, and 12 behind.
    for (const char* zone : {"LINT-14", "BIT12"}) {
        useZone(zone);
        for (const Turn& turn : turns) {
            SCOPED_TRACE(std::string(zone) + " " + turn.before);
            EXPECT_EQ(CalendarDay::ofSecond(turn.lastSecond).text(), turn.before);
            EXPECT_EQ(CalendarDay::ofSecond(turn.lastSecond + 1).text(), turn.after);
            EXPECT_EQ(DayOrder::of(CalendarDay::ofSecond(turn.lastSecond + 1), level("seven")),
                      DayOrder::of(day(turn.after), level("seven")));
        }
    }
}

// ---- the day's order ----

// A change of the generator, the seed or the reduction changes these.
TEST(DayOrder, DealsTheSameOrdersInEveryVersion) {
    struct Pinned {
        const char* date;
        const char* key;
        Order order;
    };
    const Pinned pinned[] = {
        {"2027-01-04", "classic", {3, 5, 4, 2, 1}},     {"2027-01-04", "five", {3, 5, 4, 2, 1}},
        {"2027-01-04", "six", {1, 3, 2, 5, 4, 6}},      {"2027-01-04", "seven", {3, 2, 7, 5, 6, 1, 4}},
        {"2024-02-29", "five", {3, 4, 1, 5, 2}},        {"2000-02-29", "classic", {3, 4, 2, 5, 1}},
        {"2031-12-31", "seven", {4, 5, 6, 3, 7, 2, 1}},
    };
    for (const Pinned& p : pinned) {
        SCOPED_TRACE(std::string(p.date) + " " + p.key);
        EXPECT_EQ(DayOrder::of(day(p.date), level(p.key)), p.order);
    }
}

TEST(DayOrder, IsTheSameInAnotherProcess) {
    for (const Level& each : allLevels()) {
        SCOPED_TRACE(each.key);
        const std::string here = written(DayOrder::of(day("2027-01-04"), each));
        const auto there = [&each] { return written(DayOrder::of(day("2027-01-04"), each)); };
        EXPECT_EQ(test::inChild(there), here);
        EXPECT_EQ(test::inChild(there), here);
    }
}

// Every day's order is one the level deals, and over many days the kinds
// and the orders come up about as often as each other.
TEST(DayOrder, DrawsEvenlyAmongTheOrdersTheLevelDeals) {
    constexpr std::time_t firstDay = 1798761600;  // 2027-01-01
    constexpr int days = 2400;
    for (const Level& each : allLevels()) {
        SCOPED_TRACE(each.key);
        const LevelOrders orders(each);
        std::map<Order, int> seen;
        int formable = 0;
        for (int i = 0; i < days; ++i) {
            const Order order = DayOrder::of(CalendarDay::ofSecond(firstDay + i * 86400), each);
            ASSERT_TRUE(LevelOrders::isDealt(each, order)) << written(order);
            ++seen[order];
            formable += test::stackPlan(std::vector<int>(order.begin(), order.end())).forms ? 1 : 0;
        }
        if (each.deal == Deal::Cycle) {
            // 100 a day expected for each of the 24: well within 50 to 150.
            EXPECT_EQ(seen.size(), orders.count());
            for (const auto& [order, times] : seen) {
                EXPECT_GT(times, 50) << written(order);
                EXPECT_LT(times, 150) << written(order);
            }
        } else {
            EXPECT_GT(formable, days * 45 / 100);
            EXPECT_LT(formable, days * 55 / 100);
        }
    }
}

TEST(DayOrder, ChangesFromDayToDay) {
    std::set<Order> seen;
    for (const char* date : {"2027-01-04", "2027-01-05", "2027-01-06", "2027-01-07", "2028-01-04"}) {
        seen.insert(DayOrder::of(day(date), level("seven")));
    }
    EXPECT_EQ(seen.size(), 5u);
}

}  // namespace
}  // namespace kelvo
