/*
 * Finds components by dynamic_cast, so a base class or an interface such as ForceReceiver matches
 * as well as the exact class, and passes over destroyed ones. The searches through children and
 * parents repeat the single-object lookup along the transform tree. Results are raw pointers that
 * do not keep a component alive.
 */
#pragma once
// Template members of GameObject (needs the full Component).

#include "platform/engine/component.h"

namespace engine {

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    // A live inactive object ends the search of its whole branch. One that is not live is searched
    // even when inactive, so lookups inside a template still work.
    if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
        if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_ && live_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children())
        for (T* t : ch->gameObject().getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Activity is not checked on the way up, so a component on an inactive ancestor is found too.
template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->getComponent<T>();
}

template <class T>
T* GameObject::addComponent() {
    auto c = makeComponent<T>();
    T* raw = c.get();
    attachComponent(std::move(c));
    return raw;
}

}  // namespace engine
