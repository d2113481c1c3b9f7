#include "puzzle/Yard.h"

namespace kelvo {

namespace {

const char* commandName(CraneCommand command) {
    switch (command) {
        case CraneCommand::RollIn: return "rolling in";
        case CraneCommand::RollOut: return "rolling out";
        case CraneCommand::Raise: return "raising";
        case CraneCommand::Lower: return "lowering";
        case CraneCommand::ToSiding: return "going to the siding";
        case CraneCommand::ToTrack: return "going to the track";
    }
    return "?";
}

std::string numbers(const WagonList& track) {
    std::string text = "[";
    for (std::int32_t i = 0; i < track.size(); ++i) {
        text += (i > 0 ? " " : "") + std::to_string(track.at(i).number());
    }
    return text + "]";
}

}  // namespace

void Yard::addWagon(const Wagon& wagon) { incomingTrack.pushBack(wagon); }

bool Yard::takeFromIncoming() {
    if (incomingTrack.empty() || isHolding()) {
        return false;
    }
    held = incomingTrack.at(0);
    incomingTrack.popFront();
    return true;
}

bool Yard::takeFromSiding() {
    if (sidingTrack.empty() || isHolding()) {
        return false;
    }
    held = sidingTrack.at(0);
    sidingTrack.popFront();
    --standing;
    return true;
}

bool Yard::dropOnSiding() {
    if (!isHolding()) {
        return false;
    }
    sidingTrack.pushFront(held);
    ++standing;
    emptyCrane();
    return true;
}

bool Yard::deliver() {
    if (!isHolding()) {
        return false;
    }
    outgoingTrack.pushBack(held);
    emptyCrane();
    return true;
}

// Down at the track station the crane stands over the wagon there, which
// can then neither roll nor be joined by another.
bool Yard::obey(CraneCommand command, bool inGame) {
    if (moving) {
        return false;
    }
    const bool downAtTrack = lowered && at == Station::Track;
    switch (command) {
        case CraneCommand::Raise:
            lowered = false;
            break;
        case CraneCommand::Lower:
            lowered = true;
            break;
        case CraneCommand::ToSiding:
            if (lowered || at == Station::Siding) {
                return false;
            }
            at = Station::Siding;
            break;
        case CraneCommand::ToTrack:
            if (lowered || at == Station::Track) {
                return false;
            }
            at = Station::Track;
            break;
        case CraneCommand::RollIn:
            // Taking the wagon is the move itself, so it comes last.
            if (!inGame || downAtTrack || !takeFromIncoming()) {
                return false;
            }
            break;
        case CraneCommand::RollOut:
            if (!inGame || downAtTrack || !isHolding() || hooked) {
                return false;
            }
            break;
    }
    moving = command;
    return true;
}

// The crane moves as soon as a command is accepted; only lowering and
// rolling out change something more once they end.
Yard::Arrival Yard::finish() {
    if (!moving) {
        return Arrival::Nothing;
    }
    const CraneCommand ended = *moving;
    moving.reset();
    if (ended == CraneCommand::Lower) {
        return comeDown();
    }
    if (ended == CraneCommand::RollOut && deliver()) {
        return Arrival::Delivered;
    }
    return Arrival::Nothing;
}

// At the track station the crane hooks the standing wagon or sets the
// hanging one down again; the wagon stays the held one either way. At the
// siding it sets a hanging wagon on top of the stack, or, empty, takes the
// top wagon.
Yard::Arrival Yard::comeDown() {
    if (at == Station::Track) {
        if (!isHolding()) {
            return Arrival::Nothing;
        }
        hooked = !hooked;
        return hooked ? Arrival::Hooked : Arrival::Unhooked;
    }
    if (isHolding()) {
        return hooked && dropOnSiding() ? Arrival::Unhooked : Arrival::Nothing;
    }
    if (!takeFromSiding()) {
        return Arrival::Nothing;
    }
    hooked = true;
    return Arrival::Hooked;
}

void Yard::forgetTracks() {
    incomingTrack.clear();
    sidingTrack.clear();
    outgoingTrack.clear();
}

void Yard::emptyCrane() {
    held = Wagon();
    hooked = false;
}

void Yard::setBack() {
    at = Station::Track;
    lowered = false;
    hooked = false;
    standing = 0;
    moving.reset();
}

std::string Yard::describe() const {
    std::string text = "incoming " + numbers(incomingTrack) + ", siding " + numbers(sidingTrack) + ", outgoing " +
                       numbers(outgoingTrack) + ", held " + std::to_string(held.number());
    text += hooked ? " on the hook" : "";
    text += std::string(", crane ") + (lowered ? "down" : "up") + " at the " +
            (at == Station::Track ? "track" : "siding");
    text += ", " + std::to_string(standing) + " standing on the siding";
    return moving ? text + ", " + commandName(*moving) : text;
}

}  // namespace kelvo
