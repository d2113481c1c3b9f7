#pragma once

#include <map>
#include <string>
#include <vector>

#include <allegro5/allegro.h>

#include "screens/KeyboardFocus.h"

namespace kelvo {

class ComposedDrawing;
class Drawing;
class IContext;
class IDrawing;
class Painter;

// One page of the game: its drawings by name. Names are the only layering:
// drawings are drawn, and see pointer events, in ascending byte order of
// their names, so "aaabackground…" lies beneath and "zback" on top. The
// screen owns none of its drawings; the same object may stand on several
// screens and shares its position, visibility and flags with all of them.
class Screen {
public:
    using DrawingMap = std::map<std::string, IDrawing*>;

    explicit Screen(IContext* context);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual void draw();
    virtual bool handleEvent(const ALLEGRO_EVENT& event);
    virtual void update();
    virtual void reset();
    // No drawing of the screen is under the pointer until the screen sees
    // it move. Drawings share their hover flags with the other screens they
    // stand on, so a screen that comes in clears what another left there.
    void forgetPointer();
    // Kind 0: the pointer moved; kind 1: a mouse button was pressed. True
    // consumes the event and ends the walk over the drawings.
    virtual bool onDrawingEvent(const std::string& name, IDrawing* drawing, int kind);
    // What one frame of the screen shows, painted with the given painter and
    // nothing else: the main loop records it to tell whether the frame
    // changed, and draw() paints the window with it.
    virtual void paint(Painter& painter);
    // What a frame does besides painting. draw() ends with it, and the main
    // loop calls it alone when the window already shows the frame, so that it
    // happens on every frame all the same.
    virtual void endFrame();
    // Something on the screen moves on with every drawing tick; the loop
    // keeps its drawing timer ticking until all of it stands.
    virtual bool isMoving() const { return false; }
    virtual ~Screen() = default;

    void addDrawing(const std::string& name, IDrawing* drawing, bool visible);
    IDrawing* findDrawing(const std::string& name) const;
    bool hasDrawing(const std::string& name) const;
    const DrawingMap& drawings() const { return screenDrawings; }
    // Shows the twin in the drawing's place; a twin that is not registered
    // throws std::logic_error, naming it.
    void swapTwin(const std::string& name);

    // The buttons that Tab and the arrows walk through, by resting name.
    void setFocusOrder(std::vector<std::string> names) { focus.setOrder(std::move(names)); }
    const std::string& getFocused() const { return focus.current(); }
    // After a change from outside, such as the sound switched by its key.
    void followFocus() { focus.follow(); }

    void drawDrawing(Painter& painter, Drawing* d, bool skipHidden);
    void drawComposed(Painter& painter, ComposedDrawing* composed);

    static constexpr int pointerMoved = 0;
    static constexpr int buttonPressed = 1;

protected:
    // A press on a button, by the pointer or the keyboard; true consumes it.
    virtual bool onClick(const std::string& name, int flags);
    // Whether the arrow keys walk the buttons as Tab does; a screen that
    // gives them a use of their own answers false.
    virtual bool arrowsWalkFocus() const { return true; }
    // Left (-1) or Right (1), where the arrows walk the buttons: a step back
    // or on, unless the screen gives them a use of its own.
    virtual void onLeftOrRight(int direction);

    DrawingMap screenDrawings;
    IContext* context;

private:
    bool onKeyChar(const ALLEGRO_KEYBOARD_EVENT& key);
    void pressFocused();

    KeyboardFocus focus{*this};
};

}  // namespace kelvo
