#pragma once

#include <string>

#include <allegro5/allegro.h>

#include "fuzz/PointerLog.h"
#include "fuzz/TrainCheck.h"
#include "fuzz/Violation.h"

namespace kelvo {
class KelvoGUI;
class Screen;
}  // namespace kelvo

namespace kelvo::test {

// What must hold after every event the application handles and after every
// redraw: one picture of each button and signal shows, the sound switch
// tells the truth, the how-to-play pages agree with their markers, the
// start sequence shows the screens it should with a full clock, the train
// is in order, and a press acts only through a button that the pointer was
// seen over on this screen.
class InvariantChecker {
public:
    explicit InvariantChecker(KelvoGUI& gui);

    void beforeEvent(const ALLEGRO_EVENT& event);
    void afterEvent(const ALLEGRO_EVENT& event, Violations& found);
    void afterRedraw(Violations& found);

private:
    struct Before {
        const Screen* screen = nullptr;
        bool soundOn = false;
        int pageX = 0;
        bool gameOver = true;
        std::string soundPicture;
    };

    void checkState(Violations& found);
    void checkTwins(Violations& found);
    void checkPages(Violations& found);
    void checkStartSequence(Violations& found);
    void checkPress(Violations& found);
    std::string actingButton() const;
    std::string visibleSoundPicture(const Screen* screen) const;
    int currentScreenId() const;

    KelvoGUI& gui;
    TrainCheck train;
    PointerLog pointers;
    Before before;
};

}  // namespace kelvo::test
