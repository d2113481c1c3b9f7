/*
 * Keeps the distinct pointer places of each screen until newVisit drops them all.
 */
#include "fuzz/PointerLog.h"

#include "fuzz/PointerCheck.h"

namespace kelvo::test {

void PointerLog::record(const Screen* screen, Point pointer) { seen[screen].insert({pointer.x, pointer.y}); }

void PointerLog::newVisit() { seen.clear(); }

bool PointerLog::sawOver(const Screen* screen, IDrawing* drawing) const {
    auto entry = seen.find(screen);
    if (entry == seen.end() || !drawing) {
        return false;
    }
    for (const auto& [x, y] : entry->second) {
        // The area is the drawing's present one, even for places recorded before it moved.
        if (inHoverArea(drawing, Point(x, y))) {
            return true;
        }
    }
    return false;
}

}  // namespace kelvo::test
