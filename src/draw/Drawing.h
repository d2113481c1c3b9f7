#pragma once

#include "draw/IDrawing.h"

struct ALLEGRO_BITMAP;

namespace kelvo {

// A drawing made of one loaded image, which it owns until release().
class Drawing final : public IDrawing {
public:
    Drawing(Point position, ALLEGRO_BITMAP* bitmap, std::int32_t flags, bool visible);
    ~Drawing() = default;

    void updateHover(Point pointer) override;
    bool overlaps(IDrawing* other) override;
    std::int32_t getFlags() override;
    std::int32_t getWidth() override;
    std::int32_t getHeight() override;
    void release() override;
    void moveBy(Point delta) override;
    void setPosition(Point position) override;

    ALLEGRO_BITMAP* getBitmap() const { return bitmap; }

private:
    ALLEGRO_BITMAP* bitmap;
};

}  // namespace kelvo
