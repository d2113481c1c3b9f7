/*
 * Keeps the wagons in a ring closed by the sentinel, so linking and unlinking need no special case
 * for an empty list or an end. Insertions go through insertBefore and removals through unlink,
 * which keep the links and the size in step.
 */
#include "puzzle/WagonList.h"

#include <utility>

namespace kelvo {

WagonList::WagonList() : sentinel(new Node{Wagon(), nullptr, nullptr}) {
    sentinel->next = sentinel;
    sentinel->previous = sentinel;
}

WagonList::~WagonList() {
    clear();
    delete sentinel;
}

// Delegating first gives a closed, empty ring to append to.
WagonList::WagonList(const WagonList& other) : WagonList() {
    for (Node* node = other.sentinel->next; node != other.sentinel; node = node->next) {
        pushBack(node->wagon);
    }
}

WagonList& WagonList::operator=(const WagonList& other) {
    WagonList copy(other);
    // The old nodes pass to the local copy, which frees them on return; self-assignment works too.
    std::swap(sentinel, copy.sentinel);
    std::swap(size_, copy.size_);
    return *this;
}

void WagonList::pushBack(const Wagon& wagon) { insertBefore(sentinel, wagon); }

void WagonList::pushFront(const Wagon& wagon) { insertBefore(sentinel->next, wagon); }

void WagonList::popFront() {
    if (!empty()) {
        unlink(sentinel->next);
    }
}

Wagon& WagonList::at(std::int32_t index) { return nodeAt(index)->wagon; }

const Wagon& WagonList::at(std::int32_t index) const { return nodeAt(index)->wagon; }

void WagonList::removeAt(std::int32_t index) { unlink(nodeAt(index)); }

void WagonList::clear() {
    while (!empty()) {
        popFront();
    }
}

void WagonList::insertBefore(Node* position, const Wagon& wagon) {
    Node* node = new Node{wagon, position, position->previous};
    position->previous->next = node;
    position->previous = node;
    ++size_;
}

void WagonList::unlink(Node* node) {
    node->previous->next = node->next;
    node->next->previous = node->previous;
    delete node;
    --size_;
}

// The index is not checked and must lie from 0 to size - 1, since size itself lands on the
// sentinel.
WagonList::Node* WagonList::nodeAt(std::int32_t index) const {
    Node* node = sentinel->next;
    for (std::int32_t i = 0; i < index; ++i) {
        node = node->next;
    }
    return node;
}

}  // namespace kelvo
