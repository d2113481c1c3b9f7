#pragma once

namespace kelvo {

// The bits of a drawing's flags that say how screens react to it. Drawings
// also carry a few unnamed bits (0x40, 0x80, 0x100, 0x200, 0x800) that
// nothing acts on; they only show in the value getFlags reports.
enum DrawingFlag : int {
    flagStartGame = 0x1,
    flagToggleSound = 0x2,
    flagSwapOnHover = 0x4,
    flagSwapOnLeave = 0x8,
    flagBackToMenu = 0x10,
    flagShowAbout = 0x20,
    flagSolid = 0x400,
    flagFree = 0x1000,
    flagCarried = 0x2000,
    flagDeclareImpossible = 0x4000,
    flagShowHowToPlay = 0x8000,
    flagNextPage = 0x10000,
    flagPreviousPage = 0x20000,
    // After a verdict: the fewest moves that form the order, or the three
    // wagons that keep it from being formed.
    flagShowWhy = 0x40000,
};

}  // namespace kelvo
