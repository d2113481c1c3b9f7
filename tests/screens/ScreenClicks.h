#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "draw/IDrawing.h"
#include "screens/Screen.h"
#include "support/Events.h"

namespace kelvo::test {

// Moves the pointer to the middle of a drawing, then presses a button there.
inline bool clickOn(Screen& screen, const std::string& name) {
    IDrawing* drawing = screen.findDrawing(name);
    const int x = drawing->getPosition().x + drawing->getWidth() / 2;
    const int y = drawing->getPosition().y + drawing->getHeight() / 2;
    screen.handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, x, y));
    return screen.handleEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, x, y));
}

}  // namespace kelvo::test
