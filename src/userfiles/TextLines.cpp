/*
 * Splits a text at its newlines and keeps the lines that hold more than spaces, tabs and carriage
 * returns, each under its number in the whole text.
 */
#include "userfiles/TextLines.h"

#include <sstream>

namespace kelvo {

std::vector<TextLines::Line> TextLines::of(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream stream(text);
    std::string line;
    for (int number = 1; std::getline(stream, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos) {
            // Both ends count, hence the 1: in " a b " the first is at 1 and the last at 3, which
            // makes 3 characters.
            lines.push_back({number, line.substr(first, line.find_last_not_of(" \t\r") - first + 1)});
        }
    }
    return lines;
}

}  // namespace kelvo
