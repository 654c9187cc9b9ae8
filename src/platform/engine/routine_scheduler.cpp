/*
 * Runs coroutines for components. start resumes a routine up to its first wait and then stores it;
 * resumeDue, called once per frame, resumes the stored ones whose wait is over. Both go through
 * step, which runs the coroutine, logs an escaped exception and arms the next wait. Stopping marks
 * entries dead, and sweep destroys their frames, though not during the resumeDue loop and not for
 * the routine now running.
 */
#include "platform/engine/routine_scheduler.h"

#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/services/log.h"
#include "platform/services/time.h"

namespace engine {

// A null operation counts as done, so the routine goes on at the next resumeDue.
detail::WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Operation;
    w.operation = op;
    return {std::move(w)};
}

RoutineScheduler::~RoutineScheduler() {
    // Routines suspend at their end too, so a frame is not freed until its handle is destroyed.
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

// Turns a duration into a deadline at the moment of suspension: 2 seconds awaited at scaled time
// 10 give resumeAt 12.
void RoutineScheduler::arm(Entry& e, const Time& time) {
    auto& w = e.handle.promise().wait;
    w.afterFrame = time.frameCount();
    if (w.kind == RoutineWait::Kind::ScaledSeconds) w.resumeAt = time.timeAsDouble() + w.seconds;
    if (w.kind == RoutineWait::Kind::RealtimeSeconds) w.resumeAt = time.unscaledTimeAsDouble() + w.seconds;
}

bool RoutineScheduler::step(Entry& e, const Time& time, Log& log) {
    running_ = e.handle;
    e.handle.promise().hasWait = false;
    e.handle.resume();
    running_ = {};
    auto& p = e.handle.promise();
    if (p.error) {
        // Name the routine's owner the way a failed callback is named.
        std::string who = "routine";
        if (auto owner = e.ownerWeak.lock())
            who = owner->className() + " routine on " + owner->gameObject().path();
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            log.error(who + " stopped by an error: " + ex.what());
        } catch (...) {
            log.error(who + " stopped by an unknown error");
        }
        return false;
    }
    if (e.handle.done()) return false;
    arm(e, time);
    return true;
}

RoutineId RoutineScheduler::start(Component& owner, Routine r, const Time& time, Log& log) {
    // Ids start at 1, so 0 is free to mean that nothing is left running.
    if (!r) return 0;
    Entry e{nextId_++, &owner, owner.weakAs<Component>(), r.release()};
    if (!step(e, time, log) || e.dead) {
        e.handle.destroy();
        return 0;
    }
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.dead = true;
    sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e.owner == &owner) e.dead = true;
    sweep();
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (!e.dead) ++n;
    return n;
}

void RoutineScheduler::sweep() {
    // resumeDue walks by index, so no entry may be erased until its loop ends; it then sweeps
    // itself.
    if (iterating_) return;
    // A routine may stop itself (or its owner's routines) while it runs: its frame is destroyed
    // only after it has suspended again.
    for (auto& e : entries_)
        if (e.dead && e.handle && e.handle != running_) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.handle; });
}

void RoutineScheduler::resumeDue(const Time& time, Log& log) {
    iterating_ = true;
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].dead) continue;
        // The locked pointer keeps the owner alive while its routine runs.
        auto owner = entries_[i].ownerWeak.lock();
        if (!owner || owner->isDestroyed()) {
            entries_[i].dead = true;
            continue;
        }
        auto& w = entries_[i].handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame: ready = time.frameCount() > w.afterFrame; break;
            case RoutineWait::Kind::ScaledSeconds: ready = time.timeAsDouble() >= w.resumeAt; break;
            case RoutineWait::Kind::RealtimeSeconds: ready = time.unscaledTimeAsDouble() >= w.resumeAt; break;
            case RoutineWait::Kind::Until: ready = !w.until || w.until(); break;
            case RoutineWait::Kind::Operation: ready = !w.operation || w.operation->isDone(); break;
        }
        if (!ready) continue;
        // The entry may move if the routine starts another one: work on a copy of the handle's slot.
        Entry copy = entries_[i];
        bool alive = step(copy, time, log);
        // The copy shares the coroutine frame, so a new wait is already in place; only the dead
        // flag must be written back.
        if (!alive) entries_[i].dead = true;
    }
    iterating_ = false;
    sweep();
}

}  // namespace engine
