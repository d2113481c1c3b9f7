/*
 * Turns the steps of a fuzz script into lines of text and back, and tells how much time each step
 * lets pass. The named makers build a step by setting the values its kind needs; parse reads a
 * line, checks its values and calls those makers, and line writes the same words from the stored
 * values. Both directions share the tables and words below, so a change there alters what is
 * written and what is accepted alike. The time of a run of frames comes from its refresh rate, its
 * time per frame or the drawing timer, in that order.
 */
#include "fuzz/Step.h"

#include <cctype>
#include <sstream>
#include <utility>

#include <allegro5/keycodes.h>

#include "app/KelvoGUI.h"

namespace kelvo::test {

namespace {

// The keys a script names. Q and Ctrl are not among them: Ctrl+Q would end
// the game, and the run with it.
const std::pair<const char*, int> keyNames[] = {
    {"Up", ALLEGRO_KEY_UP},         {"Down", ALLEGRO_KEY_DOWN},         {"Left", ALLEGRO_KEY_LEFT},
    {"Right", ALLEGRO_KEY_RIGHT},   {"A", ALLEGRO_KEY_A},               {"D", ALLEGRO_KEY_D},
    {"Escape", ALLEGRO_KEY_ESCAPE}, {"Space", ALLEGRO_KEY_SPACE},       {"F11", ALLEGRO_KEY_F11},
    {"Enter", ALLEGRO_KEY_ENTER},   {"PadEnter", ALLEGRO_KEY_PAD_ENTER}, {"Tab", ALLEGRO_KEY_TAB},
    {"P", ALLEGRO_KEY_P},           {"Pause", ALLEGRO_KEY_PAUSE},       {"I", ALLEGRO_KEY_I},
    {"M", ALLEGRO_KEY_M},           {"W", ALLEGRO_KEY_W},               {"LShift", ALLEGRO_KEY_LSHIFT},
};

// Written before the key's name while the modifier is held, as in "Alt+Enter".
const std::pair<const char*, int> modifierNames[] = {
    {"Alt+", ALLEGRO_KEYMOD_ALT},
    {"Shift+", ALLEGRO_KEYMOD_SHIFT},
};

// Read from word to kind by parse and from kind to word by kindWord. MoveAt and SwitchIn have no
// row because they share a word with MoveTo and SwitchOut: parse first finds the row's kind, then
// tells the two apart by what follows the word.
const std::pair<const char*, Step::Kind> wordKinds[] = {
    {"anim", Step::Kind::Anim},       {"play", Step::Kind::Play},       {"wait", Step::Kind::Wait},
    {"draw", Step::Kind::Draw},       {"frames", Step::Kind::Frames},   {"rest", Step::Kind::Rest},
    {"char", Step::Kind::KeyChar},    {"down", Step::Kind::KeyDown},    {"up", Step::Kind::KeyUp},
    {"move", Step::Kind::MoveTo},     {"press", Step::Kind::Press},     {"release", Step::Kind::Release},
    {"resize", Step::Kind::Resize},   {"switch", Step::Kind::SwitchOut},  // "switch out" or "switch in"
    {"stop-frames", Step::Kind::StopFrames}, {"one-tick-per-frame", Step::Kind::OneTickPerFrame},
};

const char* const switchOutWord = "out";
const char* const switchInWord = "in";

// "frames N at 60 Hz" and "frames N taking 50 ms".
const char* const refreshWord = "at";
const char* const refreshUnit = "Hz";
const char* const heldWord = "taking";
const char* const heldUnit = "ms";

std::optional<int> keycodeNamed(const std::string& name) {
    for (const auto& [known, code] : keyNames) {
        if (name == known) return code;
    }
    return std::nullopt;
}

std::string keyName(int keycode) {
    for (const auto& [name, code] : keyNames) {
        if (code == keycode) return name;
    }
    return std::to_string(keycode);
}

// The two kinds without a row in wordKinds are answered first; the search would otherwise end at
// the question mark for them.
std::string kindWord(Step::Kind kind) {
    if (kind == Step::Kind::MoveAt) return "move";
    if (kind == Step::Kind::SwitchIn) return "switch";
    for (const auto& [word, known] : wordKinds) {
        if (kind == known) return word;
    }
    return "?";
}

}  // namespace

Step Step::tick(Kind kind) { return Step(kind); }

Step Step::frames(int count) {
    Step step(Kind::Frames);
    step.count_ = count;
    return step;
}

// Sets the rate and leaves the time per frame alone, as framesTaking does the other way round, so
// a run made here carries one of the two at most.
Step Step::framesAt(int count, int hertz) {
    Step step = frames(count);
    step.hertz_ = hertz;
    return step;
}

Step Step::framesTaking(int count, int milliseconds) {
    Step step = frames(count);
    step.milliseconds_ = milliseconds;
    return step;
}

Step Step::wait(int milliseconds) {
    Step step(Kind::Wait);
    step.count_ = milliseconds;
    return step;
}

Step Step::key(Kind kind, int keycode, int modifiers) {
    Step step(kind);
    step.keycode_ = keycode;
    step.modifiers_ = modifiers;
    return step;
}

// The name goes into the script as it is, and parse reads back a single word that begins with
// neither a digit nor a minus sign. A name has to keep to that for its line to give the same step
// again.
Step Step::moveTo(const std::string& drawing) {
    Step step(Kind::MoveTo);
    step.drawing_ = drawing;
    return step;
}

Step Step::moveAt(int x, int y) {
    Step step(Kind::MoveAt);
    step.x_ = x;
    step.y_ = y;
    return step;
}

Step Step::resize(int width, int height) {
    Step step(Kind::Resize);
    step.width_ = width;
    step.height_ = height;
    return step;
}

// The 1.0 makes this a division of floating-point numbers, so the fraction of a second survives
// until the cast to the clock's own unit.
GameClock::Span Step::tickTime() {
    return std::chrono::duration_cast<GameClock::Span>(std::chrono::duration<double>(1.0 / KelvoGUI::frameRate));
}

// A rate above zero goes before a time per frame, and with neither the frame lasts one tick. At 50
// Hz a frame takes 1.0 / 50 seconds, which is 20 ms.
GameClock::Span Step::frameTime() const {
    if (hertz_ > 0) {
        return std::chrono::duration_cast<GameClock::Span>(std::chrono::duration<double>(1.0 / hertz_));
    }
    if (milliseconds_ > 0) {
        return std::chrono::milliseconds(milliseconds_);
    }
    return tickTime();
}

// What count_ means depends on the kind: milliseconds for a wait, frames for a run. "wait 250"
// gives 250 ms, "frames 30 at 50 Hz" gives 30 times 20 ms, or 600 ms, and "frames 4 taking 50 ms"
// gives 200 ms. Kinds not named here, such as keys and pointer moves, count as taking no time.
GameClock::Span Step::timePassed() const {
    switch (kind_) {
        case Kind::Play:
            return std::chrono::seconds(1);
        case Kind::Wait:
            return std::chrono::milliseconds(count_);
        case Kind::Frames:
            return count_ * frameTime();
        default:
            return GameClock::Span::zero();
    }
}

// Works on a copy, so a run keeps its rate or time per frame when Shrinker cuts its count: "frames
// 40 at 60 Hz" becomes "frames 20 at 60 Hz". The count is not checked here; Shrinker's halving
// asks for 1 or more, the least that parse accepts.
Step Step::withCount(int count) const {
    Step step = *this;
    step.count_ = count;
    return step;
}

std::optional<Step> Step::parse(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    // An empty or blank line has no first word and gives no step, as does a line whose first word
    // is not in the table.
    if (!(words >> word)) return std::nullopt;
    std::optional<Kind> kind;
    for (const auto& [known, k] : wordKinds) {
        if (word == known) kind = k;
    }
    if (!kind) return std::nullopt;
    switch (*kind) {
        case Kind::Frames: {
            int count = 0;
            if (!(words >> count) || count < 1) return std::nullopt;
            std::string how;
            // With nothing after the count the frames keep the timer's pace. Once a further word
            // is there, the amount and the unit must follow, and the unit must belong to that
            // word: "frames 5 at 60 ms" is refused.
            if (!(words >> how)) return frames(count);
            int amount = 0;
            std::string unit;
            if (!(words >> amount >> unit) || amount < 1) return std::nullopt;
            if (how == refreshWord && unit == refreshUnit) return framesAt(count, amount);
            if (how == heldWord && unit == heldUnit) return framesTaking(count, amount);
            return std::nullopt;
        }
        case Kind::Wait: {
            int milliseconds = 0;
            if (!(words >> milliseconds) || milliseconds < 1) return std::nullopt;
            return wait(milliseconds);
        }
        case Kind::KeyChar:
        case Kind::KeyDown:
        case Kind::KeyUp: {
            std::string name;
            // A missing name stays empty, matches no known key and is refused below.
            words >> name;
            int modifiers = 0;
            // Each prefix is tried once, in the table's order, and cut off before the next is
            // tried. "Alt+Shift+Tab" loses "Alt+", then "Shift+", and leaves "Tab";
            // "Shift+Alt+Tab" would leave "Alt+Tab", which is no key's name. The line method
            // writes the prefixes in this same order.
            for (const auto& [prefix, modifier] : modifierNames) {
                const std::string written = prefix;
                if (name.rfind(written, 0) == 0) {
                    modifiers |= modifier;
                    name.erase(0, written.size());
                }
            }
            const std::optional<int> code = keycodeNamed(name);
            if (!code) return std::nullopt;
            return key(*kind, *code, modifiers);
        }
        case Kind::MoveTo: {
            std::string target;
            if (!(words >> target)) return std::nullopt;
            // The first character decides between a place and a drawing: "move 10 20" goes to a
            // point, "move sound" to the drawing of that name. The cast is needed because isdigit
            // is undefined for negative char values.
            const bool isNumber = std::isdigit(static_cast<unsigned char>(target[0])) || target[0] == '-';
            if (!isNumber) return moveTo(target);
            int y = 0;
            if (!(words >> y)) return std::nullopt;
            return moveAt(std::stoi(target), y);
        }
        case Kind::Resize: {
            int width = 0;
            int height = 0;
            if (!(words >> width >> height) || width < 1 || height < 1) return std::nullopt;
            return resize(width, height);
        }
        case Kind::SwitchOut: {
            std::string way;
            words >> way;
            if (way == switchOutWord) return tick(Kind::SwitchOut);
            if (way == switchInWord) return tick(Kind::SwitchIn);
            return std::nullopt;
        }
        default:
            return tick(*kind);
    }
}

std::string Step::line() const {
    const std::string word = kindWord(kind_);
    switch (kind_) {
        case Kind::Frames: {
            const std::string run = word + " " + std::to_string(count_);
            // The rate is looked at before the time per frame, the same order as in frameTime, so
            // the text names the pace that the step really has.
            if (hertz_ > 0) return run + " " + refreshWord + " " + std::to_string(hertz_) + " " + refreshUnit;
            if (milliseconds_ > 0) return run + " " + heldWord + " " + std::to_string(milliseconds_) + " " + heldUnit;
            return run;
        }
        case Kind::Wait:
            return word + " " + std::to_string(count_);
        case Kind::KeyChar:
        case Kind::KeyDown:
        case Kind::KeyUp: {
            std::string held;
            for (const auto& [prefix, modifier] : modifierNames) {
                if (modifiers_ & modifier) held += prefix;
            }
            return word + " " + held + keyName(keycode_);
        }
        case Kind::MoveTo:
            return word + " " + drawing_;
        case Kind::MoveAt:
            return word + " " + std::to_string(x_) + " " + std::to_string(y_);
        case Kind::Resize:
            return word + " " + std::to_string(width_) + " " + std::to_string(height_);
        case Kind::SwitchOut:
            return word + " " + switchOutWord;
        case Kind::SwitchIn:
            return word + " " + switchInWord;
        default:
            return word;
    }
}

}  // namespace kelvo::test
