#pragma once

namespace kelvo {

// How the game's window opens: its size in a window, and whether it fills
// the screen instead; and whether a game pauses when the window loses the
// focus.
struct WindowSettings {
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 600;

    int width = defaultWidth;
    int height = defaultHeight;
    bool fullscreen = false;
    bool pauseOnFocusLoss = true;

    bool operator==(const WindowSettings& other) const {
        return width == other.width && height == other.height && fullscreen == other.fullscreen &&
               pauseOnFocusLoss == other.pauseOnFocusLoss;
    }
};

}  // namespace kelvo
