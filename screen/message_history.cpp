/*
 * Back starts browsing and steps toward the oldest entry; Forward steps newer and ends browsing
 * once it passes end_.
 */
#include "screen/message_history.h"

namespace zantera {

bool MessageHistory::Back(std::size_t count, bool newestShown) {
    if (at_) {
        if (*at_ > 0) --*at_;
        return true;  // the oldest stays shown
    }
    // With count 5 and the newest shown, end_ is 4, so the first entry shown is 3.
    end_ = newestShown && count > 0 ? count - 1 : count;
    if (end_ == 0) return false;
    at_ = end_ - 1;
    return true;
}

bool MessageHistory::Forward() {
    if (!at_) return false;
    if (*at_ + 1 >= end_) {
        at_.reset();
        return false;
    }
    ++*at_;
    return true;
}

}  // namespace zantera
