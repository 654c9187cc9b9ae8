#pragma once
// An ad's event: handlers subscribed with += (from any thread) and invoked by the SDK on its worker.

#include <functional>
#include <mutex>
#include <vector>

namespace ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; every handler added runs, in order, each time the event fires.
    void operator+=(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    /// Runs the handlers outside the lock, so a handler may subscribe further handlers.
    void invoke(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy)
            if (h) h(args...);
    }
    size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace ads
