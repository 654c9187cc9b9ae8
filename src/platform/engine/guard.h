#pragma once
// Guards for component code that meets bad data: an empty reference or an index out of range (a scene
// that left a field unset, saved data that points past a list). Each guard logs one line naming the
// class, the function and the expression it checked, then returns from the function, so the rest of
// the operation does not run, the way a null reference ends a script's call. The optional last
// argument is what a non-void function returns.
//
//   NEED(ref)              ref is empty:          error "Class.function on Path: Class.ref is not set or was destroyed"
//   NEED_INDEX(list, i)    i outside list.size(): debug "Class: list has no element i (it has n)"
//   NEED_AT(list, i)       both of the above, for list[i] (the error line names "list[i]" with i's value)
//   FAIL_INDEX(i, n)       i outside 0..n-1:      debug "Class: i = 7 is out of range (n = 3)"
//   NEED_OK(expr)          a helper that guarded returned false (it logged already): stop here too
//   SET_ACTIVE(ref, on), SET_ACTIVE_AT(list, i, on), SET_ACTIVE_ALL(list, on)
//                          switch scene objects on or off behind the guards above; SET_ACTIVE_AT
//                          logs an index outside the list and goes on (an element a saved choice
//                          no longer has leaves the rest of the screen working), put NEED_INDEX
//                          first where that index must stop the operation
//   SET_TEXT(ref, text)    set a text label behind NEED
//
// A field a class documents as optional (a panel or label a level may leave out) is not an error:
//   SET_ACTIVE_OPTIONAL(ref, on), SET_ACTIVE_AT_OPTIONAL(list, i, on), SET_ACTIVE_ALL_OPTIONAL(list, on),
//   SET_TEXT_OPTIONAL(ref, text)
//                          do it when the field is set; else debug "Class.function on Path: Class.ref
//                          is not set; skipped" and the operation goes on
//   SET_ACTIVE_IF_SET(ref, on)  the same without the line, for a refresh that runs every frame
//   NEED_OPTIONAL(ref)     a reference that may be empty for a while (looked up after a delay, or a
//                          collaborator a level may lack): the same debug line, then return
//   NEED_IF_SET(ref)       the same without the line, for a callback that runs every frame or step
//
// A helper that checks a reference its caller hands it takes it as NAMED(field) and guards it with
// NEED_NAMED, so the line names the field the caller wrote.
//
// They are for members of a Component (they use `*this`). Exceptions stay for broken invariants.

#include <cstddef>
#include <string>
#include <type_traits>

namespace engine {

class Component;

namespace guard {

/// Logs the error line of an empty reference.
void missing(const Component& self, const char* function, const std::string& what);
/// Logs the debug line of an optional reference that is empty.
void skipped(const Component& self, const char* function, const std::string& what);
/// Logs the line of an index outside a list; `what` is the list as the code names it.
void noElement(const Component& self, const std::string& what, long long index, size_t size);
/// Logs the line of an index outside 0..size-1 given as two expressions.
void outOfRange(const Component& self, const char* indexExpr, long long index, const char* sizeExpr, size_t size);
/// "list[3]": how an element is named in the lines.
std::string element(const char* list, long long index);

template <class I>
bool inRange(I index, size_t size) {
    if constexpr (std::is_signed_v<I>) {
        if (index < 0) return false;
    }
    return static_cast<unsigned long long>(index) < size;
}

/// A field together with the name the code gives it (see NAMED).
template <class R>
struct Named {
    const R& ref;
    const char* name;
};

}  // namespace guard
}  // namespace engine

