#pragma once
// The outcome of anything that can fail on input (a file, a scene, saved data, a command line): either
// a value or an error saying what was wrong. It must be looked at: dropping one does not compile
// quietly. A broken invariant (reading the value of a failed result) throws; bad input never does.

#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {

/// The error half on its way into a result: `return fail("no such file");`.
template <class E>
struct Failure {
    E error;
};
template <class E>
Failure<std::decay_t<E>> fail(E&& error) {
    return {std::forward<E>(error)};
}
inline Failure<std::string> fail(const char* message) { return {std::string(message)}; }

/// Thrown only when a caller reads the wrong half of a result: a fault in the program, not in its input.
class BadResultAccess : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    using value_type = T;
    using error_type = E;

    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    template <class F, class = std::enable_if_t<std::is_constructible_v<E, F&&>>>
    Result(Failure<F> f) : v_(std::in_place_index<1>, E(std::move(f.error))) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(checked(true)); }
    const T& value() const& { return std::get<0>(checked(true)); }
    T&& value() && { return std::get<0>(std::move(checked(true))); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    template <class U>
    T valueOr(U&& fallback) const& {
        return ok() ? std::get<0>(v_) : static_cast<T>(std::forward<U>(fallback));
    }

    const E& error() const { return std::get<1>(checked(false)); }

private:
    std::variant<T, E>& checked(bool wantValue) {
        if (ok() != wantValue) throw BadResultAccess(wantValue ? "value of a failed result" : "error of a good result");
        return v_;
    }
    const std::variant<T, E>& checked(bool wantValue) const { return const_cast<Result*>(this)->checked(wantValue); }

    std::variant<T, E> v_;
};

/// Success carries nothing: `Status` is what a check or an action that can fail on input returns.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    using value_type = void;
    using error_type = E;

    Result() = default;
    template <class F, class = std::enable_if_t<std::is_constructible_v<E, F&&>>>
    Result(Failure<F> f) : failed_(true), error_(std::move(f.error)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const E& error() const {
        if (!failed_) throw BadResultAccess("error of a good result");
        return error_;
    }

private:
    bool failed_ = false;
    E error_{};
};

using Status = Result<void>;
inline Status okStatus() { return {}; }

}  // namespace engine
