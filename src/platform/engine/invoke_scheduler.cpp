/*
 * Holds delayed and repeating calls in a queue by due time and runs those that have come due.
 * byTarget_ lists the queue keys of each component, so cancel and isInvoking look only at that
 * component's calls. insert and unindex keep the two in step, and runDue takes an entry out of
 * both before calling it.
 */
#include "platform/engine/invoke_scheduler.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/registry.h"

namespace engine {

void InvokeScheduler::insert(const Key& k, Entry e) {
    byTarget_[e.raw].push_back(k);
    queue_.emplace(k, std::move(e));
}

void InvokeScheduler::unindex(const Component* c, const Key& k) {
    auto it = byTarget_.find(c);
    if (it == byTarget_.end()) return;
    auto& v = it->second;
    v.erase(std::remove(v.begin(), v.end(), k), v.end());
    if (v.empty()) byTarget_.erase(it);
}

// seq_ gives each key its own number, so calls due at the same time stay distinct.
void InvokeScheduler::schedule(Component& target, const OpInfo& op, double due, double rate) {
    insert(Key{due, seq_++}, Entry{target.weakAs<Component>(), &target, &op, rate});
}

// An empty name cancels every call of the target; otherwise the keys of other operations are kept.
void InvokeScheduler::cancel(const Component& target, const std::string& name) {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return;
    std::vector<Key> keep;
    for (const Key& k : it->second) {
        auto q = queue_.find(k);
        if (q == queue_.end()) continue;
        if (name.empty() || q->second.op->name == name)
            queue_.erase(q);
        else
            keep.push_back(k);
    }
    if (keep.empty())
        byTarget_.erase(it);
    else
        it->second = std::move(keep);
}

bool InvokeScheduler::isInvoking(const Component& target, const std::string& name) const {
    auto it = byTarget_.find(&target);
    if (it == byTarget_.end()) return false;
    for (const Key& k : it->second) {
        auto q = queue_.find(k);
        if (q != queue_.end() && (name.empty() || q->second.op->name == name)) return true;
    }
    return false;
}

void InvokeScheduler::runDue(double now, const std::function<void(Component&, const OpInfo&)>& call) {
    // A bound on catch-up so a tiny repeat rate cannot hang the frame.
    int budget = 100000;
    // Calls left over when the budget runs out stay queued for the next runDue.
    while (!queue_.empty() && queue_.begin()->first.due <= now && budget-- > 0) {
        auto node = queue_.extract(queue_.begin());
        Key key = node.key();
        Entry entry = std::move(node.mapped());
        // The raw pointer serves only as a lookup key here, so this works even if the component is
        // gone.
        unindex(entry.raw, key);
        auto target = entry.target.lock();
        if (!target || target->isDestroyed()) continue;
        // Requeued before the call so that the callback can cancel its own repeat. The next time
        // counts from the due time, not from now: due 1.0 at rate 0.5 with now 2.1 runs for 1.0,
        // 1.5 and 2.0 and leaves 2.5 queued. A rate of zero or less runs once.
        if (entry.rate > 0) insert(Key{key.due + entry.rate, seq_++}, entry);
        call(*target, *entry.op);
    }
}

}  // namespace engine
