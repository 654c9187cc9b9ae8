#pragma once
// Generic base for services of which a run has exactly one component: `class Foo : public Singleton<Foo>`.
// `Foo::Instance()` finds the one component among the loaded objects, or makes it, and removes surplus.

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/prefab_attribute.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

template <class T>
class Singleton : public engine::Component {
public:
    /// Set in the scene: the registered component's object survives scene changes.
    bool Persistent = false;

    /// The one component of class T, found or made on first use. Throws std::runtime_error when the
    /// class names a template that the resource store does not have (the next call tries again).
    /// nullptr when no engine runs, or once a component of T has been destroyed and the registered one
    /// is gone.
    static T* Instance() {
        (void)kLaunchReset;
        if (!instantiated_) CreateInstance();
        return _instance.get();
    }
    /// `Instance` has registered a component and none has been destroyed since.
    static bool Instantiated() { return instantiated_; }
    /// A component of class T has been destroyed since the last registration.
    static bool Destroyed() { return destroyed_; }

    /// Does nothing; `Instance()->Touch()` forces the service into existence.
    void Touch() {}

protected:
    /// The creation step: a later duplicate removes its own object; a persistent one registers itself.
    void Awake() override {
        (void)kLaunchReset;
        engine::Engine& e = engine();
        if (_instance.get()) {
            if (Persistent) e.dontDestroyOnLoad(&gameObject());
            if (_instance.get() != static_cast<T*>(this)) e.destroy(&gameObject());
            return;
        }
        if (Persistent) {
            CreateInstance();
            e.dontDestroyOnLoad(&gameObject());
        }
    }

private:
    /// The destruction step.
    void OnDestroy() final {
        destroyed_ = true;
        instantiated_ = false;
    }

    static std::string className() {
        const engine::ClassInfo* info = engine::Registry::global().find(typeid(T));
        return info ? info->name : typeid(T).name();
    }

    static std::string prefabName() {
        if constexpr (requires { T::Prefab.Name; })
            return T::Prefab.Name;
        else
            return "";
    }

    static void CreateInstance() {
        if (destroyed_ || !engine::Engine::hasCurrent()) return;
        engine::Engine& e = engine::Engine::current();
        std::vector<T*> found;
        for (T* t : e.findObjectsOfType<T>(true))
            if (!t->gameObject().isPendingDestroy()) found.push_back(t);
        if (!found.empty()) {
            if (found.size() > 1) {
                e.log().warning("There is more than one instance of Singleton of type \"" + className() +
                                "\". Keeping the first one. Destroying the others.");
                for (size_t i = 1; i < found.size(); ++i) e.destroy(&found[i]->gameObject());
            }
            _instance = engine::Ref<T>(found.front());
            found.front()->gameObject().setActive(true);
        } else {
            std::string prefab = prefabName();
            engine::GameObject* go = nullptr;
            std::string name;
            if (prefab.empty()) {
                name = className();
                go = e.createObject(name);
            } else {
                engine::GameObject* templ = e.resources().load(prefab);
                if (!templ)
                    throw std::runtime_error("Could not find Prefab \"" + prefab + "\" on Resources for Singleton of type \"" +
                                             className() + "\".");
                name = prefab;
                go = e.instantiate(templ);
            }
            if (!go) return;
            go->name = name;
            if (!_instance.get()) {
                T* t = go->getComponent<T>();
                if (!t) t = go->addComponent<T>();
                _instance = engine::Ref<T>(t);
            }
        }
        instantiated_ = true;
        destroyed_ = false;
    }

    static inline engine::Ref<T> _instance;
    static inline bool instantiated_ = false;
    static inline bool destroyed_ = false;
    // Class-wide state starts from its defaults at every launch (every new engine).
    static inline const bool kLaunchReset = [] {
        engine::Registry::global().addLaunchReset([] {
            _instance = engine::Ref<T>();
            instantiated_ = false;
            destroyed_ = false;
        });
        return true;
    }();
};
