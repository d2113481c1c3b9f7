#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

// The pixels of the game's whole window, row by row, each as 0xRRGGBB.
struct WindowPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool operator==(const WindowPicture& other) const;
    bool operator!=(const WindowPicture& other) const { return !(*this == other); }
};

// What the window shows, read back from the X server as a player sees it.
WindowPicture shownInWindow(const KelvoGUI& gui);

// What a full redraw of the scene as it stands would show: the current
// screen painted, letterbox and all, into the back buffer, which is read
// and not shown. Nothing of the game changes.
WindowPicture freshRedraw(KelvoGUI& gui);

// Where two pictures differ, for a failure message; empty when they are alike.
std::string pictureDifference(const WindowPicture& shown, const WindowPicture& expected);

}  // namespace kelvo::test
