/*
 * Builds Allegro events complete enough for the running application, by adding source, time and
 * window to the bare key and mouse events of the shared helpers, or by filling a zeroed event
 * directly.
 */
#include "support/AppEvents.h"

#include "app/KelvoGUI.h"
#include "support/Events.h"

namespace kelvo::test {

ALLEGRO_EVENT timerTick(ALLEGRO_TIMER* timer) {
    ALLEGRO_EVENT event{};
    event.timer.type = ALLEGRO_EVENT_TIMER;
    event.timer.source = timer;
    event.timer.timestamp = al_get_time();
    event.timer.count = al_get_timer_count(timer);
    return event;
}

ALLEGRO_EVENT appKeyEvent(const KelvoGUI& gui, ALLEGRO_EVENT_TYPE type, int keycode) {
    ALLEGRO_EVENT event = keyEvent(type, keycode);
    // ALLEGRO_EVENT is a union whose event structures share the same leading fields, so the source
    // written through any is also the source of the keyboard event.
    event.any.source = al_get_keyboard_event_source();
    event.keyboard.timestamp = al_get_time();
    event.keyboard.display = gui.getDisplay();
    return event;
}

ALLEGRO_EVENT appMouseEvent(const KelvoGUI& gui, ALLEGRO_EVENT_TYPE type, int x, int y) {
    ALLEGRO_EVENT event = mouseEvent(type, x, y);
    event.any.source = al_get_mouse_event_source();
    event.mouse.timestamp = al_get_time();
    event.mouse.display = gui.getDisplay();
    return event;
}

ALLEGRO_EVENT appFocusEvent(const KelvoGUI& gui, ALLEGRO_EVENT_TYPE type) {
    ALLEGRO_EVENT event{};
    event.display.type = type;
    event.display.source = gui.getDisplay();
    event.display.timestamp = al_get_time();
    return event;
}

}  // namespace kelvo::test
