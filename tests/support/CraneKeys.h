#pragma once

#include <allegro5/allegro.h>

#include "puzzle/CraneCommand.h"

namespace kelvo::test {

// The key the player presses for each of the crane's commands.
inline int keyFor(CraneCommand command) {
    switch (command) {
        case CraneCommand::RollIn: return ALLEGRO_KEY_A;
        case CraneCommand::RollOut: return ALLEGRO_KEY_D;
        case CraneCommand::Raise: return ALLEGRO_KEY_UP;
        case CraneCommand::Lower: return ALLEGRO_KEY_DOWN;
        case CraneCommand::ToSiding: return ALLEGRO_KEY_LEFT;
        case CraneCommand::ToTrack: return ALLEGRO_KEY_RIGHT;
    }
    return 0;
}

}  // namespace kelvo::test