#define NEED(ref, ...)                                       \
    do {                                                     \
        if (!(ref)) {                                        \
            ::engine::guard::missing(*this, __func__, #ref); \
            return __VA_ARGS__;                              \
        }                                                    \
    } while (0)

#define NEED_NAMED(named, ...)                                      \
    do {                                                            \
        if (!(named).ref) {                                         \
            ::engine::guard::missing(*this, __func__, (named).name); \
            return __VA_ARGS__;                                     \
        }                                                           \
    } while (0)

#define NEED_INDEX(list, i, ...)                                                                \
    do {                                                                                        \
        if (!::engine::guard::inRange((i), (list).size())) {                                    \
            ::engine::guard::noElement(*this, #list, static_cast<long long>(i), (list).size()); \
            return __VA_ARGS__;                                                                 \
        }                                                                                       \
    } while (0)

#define NEED_AT(list, i, ...)                                                                    \
    do {                                                                                         \
        NEED_INDEX(list, i, __VA_ARGS__);                                                        \
        if (!(list)[static_cast<size_t>(i)]) {                                                   \
            ::engine::guard::missing(*this, __func__,                                            \
                                     ::engine::guard::element(#list, static_cast<long long>(i))); \
            return __VA_ARGS__;                                                                  \
        }                                                                                        \
    } while (0)

#define FAIL_INDEX(i, n, ...)                                                                              \
    do {                                                                                                   \
        if (!::engine::guard::inRange((i), static_cast<size_t>(n))) {                                      \
            ::engine::guard::outOfRange(*this, #i, static_cast<long long>(i), #n, static_cast<size_t>(n)); \
            return __VA_ARGS__;                                                                            \
        }                                                                                                  \
    } while (0)

#define NEED_OK(expr, ...)               \
    do {                                 \
        if (!(expr)) return __VA_ARGS__; \
    } while (0)

#define NAMED(field) (::engine::guard::Named<std::decay_t<decltype(field)>>{(field), #field})

#define SET_ACTIVE(ref, on, ...)    \
    do {                            \
        NEED(ref, __VA_ARGS__);     \
        (ref).get()->setActive(on); \
    } while (0)

#define SET_ACTIVE_AT(list, i, on, ...)                                                              \
    do {                                                                                             \
        if (!::engine::guard::inRange((i), (list).size())) {                                         \
            ::engine::guard::noElement(*this, #list, static_cast<long long>(i), (list).size());      \
        } else {                                                                                     \
            if (!(list)[static_cast<size_t>(i)]) {                                                   \
                ::engine::guard::missing(*this, __func__,                                            \
                                         ::engine::guard::element(#list, static_cast<long long>(i))); \
                return __VA_ARGS__;                                                                  \
            }                                                                                        \
            (list)[static_cast<size_t>(i)].get()->setActive(on);                                     \
        }                                                                                            \
    } while (0)

#define SET_ACTIVE_ALL(list, on, ...)                                            \
    do {                                                                         \
        for (size_t guardIndex_ = 0; guardIndex_ < (list).size(); ++guardIndex_) \
            SET_ACTIVE_AT(list, guardIndex_, on, __VA_ARGS__);                   \
    } while (0)

#define SET_TEXT(ref, value, ...) \
    do {                          \
        NEED(ref, __VA_ARGS__);   \
        (ref).get()->text = value; \
    } while (0)

#define SET_ACTIVE_OPTIONAL(ref, on)                             \
    do {                                                         \
        if (ref)                                                 \
            (ref).get()->setActive(on);                          \
        else                                                     \
            ::engine::guard::skipped(*this, __func__, #ref);     \
    } while (0)

#define SET_ACTIVE_AT_OPTIONAL(list, i, on)                                                                   \
    do {                                                                                                      \
        if (!::engine::guard::inRange((i), (list).size()))                                                    \
            ::engine::guard::noElement(*this, #list, static_cast<long long>(i), (list).size());               \
        else if (!(list)[static_cast<size_t>(i)])                                                             \
            ::engine::guard::skipped(*this, __func__, ::engine::guard::element(#list, static_cast<long long>(i))); \
        else                                                                                                  \
            (list)[static_cast<size_t>(i)].get()->setActive(on);                                              \
    } while (0)

#define SET_ACTIVE_ALL_OPTIONAL(list, on)                                        \
    do {                                                                         \
        for (size_t guardIndex_ = 0; guardIndex_ < (list).size(); ++guardIndex_) \
            SET_ACTIVE_AT_OPTIONAL(list, guardIndex_, on);                       \
    } while (0)

#define SET_TEXT_OPTIONAL(ref, value)                        \
    do {                                                     \
        if (ref)                                             \
            (ref).get()->text = value;                       \
        else                                                 \
            ::engine::guard::skipped(*this, __func__, #ref); \
    } while (0)

#define SET_ACTIVE_IF_SET(ref, on)                  \
    do {                                            \
        if (ref) (ref).get()->setActive(on);        \
    } while (0)

#define NEED_OPTIONAL(ref, ...)                              \
    do {                                                     \
        if (!(ref)) {                                        \
            ::engine::guard::skipped(*this, __func__, #ref); \
            return __VA_ARGS__;                              \
        }                                                    \
    } while (0)

#define NEED_IF_SET(ref, ...)            \
    do {                                 \
        if (!(ref)) return __VA_ARGS__;  \
    } while (0)
