#pragma once

#include <allegro5/allegro.h>

namespace kelvo {
class KelvoGUI;
}

namespace kelvo::test {

// Events as the library delivers them to the running application: with the
// source, the window and the time that a real one carries, so that the
// application tells its three timers apart.
ALLEGRO_EVENT timerTick(ALLEGRO_TIMER* timer);
ALLEGRO_EVENT appKeyEvent(const KelvoGUI& gui, ALLEGRO_EVENT_TYPE type, int keycode);
ALLEGRO_EVENT appMouseEvent(const KelvoGUI& gui, ALLEGRO_EVENT_TYPE type, int x, int y);
// The window losing (ALLEGRO_EVENT_DISPLAY_SWITCH_OUT) or getting back
// (ALLEGRO_EVENT_DISPLAY_SWITCH_IN) the keyboard focus.
ALLEGRO_EVENT appFocusEvent(const KelvoGUI& gui, ALLEGRO_EVENT_TYPE type);

}  // namespace kelvo::test
