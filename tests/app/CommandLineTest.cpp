/*
 * Checks what the command line makes of its words: an action, an order or a day, and the text of a
 * problem. Each test passes a list of words through one helper and asks the result about them.
 * Tables of cases drive all but the last test, and a trace names the case that failed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

// The options that choose the order every game of a run wants.
namespace kelvo {
namespace {

// The program's name goes in front, where argv[0] stands, so the tests list only the options. The
// array of pointers is gone once this returns; what the tests ask of the result must not depend on
// it.
CommandLine read(std::vector<const char*> args) {
    args.insert(args.begin(), "movra");
    return CommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, TakesAnOrderOfFiveSixOrSevenWagonsEachOnce) {
    struct Case {
        const char* value;
        std::vector<std::int32_t> order;  // empty where the value is refused
    };
    // The refused values each break one rule or more: "2,3,4,5,6" repeats nothing but lacks wagon
    // 1, and "1,2,3,4,7,6" has six wagons, one of them numbered above 6. An empty entry is refused
    // at the start, in the middle and at the end.
    const Case cases[] = {
        {"3,1,4,5,2", {3, 1, 4, 5, 2}},
        {"1,2,3,4,5", {1, 2, 3, 4, 5}},
        {"6,5,4,3,2,1", {6, 5, 4, 3, 2, 1}},
        {"2,7,1,6,3,5,4", {2, 7, 1, 6, 3, 5, 4}},
        {"1,2,3,4", {}},
        {"1,2,3,4,5,6,7,8", {}},
        {"3,1,4,5,5", {}},
        {"0,1,2,3,4", {}},
        {"2,3,4,5,6", {}},
        {"1,2,3,4,7,6", {}},
        {"1,2,,3,4,5", {}},
        {"1,2,3,4,5,", {}},
        {",1,2,3,4,5", {}},
        {"1 2 3 4 5", {}},
        {"12345", {}},
        {"1,2,3,4,x", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--order ") + c.value);
        const CommandLine options = read({"--order", c.value});
        if (c.order.empty()) {
            EXPECT_EQ(options.getAction(), CommandLine::Action::RefuseValue);
            // The value is quoted just as it was given, so an empty one leaves two spaces before
            // "is".
            EXPECT_EQ(options.getProblem(), std::string("--order ") + c.value +
                                                " is not an order of 5, 6 or 7 wagons numbered from 1, each once");
        } else {
            EXPECT_EQ(options.getAction(), CommandLine::Action::Play);
            EXPECT_EQ(options.getOrder(), std::optional<std::vector<std::int32_t>>(c.order));
        }
    }
}

TEST(CommandLine, TakesARealDate) {
    struct Case {
        const char* value;
        bool real;
    };
    // 2028 divides by 4 and so has a 29 February, which 2027 lacks; April ends at 30.
    const Case cases[] = {
        {"2027-01-04", true},  {"2028-02-29", true},  {"2027-02-29", false},
        {"2027-04-31", false}, {"04-01-2027", false}, {"today", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("--day ") + c.value);
        const CommandLine options = read({"--day", c.value});
        if (c.real) {
            EXPECT_EQ(options.getAction(), CommandLine::Action::Play);
            // An assertion that ends the test here keeps the next line from reading an empty
            // optional.
            ASSERT_TRUE(options.getDay().has_value());
            EXPECT_EQ(options.getDay()->text(), c.value);
        } else {
            EXPECT_EQ(options.getAction(), CommandLine::Action::RefuseValue);
            EXPECT_EQ(options.getProblem(), std::string("--day ") + c.value + " is not a date written YYYY-MM-DD");
        }
    }
}

TEST(CommandLine, RefusesAMissingValueAndBothChoicesAtOnce) {
    struct Case {
        std::vector<const char*> args;
        const char* problem;
    };
    // In the last case each value would be taken on its own, so it is the pair that is refused.
    const Case cases[] = {
        {{"--order"}, "--order needs a value"},
        {{"--window", "--day"}, "--day needs a value"},
        {{"--order", "3,1,4,5,2", "--day", "2027-01-04"}, "--order and --day each choose the order: give one of them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const CommandLine options = read(c.args);
        EXPECT_EQ(options.getAction(), CommandLine::Action::RefuseValue);
        EXPECT_EQ(options.getProblem(), c.problem);
    }
}

TEST(CommandLine, KeepsTheStartModeBesideAnOrder) {
    const CommandLine options = read({"--order", "3,1,4,5,2", "--fullscreen"});
    EXPECT_EQ(options.getAction(), CommandLine::Action::Play);
    // An empty optional differs from one that holds true, so this also fails when no mode was
    // kept.
    EXPECT_EQ(options.getFullscreen(), std::optional<bool>(true));
    EXPECT_TRUE(options.getOrder().has_value());
    EXPECT_FALSE(options.getDay().has_value());
}

}  // namespace
}  // namespace kelvo
