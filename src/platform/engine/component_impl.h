/*
 * Makes a component, new or copied, and fills in what its constructor cannot know: the weak
 * pointer to itself, its class's callback bits, clone function and class info. Owner and engine
 * stay null until it is attached.
 */
#pragma once
#include "platform/engine/component.h"

namespace engine {

template <class T>
std::shared_ptr<T> makeComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_shared<T>();
    Component& base = *c;
    base.self_ = c;
    base.phases_ = detail::phasesOf<T>();
    base.cloneFn_ = &detail::cloneComponent<T>;
    base.info_ = detail::classInfoFor(typeid(T));
    return c;
}

template <class T>
std::shared_ptr<T> makeComponent(const T& copyFrom) {
    auto c = std::make_shared<T>(copyFrom);
    Component& base = *c;
    base.self_ = c;
    base.phases_ = detail::phasesOf<T>();
    base.cloneFn_ = &detail::cloneComponent<T>;
    base.info_ = detail::classInfoFor(typeid(T));
    return c;
}

}  // namespace engine
