#pragma once
// A shared_ptr that one thread may store while another reads it: the SDK's callbacks store loaded ads
// on the SDK's worker, the main loop reads them.

#include <memory>
#include <mutex>
#include <utility>

namespace ads {

template <class T>
class SharedSlot {
public:
    SharedSlot() = default;
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void store(std::shared_ptr<T> v) {
        std::shared_ptr<T> old;
        {
            std::lock_guard lock(mutex_);
            old = std::exchange(value_, std::move(v));
        }
        // `old` is released outside the lock: an ad's destructor may take locks of its own.
    }
    void reset() { store(nullptr); }
    /// Clears the slot and returns what it held.
    std::shared_ptr<T> take() {
        std::lock_guard lock(mutex_);
        return std::exchange(value_, nullptr);
    }
    explicit operator bool() const { return load() != nullptr; }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

}  // namespace ads
