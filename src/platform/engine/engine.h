#pragma once
// The engine context: the world of scene objects, the frame loop and every platform service.
//
// Sections: services · objects (instantiate, destroy, finds) · scenes · frame loop · internals.
//
// One frame (Engine::frame), in this order:
//   1. finish a scene load that is due (unload the old scene but kept objects, instantiate the new one:
//      Awake then OnEnable per component, objects in file order)
//   2. Start for every active, enabled component that has not started
//   3. fixed steps: scaled time accumulates; FixedUpdate and the physics step per whole fixedDeltaTime
//   4. input state for the frame
//   5. Update
//   6. timed invocations that are due, then routines
//   7. LateUpdate
//   8. OnGUI
//   9. end of frame: deferred destroys, then the preference store commits this frame's writes

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/services/audio_system.h"
#include "platform/services/application.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/game_object.h"
#include "platform/engine/invoke_scheduler.h"
#include "platform/services/log.h"
#include "platform/engine/material_store.h"
#include "platform/engine/registry.h"
#include "platform/engine/resource_store.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/services/screen.h"
#include "platform/services/time.h"
#include "platform/services/input.h"
#include "platform/services/preference_store.h"
#include "platform/services/gui.h"

namespace engine {

class Engine {
public:
    /// An engine with a memory-only preference store unless one is given (not owned).
    explicit Engine(PreferenceStore* prefs = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine that is running now (the most recently created one still alive). Class-wide gameplay
    /// operations (single-instance lookups) use it.
    static Engine& current();
    static bool hasCurrent();

    // ---- services ----
    Time& time() { return time_; }
    Log& log() { return log_; }
    PreferenceStore& prefs() { return *prefs_; }
    Input& input() { return input_; }
    AudioSystem& audio() { return audio_; }
    Application& application() { return application_; }
    Screen& screen() { return screen_; }
    Gui& gui() { return gui_; }
    ResourceStore& resources() { return resources_; }
    MaterialStore& materials() { return materials_; }

    // ---- objects ----
    /// A new empty, active object in the active scene.
    GameObject* createObject(const std::string& name = "GameObject");
    /// Deep copy of a template or live object (with its children and components) in the active scene,
    /// at the given world pose, named "<name>(Clone)". References inside the copied hierarchy point at
    /// the copies. Returns nullptr (and logs) for an empty source.
    GameObject* instantiate(const GameObject* source);
    GameObject* instantiate(const GameObject* source, const Vector3& position, const Quaternion& rotation);
    GameObject* instantiate(const GameObject* source, Transform* parent);
    /// Removes the object (and its children) at the end of the frame, or once `delaySeconds` of scaled
    /// time have passed. OnDisable/OnDestroy run then; handles read empty afterwards.
    void destroy(GameObject* object, float delaySeconds = 0);
    void destroy(Component* component, float delaySeconds = 0);
    /// Keeps the object's root across single scene loads.
    void dontDestroyOnLoad(GameObject* object);

    /// First active object with the tag, in scene-file order then creation order; nullptr if none.
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag) const;
    /// First active object with exactly this name, or with this path ("Canvas/Panel/Button").
    GameObject* find(const std::string& nameOrPath) const;
    /// Like find, but includes inactive objects (tests and scenarios).
    GameObject* findIncludingInactive(const std::string& nameOrPath) const;
    /// First component of class T on an active object (or any object when asked).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Every live object, in order.
    std::vector<GameObject*> objects() const;

