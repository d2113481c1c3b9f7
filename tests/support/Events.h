#pragma once

#include <allegro5/allegro.h>

namespace kelvo::test {

// Hand-made input events, as the library would deliver them to a screen.
inline ALLEGRO_EVENT mouseEvent(ALLEGRO_EVENT_TYPE type, int x, int y) {
    ALLEGRO_EVENT event = {};
    event.mouse.type = type;
    event.mouse.x = x;
    event.mouse.y = y;
    event.mouse.button = 1;
    return event;
}

inline ALLEGRO_EVENT keyEvent(ALLEGRO_EVENT_TYPE type, int keycode) {
    ALLEGRO_EVENT event = {};
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

}  // namespace kelvo::test
