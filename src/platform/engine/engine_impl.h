/*
 * Walks the engine's object list in order for components of a class, skipping destroyed objects
 * and, unless asked, inactive ones; one search stops at the first match, the other gathers every
 * match.
 */
#pragma once
// Template members of Engine.

namespace engine {

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    for (auto& go : objects_) {
        if (go->isDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (T* t = go->getComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& go : objects_) {
        if (go->isDestroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        for (T* t : go->getComponents<T>()) out.push_back(t);
    }
    return out;
}

}  // namespace engine
