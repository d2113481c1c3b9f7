#pragma once

#include "draw/IDrawing.h"

namespace kelvo {

// A drawing made of two others, such as the crane and the wagon hanging on
// it. The parts are registered drawings in their own right; this only
// points to them and owns neither.
class ComposedDrawing final : public IDrawing {
public:
    ComposedDrawing();
    ~ComposedDrawing() = default;

    void updateHover(Point pointer) override;
    bool overlaps(IDrawing* other) override;
    std::int32_t getFlags() override;
    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    void release() override;
    void moveBy(Point delta) override;
    void setPosition(Point position) override;

    void setChildren(IDrawing* a, IDrawing* b);
    IDrawing* getFirst() const { return first; }
    IDrawing* getSecond() const { return second; }

private:
    IDrawing* first = nullptr;
    IDrawing* second = nullptr;
};

}  // namespace kelvo