    // ---- scenes ----
    /// Scene files by build index (0 = menu, 1..20 = levels).
    void setBuildList(std::vector<std::string> files) { buildList_ = std::move(files); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    /// Starts loading scene `index`; it replaces the current scene (or is added to it) at the start of
    /// a later frame. An index outside the build list logs one line and returns a failed operation.
    std::shared_ptr<AsyncOperation> loadSceneAsync(int index, bool additive = false);
    /// The same for a scene file outside the build list (scenarios, tools); `index` is the scene index
    /// the loaded scene reports.
    std::shared_ptr<AsyncOperation> loadSceneFileAsync(const std::string& file, int index, bool additive = false);
    /// Loads a scene file at once, outside the frame loop (tests, tools). On failure the running scene is
    /// untouched and the error is the line the load logged: "Scene load failed: FILE: PLACE: PROBLEM".
    Status loadSceneNow(const std::string& file, int index, bool additive = false);
    int activeSceneIndex() const { return activeScene_; }
    /// The layer of that name in the loaded scenes (built in, or from a scene file's `layers`); -1 if none.
    int layerFromName(const std::string& name) const;
    /// Scenes loaded so far in place of the running one (additive loads not counted).
    int64_t sceneLoads() const { return sceneLoads_; }
    /// Frames a load takes before it completes (default 2).
    void setLoadFrames(int frames) { loadFrames_ = frames < 0 ? 0 : frames; }
    /// While held, scene loads stay unfinished (progress 0.9).
    void holdSceneLoads(bool hold) { holdLoads_ = hold; }
    bool sceneLoadsHeld() const { return holdLoads_; }
    bool sceneLoadPending() const { return !pendingLoads_.empty(); }

    // ---- frame loop ----
    /// Runs one frame of `unscaledDeltaSeconds` real time (see the order at the top of this file).
    void frame(float unscaledDeltaSeconds);
    /// Sends the application to the background (true) or brings it back: OnApplicationPause on every
    /// active component, and going to the background syncs saved data.
    void setBackground(bool background);
    /// Writes and syncs the saved data; call before the process ends. Fails with one line saying why
    /// the last changes could not be saved (the file and the reason).
    [[nodiscard]] Status shutdown();
    /// The physics step, installed by the physics backend; called once per fixed step after FixedUpdate.
    std::function<void(float)> physicsStep;
    /// Run every frame right after Update (an exception is logged, not passed on); the ads SDK drains its
    /// main-thread queue here.
    std::vector<std::function<void()>> frameHooks;

    // ---- operations by name (buttons, invocation, scenarios) ----
    /// Calls a registered operation on a component; logs one line and returns false when the class or
    /// operation is unknown or the argument does not fit.
    bool callOperation(Component& target, const std::string& op, const Json& arg = Json());
    bool callOperation(Component& target, const std::string& op, const OpArg& arg);
    /// The one place operations run: calls `op` (an operation of the target's class, resolved once by
    /// the caller) with an argument already converted to its type. An exception is logged, not passed
    /// on. False, with nothing called, when the target is destroyed.
    bool runOperation(Component& target, const OpInfo& op, const OpArg& arg);
    /// Trigger and collision events delivered to every active, enabled component of both objects, each
    /// side getting the other's collider. Both objects need an active, enabled Collider (else nothing
    /// happens, as with the physics step).
    void sendTrigger(GameObject& a, GameObject& b, int phase /*0 enter, 1 stay, 2 exit*/);
    void sendCollision(GameObject& a, GameObject& b, int phase);
    /// The first enabled collider of an active object, or nullptr.
    static Collider* eventCollider(GameObject& go);

    /// Per-engine state of a component module (the physics world): made from this engine on first use,
    /// destroyed after every object. T needs a constructor taking Engine&.
    template <class T>
    T& module() {
        for (auto& [type, ptr] : modules_)
            if (type == typeid(T)) return *static_cast<T*>(ptr.get());
        auto made = std::make_shared<T>(*this);
        modules_.emplace_back(std::type_index(typeid(T)), made);
        return *made;
    }
    /// The module if it was made, else nullptr.
    template <class T>
    T* findModule() const {
        for (auto& [type, ptr] : modules_)
            if (type == typeid(T)) return static_cast<T*>(ptr.get());
        return nullptr;
    }

    InvokeScheduler& invokes() { return invokes_; }
    RoutineScheduler& routines() { return routines_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoader;

    void attach(const std::shared_ptr<GameObject>& root, int sceneIndex);
    void awakenTree(GameObject& root);
    void awakenObject(GameObject& go);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void onComponentAttached(Component& c);
    void unloadScene(bool keepPersistent);
    void destroyNow(std::vector<GameObject*> roots, std::vector<Component*> comps);
    void processDestroys(bool force);
    void finishLoads();
    void runStarts();
    void runPhase(std::vector<Component*>& list, void (Component::*fn)(), const char* name);
    void compactLists();
    void safeCall(Component& c, const char* what, const std::function<void()>& fn);
    void logFailure(Component& c, const char* what, const char* why);
    Status completeLoad(AsyncOperation& op);
    GameObject* findIn(const std::string& nameOrPath, bool includeInactive) const;
    GameObject* instantiateUnder(const GameObject* source, const Vector3& position, const Quaternion& rotation,
                                 Transform* parent);

    Time time_;
    Log log_;
    std::unique_ptr<PreferenceStore> ownPrefs_;
    PreferenceStore* prefs_;
    Input input_;
    AudioSystem audio_;
    Application application_;
    Screen screen_;
    Gui gui_;
    ResourceStore resources_;
    MaterialStore materials_;
    InvokeScheduler invokes_;
    RoutineScheduler routines_;

    // Declared before the objects so that they are destroyed after them.
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> modules_;
    std::vector<std::shared_ptr<GameObject>> objects_;  // every live object, creation order
    std::vector<Component*> updateList_, lateList_, fixedList_, guiList_, startList_;
    bool listsDirty_ = false;
    uint64_t nextId_ = 1;

    struct PendingDestroy {
        std::weak_ptr<GameObject> object;
        std::weak_ptr<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys_;

    std::vector<std::string> buildList_;
    std::vector<std::shared_ptr<AsyncOperation>> pendingLoads_;
    int activeScene_ = -1;
    int64_t sceneLoads_ = 0;
    std::map<std::string, int> layerNames_;  // of the loaded scenes
    int loadFrames_ = 2;
    bool holdLoads_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine

#include "platform/engine/engine_impl.h"
