#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <allegro5/allegro.h>

#include "app/WindowSettings.h"
#include "draw/Letterbox.h"
#include "draw/Point.h"

namespace kelvo {

class Drawing;

// The game's window: the display, the letterbox that fits the fixed
// picture into it at any size, fullscreen, and where the pointer stands in
// the picture. The screens work in the picture's own pixels and never see
// the window's.
class GameWindow {
public:
    static constexpr int pictureWidth = 1200;
    static constexpr int pictureHeight = 600;

    // The window that open makes; a 1200x600 window unless set before.
    void setSettings(const WindowSettings& settings) { window = settings; }
    // The window as it is now: its size when last in a window, and whether it is fullscreen.
    WindowSettings getSettings() const;

    // A remembered window that cannot be opened gives way to the default
    // one, so that a bad size does not stop every start from then on. False
    // when not even that opens.
    bool open();
    void close();
    ALLEGRO_DISPLAY* getDisplay() const { return display; }

    // The window's own events and the fullscreen keys.
    void handle(const ALLEGRO_EVENT& event);
    void toggleFullscreen();

    // The event with a pointer position in the picture's pixels, noting
    // where the pointer stands.
    ALLEGRO_EVENT toPicture(const ALLEGRO_EVENT& event);
    // Once the window has changed size or place under a pointer that did
    // not move: a pointer movement to where it now stands in the picture.
    std::optional<ALLEGRO_EVENT> pointerAfterChange();

    // Whether the window may no longer show the last frame drawn: it was
    // uncovered, resized, switched or given back the focus, or its size is
    // not the one of the last frame (a minimise or restore may say nothing).
    bool lostFrame() const;
    // Clears the window and sets up drawing the picture into it.
    void beginFrame(const std::vector<std::unique_ptr<Drawing>>& pictures);
    // Shows the frame drawn since beginFrame.
    void endFrame();

private:
    struct Place {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Place& other) const {
            return x == other.x && y == other.y && width == other.width && height == other.height;
        }
    };

    Place place() const;
    Letterbox fit() const;
    bool isFullscreenKey(const ALLEGRO_EVENT& event) const;
    bool create(const WindowSettings& settings);
    void notePointer(const ALLEGRO_EVENT& event);
    void smoothPictures(bool smooth, const std::vector<std::unique_ptr<Drawing>>& pictures);

    WindowSettings window;
    ALLEGRO_DISPLAY* display = nullptr;
    bool picturesSmooth = false;

    // The window may have lost its picture: the next frame is drawn, changed or not.
    bool stale = true;
    int shownWidth = 0;
    int shownHeight = 0;

    // Where the pointer was last seen, on the desktop, and the window's place
    // then; an unknown pointer is outside the window.
    std::optional<Point> pointerOnDesktop;
    Place pointerSeenIn;
};

}  // namespace kelvo
