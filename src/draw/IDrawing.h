#pragma once

#include <cstdint>

#include "draw/Point.h"

namespace kelvo {

// Anything a screen shows: a position, a hover and a visible flag, and the
// DrawingFlag bits. Drawings live in the application's registry for the
// whole run and are never deleted through this interface.
class IDrawing {
public:
    IDrawing(Point position, std::int32_t flags, bool visible);

    virtual void updateHover(Point pointer) = 0;
    virtual bool overlaps(IDrawing* other) = 0;
    virtual std::int32_t getFlags() = 0;
    virtual std::int32_t getWidth() = 0;
    virtual std::int32_t getHeight() = 0;
    virtual void release() = 0;
    virtual void moveBy(Point delta) = 0;
    virtual void setPosition(Point position) = 0;

    Point getPosition() const { return position; }
    bool isHovered() const { return hover; }
    void addFlags(int mask) { flags |= mask; }
    void removeFlags(int mask) { flags &= ~mask; }
    bool isVisible() const { return visible; }
    void setVisible(bool v) { visible = v; }

protected:
    ~IDrawing() = default;

    Point position;
    bool hover = false;
    bool visible;
    std::int32_t flags;
};

}  // namespace kelvo
