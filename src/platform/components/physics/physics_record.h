#pragma once
// Internal to the physics module: what the world keeps for each Bullet collision object. Included only
// by the module's own sources (it brings in Bullet).
//
//   Static    one collider with no body: its own collision object, mass 0
//   Body      a Rigidbody: one collision object whose compound holds the body's solid colliders
//   Follower  a trigger collider of a body: its own collision object, moved with the body each step
// (Bullet applies no-response per collision object, so the trigger parts of a body need their own.)

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;
class PhysicsCollider;
class Rigidbody;
class Transform;
class WheelCollider;

namespace physics_detail {

inline btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 ours(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion ours(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline bool finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
inline bool finite(const btTransform& t) {
    const btMatrix3x3& m = t.getBasis();
    return finite(t.getOrigin()) && finite(m[0]) && finite(m[1]) && finite(m[2]);
}

enum class Kind { Static, Body, Follower };

/// The Bullet collision objects of one world, in slots of one size. Bullet walks every object several
/// times a step; objects made one after another sit at a fixed stride that the processor reads ahead,
/// where objects strewn among the scene's own allocations would each miss the cache.
class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() {
        for (void* c : chunks_) ::operator delete(c, std::align_val_t(kAlign));
    }
    void* take() {
        if (!free_.empty()) {
            void* p = free_.back();
            free_.pop_back();
            return p;
        }
        if (used_ == kPerChunk) {
            chunks_.push_back(::operator new(kSlot * kPerChunk, std::align_val_t(kAlign)));
            used_ = 0;
        }
        return static_cast<std::byte*>(chunks_.back()) + kSlot * used_++;
    }
    void give(void* p) { free_.push_back(p); }

    static constexpr size_t kAlign = 64;
    static constexpr size_t kSlot = (std::max(sizeof(btRigidBody), sizeof(btCollisionObject)) + kAlign - 1) / kAlign * kAlign;

private:
    static constexpr size_t kPerChunk = 128;
    std::vector<void*> chunks_;
    std::vector<void*> free_;
    size_t used_ = kPerChunk;
};

/// Ends a pooled object: its destructor, then its slot back to the pool.
struct PooledDelete {
    ObjectPool* pool = nullptr;
    void operator()(btCollisionObject* o) const {
        if (!o) return;
        o->~btCollisionObject();
        pool->give(o);
    }
};
using ObjectPtr = std::unique_ptr<btCollisionObject, PooledDelete>;

template <class T, class... Args>
ObjectPtr makePooled(ObjectPool& pool, Args&&... args) {
    static_assert(sizeof(T) <= ObjectPool::kSlot && alignof(T) <= ObjectPool::kAlign);
    void* slot = pool.take();
    try {
        return ObjectPtr(new (slot) T(std::forward<Args>(args)...), PooledDelete{&pool});
    } catch (...) {
        pool.give(slot);
        throw;
    }
}

// What every step reads of every body sits in the record's first cache line.
struct alignas(64) Record {
    Kind kind = Kind::Static;
    bool rested = false;  // Body: asleep, its transform and both interpolation poses at the written pose
    // Body: its transform or a part's (pose, parent, layer) changed since the last pose sync, other
    // than by the write-back itself.
    bool poseDirty = false;
    Rigidbody* body = nullptr;     // Body: the rigidbody; Follower: the body followed
    ObjectPtr object3d;  // from the world's pool
    float dampingFor[3] = {-1, -1, -1};  // drag, angular drag and step the damping was computed for
    std::vector<WheelCollider*> wheels;
    GameObject* object = nullptr;  // the object whose pose the record follows
    Record* bodyRecord = nullptr;  // Follower: the body's record
    std::vector<PhysicsCollider*> colliders;  // by compound child index (one for Static and Follower)
    std::unique_ptr<btCollisionShape> shape;  // compound (Body), or the single shape (wrapped if offset)
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::unique_ptr<btDefaultMotionState> motion;  // kinematic bodies
    btTransform followLocal = btTransform::getIdentity();  // Follower: pose in the body's frame
    bool trigger = false;
    int layer = 0;         // the object's layer (Static, Follower: the collider's own)
    uint32_t layers = 0;   // a bit for each layer its colliders are on (a body's parts may differ)
    bool shapeDirty = false;
    int staticSlot = -1;  // Static: index of its pose in the world's static array
    bool staticMoved = false;  // Static: its transform changed since the last sync
    // Body: the object pose written after the last step (anything else is a teleport by gameplay), and
    // the body pose it came from (an unchanged pose needs no write).
    Vector3 writtenPos;
    Quaternion writtenRot;
    btTransform writtenFrom = btTransform::getIdentity();
    bool written = false;
    std::optional<Vector3> movePos;
    std::optional<Quaternion> moveRot;
    btTransform lastGood = btTransform::getIdentity();
    bool warnedMesh = false;
    std::vector<Transform*> watching;  // the transforms this record hears of

    btRigidBody* rigid() const { return btRigidBody::upcast(object3d.get()); }
    PhysicsCollider* colliderAt(int index) const {
        if (colliders.empty()) return nullptr;
        if (kind != Kind::Body) return colliders.front();
        if (index < 0 || index >= static_cast<int>(colliders.size())) return colliders.front();
        return colliders[index];
    }
};

}  // namespace physics_detail
}  // namespace engine
