#pragma once
// Running routines, resumed once per frame after the timed invocations.

#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class Component;
class Time;
class Log;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    /// Runs `r` at once up to its first wait; returns 0 when it finished without waiting.
    RoutineId start(Component& owner, Routine r, const Time& time, Log& log);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    /// Resumes every routine whose wait is over. Routines started during this call wait for the next.
    void resumeDue(const Time& time, Log& log);
    size_t count() const;

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        std::weak_ptr<Component> ownerWeak;
        Routine::Handle handle;
        bool dead = false;
    };
    /// Resumes one routine; false once it is finished (or failed).
    bool step(Entry& e, const Time& time, Log& log);
    void arm(Entry& e, const Time& time);
    void sweep();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    Routine::Handle running_{};
    bool iterating_ = false;
};

}  // namespace engine
