#pragma once

namespace kelvo {

// The bits of a drawing's flags that say how screens react to it, and the
// inert bits, which nothing acts on: some drawings carry them all the same,
// and they show in the value getFlags reports.
enum DrawingFlag : int {
    flagStartGame = 0x1,
    flagToggleSound = 0x2,
    flagSwapOnHover = 0x4,
    flagSwapOnLeave = 0x8,
    flagBackToMenu = 0x10,
    flagShowAbout = 0x20,
    inertBit40 = 0x40,
    inertBit80 = 0x80,
    inertBit100 = 0x100,
    inertBit200 = 0x200,
    flagSolid = 0x400,
    inertBit800 = 0x800,
    flagFree = 0x1000,
    flagCarried = 0x2000,
    flagDeclareImpossible = 0x4000,
    flagShowHowToPlay = 0x8000,
    flagNextPage = 0x10000,
    flagPreviousPage = 0x20000,
    // After a verdict: the fewest moves that form the order, or the three
    // wagons that keep it from being formed.
    flagShowWhy = 0x40000,
    // The menu's arrows beside the level's name.
    flagPreviousLevel = 0x80000,
    flagNextLevel = 0x200000,
    // After a game of the day: the line that tells how it went, copied to
    // the clipboard.
    flagShare = 0x400000,
    // The menu's button that starts today's order of the level chosen.
    flagStartDay = 0x800000,
};

}  // namespace kelvo
