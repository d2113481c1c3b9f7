/*
 * Reduces the program's arguments to one action, an optional start mode and the text of a refused
 * option. The constructor does all the parsing in one pass from left to right and prints nothing;
 * callers read the outcome through the getters.
 */
#include "app/CommandLine.h"

#include <cstring>

namespace kelvo {

const char* const CommandLine::usage =
    "Usage: movra [--fullscreen | --window]\n"
    "       movra --help | --version\n"
    "\n"
    "A shunting puzzle: form the wanted train with a crane and a siding that\n"
    "works as a stack, or say that it cannot be done, within 60 seconds.\n"
    "\n"
    "  --fullscreen  start fullscreen this time\n"
    "  --window      start in a window this time\n"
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
    "absolute path).\n"
    "\n"
    "See movra(6) for the keys, the settings and the records.\n";

// Help and version answer at once; an unknown option stops the rest.
CommandLine::CommandLine(int argc, const char* const* argv) {
    // Starts past the program's name; with no options the action stays Play and the start mode
    // unset.
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        if (std::strcmp(option, "--help") == 0) {
            // Later arguments go unread: "--help --bogus" shows the help, while "--bogus --help"
            // is refused.
            action = Action::ShowHelp;
            return;
        }
        if (std::strcmp(option, "--version") == 0) {
            action = Action::ShowVersion;
            return;
        }
        if (std::strcmp(option, "--fullscreen") == 0) {
            fullscreen = true;
        } else if (std::strcmp(option, "--window") == 0) {
            // Stores a definite false, which differs from the empty optional left when neither
            // mode was given.
            fullscreen = false;
        } else {
            // Matching is exact, so "--full" or an empty argument ends here too.
            action = Action::RefuseUnknown;
            unknown = option;
            return;
        }
    }
}

}  // namespace kelvo
