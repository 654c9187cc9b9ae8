#pragma once
// Routines: C++20 coroutines that a component starts and the engine resumes once per frame.
//
//   engine::Routine Fade() {
//       co_await engine::WaitForSeconds{2.0f};   // scaled time: frozen at time scale 0
//       co_await engine::NextFrame{};            // resumes next frame whatever the time scale
//   }
//   StartCoroutine(Fade());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class AsyncOperation;
using RoutineId = uint64_t;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledSeconds, RealtimeSeconds, Until, Operation } kind = Kind::NextFrame;
    double seconds = 0;      // for the two seconds kinds: how long, from the moment of suspension
    double resumeAt = 0;     // filled in by the scheduler
    int64_t afterFrame = 0;  // filled in by the scheduler
    std::function<bool()> until;
    std::shared_ptr<AsyncOperation> operation;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool hasWait = false;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_{};
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = std::move(wait);
        h.promise().hasWait = true;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume at the next frame.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const { return {RoutineWait{}}; }
};
/// Resume once this many seconds of scaled time have passed.
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w;
        w.kind = RoutineWait::Kind::ScaledSeconds;
        w.seconds = seconds;
        return {std::move(w)};
    }
};
/// Resume once this many seconds of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w;
        w.kind = RoutineWait::Kind::RealtimeSeconds;
        w.seconds = seconds;
        return {std::move(w)};
    }
};
/// Resume in the first frame in which the predicate holds (checked once per frame).
///
/// Pass a named predicate, or a lambda that captures only pointers and plain values:
///   auto ready = [op] { return op->isDone(); };
///   co_await engine::WaitUntil(ready);
/// GCC 12 destroys a temporary lambda (or std::function) written inside a co_await expression twice,
/// which frees its captures twice; such an argument is refused at compile time.
struct WaitUntil {
    template <class F>
    explicit WaitUntil(F&& f) : predicate(std::forward<F>(f)) {
        static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                      "WaitUntil: name the predicate first (auto ready = [..] {..}; co_await WaitUntil(ready);)");
    }
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const {
        RoutineWait w;
        w.kind = RoutineWait::Kind::Until;
        w.until = predicate;
        return {std::move(w)};
    }
};
/// Resume once a scene load reports done.
detail::WaitAwaiter operator co_await(const std::shared_ptr<AsyncOperation>& op);

}  // namespace engine
