/*
 * Finds, makes and destroys the objects behind Singleton. Its creation step asks findAll for live
 * components, then calls destroySurplus when there are several or makeObject when there are none.
 * The functions hold no state of their own; which component is registered is kept in the template.
 */
#include "core/singleton.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace singleton_support {

bool engineRunning() { return engine::Engine::hasCurrent(); }

std::string className(const std::type_info& type) {
    const engine::ClassInfo* info = engine::Registry::global().find(type);
    return info ? info->name : type.name();
}

std::vector<engine::Component*> findAll(bool (*isClass)(const engine::Component&)) {
    std::vector<engine::Component*> out;
    for (engine::GameObject* go : engine::Engine::current().objects()) {
        // A dying object can still be listed, and must not be picked as the one to keep.
        if (go->isDestroyed() || go->isPendingDestroy()) continue;
        for (auto& c : go->components())
            if (!c->isDestroyed() && isClass(*c)) out.push_back(c.get());
    }
    return out;
}

void destroySurplus(const std::vector<engine::Component*>& found, const std::string& className) {
    engine::Engine& e = engine::Engine::current();
    e.log().warning("There is more than one instance of Singleton of type \"" + className +
                    "\". Keeping the first one. Destroying the others.");
    // Index 0 is the component the template registers, so both rely on findAll's order. The whole
    // object goes, with its other components.
    for (size_t i = 1; i < found.size(); ++i) e.destroy(&found[i]->gameObject());
}

engine::GameObject* makeObject(const std::string& className, const std::string& prefab) {
    engine::Engine& e = engine::Engine::current();
    if (prefab.empty()) return e.createObject(className);
    engine::GameObject* templ = e.resources().load(prefab);
    // Throwing leaves the class unregistered, so a later Instance() tries again.
    if (!templ)
        throw std::runtime_error("Could not find Prefab \"" + prefab + "\" on Resources for Singleton of type \"" +
                                 className + "\".");
    engine::GameObject* go = e.instantiate(templ);
    if (go) go->name = prefab;
    return go;
}

void keepAcrossScenes(engine::GameObject& go) { go.engine()->dontDestroyOnLoad(&go); }

void destroyObject(engine::GameObject& go) { go.engine()->destroy(&go); }

}  // namespace singleton_support
