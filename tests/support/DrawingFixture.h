#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "draw/Drawing.h"
#include "support/AllegroEnvironment.h"

namespace kelvo::test {

// Makes drawings with blank pictures of a given size and releases whatever
// picture they still hold at the end of the test.
class DrawingFixture : public ::testing::Test {
protected:
    ~DrawingFixture() override {
        for (auto& drawing : owned) {
            drawing->release();
        }
    }

    Drawing* make(Point position, int width, int height, int flags = 0, bool visible = true) {
        owned.push_back(std::make_unique<Drawing>(position, makeBitmap(width, height), flags, visible));
        return owned.back().get();
    }

private:
    std::vector<std::unique_ptr<Drawing>> owned;
};

}  // namespace kelvo::test
