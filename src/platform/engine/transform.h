#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.

#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    /// Told when a watched transform may have moved: its local pose, an ancestor's or its parent
    /// changed, or its object's layer did (the physics world watches its static colliders this way
    /// instead of comparing every one each step).
    class Watcher {
    public:
        virtual void transformChanged(Transform& t) = 0;

    protected:
        ~Watcher() = default;
    };

    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // The local pose reads as fields; it is written through the setters so that watchers hear of it.
    const Vector3& localPosition = localPosition_;
    const Quaternion& localRotation = localRotation_;
    const Vector3& localScale = localScale_;
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);

    /// World position, rotation and Euler angles (degrees, each in [0, 360)).
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Quaternion::euler(e)); }
    /// Scale in world space, ignoring rotation (product of the local scales up the chain).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    Vector3 transformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(const Vector3& world) const {
        return Quaternion::inverse(rotation()) * world;
    }

    void translate(const Vector3& delta, bool worldSpace = false);
    /// Rotates by Euler angles (degrees) in local space, or world space when asked.
    void rotate(const Vector3& euler, bool worldSpace = false);
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void lookAt(const Vector3& worldPoint, const Vector3& up = Vector3::up());

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept. A parent inside this object's own
    /// subtree is refused (returns false) so the hierarchy can never form a loop.
    bool setParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by position; nullptr when out of range.
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    /// Direct or deeper descendant by slash-separated path of names ("Body/Wheel"); nullptr if none.
    Transform* find(const std::string& path) const;
    bool isChildOf(const Transform* other) const;

    /// Watches this transform (one watcher at a time; nullptr stops).
    void setWatcher(Watcher* w);
    Watcher* watcher() const { return watcher_; }
    /// Tells the watchers of this transform and of every one below it that they may have moved.
    void changed() {
        if (watchedBelow_ > 0) notifyWatchers();
    }

private:
    friend class GameObject;
    friend class Engine;
    void notifyWatchers();
    void addWatchedUp(int delta);
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Watcher* watcher_ = nullptr;
    int watchedBelow_ = 0;  // transforms with a watcher in this subtree, this one included
};

}  // namespace engine
