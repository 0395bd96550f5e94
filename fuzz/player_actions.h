// The player's actions of a fuzz input: one byte each, taken in order from a
// part of the input; 0 once they are used up.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zantera::fuzz {

class Actions {
public:
    Actions(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Next() { return Empty() ? 0 : data_[pos_++]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Thrown inside a modal wait that has no action left to end it.
struct OutOfActions {};

}  // namespace zantera::fuzz
