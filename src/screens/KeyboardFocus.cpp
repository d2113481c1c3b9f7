#include "screens/KeyboardFocus.h"

#include <algorithm>

#include "draw/DrawingFlag.h"
#include "draw/IDrawing.h"
#include "screens/IContext.h"
#include "screens/Screen.h"

namespace kelvo {

void KeyboardFocus::move(int step) {
    std::vector<std::string> shown;
    std::copy_if(order.begin(), order.end(), std::back_inserter(shown),
                 [this](const std::string& name) { return showing(name); });
    if (shown.empty()) {
        return;
    }
    const auto at = std::find(shown.begin(), shown.end(), focused);
    const int count = static_cast<int>(shown.size());
    int next = step > 0 ? 0 : count - 1;
    if (at != shown.end()) {
        next = (static_cast<int>(at - shown.begin()) + step + count) % count;
    }
    focus(shown[static_cast<std::size_t>(next)]);
}

std::string KeyboardFocus::pressTarget() const {
    if (focused.empty() || !showing(focused)) {
        return "";
    }
    return swapsOnHover(focused) ? IContext::twinName(focused) : focused;
}

void KeyboardFocus::follow() {
    if (focused.empty() || showing(focused)) {
        return;
    }
    const std::string twin = IContext::twinName(focused);
    const bool twinTakesOver = std::find(order.begin(), order.end(), twin) != order.end() && showing(twin);
    drop();
    if (twinTakesOver) {
        focus(twin);
    }
}

void KeyboardFocus::drop() {
    if (!focused.empty()) {
        highlight(focused, false);
        focused.clear();
    }
}

// The pointer may have lit a button the keyboard never walks to, such as
// the level's arrows; its twin goes back all the same.
void KeyboardFocus::focus(const std::string& name) {
    for (const std::string& other : order) {
        if (other != name) {
            highlight(other, false);
        }
    }
    for (const auto& [other, drawing] : screen.drawings()) {
        if (other != name && swapsOnHover(other)) {
            highlight(other, false);
        }
    }
    focused = name;
    highlight(name, true);
}

bool KeyboardFocus::showing(const std::string& name) const {
    const IDrawing* button = screen.findDrawing(name);
    if (!button) {
        return false;
    }
    if (button->isVisible()) {
        return true;
    }
    const IDrawing* twin = screen.findDrawing(IContext::twinName(name));
    return swapsOnHover(name) && twin && twin->isVisible();
}

bool KeyboardFocus::swapsOnHover(const std::string& name) const {
    IDrawing* button = screen.findDrawing(name);
    return button && (button->getFlags() & flagSwapOnHover);
}

// A highlighted twin is the pointer's picture too; it is swapped back
// whichever way it came, so that a press never acts through it unseen. A
// button that went away with both its pictures stays away.
void KeyboardFocus::highlight(const std::string& name, bool on) {
    if (swapsOnHover(name)) {
        const IDrawing* twin = screen.findDrawing(IContext::twinName(name));
        const bool restingShows = screen.findDrawing(name)->isVisible();
        if (on && restingShows) {
            screen.swapTwin(name);
        } else if (!on && !restingShows && twin && twin->isVisible()) {
            screen.swapTwin(IContext::twinName(name));
        }
        return;
    }
    if (IDrawing* lit = screen.findDrawing(litName(name))) {
        lit->setVisible(on && showing(name));
    }
}

}  // namespace kelvo
