#pragma once
// Pending timed invocations, ordered by due time (scaled seconds) and then by the order they were made.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
struct OpInfo;

class InvokeScheduler {
public:
    /// Calls `op` (an operation without argument of the target's class, found once by the caller;
    /// `op.name` is the name cancelling and queries go by) on `target` at `due`, then every `rate`
    /// seconds when rate > 0.
    void schedule(Component& target, const OpInfo& op, double due, double rate);
    /// Cancels `name` on `target`, or everything on `target` when `name` is empty.
    void cancel(const Component& target, const std::string& name);
    bool isInvoking(const Component& target, const std::string& name) const;
    size_t pending() const { return queue_.size(); }
    /// Fires, in order, every invocation due at or before `now`. A repeating one is rescheduled before
    /// it runs, so cancelling itself from inside the call stops it.
    void runDue(double now, const std::function<void(Component&, const OpInfo&)>& call);

private:
    struct Key {
        double due;
        uint64_t seq;
        bool operator<(const Key& o) const { return due < o.due || (due == o.due && seq < o.seq); }
        bool operator==(const Key& o) const { return seq == o.seq; }
    };
    struct Entry {
        std::weak_ptr<Component> target;
        const Component* raw;
        const OpInfo* op;  // owned by the registry, which outlives every engine
        double rate;
    };
    void insert(const Key& k, Entry e);
    void unindex(const Component* c, const Key& k);

    std::map<Key, Entry> queue_;
    std::unordered_map<const Component*, std::vector<Key>> byTarget_;
    uint64_t seq_ = 0;
};

}  // namespace engine
