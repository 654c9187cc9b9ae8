#pragma once
// A scene object: name, tag, layer, active flag, transform and components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace engine {

class Component;
class Engine;
struct ClassInfo;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    /// The layer reads as a field; setLayer writes it (a watcher of the transform hears of the change).
    const int& layer = layer_;
    void setLayer(int value) {
        if (value == layer_) return;
        layer_ = value;
        transform_.changed();
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object on or off, running OnEnable/OnDisable (and a pending Awake) below it.
    void setActive(bool value);
    bool compareTag(const std::string& t) const { return tag == t; }

    /// Components in the order they were added.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    /// This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    /// Adds a component of class T (Awake/OnEnable run at once when the object is live and active).
    template <class T>
    T* addComponent();
    /// Adds a component of a registered class by its class description.
    Component* addComponent(const ClassInfo& info);
    /// Adds a copy of `source` (fields copied; lifecycle state fresh). nullptr if the class cannot be copied.
    Component* addComponentCopy(const Component& source);

    Engine* engine() const { return engine_; }
    /// True once the object belongs to the running world (not a template, not a file being loaded).
    bool isLive() const { return live_; }
    bool isDestroyed() const { return destroyed_; }
    /// The kPhase bits of the components it has had (one removed may leave its bits): a cheap first
    /// look before walking the components for a callback.
    uint8_t componentPhases() const { return componentPhases_; }
    /// Destroy has been asked for; it takes effect at the end of the frame.
    bool isPendingDestroy() const { return pendingDestroy_; }
    uint64_t instanceId() const { return id_; }
    /// Scene the object belongs to: a build index, or -1 once kept across scene changes (and for objects
    /// made before any scene was loaded, which the first single load unloads like any other).
    int sceneIndex() const { return sceneIndex_; }
    /// Marked (on its root) to survive single scene loads.
    bool keptAcrossScenes() const { return kept_; }
    /// Name of the template this object was copied from; empty for objects made otherwise.
    const std::string& templateName() const { return templateName_; }
    /// Slash-separated names from the root ("Canvas/PlayPanel/Play").
    std::string path() const;

    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::shared_ptr<T>(shared_from_this(), static_cast<T*>(this));
    }
    Ref<GameObject> ref() { return Ref<GameObject>(this); }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    void onParentChanged();
    void refreshActive(bool parentActive);
    void attachComponent(std::shared_ptr<Component> c);

    int layer_ = 0;
    Transform transform_{this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_ = false;
    bool destroyed_ = false;
    uint8_t componentPhases_ = 0;
    bool pendingDestroy_ = false;
    bool kept_ = false;  // set by dontDestroyOnLoad on the root and everything below it
    uint64_t id_ = 0;
    int sceneIndex_ = 0;
    std::string templateName_;
    Engine* engine_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
    std::vector<std::shared_ptr<GameObject>> ownedChildren_;
};

}  // namespace engine

#include "platform/engine/game_object_impl.h"
