#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "puzzle/CraneCommand.h"
#include "puzzle/Wagon.h"
#include "puzzle/WagonList.h"

namespace kelvo {

// The yard and its crane, and every rule of how they move: the incoming
// track, the siding, the outgoing track and the wagon the crane holds, the
// crane's station, its height and its hook. The play screen's six commands
// are accepted or refused here; the play screen animates what the yard
// decides, and Show why's search tries the same commands on copies.
//
// A wagon taken from the incoming track rolls in and stands under the
// track station, held but not hooked. Lowered onto it, the crane hooks it;
// lowered again, it sets it down. A standing wagon may roll out to the
// outgoing train; a hooked one goes with the crane and is set on the
// siding, which is a stack: the last wagon set down is the first one the
// empty crane can reach.
class Yard {
public:
    enum class Station { Siding, Track };
    // What the end of a command did besides moving the crane.
    enum class Arrival { Nothing, Hooked, Unhooked, Delivered };

    // The wagons' own moves, which refuse only what the tracks cannot do:
    // taking while the crane holds a wagon or from an empty track, and
    // putting down with an empty crane. A refused move returns false and
    // changes nothing.
    void addWagon(const Wagon& wagon);
    bool takeFromIncoming();
    bool takeFromSiding();
    bool dropOnSiding();
    bool deliver();

    // A command of the play screen. It is refused while another is under
    // way, and the wagons roll only during a game; the crane answers the
    // arrows at any time. An accepted command is under way until finish().
    bool obey(CraneCommand command, bool inGame);
    // The command under way has reached its end: what happens there.
    Arrival finish();

    // The puzzle lets go of the wagons on its tracks, as when a game ends;
    // the held wagon stays on the crane, and the wagons on the siding stand
    // on there until the scene is set back.
    void forgetTracks();
    // The crane holds nothing and nothing hangs on its hook.
    void emptyCrane();
    // The scene as every game begins: the crane raised over the track with
    // nothing on its hook, nothing under way and nothing standing on the
    // siding. The tracks and the held wagon are left as they are.
    void setBack();

    const WagonList& incoming() const { return incomingTrack; }
    const WagonList& siding() const { return sidingTrack; }
    // The outgoing list: whatever the puzzle keeps in front, then the
    // wagons delivered.
    const WagonList& outgoing() const { return outgoingTrack; }
    WagonList& outgoing() { return outgoingTrack; }
    bool isHolding() const { return held.number() != -1; }
    const Wagon& heldWagon() const { return held; }
    Station station() const { return at; }
    bool isLowered() const { return lowered; }
    // The held wagon hangs on the hook rather than standing under the crane.
    bool isHooked() const { return hooked; }
    // The wagons the lowered crane comes down onto at the siding.
    std::int32_t standingOnSiding() const { return standing; }
    std::optional<CraneCommand> underWay() const { return moving; }

    // Everything the yard holds, in words: two yards are alike exactly
    // when they read the same.
    std::string describe() const;

private:
    Arrival comeDown();

    WagonList incomingTrack;
    WagonList sidingTrack;
    WagonList outgoingTrack;
    Wagon held;
    Station at = Station::Track;
    bool lowered = false;
    bool hooked = false;
    // Set down and taken by the crane's moves like the siding's wagons, but
    // kept when the puzzle lets go of them: a finished game's wagons still
    // stand where they were set down.
    std::int32_t standing = 0;
    std::optional<CraneCommand> moving;
};

}  // namespace kelvo
