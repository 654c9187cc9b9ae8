#pragma once
// The physics world of one engine, backed by Bullet (the only place that includes it, in
// physics_world.cpp). Made on first use through PhysicsWorld::of(engine); it installs itself as the
// engine's physics step.
//
// One fixed step (PhysicsWorld::step, after every FixedUpdate):
//   1. colliders, bodies and wheels enabled since the last step join (attached to their body or static)
//   2. poses: gameplay moves of transforms teleport bodies; kinematic targets; trigger volumes of bodies
//      follow them
//   3. wheel suspensions and tyre forces
//   4. one Bullet step of exactly `dt` (never substeps: the same steps whatever the frame rate)
//   5. bodies write their transforms; a non-finite body is put back at its last finite state, stopped,
//      and named once in the log
//   6. trigger and collision callbacks: once per step and pair of colliders, enter/stay/exit from the
//      contact manifolds (a pair touches while a contact point has distance <= 0)
//
// Callbacks may destroy or deactivate anything (destruction waits for the end of the frame); a
// collider leaving the world ends each of its pairs with one exit.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/physics/physics_types.h"

namespace engine {

class Engine;
class GameObject;
class PhysicsCollider;
class Rigidbody;
class WheelCollider;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of `engine`, made on first use.
    static PhysicsWorld& of(Engine& engine);

    // ---- settings (scene file "physics" section) ----
    void setGravity(const Vector3& g);
    Vector3 gravity() const;
    /// Whether objects of layers `a` and `b` collide and touch triggers (default: every pair does).
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// Every pair of layers collides again.
    void resetLayerMatrix();

    // ---- queries: they see the world as it is at the call (transforms moved since the last step included) ----
    bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    bool sphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, RaycastHit& hit,
                    uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<RaycastHit> sphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                          float maxDistance, uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Ignore);
    /// Whether colliders `a` and `b` touched (or overlapped) in the last step.
    bool touching(const PhysicsCollider& a, const PhysicsCollider& b) const;
    /// Whether any collider of object `a` touches any of object `b` (children included).
    bool touching(GameObject& a, GameObject& b) const;

    // ---- stepping and state ----
    /// One fixed step of `dt` seconds (the engine calls it; tests may too).
    void step(float dt);
    /// Fixed steps taken so far.
    int64_t stepCount() const;
    /// A hash of every body's position, rotation and velocities and every wheel's state, bit-exact.
    uint64_t checksum() const;
    /// The checksum as 16 hexadecimal digits.
    std::string checksumText() const;
    /// How many bodies, static colliders, trigger volumes and wheels are in the world.
    struct Counts {
        int bodies = 0, statics = 0, triggers = 0, wheels = 0, touchingPairs = 0;
    };
    Counts counts() const;

    // ---- membership (the components call these) ----
    void colliderEnabled(PhysicsCollider& c);
    void colliderDisabled(PhysicsCollider& c);
    void bodyEnabled(Rigidbody& b);
    void bodyDisabled(Rigidbody& b);
    /// The body's fields changed (Rigidbody::applySettings).
    void bodyChanged(Rigidbody& b);
    void wheelEnabled(WheelCollider& w);
    void wheelDisabled(WheelCollider& w);

    /// Internal state (physics_world.cpp).
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
