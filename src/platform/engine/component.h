#pragma once
// Base of every behaviour component: lifecycle callbacks, timed invocation by name and routines.
//
// Callbacks (see docs/architecture.md for the frame order): Awake when created (or first activated),
// OnEnable/OnDisable, Start before the first Update, Update, LateUpdate, FixedUpdate, trigger and
// collision callbacks, OnApplicationPause, OnGUI, OnDestroy.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class Collider;
class Log;
class PreferenceStore;
struct Collision;
struct ClassInfo;

/// Which per-frame callbacks a class overrides, so the engine only calls those (and the physics world
/// delivers contact events only to the components that take them).
inline constexpr uint8_t kPhaseUpdate = 1;
inline constexpr uint8_t kPhaseLateUpdate = 2;
inline constexpr uint8_t kPhaseFixedUpdate = 4;
inline constexpr uint8_t kPhaseGui = 8;
inline constexpr uint8_t kPhaseTrigger = 16;    // any of OnTriggerEnter/Stay/Exit
inline constexpr uint8_t kPhaseCollision = 32;  // any of OnCollisionEnter/Stay/Exit

// Layout: the flags the frame loop tests for every component sit right after the vtable pointer, so
// the per-frame check and the virtual call read the same cache line (see bench/engine_frame_bench.cpp).
class Component {
public:
    Component() = default;
    /// Copies made by Instantiate start fresh: not awoken, not started, no invocations or routines.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // ---- lifecycle callbacks (override what you need) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnGUI() {}
    virtual void OnDestroy() {}

    // ---- identity ----
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    /// The engine context this component runs in. Valid from creation on.
    Engine& engine() const { return *engine_; }
    Log& log() const;
    PreferenceStore& prefs() const;
    /// Registered class name, or "Component" for an unregistered class.
    std::string className() const;
    const ClassInfo* classInfo() const { return info_; }

    bool enabled() const { return enabled_; }
    /// Enabling or disabling runs OnEnable/OnDisable when the object is active.
    void setEnabled(bool value);
    bool isActiveAndEnabled() const { return runnable_; }
    bool hasStarted() const { return started_; }
    /// Started and active and enabled: receives Update, LateUpdate, FixedUpdate and OnGUI.
    bool isTicking() const { return ticking_; }
    bool isDestroyed() const { return destroyed_; }
    /// Whether the class overrides any callback of `bits` (the kPhase bits).
    bool overrides(uint8_t bits) const { return (phases_ & bits) != 0; }

    // ---- timed invocation by name, on scaled time (nothing fires at time scale 0) ----
    /// Calls the registered operation `name` (no argument) once after `delaySeconds`.
    void Invoke(const std::string& name, float delaySeconds);
    /// Calls `name` after `delaySeconds`, then every `rateSeconds`.
    void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds);
    /// Cancels pending invocations of `name` on this component.
    void CancelInvoke(const std::string& name);
    /// Cancels every pending invocation on this component.
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // ---- routines, resumed once per frame after the timed invocations ----
    /// Runs `r` at once up to its first wait. Stopped when the object is switched off or destroyed.
    RoutineId StartCoroutine(Routine r);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;
    /// A weak pointer to this component as a T (what Ref<T> holds). Empty for a component that was
    /// not made by makeComponent.
    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::shared_ptr<T>(self_.lock(), static_cast<T*>(this));
    }

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneLoader;
    template <class T>
    friend std::shared_ptr<T> makeComponent();
    template <class T>
    friend std::shared_ptr<T> makeComponent(const T&);

    bool ticking_ = false;  // started and runnable: the one flag the per-frame passes test
    uint8_t phases_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool runnable_ = false;  // awoken, enabled and the object active: between OnEnable and OnDisable
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    std::weak_ptr<Component> self_;  // set by makeComponent; the owning pointer lives on the object
    GameObject* owner_ = nullptr;
    Engine* engine_ = nullptr;
    const ClassInfo* info_ = nullptr;
    std::shared_ptr<Component> (*cloneFn_)(const Component&) = nullptr;
};

/// A trigger or solid volume. The physics backend supplies the shapes; the engine needs only this.
/// Registered as "Collider", so a scene can give an object a plain volume that injected trigger and
/// collision events (tests, scenarios) can use. A disabled collider takes part in no event.
class Collider : public Component {
public:
    bool isTrigger = false;
};

/// What a collision callback receives about the other party. Transient: valid during the callback only.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider, may be null
    struct Vec {
        float x = 0, y = 0, z = 0;
    } relativeVelocity;  // m/s, the other side's motion relative to this one at the contact
    /// The receiving side's own collider that touches (null for injected events).
    Collider* thisCollider = nullptr;
    Vec normal;   // world contact normal of the first point, pointing from the other side to this one
    Vec impulse;  // N·s the solver applied over the step, summed over the points
    struct Contact {
        Vec point;
        Vec normal;
        float separation = 0;  // metres, <= 0 while touching
    };
    std::vector<Contact> contacts;  // empty for injected events
};

namespace detail {
template <class T>
constexpr uint8_t phasesOf() {
    uint8_t p = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) p |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) p |= kPhaseLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) p |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) p |= kPhaseGui;
    using OnTrigger = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
        p |= kPhaseTrigger;
    using OnCollision = void (Component::*)(Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), OnCollision> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), OnCollision>)
        p |= kPhaseCollision;
    return p;
}
const ClassInfo* classInfoFor(const std::type_info& t);
template <class T>
std::shared_ptr<Component> cloneComponent(const Component& src) {
    if constexpr (std::is_copy_constructible_v<T>)
        return makeComponent<T>(static_cast<const T&>(src));
    else
        return nullptr;
}
}  // namespace detail

/// Makes a detached component of class T (the engine attaches it). Used by addComponent and the registry.
template <class T>
std::shared_ptr<T> makeComponent();
template <class T>
std::shared_ptr<T> makeComponent(const T& copyFrom);

}  // namespace engine

#include "platform/engine/component_impl.h"
