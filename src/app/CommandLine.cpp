/*
 * Turns the program's arguments into one action and the choices that go with it, in a single pass
 * from left to right inside the constructor. Values are checked as they are met, so the first bad
 * argument decides the outcome and later ones are not read. Choices stored before a refusal or a
 * help request stay set, so the action has to be looked at before the other getters mean anything.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <numeric>

namespace kelvo {

const char* const CommandLine::usage =
    "Usage: movra [--fullscreen | --window]\n"
    "       movra [--fullscreen | --window] --order N,N,... | --day YYYY-MM-DD\n"
    "       movra --help | --version\n"
    "\n"
    "A shunting puzzle: form the wanted train with a crane and a siding that\n"
    "works as a stack, or say that it cannot be done, within 60 seconds.\n"
    "\n"
    "  --fullscreen  start fullscreen this time\n"
    "  --window      start in a window this time\n"
    "  --order LIST  every game of this run wants this order, first to leave\n"
    "                first, such as 3,1,4,5,2: 5, 6 or 7 wagons numbered from 1,\n"
    "                each once, played in the level of that many wagons\n"
    "  --day DATE    every game of this run wants the order of that day (UTC),\n"
    "                such as 2027-01-04, in the level chosen\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "F11 or Alt+Enter switches between fullscreen and the window; P pauses a game;\n"
    "Ctrl+Q quits. The window's size and the fullscreen choice are kept in\n"
    "$XDG_CONFIG_HOME/movra/settings.conf (~/.config/movra/settings.conf when\n"
    "XDG_CONFIG_HOME is unset, empty or not an absolute path). A game pauses when\n"
    "the window loses the focus, unless that file says pause-on-focus-loss=no.\n"
    "Every finished game is kept in $XDG_DATA_HOME/movra/records\n"
    "(~/.local/share/movra/records when XDG_DATA_HOME is unset, empty or not an\n"
    "absolute path). Games of --order or --day are practice and are not kept.\n"
    "\n"
    "See movra(6) for the keys, the settings and the records.\n";

namespace {

// The refusal text for --order and the usage text spell out 5, 6 or 7 by hand, so they have to
// change along with these bounds.
constexpr std::size_t fewestWagons = 5;
constexpr std::size_t mostWagons = 7;

}  // namespace

// Help and version answer at once; an unknown option or a bad value stops
// the rest.
CommandLine::CommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--help") == 0) {
            action = Action::ShowHelp;
            return;
        }
        if (std::strcmp(option, "--version") == 0) {
            action = Action::ShowVersion;
            return;
        }
        const bool takesValue = std::strcmp(option, "--order") == 0 || std::strcmp(option, "--day") == 0;
        // This check lets the branches below step to the next argument without running past the
        // end.
        if (takesValue && i + 1 == argc) {
            refuse(std::string(option) + " needs a value");
            return;
        }
        if (std::strcmp(option, "--fullscreen") == 0) {
            fullscreen = true;
        } else if (std::strcmp(option, "--window") == 0) {
            fullscreen = false;
        } else if (std::strcmp(option, "--order") == 0) {
            // The next argument is taken as the value whatever it looks like, so "--order --help"
            // is refused as an order and shows no help.
            const std::string value = argv[++i];
            order = parseOrder(value);
            if (!order) {
                refuse("--order " + value + " is not an order of 5, 6 or 7 wagons numbered from 1, each once");
                return;
            }
        } else if (std::strcmp(option, "--day") == 0) {
            const std::string value = argv[++i];
            day = CalendarDay::parse(value);
            if (!day) {
                refuse("--day " + value + " is not a date written YYYY-MM-DD");
                return;
            }
        } else {
            action = Action::RefuseUnknown;
            unknown = option;
            return;
        }
    }
    // Tested only after the loop, since the two may come in either order; a --help anywhere among
    // valid options still wins.
    if (order && day) {
        refuse("--order and --day each choose the order: give one of them");
    }
}

void CommandLine::refuse(const std::string& why) {
    action = Action::RefuseValue;
    problem = why;
}

std::optional<std::vector<std::int32_t>> CommandLine::parseOrder(const std::string& text) {
    std::vector<std::int32_t> wagons;
    std::size_t from = 0;
    // Using <= gives an empty last piece its turn: for "3,1," from reaches 4, the text's size, and
    // the empty number is refused, as is an empty text.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string number = text.substr(from, comma - from);
        // No train has ten wagons, so every number is one digit.
        if (number.size() != 1 || !std::isdigit(static_cast<unsigned char>(number[0]))) {
            return std::nullopt;
        }
        wagons.push_back(number[0] - '0');
        // After the last number comma equals the text's size, so this steps one past it and ends
        // the loop.
        from = comma + 1;
    }
    std::vector<std::int32_t> sorted = wagons;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> train(wagons.size());
    std::iota(train.begin(), train.end(), 1);
    // Sorted, a valid order equals 1 to its own length: 3,1,4,5,2 gives 1,2,3,4,5, while 1,1,3,4,5
    // differs at the second place. A 0 fails likewise.
    if (wagons.size() < fewestWagons || wagons.size() > mostWagons || sorted != train) {
        return std::nullopt;
    }
    return wagons;
}

}  // namespace kelvo
