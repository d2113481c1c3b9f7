#pragma once

#include <cstdint>

#include "puzzle/Wagon.h"

namespace kelvo {

// A circular doubly linked list of wagons with one sentinel node that stands
// before the front and after the back. The lists of a puzzle hold at most
// ten wagons, so walking the links to a position is cheap enough. A copy
// has nodes of its own, so that a search can try a move on a copy of a yard.
class WagonList {
public:
    WagonList();
    ~WagonList();
    WagonList(const WagonList& other);
    WagonList& operator=(const WagonList& other);

    void pushBack(const Wagon& wagon);
    void pushFront(const Wagon& wagon);
    void popFront();
    Wagon& at(std::int32_t index);
    const Wagon& at(std::int32_t index) const;
    void removeAt(std::int32_t index);
    std::int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear();

private:
    struct Node {
        Wagon wagon;
        Node* next;
        Node* previous;
    };

    void insertBefore(Node* position, const Wagon& wagon);
    void unlink(Node* node);
    Node* nodeAt(std::int32_t index) const;

    Node* sentinel;
    std::int32_t size_ = 0;
};

}  // namespace kelvo
