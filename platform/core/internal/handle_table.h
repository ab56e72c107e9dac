#pragma once
// A table of objects addressed by 16-bit handles. New handles go round the whole range before a
// freed one is used again, so that a stale handle rarely finds a new object.

#include <memory>
#include <vector>

#include "platform/win_types.h"

namespace platform {

template <typename Object>
class HandleTable {
  public:
    // Handles start at first; a table may keep small values free so that they are never valid.
    explicit HandleTable(WORD first = 1)
        : slots_(65536), first_(first), next_(static_cast<WORD>(first - 1)) {}

    // 0 when every handle from first up is in use.
    WORD add(std::unique_ptr<Object> object) {
        for (int tries = 0; tries < 65535; ++tries) {
            next_ = static_cast<WORD>(next_ == 65535 ? first_ : next_ + 1);
            if (!slots_[next_]) {
                slots_[next_] = std::move(object);
                live_.push_back(next_);
                return next_;
            }
        }
        return 0;
    }
    Object* find(WORD handle) const { return handle == 0 ? nullptr : slots_[handle].get(); }
    void remove(WORD handle) {
        if (handle != 0 && slots_[handle]) {
            slots_[handle].reset();
            std::erase(live_, handle);
        }
    }
    std::size_t size() const { return live_.size(); }
    // Live handles, oldest first.
    const std::vector<WORD>& handles() const { return live_; }
    void clear() {
        for (WORD handle : live_)
            slots_[handle].reset();
        live_.clear();
    }

  private:
    std::vector<std::unique_ptr<Object>> slots_;
    WORD first_ = 1;
    WORD next_ = 0;
    std::vector<WORD> live_;
};

}  // namespace platform
