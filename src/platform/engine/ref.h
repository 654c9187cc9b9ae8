#pragma once
// Weak handles to scene objects and components. A handle reads as empty once its target is destroyed,
// the way a destroyed object compares equal to none in the engine this layer mirrors.

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when gameplay code dereferences an empty handle. The frame loop catches it around every
/// callback, logs one line and goes on with the next component, so it never crosses the frame loop.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::weak_ptr<T> p) : ptr_(std::move(p)) {}
    /// From a live object or component (anything with a `weakSelf<T>()` accessor).
    Ref(T* raw) {
        if (raw) ptr_ = raw->template weakAs<T>();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        if (auto s = other.weak().lock()) ptr_ = std::shared_ptr<T>(s, static_cast<T*>(s.get()));
    }

    /// The target, or nullptr when empty or destroyed. Do not keep the pointer past this frame.
    T* get() const {
        auto s = ptr_.lock();
        if (!s || s->isDestroyed()) return nullptr;
        return s.get();
    }
    explicit operator bool() const { return get() != nullptr; }
    /// Dereference; an empty handle raises MissingReferenceError (caught by the frame loop).
    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReferenceError("reference to a destroyed or unset object");
        return p;
    }
    T& operator*() const { return *operator->(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
