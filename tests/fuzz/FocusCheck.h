#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "fuzz/Violation.h"

namespace kelvo {
class Screen;
}

namespace kelvo::test {

// The keyboard's focus on a screen (Screen::getFocused):
//
//   key-press        Enter, the keypad's Enter or Space acts through the
//                    focused button and through no other, and always acts
//                    when a button has the focus; with Alt held it acts
//                    through none (Alt+Enter switches fullscreen);
//   focus-highlight  the focused button shows, and so does its highlight
//                    (its highlighted twin or its lit picture);
//   focus-kept       a screen that is left, and a screen that is entered,
//                    hold no focus.
class FocusCheck {
public:
    void beforeEvent(const Screen* screen, const ALLEGRO_EVENT& event);
    // acting: the button whose action the key press had, empty when it had none.
    void checkKeyPress(const std::string& acting, Violations& found) const;
    void checkScreenChange(const Screen* left, const Screen* entered, Violations& found) const;
    void checkFocus(const Screen* screen, Violations& found) const;

    static bool isPressKey(const ALLEGRO_EVENT& event);

private:
    std::string focused;
    // The button a press key acts through: the highlighted twin of the
    // focused button, or the button itself.
    std::string pressTarget;
    bool altHeld = false;
};

}  // namespace kelvo::test
