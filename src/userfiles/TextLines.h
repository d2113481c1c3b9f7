#pragma once

#include <string>
#include <vector>

namespace kelvo {

// The lines of a small text file of the player's, numbered as an editor
// numbers them, without the spaces at their ends; empty lines are left out.
class TextLines {
public:
    struct Line {
        int number;
        std::string text;
        bool isComment() const { return text[0] == '#'; }
    };

    static std::vector<Line> of(const std::string& text);
};

}  // namespace kelvo
