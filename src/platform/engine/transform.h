#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.

#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};

    /// World position, rotation and Euler angles (degrees, each in [0, 360)).
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) { localRotation = Quaternion::euler(e); }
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

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
