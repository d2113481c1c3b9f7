#include "fuzz/PointerLog.h"

#include "draw/IDrawing.h"

namespace kelvo::test {

void PointerLog::record(const Screen* screen, Point pointer) { seen[screen].insert({pointer.x, pointer.y}); }

void PointerLog::newVisit() { seen.clear(); }

bool PointerLog::sawOver(const Screen* screen, IDrawing* drawing) const {
    auto entry = seen.find(screen);
    if (entry == seen.end() || !drawing) {
        return false;
    }
    const Point p = drawing->getPosition();
    const int right = p.x + drawing->getWidth();
    const int bottom = p.y + drawing->getHeight();
    for (const auto& [x, y] : entry->second) {
        if (p.x <= x && x <= right && p.y <= y && y <= bottom) {
            return true;
        }
    }
    return false;
}

}  // namespace kelvo::test
