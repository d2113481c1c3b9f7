#pragma once

#include "puzzle/Level.h"

namespace kelvo {

// How the game's window opens: its size in a window, and whether it fills
// the screen instead; whether a game pauses when the window loses the
// focus; and the level the menu offers first.
struct WindowSettings {
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 600;

    int width = defaultWidth;
    int height = defaultHeight;
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;
    const Level* level = &classicLevel();

    bool operator==(const WindowSettings& other) const {
        return width == other.width && height == other.height && fullscreen == other.fullscreen &&
               pauseOnFocusLoss == other.pauseOnFocusLoss && level == other.level;
    }
};

}  // namespace kelvo
