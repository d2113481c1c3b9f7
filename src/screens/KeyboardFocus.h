#pragma once

#include <string>
#include <vector>

namespace kelvo {

class Screen;

// The button that the keyboard has chosen on a screen, shown as the pointer
// shows one: a button with a highlighted twin swaps to it, any other button
// shows its lit picture (its name + "Lit") over itself. One button at a
// time shows a highlight, so the keyboard's choice turns out the pointer's.
// Only buttons that show take the focus, in the order the screen gives.
class KeyboardFocus {
public:
    explicit KeyboardFocus(Screen& screen) : screen(screen) {}
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    void setOrder(std::vector<std::string> names) { order = std::move(names); }
    bool hasOrder() const { return !order.empty(); }
    // The focused button's resting name; empty when nothing has the focus.
    const std::string& current() const { return focused; }

    // To the next (step 1) or previous (step -1) button that shows; from
    // no focus to the first or the last.
    void move(int step);
    // The drawing a press acts through: the highlighted twin, or the button
    // itself; empty without focus.
    std::string pressTarget() const;
    // After a press: a button that swapped for its twin (the sound switch)
    // passes the focus to the twin, one that went away loses it.
    void follow();
    void drop();

    static std::string litName(const std::string& name) { return name + "Lit"; }

private:
    bool showing(const std::string& name) const;
    bool swapsOnHover(const std::string& name) const;
    void highlight(const std::string& name, bool on);
    void focus(const std::string& name);

    Screen& screen;
    std::vector<std::string> order;
    std::string focused;
};

}  // namespace kelvo
