#pragma once
// Generic base for services of which a run has exactly one component: `class Foo : public Singleton<Foo>`.
// `Foo::Instance()` finds the one component among the loaded objects, or makes it, and removes surplus.
//
// The class-wide state starts from its defaults at every launch (every new engine): the class's
// description registers the reset, like any other class-wide field:
//     KICKSTAND_COMPONENT(Foo) { c.field("Persistent", &Foo::Persistent).atLaunch(&Foo::resetAtLaunch); }

#include <string>
#include <typeinfo>
#include <vector>

#include "core/prefab_attribute.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

/// What the base needs of the engine, out of line so that a service's header does not pull it in.
namespace singleton_support {
/// An engine is running (class-wide lookups have a world to look in).
bool engineRunning();
/// The registered name of the class, or its C++ name when it is not registered.
std::string className(const std::type_info& type);
/// Every component of the class (`isClass`) among the loaded objects, inactive ones included, except
/// those whose object is about to be destroyed; in find order.
std::vector<engine::Component*> findAll(bool (*isClass)(const engine::Component&));
/// Warns that there is more than one, and destroys the objects of all but the first.
void destroySurplus(const std::vector<engine::Component*>& found, const std::string& className);
/// A new object for the service: a copy of the template `prefab` from the resource store, or a plain
/// object named after the class when `prefab` is empty. Throws std::runtime_error when the store has
/// no such template; nullptr when it cannot be made.
engine::GameObject* makeObject(const std::string& className, const std::string& prefab);
void keepAcrossScenes(engine::GameObject& go);
void destroyObject(engine::GameObject& go);
}  // namespace singleton_support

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
        if (!instantiated_) CreateInstance();
        return _instance.get();
    }
    /// `Instance` has registered a component and none has been destroyed since.
    static bool Instantiated() { return instantiated_; }
    /// A component of class T has been destroyed since the last registration.
    static bool Destroyed() { return destroyed_; }

    /// Does nothing; `Instance()->Touch()` forces the service into existence.
    void Touch() {}

    /// Forgets the registered component; the class's description runs it at every launch.
    static void resetAtLaunch() {
        _instance = engine::Ref<T>();
        instantiated_ = false;
        destroyed_ = false;
    }

protected:
    /// The creation step: a later duplicate removes its own object; a persistent one registers itself.
    void Awake() override {
        if (_instance.get()) {
            if (Persistent) singleton_support::keepAcrossScenes(gameObject());
            if (_instance.get() != static_cast<T*>(this)) singleton_support::destroyObject(gameObject());
            return;
        }
        if (Persistent) {
            CreateInstance();
            singleton_support::keepAcrossScenes(gameObject());
        }
    }

private:
    /// The destruction step.
    void OnDestroy() final {
        destroyed_ = true;
        instantiated_ = false;
    }

    static std::string prefabName() {
        if constexpr (requires { T::Prefab.Name; })
            return T::Prefab.Name;
        else
            return "";
    }

    static void CreateInstance() {
        if (destroyed_ || !singleton_support::engineRunning()) return;
        const std::vector<engine::Component*> found =
            singleton_support::findAll([](const engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        if (!found.empty()) {
            if (found.size() > 1) singleton_support::destroySurplus(found, singleton_support::className(typeid(T)));
            T* first = static_cast<T*>(found.front());
            _instance = engine::Ref<T>(first);
            first->gameObject().setActive(true);
        } else {
            engine::GameObject* go = singleton_support::makeObject(singleton_support::className(typeid(T)), prefabName());
            if (!go) return;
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
};
