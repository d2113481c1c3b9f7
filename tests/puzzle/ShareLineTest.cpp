/*
 * Checks the exact text ShareLine::of builds from a game's facts, one table row per ending, and
 * that a game left unfinished yields no text at all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "puzzle/CalendarDay.h"
#include "puzzle/ShareLine.h"

// The line a player shares: how the game went, in a form that names no
// wagon and no order.
namespace kelvo {
namespace {

TEST(ShareLine, TellsEveryEndingInItsOwnWords) {
    struct Case {
        const char* what;
        // Filled by position: day, title, outcome, time in tenths of a second, moves, fewest
        // moves. So 413 reads 41.3 s, and 190 keeps its zero as 19.0 s.
        ShareLine::Facts facts;
        const char* line;
    };
    // Kept as an optional because an empty day is itself a case: the line then says "practice"
    // where the date would stand.
    const std::optional<CalendarDay> day = CalendarDay::parse("2027-01-04");
    // Some facts are given but must not show: the 3 moves of the rightly called impossible order,
    // and the 1200 tenths when time runs out. That last row also pins the singular "1 move".
    const Case cases[] = {
        {"formed", {day, "Seven wagons", GameOutcome::Formed, 413, 52, 44},
         "Movra 2027-01-04 \u00b7 Seven wagons \u00b7 \u2714 41.3 s \u00b7 52 moves (fewest 44)"},
        {"formed in the fewest, a whole second", {day, "Classic", GameOutcome::Formed, 190, 19, 19},
         "Movra 2027-01-04 \u00b7 Classic \u00b7 \u2714 19.0 s \u00b7 19 moves (fewest 19)"},
        {"impossible, rightly called", {day, "Six wagons", GameOutcome::ImpossibleRight, 125, 3, std::nullopt},
         "Movra 2027-01-04 \u00b7 Six wagons \u00b7 \u2714 12.5 s \u00b7 called impossible"},
        {"formable, called impossible", {day, "Five wagons", GameOutcome::ImpossibleWrong, 201, 0, std::nullopt},
         "Movra 2027-01-04 \u00b7 Five wagons \u00b7 \u2718 20.1 s \u00b7 called impossible, wrongly"},
        {"the wrong order delivered", {day, "Five wagons", GameOutcome::WrongOrder, 330, 30, std::nullopt},
         "Movra 2027-01-04 \u00b7 Five wagons \u00b7 \u2718 33.0 s \u00b7 30 moves, wrong order"},
        {"out of time", {day, "Seven wagons", GameOutcome::OutOfTime, 1200, 1, std::nullopt},
         "Movra 2027-01-04 \u00b7 Seven wagons \u00b7 \u2718 out of time \u00b7 1 move"},
        {"an order given to practise", {std::nullopt, "Six wagons", GameOutcome::Formed, 75, 24, 22},
         "Movra practice \u00b7 Six wagons \u00b7 \u2714 7.5 s \u00b7 24 moves (fewest 22)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Comparing optionals makes a missing line fail as a mismatch, with no empty value
        // dereferenced.
        EXPECT_EQ(ShareLine::of(c.facts), std::optional<std::string>(c.line));
    }
}

TEST(ShareLine, AGameLeftHasNoLine) {
    EXPECT_EQ(ShareLine::of({CalendarDay::parse("2027-01-04"), "Classic", GameOutcome::Left, 50, 4, std::nullopt}),
              std::nullopt);
}

}  // namespace
}  // namespace kelvo
