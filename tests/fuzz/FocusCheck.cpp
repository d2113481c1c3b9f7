/*
 * Judges a key press in two halves: beforeEvent notes the focus and the button a press should act
 * through, and checkKeyPress compares that with the button that did act. The notes are overwritten
 * at each call, so beforeEvent has to run before the same event is handled. The screen change and
 * focus checks use none of these notes and read the screens they are given.
 */
#include "fuzz/FocusCheck.h"

#include "draw/DrawingFlag.h"
#include "draw/IDrawing.h"
#include "fuzz/PointerCheck.h"
#include "screens/IContext.h"
#include "screens/Screen.h"

namespace kelvo::test {

bool FocusCheck::isPressKey(const ALLEGRO_EVENT& event) {
    // A key held down repeats its character event; only the first counts as a press.
    if (event.type != ALLEGRO_EVENT_KEY_CHAR || event.keyboard.repeat) {
        return false;
    }
    const int key = event.keyboard.keycode;
    return key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_PAD_ENTER || key == ALLEGRO_KEY_SPACE;
}

// Alt+Enter switches fullscreen and presses nothing.
void FocusCheck::beforeEvent(const Screen* screen, const ALLEGRO_EVENT& event) {
    focused = screen->getFocused();
    altHeld = isPressKey(event) && (event.keyboard.modifiers & ALLEGRO_KEYMOD_ALT);
    pressTarget.clear();
    // With no focus, with Alt held or with a name the screen does not find, the target stays
    // empty, and checkKeyPress then expects no action.
    if (IDrawing* button = focused.empty() || altHeld ? nullptr : screen->findDrawing(focused)) {
        pressTarget = button->getFlags() & flagSwapOnHover ? IContext::twinName(focused) : focused;
    }
}

void FocusCheck::checkKeyPress(const std::string& acting, Violations& found) const {
    if (acting.empty() && !pressTarget.empty()) {
        found.push_back({"key-press", "a press key did nothing, though " + focused + " had the keyboard's focus"});
    } else if (acting != pressTarget) {
        found.push_back({"key-press", "a press key acted through " + acting + ", but the keyboard's focus was " +
                                          (focused.empty() ? std::string("nowhere") : "on " + focused) +
                                          (altHeld ? " and Alt was held" : "")});
    }
}

// The two screens are judged separately, so one change can add two violations.
void FocusCheck::checkScreenChange(const Screen* left, const Screen* entered, Violations& found) const {
    if (!left->getFocused().empty()) {
        found.push_back({"focus-kept", "the screen left keeps the focus on " + left->getFocused()});
    }
    if (!entered->getFocused().empty()) {
        found.push_back({"focus-kept", "the screen entered has the focus on " + entered->getFocused() + " already"});
    }
}

void FocusCheck::checkFocus(const Screen* screen, Violations& found) const {
    const std::string& name = screen->getFocused();
    if (name.empty()) {
        return;
    }
    const std::string highlight = keyboardHighlight(screen);
    IDrawing* shown = screen->findDrawing(highlight);
    // The focused button itself need only exist; visibility is asked of its highlight alone.
    if (!screen->findDrawing(name) || !shown || !shown->isVisible()) {
        found.push_back({"focus-highlight", name + " has the keyboard's focus, but " + highlight + " does not show"});
    }
}

}  // namespace kelvo::test
