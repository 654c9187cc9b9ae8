// The physics world on Bullet.
//
// Sections: records · world setup · membership · structure sync (attach, shapes) · pose sync ·
// wheels · step and write-back · events · queries · checksum.
// Every Bullet collision object carries a Record (physics_record.h) as its user pointer.

#include "platform/components/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/components/physics/physics_collider.h"
#include "platform/components/physics/mesh_collider.h"
#include "platform/components/physics/physics_record.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/engine/contact_listeners.h"
#include "platform/engine/engine.h"

namespace engine {

// ---------------------------------------------------------------- records

namespace {
using physics_detail::bt;
using physics_detail::finite;
using physics_detail::Kind;
using physics_detail::ObjectPtr;
using physics_detail::ours;
using physics_detail::Record;

Collision::Vec vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct PairKey {
    uint64_t a = 0, b = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
    friend bool operator<(const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
};

}  // namespace

namespace {

Record* recordOf(const btCollisionObject* o) { return o ? static_cast<Record*>(o->getUserPointer()) : nullptr; }

/// Contacts mix the materials of both sides as the mean (Bullet would multiply them).
bool mixMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    Record* r0 = recordOf(w0->getCollisionObject());
    Record* r1 = recordOf(w1->getCollisionObject());
    PhysicsCollider* c0 = r0 ? r0->colliderAt(index0) : nullptr;
    PhysicsCollider* c1 = r1 ? r1->colliderAt(index1) : nullptr;
    if (c0 && c1) {
        cp.m_combinedFriction = 0.5f * (c0->friction + c1->friction);
        cp.m_combinedRestitution = 0.5f * (c0->bounciness + c1->bounciness);
    }
    return true;
}

/// The parts of compounds meet only when their own layers collide: each shape we make carries its
/// collider's layer (user index) and the world's matrix (user pointer); shapes without them always meet.
bool partLayersCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const int la = a->getUserIndex(), lb = b->getUserIndex();
    if (la < 0 || lb < 0) return true;
    const auto* matrix = static_cast<const uint32_t*>(a->getUserPointer());
    if (!matrix) return true;
    return (matrix[la & 31] >> (lb & 31)) & 1u;
}

/// Marks a shape (and the parts of a static's compound) with its collider's layer.
void tagShape(btCollisionShape* shape, int layer, uint32_t* matrix) {
    if (!shape) return;
    shape->setUserIndex(layer & 31);
    shape->setUserPointer(matrix);
}

/// Unity-style drag (v *= 1 / (1 + drag dt)) as Bullet's damping ((1 - d)^dt).
float dampingOf(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

struct TouchState {
    PairKey key;
    std::weak_ptr<Component> a, b;  // the colliders (a has the lower id)
    bool trigger = false;
    bool entered = false;  // the enter was delivered (an exit is owed)
    // contactListenersJoined() when no side of the pair was found to listen (0: not known).
    uint64_t quietSince = 0;
};

/// A pair touching in this step, from the manifolds. Its contact points are a range of a pool of points
/// (the memo's, the step's own or the merged ones: see TouchRef).
struct Touch {
    PairKey key;
    uint32_t order = 0;  // the manifold's place in the walk: the first manifold gives the normal and velocity
    uint32_t entry = 0;  // in the memo: the manifold entry it belongs to
    PhysicsCollider* a = nullptr;  // lower id
    PhysicsCollider* b = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;  // contact points, seen from a
    btVector3 normal{0, 0, 0}, impulse{0, 0, 0}, relVel{0, 0, 0};
};

/// A touching pair of this step in key order, and where its touch lies.
struct TouchRef {
    enum Source : uint8_t { kMemo, kLive, kMerged };
    PairKey key;
    uint32_t order = 0;
    Source source = kLive;
    uint32_t index = 0;
};

/// An event of the step in delivery order. Enter and stay name their pair in `now`; an exit names a
/// state that left `touching` (in `ended`), or is a late exit of a collider that left during the callbacks.
struct StepEvent {
    PairKey key;
    int phase = 0;  // 0 enter, 1 stay, 2 exit
    uint32_t index = 0;
};

/// A wheel on the ground in this step: what the tyre forces need.
struct WheelContact {
    WheelCollider* w;
    float load;
    btVector3 point, normal, up;
    Quaternion rotation;  // the wheel's, read once a step
};

/// A static collider's world pose, scale and layer as last synced.
struct StaticSlot {
    Record* record = nullptr;
    const Transform* transform = nullptr;
    Vector3 position, scale;
    Quaternion rotation;
    int layer = 0;
};

struct PhysicsWorld::Impl : Transform::Watcher {
    explicit Impl(Engine& e) : engine(e) {}
    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    physics_detail::ObjectPool pool;  // before the records: it outlives their objects

    std::vector<std::unique_ptr<Record>> records;  // every record, in creation order
    // The records by kind, so a step touches only what may have moved: bodies in creation order (the
    // order they are hashed in), followers, and the static colliders' poses in one compact array.
    std::vector<Record*> bodies;
    std::vector<Record*> followers;
    std::vector<StaticSlot> statics;
    // Static colliders do not move by themselves: their transforms are watched, and only those that
    // were told of a change (their own pose, an ancestor's, a new parent or layer) are looked at. Bodies
    // are watched alike (their own transform and their parts'), so only those that gameplay moved or
    // whose parts changed layer are compared; the write-back's own writes are not told.
    std::unordered_map<Transform*, std::vector<Record*>> watchedBy;
    std::vector<Record*> movedStatics;
    const Record* writing = nullptr;  // the body whose transform the write-back is setting
    std::vector<PhysicsCollider*> pendingColliders;
    std::vector<WheelCollider*> wheels;  // attached or pending, in the order they joined
    bool shapesDirty = false;  // some body's compound needs rebuilding
    uint32_t matrix[32];
    uint64_t nextId = 1;
    int64_t steps = 0;
    std::vector<TouchState> touching;  // sorted by key
    bool dispatching = false;
    std::vector<TouchState> lateExits;  // pairs of colliders that left during the callbacks
    // Buffers of one step, kept to spare the allocations.
    std::vector<TouchRef> now;  // the step's touching pairs, in key order
    std::vector<Touch> live, merged;  // touches read from the manifolds this step; pairs from two manifolds
    std::vector<Collision::Contact> livePoints, mergedPoints;
    std::vector<uint32_t> liveOrder;
    std::vector<TouchState> nextTouching, ended;
    std::vector<StepEvent> events;
    std::vector<WheelContact> wheelContacts;
    // The touches of manifolds whose sides were all at rest (asleep or static) after the last step.
    // Bullet leaves such a manifold alone while both stay at rest, so the next step takes its touches
    // from here instead of reading the manifold again; any change of the world's make-up (a record
    // made or gone, a shape rebuilt, a layer or the matrix changed) throws the memo away.
    // While the same manifolds stay at rest, the memo and its key order are kept as they are.
    struct ManifoldMemo {
        const btPersistentManifold* manifold;
        const btCollisionObject *body0, *body1;
        uint32_t first, count;  // its touches in memoTouches
        uint32_t walk;          // its place in the last walk that saw it
        uint64_t seenAt;        // the collection that last saw it
    };
    /// A manifold read this step whose sides are at rest now: its touches are live[from, to).
    struct RestedManifold {
        const btPersistentManifold* manifold;
        const btCollisionObject *body0, *body1;
        uint32_t from, to, walk;
    };
    std::vector<ManifoldMemo> memo, nextMemo;  // in walk order
    std::vector<uint32_t> memoByAddress;       // memo entries by manifold address
    std::vector<Touch> memoTouches, nextMemoTouches;
    struct RestKey {
        PairKey key;
        uint32_t touch, entry;  // in memoTouches, in memo
    };
    std::vector<RestKey> restOrder;            // memoTouches in key order
    // The last step ended with exactly the memo's pairs touching, each entered and quiet (no listener)
    // while contactListenersJoined() + 1 == steadyQuiet: a step that finds the same manifolds at rest
    // and nothing else touching has nothing to tell anyone.
    bool steadyLast = false;
    bool steadyNow = false;
    uint64_t steadyQuiet = 0;
    std::vector<Collision::Contact> memoPoints, nextMemoPoints;
    std::vector<RestedManifold> newRest;
    uint64_t makeup = 0;            // counts changes of the world's make-up
    uint64_t memoMakeup = ~0ull;    // the make-up the memo was taken under
    uint64_t collectMakeup = 0;     // the make-up at this step's collection
    uint64_t collectStamp = 0;
    size_t memoSeen = 0;            // memo entries seen by this step's walk
    bool memoUsed = false;          // the memo held for this step

    const Touch& touchOf(const TouchRef& r) const {
        return r.source == TouchRef::kMemo ? memoTouches[r.index] : r.source == TouchRef::kLive ? live[r.index] : merged[r.index];
    }
    const Collision::Contact* pointsOf(const TouchRef& r) const {
        return r.source == TouchRef::kMemo ? memoPoints.data() : r.source == TouchRef::kLive ? livePoints.data() : mergedPoints.data();
    }

    // ---- helpers ----
    Record* bodyRecord(Rigidbody& b) { return static_cast<Record*>(b.slot_); }
    Record& addRecord(std::unique_ptr<Record> rec);
    void removeRecord(Record* r);
    void addToWorld(Record& r);
    void wakeTouching(btCollisionObject* o);
    void syncStructure();
    void attach(PhysicsCollider& c);
    void attachWheel(WheelCollider& w);
    void rebuildBody(Record& r);
    std::unique_ptr<btCollisionShape> makeShape(PhysicsCollider& c, const Vector3& scale, Record& r);
    void syncPoses(bool stepping);
    void syncStatics();
    void transformChanged(Transform& t) override;
    void watch(Transform& t, Record& r);
    void unwatch(Transform& t, Record& r);
    /// Wheel forces of every body; also marks each body awake or not as the Bullet step begins.
    void updateWheels(float dt);
    void updateWheelsOf(Record& r, float dt);
    void writeBack();
    void collectAndDispatch();
    void collectTouches();
    void updateMemo();
    void deliverTouch(const StepEvent& ev);
    void deliverExit(const TouchState& s);
    void deliverSide(PhysicsCollider& self, PhysicsCollider& other, int phase, bool trigger, const Touch* touch,
                     const Collision::Contact* touchPoints, bool sideA);
    void endPairsOf(PhysicsCollider& c);
    /// The objects a collider's events go to: its own, and the body's when it is a part of one.
    static std::pair<GameObject*, GameObject*> receiversOf(const PhysicsCollider& c);
    void applyBodySettings(Record& r);
    uint32_t bit(int layer) const { return 1u << (layer & 31); }
    // A collision object's kind is its user index, and a body's user index 2 says whether it was awake
    // when the Bullet step began: the manifold walk reads them without going to the record.
    /// Whether a manifold's side was at rest through the whole step (Bullet did not touch its manifolds).
    static bool restedThrough(const btCollisionObject* o) {
        const int kind = o->getUserIndex();
        return kind == static_cast<int>(Kind::Static) ||
               (kind == static_cast<int>(Kind::Body) && o->getUserIndex2() == 0 && !o->isActive());
    }
    /// Whether a manifold's side is at rest after the step.
    static bool atRestNow(const btCollisionObject* o) {
        const int kind = o->getUserIndex();
        return kind == static_cast<int>(Kind::Static) || (kind == static_cast<int>(Kind::Body) && !o->isActive());
    }
};

// ---------------------------------------------------------------- world setup

namespace {

/// Pairs only what may touch: not two static things, not parts of one body, and layers that collide.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const uint32_t* matrix) : matrix_(matrix) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Record* a = recordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Record* b = recordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->kind == Kind::Static && b->kind == Kind::Static) return false;
        const Rigidbody* ba = a->body;
        const Rigidbody* bb = b->body;
        if (ba && ba == bb) return false;
        if (a->trigger && b->trigger && (a->kind == Kind::Static || b->kind == Kind::Static)) return false;
        // Some layer of one side collides with some layer of the other (the parts themselves are
        // filtered in the compound tests).
        uint32_t rows = 0;
        for (uint32_t m = a->layers; m; m &= m - 1) rows |= matrix_[__builtin_ctz(m)];
        return (rows & b->layers) != 0;
    }

private:
    const uint32_t* matrix_;
};

/// Bullet sweeps fast bodies only when their shape is convex; ours are compounds, so the swept-sphere
/// clamp runs here for every body with a motion threshold.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void integrateTransforms(btScalar dt) override;

private:
    std::vector<btRigidBody*> rest_;  // the bodies Bullet integrates itself, kept between steps
};

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    Impl& m = *impl_;
    m.config = std::make_unique<btDefaultCollisionConfiguration>();
    m.dispatcher = std::make_unique<btCollisionDispatcher>(m.config.get());
    m.broadphase = std::make_unique<btDbvtBroadphase>();
    m.solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    m.world = std::make_unique<DynamicsWorld>(m.dispatcher.get(), m.broadphase.get(), m.solver.get(),
                                                        m.config.get());
    m.world->setGravity({0, -9.81f, 0});
    // Static pieces do not move by themselves; the pose sync refreshes those gameplay moves.
    m.world->setForceUpdateAllAabbs(false);
    std::fill(std::begin(m.matrix), std::end(m.matrix), 0xFFFFFFFFu);
    m.filter = std::make_unique<PairFilter>(m.matrix);
    m.world->getPairCache()->setOverlapFilterCallback(m.filter.get());
    gContactAddedCallback = &mixMaterials;
    gCompoundChildShapePairCallback = &partLayersCollide;
    gCompoundCompoundChildShapePairCallback = &partLayersCollide;
    engine.physicsStep = [this](float dt) { step(dt); };
}

PhysicsWorld::~PhysicsWorld() {
    Impl& m = *impl_;
    m.engine.physicsStep = nullptr;
    for (auto& r : m.records) m.world->removeCollisionObject(r->object3d.get());
    for (auto& [t, on] : m.watchedBy) t->setWatcher(nullptr);
    m.records.clear();
}

PhysicsWorld& PhysicsWorld::of(Engine& engine) { return engine.module<PhysicsWorld>(); }

void PhysicsWorld::setGravity(const Vector3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    impl_->world->setGravity(bt(g));
    for (auto& r : impl_->records)
        if (r->kind == Kind::Body) impl_->applyBodySettings(*r);
}

Vector3 PhysicsWorld::gravity() const { return ours(impl_->world->getGravity()); }

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (collide)
            impl_->matrix[x] |= 1u << y;
        else
            impl_->matrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    ++impl_->makeup;
    // Pairs already found are dropped so the new rule holds from the next step.
    if (!collide)
        for (auto& r : impl_->records)
            if (r->object3d->getBroadphaseHandle())
                impl_->world->getPairCache()->cleanProxyFromPairs(r->object3d->getBroadphaseHandle(),
                                                                  impl_->dispatcher.get());
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

void PhysicsWorld::resetLayerMatrix() {
    std::fill(std::begin(impl_->matrix), std::end(impl_->matrix), 0xFFFFFFFFu);
    ++impl_->makeup;
}

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

PhysicsWorld::Counts PhysicsWorld::counts() const {
    Counts c;
    for (auto& r : impl_->records) {
        if (r->kind == Kind::Body) ++c.bodies;
        if (r->kind == Kind::Static && !r->trigger) ++c.statics;
        if (r->trigger) ++c.triggers;
        c.wheels += static_cast<int>(r->wheels.size());
    }
    c.touchingPairs = static_cast<int>(impl_->touching.size());
    return c;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::colliderEnabled(PhysicsCollider& c) {
    if (c.slot_ || c.pending_) return;
    c.pending_ = true;
    impl_->pendingColliders.push_back(&c);
}

void PhysicsWorld::colliderDisabled(PhysicsCollider& c) {
    Impl& m = *impl_;
    if (c.pending_) {
        std::erase(m.pendingColliders, &c);
        c.pending_ = false;
    }
    if (!c.slot_) return;
    m.endPairsOf(c);
    Record* r = static_cast<Record*>(c.slot_);
    c.slot_ = nullptr;
    c.child_ = -1;
    if (r->kind == Kind::Body) {
        std::erase(r->colliders, &c);
        r->shapeDirty = m.shapesDirty = true;
        Transform& t = c.transform();
        const bool stillUsed = &t == &r->object->transform() ||
                               std::any_of(r->colliders.begin(), r->colliders.end(),
                                           [&t](const PhysicsCollider* o) { return &o->transform() == &t; });
        if (!stillUsed) m.unwatch(t, *r);
    } else {
        m.removeRecord(r);
    }
}

void PhysicsWorld::bodyEnabled(Rigidbody& b) {
    Impl& m = *impl_;
    if (b.slot_) return;
    auto rec = std::make_unique<Record>();
    Record& r = *rec;
    r.kind = Kind::Body;
    r.body = &b;
    r.object = &b.gameObject();
    r.layer = r.object->layer;
    r.shape = std::make_unique<btEmptyShape>();
    const bool kinematic = b.isKinematic;
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : std::max(b.mass, 1e-6f), nullptr, r.shape.get());
    if (kinematic) {
        r.motion = std::make_unique<btDefaultMotionState>();
        info.m_motionState = r.motion.get();
    }
    ObjectPtr made = physics_detail::makePooled<btRigidBody>(m.pool, info);
    auto* body = static_cast<btRigidBody*>(made.get());
    const Transform& t = b.transform();
    btTransform pose(bt(t.rotation()), bt(t.position()));
    pose.setOrigin(pose * bt(b.centerOfMass));
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    if (r.motion) r.motion->setWorldTransform(pose);
    body->setUserPointer(&r);
    body->setUserIndex(static_cast<int>(Kind::Body));
    int flags = body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (kinematic) body->setActivationState(DISABLE_DEACTIVATION);
    r.object3d = std::move(made);
    r.lastGood = pose;
    r.writtenPos = t.position();
    r.writtenRot = t.rotation();
    r.writtenFrom = pose;
    r.written = true;
    b.slot_ = &r;
    b.prevPosition_ = b.lastPosition_ = t.position();
    b.prevRotation_ = b.lastRotation_ = t.rotation();
    m.addRecord(std::move(rec));
    m.addToWorld(r);
    m.applyBodySettings(r);
    if (!kinematic) {
        r.rigid()->setLinearVelocity(bt(b.pendingVelocity_));
        r.rigid()->setAngularVelocity(bt(b.pendingAngularVelocity_));
    }
    // Colliders and wheels below that sit elsewhere now belong to this body.
    std::vector<PhysicsCollider*> moving;
    for (auto& other : m.records)
        if (other.get() != &r)
            for (PhysicsCollider* c : other->colliders)
                if (c->owningBody() == &b) moving.push_back(c);
    for (PhysicsCollider* c : moving) {
        colliderDisabled(*c);
        colliderEnabled(*c);
    }
    for (WheelCollider* w : m.wheels)
        if (w->body_ && w->gameObject().getComponentInParent<Rigidbody>() == &b && w->body_ != &r) {
            Record* old = static_cast<Record*>(w->body_);
            std::erase(old->wheels, w);
            w->body_ = nullptr;
            w->pending_ = true;
        }
    r.shapeDirty = m.shapesDirty = true;
}

void PhysicsWorld::bodyDisabled(Rigidbody& b) {
    Impl& m = *impl_;
    Record* r = m.bodyRecord(b);
    if (!r) return;
    for (PhysicsCollider* c : std::vector<PhysicsCollider*>(r->colliders)) {
        colliderDisabled(*c);
        if (c->isActiveAndEnabled()) colliderEnabled(*c);  // becomes static or joins a body further up
    }
    // Followers (trigger parts) go with the body.
    std::vector<PhysicsCollider*> followers;
    for (Record* o : m.followers)
        if (o->bodyRecord == r) followers.push_back(o->colliders.front());
    for (PhysicsCollider* c : followers) {
        colliderDisabled(*c);
        if (c->isActiveAndEnabled()) colliderEnabled(*c);
    }
    for (WheelCollider* w : r->wheels) {
        w->body_ = nullptr;
        w->pending_ = true;
        w->grounded_ = false;
    }
    r->wheels.clear();
    b.slot_ = nullptr;
    m.removeRecord(r);
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    Impl& m = *impl_;
    Record* r = m.bodyRecord(b);
    if (!r) return;
    btRigidBody* body = r->rigid();
    // Bullet sorts bodies into static and moving when they join, so a change of kind leaves and joins.
    m.world->removeRigidBody(body);
    int flags = body->getCollisionFlags();
    if (b.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!r->motion) {
            r->motion = std::make_unique<btDefaultMotionState>(body->getWorldTransform());
            body->setMotionState(r->motion.get());
        }
        body->setLinearVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setMotionState(nullptr);
        r->motion.reset();
        body->forceActivationState(ACTIVE_TAG);
    }
    body->setCollisionFlags(flags);
    m.addToWorld(*r);
    m.applyBodySettings(*r);
}

void PhysicsWorld::wheelEnabled(WheelCollider& w) {
    Impl& m = *impl_;
    if (std::find(m.wheels.begin(), m.wheels.end(), &w) != m.wheels.end()) return;
    m.wheels.push_back(&w);
    w.pending_ = true;
}

void PhysicsWorld::wheelDisabled(WheelCollider& w) {
    Impl& m = *impl_;
    std::erase(m.wheels, &w);
    if (Record* r = static_cast<Record*>(w.body_)) std::erase(r->wheels, &w);
    w.body_ = nullptr;
    w.pending_ = false;
    w.grounded_ = false;
}

void PhysicsWorld::Impl::addToWorld(Record& r) {
    if (btRigidBody* rb = r.rigid())
        world->addRigidBody(rb, -1, -1);
    else
        world->addCollisionObject(r.object3d.get(), -1, -1);
}

Record& PhysicsWorld::Impl::addRecord(std::unique_ptr<Record> rec) {
    ++makeup;
    Record& r = *rec;
    records.push_back(std::move(rec));
    if (r.kind == Kind::Body) bodies.push_back(&r);
    if (r.kind == Kind::Follower) followers.push_back(&r);
    if (r.kind == Kind::Static) {
        Transform& t = r.object->transform();
        r.staticSlot = static_cast<int>(statics.size());
        statics.push_back({&r, &t, t.position(), t.lossyScale(), t.rotation(), r.layer});
        watch(t, r);
    }
    if (r.kind == Kind::Body) {
        watch(r.object->transform(), r);
        r.poseDirty = true;
    }
    return r;
}

void PhysicsWorld::Impl::watch(Transform& t, Record& r) {
    auto& on = watchedBy[&t];
    if (std::find(on.begin(), on.end(), &r) != on.end()) return;
    on.push_back(&r);
    r.watching.push_back(&t);
    if (on.size() == 1) t.setWatcher(this);
}

void PhysicsWorld::Impl::unwatch(Transform& t, Record& r) {
    std::erase(r.watching, &t);
    auto it = watchedBy.find(&t);
    if (it == watchedBy.end()) return;
    std::erase(it->second, &r);
    if (it->second.empty()) {
        t.setWatcher(nullptr);
        watchedBy.erase(it);
    }
}

void PhysicsWorld::Impl::removeRecord(Record* r) {
    ++makeup;
    // What rested on a solid that leaves falls again.
    if (r->object3d->hasContactResponse()) wakeTouching(r->object3d.get());
    world->removeCollisionObject(r->object3d.get());
    for (PhysicsCollider* c : r->colliders) {
        c->slot_ = nullptr;
        c->child_ = -1;
    }
    if (r->kind == Kind::Body) std::erase(bodies, r);
    if (r->kind == Kind::Follower) std::erase(followers, r);
    if (r->kind == Kind::Static) {
        const auto slot = static_cast<size_t>(r->staticSlot);
        if (slot + 1 < statics.size()) {
            statics[slot] = statics.back();
            statics[slot].record->staticSlot = static_cast<int>(slot);
        }
        statics.pop_back();
        if (r->staticMoved) std::erase(movedStatics, r);
    }
    while (!r->watching.empty()) unwatch(*r->watching.back(), *r);
    std::erase_if(records, [r](const std::unique_ptr<Record>& p) { return p.get() == r; });
}

void PhysicsWorld::Impl::wakeTouching(btCollisionObject* o) {
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        btPersistentManifold* mf = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = mf->getBody0() == o ? mf->getBody1() : mf->getBody1() == o ? mf->getBody0() : nullptr;
        if (!other) continue;
        if (auto* rb = const_cast<btRigidBody*>(btRigidBody::upcast(other)); rb && !rb->isStaticOrKinematicObject())
            rb->activate(true);
    }
}

// ---------------------------------------------------------------- structure sync

void PhysicsWorld::Impl::syncStructure() {
    if (!pendingColliders.empty()) {
        auto list = std::move(pendingColliders);
        pendingColliders.clear();
        for (PhysicsCollider* c : list) {
            c->pending_ = false;
            if (!c->isActiveAndEnabled() || c->isDestroyed()) continue;
            attach(*c);
        }
    }
    for (WheelCollider* w : wheels)
        if (w->pending_) attachWheel(*w);
    if (shapesDirty) {
        shapesDirty = false;
        for (Record* r : bodies)
            if (r->shapeDirty) rebuildBody(*r);
    }
}

void PhysicsWorld::Impl::attach(PhysicsCollider& c) {
    Rigidbody* body = c.owningBody();
    Record* owner = body ? bodyRecord(*body) : nullptr;
    if (owner && !c.isTrigger) {
        if (c.shape().kind == ColliderShapeKind::Mesh && !body->isKinematic) {
            if (!owner->warnedMesh)
                engine.log().warning("Physics: MeshCollider on " + c.gameObject().path() +
                                     " is static only; it stays out of the moving body");
            owner->warnedMesh = true;
            return;
        }
        c.slot_ = owner;
        c.id_ = nextId++;
        owner->colliders.push_back(&c);
        owner->shapeDirty = shapesDirty = true;
        watch(c.transform(), *owner);  // a part's new layer is heard of
        return;
    }
    auto rec = std::make_unique<Record>();
    Record& r = *rec;
    r.kind = owner ? Kind::Follower : Kind::Static;
    r.object = &c.gameObject();
    r.body = owner ? body : nullptr;
    r.bodyRecord = owner;
    r.trigger = c.isTrigger;
    r.layer = c.gameObject().layer;
    r.layers = bit(r.layer);
    r.colliders.push_back(&c);
    const Transform& t = c.transform();
    auto part = makeShape(c, t.lossyScale(), r);
    if (!part) return;
    const ColliderShape s = c.shape();
    btCollisionShape* used = part.get();
    if (s.center != Vector3::zero()) {
        auto compound = std::make_unique<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(Vector3::scale(s.center, t.lossyScale()))),
                                part.get());
        r.parts.push_back(std::move(part));
        used = compound.get();
        r.shape = std::move(compound);
    } else {
        r.shape = std::move(part);
    }
    tagShape(r.shape.get(), r.layer, matrix);
    for (auto& owned : r.parts) tagShape(owned.get(), r.layer, matrix);
    btTransform pose(bt(t.rotation()), bt(t.position()));
    ObjectPtr obj;
    if (r.kind == Kind::Static) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, used);
        obj = physics_detail::makePooled<btRigidBody>(pool, info);
    } else {
        obj = physics_detail::makePooled<btCollisionObject>(pool);
        obj->setCollisionShape(used);
        // Where the collider sits in the body's frame (the body origin is its centre of mass).
        btTransform bodyPose = owner->object3d->getWorldTransform();
        r.followLocal = bodyPose.inverse() * pose;
        pose = bodyPose * r.followLocal;
    }
    obj->setWorldTransform(pose);
    obj->setUserPointer(&r);
    obj->setUserIndex(static_cast<int>(r.kind));
    obj->setFriction(c.friction);
    obj->setRestitution(c.bounciness);
    int flags = obj->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (r.kind == Kind::Follower) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    }
    obj->setCollisionFlags(flags);
    r.object3d = std::move(obj);
    c.slot_ = &r;
    c.id_ = nextId++;
    addRecord(std::move(rec));
    addToWorld(r);
}

void PhysicsWorld::Impl::attachWheel(WheelCollider& w) {
    Rigidbody* body = w.gameObject().getComponentInParent<Rigidbody>();
    Record* r = body && body->isActiveAndEnabled() ? bodyRecord(*body) : nullptr;
    if (!r) return;  // waits for a body
    w.pending_ = false;
    w.body_ = r;
    r->wheels.push_back(&w);
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(PhysicsCollider& c, const Vector3& scale, Record& r) {
    const ColliderShape s = c.shape();
    const Vector3 sc{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const float maxScale = std::max(sc.x, std::max(sc.y, sc.z));
    const int axis = static_cast<int>(s.axis);
    auto alongAxis = [&](float radius, float half) {
        btVector3 h(radius, radius, radius);
        h[axis] = half;
        return h;
    };
    switch (s.kind) {
        case ColliderShapeKind::Box:
            return std::make_unique<btBoxShape>(bt(Vector3::scale(s.size, sc) * 0.5f));
        case ColliderShapeKind::Sphere:
            return std::make_unique<btSphereShape>(s.radius * maxScale);
        case ColliderShapeKind::Capsule: {
            const float radius = s.radius * maxScale;
            const float height = std::max(0.0f, s.height * maxScale - 2 * radius);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, height);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, height);
            return std::make_unique<btCapsuleShape>(radius, height);
        }
        case ColliderShapeKind::Cylinder: {
            const btVector3 h = alongAxis(s.radius * maxScale, s.height * maxScale * 0.5f);
            if (axis == 0) return std::make_unique<btCylinderShapeX>(h);
            if (axis == 2) return std::make_unique<btCylinderShapeZ>(h);
            return std::make_unique<btCylinderShape>(h);
        }
        case ColliderShapeKind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (s.points)
                for (const Vector3& p : *s.points) hull->addPoint(bt(Vector3::scale(p, sc)), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
        case ColliderShapeKind::Mesh: {
            auto* mesh = static_cast<MeshCollider*>(&c);
            if (mesh->triangleCount() == 0) {
                engine.log().warning("Physics: MeshCollider on " + c.gameObject().path() + " has no triangles");
                return nullptr;
            }
            auto tm = std::make_unique<btTriangleMesh>();
            const auto& v = mesh->vertices;
            auto vert = [&](size_t i) { return bt(Vector3::scale(v[i], scale)); };
            if (mesh->triangles.empty()) {
                for (size_t i = 0; i + 2 < v.size(); i += 3) tm->addTriangle(vert(i), vert(i + 1), vert(i + 2));
            } else {
                for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3)
                    tm->addTriangle(vert(mesh->triangles[i]), vert(mesh->triangles[i + 1]), vert(mesh->triangles[i + 2]));
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
            r.meshes.push_back(std::move(tm));
            return shape;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::rebuildBody(Record& r) {
    ++makeup;
    r.shapeDirty = false;
    btRigidBody* body = r.rigid();
    Rigidbody& rb = *r.body;
    const Transform& bt0 = rb.transform();
    const Vector3 bodyPos = bt0.position();
    const Quaternion bodyRot = bt0.rotation();
    const Quaternion inv = Quaternion::inverse(bodyRot);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.colliders.size()));
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;
    std::swap(meshes, r.meshes);
    uint32_t layers = 0;
    for (size_t i = 0; i < r.colliders.size(); ++i) {
        PhysicsCollider& c = *r.colliders[i];
        const Transform& t = c.transform();
        const Vector3 scale = t.lossyScale();
        auto part = makeShape(c, scale, r);
        if (!part) part = std::make_unique<btEmptyShape>();
        const Quaternion rel = inv * t.rotation();
        const Vector3 relPos = inv * (t.position() - bodyPos) + rel * Vector3::scale(c.shape().center, scale) -
                               rb.centerOfMass;
        tagShape(part.get(), c.gameObject().layer, matrix);
        layers |= bit(c.gameObject().layer);
        compound->addChildShape(btTransform(bt(rel), bt(relPos)), part.get());
        c.child_ = static_cast<int>(i);
        parts.push_back(std::move(part));
    }
    btCollisionShape* used = compound.get();
    std::unique_ptr<btCollisionShape> owned = std::move(compound);
    if (r.colliders.empty()) owned = std::make_unique<btEmptyShape>(), used = owned.get();
    body->setCollisionShape(used);
    // The manifolds named children of the old shape.
    if (body->getBroadphaseHandle()) {
        world->getPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(), dispatcher.get());
        world->updateSingleAabb(body);
    }
    r.shape = std::move(owned);  // after the body points at the new shape
    r.layers = layers;
    r.parts = std::move(parts);
    for (auto& mm : meshes) r.meshes.push_back(std::move(mm));
    applyBodySettings(r);
}

void PhysicsWorld::Impl::applyBodySettings(Record& r) {
    ++makeup;
    btRigidBody* body = r.rigid();
    Rigidbody& rb = *r.body;
    r.rested = false;  // a new centre of mass or kind is written back at the next step
    if (!rb.isKinematic) {
        btVector3 inertia(0, 0, 0);
        const float mass = std::max(rb.mass, 1e-6f);
        if (!r.colliders.empty()) r.shape->calculateLocalInertia(mass, inertia);
        body->setMassProps(mass, inertia);
        body->updateInertiaTensor();
        body->setLinearFactor(btVector3(rb.freezePositionX ? 0 : 1, rb.freezePositionY ? 0 : 1, rb.freezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(rb.freezeRotationX ? 0 : 1, rb.freezeRotationY ? 0 : 1, rb.freezeRotationZ ? 0 : 1));
        body->setSleepingThresholds(rb.sleepThreshold, rb.sleepThreshold);
        if (rb.sleepThreshold <= 0)
            body->setActivationState(DISABLE_DEACTIVATION);
        else if (body->getActivationState() == DISABLE_DEACTIVATION)
            body->forceActivationState(ACTIVE_TAG);  // may sleep again (Bullet keeps the state otherwise)
        int flags = body->getFlags();
        if (rb.useGravity) {
            flags &= ~BT_DISABLE_WORLD_GRAVITY;
            body->setFlags(flags);
            body->setGravity(world->getGravity());
        } else {
            body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity({0, 0, 0});
        }
    }
    if (rb.continuousCollision && !r.colliders.empty()) {
        btVector3 lo, hi;
        r.shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = (hi - lo) * 0.5f;
        const float smallest = std::max(0.01f, std::min(ext.x(), std::min(ext.y(), ext.z())));
        body->setCcdMotionThreshold(smallest * 0.5f);
        body->setCcdSweptSphereRadius(smallest * 0.8f);
    } else {
        body->setCcdMotionThreshold(0);
    }
    for (PhysicsCollider* c : r.colliders) {
        body->setFriction(c->friction);
        body->setRestitution(c->bounciness);
        break;
    }
}

// ---------------------------------------------------------------- pose sync

void PhysicsWorld::Impl::syncPoses(bool stepping) {
    const float dt = engine.time().fixedDeltaTime;
    syncStatics();
    for (Record* rp : bodies) {
        Record& r = *rp;
        Rigidbody& rb = *r.body;
        btRigidBody* body = r.rigid();
        if (stepping && !rb.isKinematic) {
            float* d = r.dampingFor;
            if (d[0] != rb.drag || d[1] != rb.angularDrag || d[2] != dt) {
                body->setDamping(dampingOf(rb.drag, dt), dampingOf(rb.angularDrag, dt));
                d[0] = rb.drag;
                d[1] = rb.angularDrag;
                d[2] = dt;
            }
        }
        // Only a body whose transform or parts were changed by someone else needs a look (kinematic
        // bodies take their targets every step).
        if (!r.poseDirty && !rb.isKinematic) continue;
        if (r.poseDirty) {
            r.poseDirty = false;
            // A part on a new layer: pairs found under the old one are looked at again.
            r.layer = r.object->layer;
            uint32_t layers = 0;
            bool retagged = false;
            auto* compound = !r.colliders.empty() && r.shape->isCompound() ? static_cast<btCompoundShape*>(r.shape.get()) : nullptr;
            for (size_t i = 0; i < r.colliders.size(); ++i) {
                const int layer = r.colliders[i]->gameObject().layer & 31;
                layers |= bit(layer);
                if (compound && static_cast<int>(i) < compound->getNumChildShapes() &&
                    compound->getChildShape(static_cast<int>(i))->getUserIndex() != layer) {
                    compound->getChildShape(static_cast<int>(i))->setUserIndex(layer);
                    retagged = true;
                    ++makeup;
                }
            }
            if ((layers != r.layers || retagged) && compound) {
                r.layers = layers;
                ++makeup;
                r.rigid()->activate(true);
                if (r.object3d->getBroadphaseHandle())
                    world->getPairCache()->cleanProxyFromPairs(r.object3d->getBroadphaseHandle(), dispatcher.get());
            }
        }
        const Transform& t = rb.transform();
        const Vector3 pos = t.position();
        const Quaternion rot = t.rotation();
        const bool moved = pos != r.writtenPos || rot != r.writtenRot;
        if (rb.isKinematic) {
            if (!stepping && !moved) continue;
            Vector3 target = r.movePos.value_or(pos);
            Quaternion targetRot = r.moveRot.value_or(rot);
            if (stepping) {
                r.movePos.reset();
                r.moveRot.reset();
            }
            btTransform pose(bt(targetRot), bt(target));
            pose.setOrigin(pose * bt(rb.centerOfMass));
            r.motion->setWorldTransform(pose);
            if (!stepping || moved) {
                body->setWorldTransform(pose);
                world->updateSingleAabb(body);
            }
        } else if (moved) {
            btTransform pose(bt(rot), bt(pos));
            pose.setOrigin(pose * bt(rb.centerOfMass));
            body->setWorldTransform(pose);
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
            world->updateSingleAabb(body);
            r.writtenPos = pos;
            r.writtenRot = rot;
        }
    }
    for (Record* rp : followers) {
        Record& r = *rp;
        if (r.object->layer != r.layer) {
            r.layer = r.object->layer;
            r.layers = bit(r.layer);
            ++makeup;
            tagShape(r.shape.get(), r.layer, matrix);
            for (auto& part : r.parts) tagShape(part.get(), r.layer, matrix);
            if (r.object3d->getBroadphaseHandle())
                world->getPairCache()->cleanProxyFromPairs(r.object3d->getBroadphaseHandle(), dispatcher.get());
        }
        btTransform pose = r.bodyRecord->object3d->getWorldTransform() * r.followLocal;
        if (r.bodyRecord->body->isKinematic && r.bodyRecord->motion) {
            btTransform target;
            r.bodyRecord->motion->getWorldTransform(target);
            pose = target * r.followLocal;
        }
        r.object3d->setWorldTransform(pose);
        if (!stepping) world->updateSingleAabb(r.object3d.get());
    }
}

void PhysicsWorld::Impl::transformChanged(Transform& t) {
    // The write-back's own write reaches the body's transform and its parts' (no other record hears
    // those: a part belongs to one body, and a static is never a part).
    if (writing && std::find(writing->watching.begin(), writing->watching.end(), &t) != writing->watching.end()) return;
    auto it = watchedBy.find(&t);
    if (it == watchedBy.end()) return;
    for (Record* r : it->second) {
        if (r->kind == Kind::Body) {
            if (r != writing) r->poseDirty = true;
        } else if (!r->staticMoved) {
            r->staticMoved = true;
            movedStatics.push_back(r);
        }
    }
}

void PhysicsWorld::Impl::syncStatics() {
    while (!movedStatics.empty()) {
        Record& r = *movedStatics.back();
        movedStatics.pop_back();
        r.staticMoved = false;
        StaticSlot& s = statics[static_cast<size_t>(r.staticSlot)];
        const Transform& t = *s.transform;
        const int layer = t.gameObject().layer;
        if (layer != s.layer) {
            // A new layer: pairs found under the old one are looked at again.
            s.layer = r.layer = layer;
            ++makeup;
            r.layers = bit(layer);
            tagShape(r.shape.get(), r.layer, matrix);
            for (auto& part : r.parts) tagShape(part.get(), r.layer, matrix);
            if (r.object3d->hasContactResponse()) wakeTouching(r.object3d.get());
            if (r.object3d->getBroadphaseHandle())
                world->getPairCache()->cleanProxyFromPairs(r.object3d->getBroadphaseHandle(), dispatcher.get());
        }
        if (t.lossyScale() != s.scale) {
            // A new size needs a new shape: leave and join again (the pair goes on under its id).
            PhysicsCollider* c = r.colliders.front();
            const uint64_t id = c->id_;
            removeRecord(&r);
            attach(*c);
            c->id_ = id;
            continue;
        }
        const Vector3 position = t.position();
        const Quaternion rotation = t.rotation();
        if (position == s.position && rotation == s.rotation) continue;
        s.position = position;
        s.rotation = rotation;
        ++makeup;
        r.object3d->setWorldTransform(btTransform(bt(rotation), bt(position)));
        world->updateSingleAabb(r.object3d.get());
        // What rested on it may have to move.
        if (r.object3d->hasContactResponse()) wakeTouching(r.object3d.get());
    }
}

// ---------------------------------------------------------------- step and write-back

void PhysicsWorld::step(float dt) {
    Impl& m = *impl_;
    if (!(dt > 0) || !std::isfinite(dt)) return;
    m.syncStructure();
    m.syncPoses(true);
    m.updateWheels(dt);
    m.world->stepSimulation(dt, 0, dt);
    ++m.steps;
    m.writeBack();
    m.collectAndDispatch();
}

void PhysicsWorld::Impl::writeBack() {
    for (Record* rp : bodies) {
        Record& r = *rp;
        Rigidbody& rb = *r.body;
        btRigidBody* body = r.rigid();
        // Asleep since a step that left nothing to write: nothing moved it (a move wakes it).
        if (r.rested && !body->isActive() && !rb.isKinematic) continue;
        r.rested = false;
        btTransform pose = body->getWorldTransform();
        rb.prevPosition_ = rb.lastPosition_;
        rb.prevRotation_ = rb.lastRotation_;
        if (!rb.isKinematic) {
            const bool finiteMotion = finite(body->getLinearVelocity()) && finite(body->getAngularVelocity());
            if (finiteMotion && pose == r.writtenFrom) {
                // Unmoved (asleep or at rest): the transform already holds this pose.
                rb.lastPosition_ = r.writtenPos;
                rb.lastRotation_ = r.writtenRot;
                r.rested = !body->isActive() && rb.prevPosition_ == rb.lastPosition_ && rb.prevRotation_ == rb.lastRotation_;
                continue;
            }
            if (!finiteMotion || !finite(pose)) {
                engine.log().warning("Physics: " + rb.gameObject().path() +
                                     " reached a non-finite state; put back at its last finite pose and stopped");
                pose = r.lastGood;
                body->setWorldTransform(pose);
                body->setInterpolationWorldTransform(pose);
                body->setLinearVelocity({0, 0, 0});
                body->setAngularVelocity({0, 0, 0});
                body->clearForces();
                world->updateSingleAabb(body);
            } else {
                r.lastGood = pose;
            }
        } else if (r.motion) {
            r.motion->getWorldTransform(pose);
        }
        const Quaternion rot = ours(pose.getRotation());
        const Vector3 pos = ours(pose.getOrigin()) - rot * rb.centerOfMass;
        Transform& t = rb.transform();
        if (body->isActive() || rb.isKinematic || pos != r.writtenPos || rot != r.writtenRot) {
            writing = &r;  // the body's own write: not a move by gameplay
            t.setPosition(pos);
            t.setRotation(rot);
            writing = nullptr;
            // What the transform reads back (a parent's pose may round it) is what counts as unmoved.
            r.writtenPos = t.position();
            r.writtenRot = t.rotation();
        }
        r.writtenFrom = pose;
        rb.lastPosition_ = r.writtenPos;
        rb.lastRotation_ = r.writtenRot;
    }
}

// ---------------------------------------------------------------- events

namespace {

/// Whether any component of `go` takes the events of `bits` (an object without listeners costs nothing).
bool listens(const GameObject* go, uint8_t bits) {
    if (!go || go->isDestroyed() || !(go->componentPhases() & bits)) return false;
    for (const auto& c : go->components())
        if (c->overrides(bits)) return true;
    return false;
}

}  // namespace

std::pair<GameObject*, GameObject*> PhysicsWorld::Impl::receiversOf(const PhysicsCollider& c) {
    GameObject* self = &c.gameObject();
    const Record* rec = static_cast<const Record*>(c.slot_);
    GameObject* body = rec && rec->body && &rec->body->gameObject() != self ? &rec->body->gameObject() : nullptr;
    return {self, body};
}

void PhysicsWorld::Impl::collectTouches() {
    now.clear();
    live.clear();
    livePoints.clear();
    liveOrder.clear();
    merged.clear();
    mergedPoints.clear();
    newRest.clear();
    const uint64_t stamp = ++collectStamp;
    memoUsed = memoMakeup == makeup;
    collectMakeup = makeup;
    memoSeen = 0;
    size_t cursor = 0;  // the memo is in walk order: while the manifolds stay in place, the next entry is the one
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* mf = dispatcher->getManifoldByIndexInternal(i);
        const int count = mf->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = mf->getBody0();
        const btCollisionObject* o1 = mf->getBody1();
        if (memoUsed && restedThrough(o0) && restedThrough(o1)) {
            ManifoldMemo* e = nullptr;
            if (cursor < memo.size() && memo[cursor].manifold == mf) {
                e = &memo[cursor];
            } else {
                auto it = std::lower_bound(memoByAddress.begin(), memoByAddress.end(), mf,
                                           [this](uint32_t x, const btPersistentManifold* m) {
                                               return std::less<const btPersistentManifold*>()(memo[x].manifold, m);
                                           });
                if (it != memoByAddress.end() && memo[*it].manifold == mf) e = &memo[*it];
            }
            if (e && e->body0 == o0 && e->body1 == o1 && e->seenAt != stamp) {
                e->seenAt = stamp;
                e->walk = static_cast<uint32_t>(i);
                ++memoSeen;
                cursor = static_cast<size_t>(e - memo.data()) + 1;
                continue;
            }
        }
        Record* r0 = recordOf(o0);
        Record* r1 = recordOf(o1);
        if (!r0 || !r1) continue;
        const size_t fromHere = live.size();  // a pair's points come from one manifold, in a row
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = mf->getContactPoint(j);
            if (pt.getDistance() > 0) continue;
            PhysicsCollider* c0 = r0->colliderAt(pt.m_index0);
            PhysicsCollider* c1 = r1->colliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->id_ < c0->id_;
            PhysicsCollider* a = swap ? c1 : c0;
            PhysicsCollider* b = swap ? c0 : c1;
            const PairKey key{a->id_, b->id_};
            size_t k = fromHere;
            while (k < live.size() && !(live[k].key == key)) ++k;
            // Normal on B points from B to A; seen from a it points from the other side (b) to a.
            const btVector3 nrm = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            const btVector3 point = pt.getPositionWorldOnB();
            if (k == live.size()) {
                Touch t;
                t.key = key;
                t.order = static_cast<uint32_t>(i);
                t.a = a;
                t.b = b;
                t.trigger = a->isTrigger || b->isTrigger;
                t.normal = nrm;
                if (!t.trigger) {  // a trigger event carries no motion
                    const btRigidBody* ba = btRigidBody::upcast(swap ? o1 : o0);
                    const btRigidBody* bb = btRigidBody::upcast(swap ? o0 : o1);
                    auto velAt = [&](const btRigidBody* rbody) {
                        return rbody ? rbody->getVelocityInLocalPoint(point - rbody->getCenterOfMassPosition())
                                     : btVector3(0, 0, 0);
                    };
                    t.relVel = velAt(bb) - velAt(ba);
                }
                live.push_back(t);
            }
            Touch& t = live[k];
            t.impulse += nrm * pt.getAppliedImpulse();
            // Points of a pair are kept together: a pair whose points are not the last ones moves its
            // range to the end first (a compound touching with several parts at once).
            if (t.count > 0 && t.first + t.count != livePoints.size()) {
                const uint32_t start = static_cast<uint32_t>(livePoints.size());
                for (uint32_t q = 0; q < t.count; ++q) livePoints.push_back(livePoints[t.first + q]);
                t.first = start;
            }
            if (t.count == 0) t.first = static_cast<uint32_t>(livePoints.size());
            livePoints.push_back({vec(point), vec(nrm), pt.getDistance()});
            ++t.count;
        }
        // Both sides at rest now: Bullet leaves this manifold alone until one of them wakes.
        if (atRestNow(o0) && atRestNow(o1))
            newRest.push_back({mf, o0, o1, static_cast<uint32_t>(fromHere), static_cast<uint32_t>(live.size()),
                               static_cast<uint32_t>(i)});
    }

    // The step's pairs in key order: the memo's (kept sorted) merged with this step's own.
    liveOrder.resize(live.size());
    for (uint32_t k = 0; k < liveOrder.size(); ++k) liveOrder[k] = k;
    std::sort(liveOrder.begin(), liveOrder.end(), [this](uint32_t x, uint32_t y) {
        return live[x].key < live[y].key || (live[x].key == live[y].key && live[x].order < live[y].order);
    });
    const bool allSeen = memoSeen == memo.size();
    steadyNow = steadyLast && memoUsed && allSeen && live.empty() && newRest.empty() &&
                contactListenersJoined() + 1 == steadyQuiet;
    if (steadyNow) return;
    size_t a = 0, b = 0;
    auto restLeft = [&] {
        if (!memoUsed) return false;
        while (a < restOrder.size() && !allSeen && memo[restOrder[a].entry].seenAt != stamp) ++a;
        return a < restOrder.size();
    };
    bool twice = false;  // some pair comes from two manifolds
    now.reserve(restOrder.size() + live.size());
    while (true) {
        const bool haveRest = restLeft();
        const bool haveLive = b < liveOrder.size();
        if (!haveRest && !haveLive) break;
        bool takeRest = haveRest;
        if (haveRest && haveLive) {
            const RestKey& r = restOrder[a];
            const Touch& l = live[liveOrder[b]];
            takeRest = r.key < l.key || (r.key == l.key && memo[r.entry].walk < l.order);
        }
        // Field by field: a whole small struct built on the stack and copied stalls the store buffer.
        TouchRef& ref = now.emplace_back();
        if (takeRest) {
            const RestKey& r = restOrder[a++];
            ref.key = r.key;
            ref.order = r.entry;  // the manifold's walk place is looked up only for a pair seen twice
            ref.source = TouchRef::kMemo;
            ref.index = r.touch;
        } else {
            const uint32_t index = liveOrder[b++];
            const Touch& l = live[index];
            ref.key = l.key;
            ref.order = l.order;
            ref.source = TouchRef::kLive;
            ref.index = index;
        }
        if (now.size() > 1 && now[now.size() - 2].key == ref.key) twice = true;
    }
    if (!twice) return;
    // The same pair from two manifolds (a compound against a compound, part by part, or a body touching
    // through its compound and a part's own object): one touch, the first manifold's normal and
    // velocity, every point in manifold order, the impulses summed.
    for (TouchRef& r : now)
        if (r.source == TouchRef::kMemo) r.order = memo[r.order].walk;
    size_t out = 0;
    for (size_t i = 0; i < now.size();) {
        size_t end = i + 1;
        while (end < now.size() && now[end].key == now[i].key) ++end;
        if (end - i > 1) {
            std::sort(now.begin() + static_cast<std::ptrdiff_t>(i), now.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const TouchRef& x, const TouchRef& y) { return x.order < y.order; });
            Touch t = touchOf(now[i]);
            t.first = static_cast<uint32_t>(mergedPoints.size());
            t.count = 0;
            t.impulse = btVector3(0, 0, 0);
            for (size_t k = i; k < end; ++k) {
                const Touch& part = touchOf(now[k]);
                const Collision::Contact* pts = pointsOf(now[k]);
                mergedPoints.insert(mergedPoints.end(), pts + part.first, pts + part.first + part.count);
                t.count += part.count;
                t.impulse += part.impulse;
            }
            const TouchRef first = now[i];
            merged.push_back(t);
            now[out++] = {first.key, first.order, TouchRef::kMerged, static_cast<uint32_t>(merged.size() - 1)};
        } else {
            now[out++] = now[i];
        }
        i = end;
    }
    now.resize(out);
}

void PhysicsWorld::Impl::updateMemo() {
    if (memoUsed && memoSeen == memo.size() && newRest.empty()) return;  // the same manifolds at rest
    nextMemo.clear();
    nextMemoTouches.clear();
    nextMemoPoints.clear();
    // The entries kept and the manifolds that came to rest, in this step's walk order.
    struct Source {
        uint32_t walk;
        bool kept;
        uint32_t index;
    };
    std::vector<Source> sources;
    sources.reserve(memoSeen + newRest.size());
    if (memoUsed)
        for (uint32_t k = 0; k < memo.size(); ++k)
            if (memo[k].seenAt == collectStamp) sources.push_back({memo[k].walk, true, k});
    for (uint32_t k = 0; k < newRest.size(); ++k) sources.push_back({newRest[k].walk, false, k});
    std::sort(sources.begin(), sources.end(), [](const Source& x, const Source& y) { return x.walk < y.walk; });
    for (const Source& s : sources) {
        const uint32_t entry = static_cast<uint32_t>(nextMemo.size());
        const uint32_t first = static_cast<uint32_t>(nextMemoTouches.size());
        auto copy = [&](const Touch& t, const std::vector<Collision::Contact>& pts) {
            Touch c = t;
            c.entry = entry;
            c.first = static_cast<uint32_t>(nextMemoPoints.size());
            nextMemoPoints.insert(nextMemoPoints.end(), pts.begin() + t.first, pts.begin() + t.first + t.count);
            nextMemoTouches.push_back(c);
        };
        if (s.kept) {
            const ManifoldMemo& e = memo[s.index];
            for (uint32_t k = 0; k < e.count; ++k) copy(memoTouches[e.first + k], memoPoints);
            nextMemo.push_back({e.manifold, e.body0, e.body1, first, e.count, e.walk, 0});
        } else {
            const RestedManifold& r = newRest[s.index];
            for (uint32_t k = r.from; k < r.to; ++k) copy(live[k], livePoints);
            nextMemo.push_back({r.manifold, r.body0, r.body1, first, r.to - r.from, r.walk, 0});
        }
    }
    memo.swap(nextMemo);
    memoTouches.swap(nextMemoTouches);
    memoPoints.swap(nextMemoPoints);
    memoByAddress.resize(memo.size());
    for (uint32_t k = 0; k < memoByAddress.size(); ++k) memoByAddress[k] = k;
    std::sort(memoByAddress.begin(), memoByAddress.end(), [this](uint32_t x, uint32_t y) {
        return std::less<const btPersistentManifold*>()(memo[x].manifold, memo[y].manifold);
    });
    restOrder.resize(memoTouches.size());
    for (uint32_t k = 0; k < restOrder.size(); ++k) restOrder[k] = {memoTouches[k].key, k, memoTouches[k].entry};
    std::sort(restOrder.begin(), restOrder.end(), [](const RestKey& x, const RestKey& y) {
        return x.key < y.key || (x.key == y.key && x.touch < y.touch);
    });
    memoMakeup = collectMakeup;
}

void PhysicsWorld::Impl::collectAndDispatch() {
    collectTouches();
    events.clear();
    ended.clear();
    if (steadyNow) return;  // the same quiet pairs at rest as the last step, nothing else
    // Against the pairs of the last step: new ones enter, kept ones stay, missing ones exit.
    bool same = now.size() == touching.size();
    for (size_t i = 0; same && i < now.size(); ++i) same = now[i].key == touching[i].key;
    if (same) {
        // The same pairs as the last step (the usual case): each stays, or enters if its enter is owed.
        for (size_t i = 0; i < now.size(); ++i)
            events.push_back({now[i].key, touching[i].entered ? 1 : 0, static_cast<uint32_t>(i)});
    } else {
        nextTouching.clear();
        nextTouching.reserve(now.size());
        size_t p = 0;
        auto exitOf = [&](TouchState& old) {
            if (!old.entered) return;
            events.push_back({old.key, 2, static_cast<uint32_t>(ended.size())});
            ended.push_back(std::move(old));
        };
        for (size_t i = 0; i < now.size(); ++i) {
            const PairKey key = now[i].key;
            while (p < touching.size() && touching[p].key < key) exitOf(touching[p++]);
            if (p < touching.size() && touching[p].key == key) {
                nextTouching.push_back(std::move(touching[p++]));
            } else {
                const Touch& t = touchOf(now[i]);
                TouchState st;
                st.key = key;
                st.a = t.a->weakAs<Component>();
                st.b = t.b->weakAs<Component>();
                st.trigger = t.trigger;
                nextTouching.push_back(std::move(st));
            }
            events.push_back({key, nextTouching.back().entered ? 1 : 0, static_cast<uint32_t>(i)});
        }
        while (p < touching.size()) exitOf(touching[p++]);
        touching.swap(nextTouching);
    }

    dispatching = true;
    for (const StepEvent& ev : events) {
        if (ev.phase == 2) {
            deliverExit(ended[ev.index]);
            continue;
        }
        // A stay of a pair known to be quiet ends here (deliverTouch would find the same).
        if (ev.phase == 1 && ev.index < touching.size()) {
            const TouchState& st = touching[ev.index];
            if (st.key == ev.key && st.quietSince != 0 && st.quietSince == contactListenersJoined() + 1) continue;
        }
        deliverTouch(ev);
    }
    while (!lateExits.empty()) {
        auto late = std::move(lateExits);
        lateExits.clear();
        for (const TouchState& s : late) deliverExit(s);
    }
    dispatching = false;
    // The memo is renewed after the callbacks, which read touches from it.
    updateMemo();
    const uint64_t quiet = contactListenersJoined() + 1;
    steadyLast = touching.size() == restOrder.size();
    for (size_t i = 0; steadyLast && i < touching.size(); ++i) {
        const TouchState& st = touching[i];
        steadyLast = st.key == restOrder[i].key && st.entered && st.quietSince == quiet;
    }
    steadyQuiet = quiet;
}

void PhysicsWorld::Impl::deliverTouch(const StepEvent& ev) {
    // Enter and stay need the pair still touching: a callback before may have taken a side out of the
    // world (which ends its pairs), so a pair still listed has both colliders alive and in the world.
    // The pair sits at its event's index unless a callback ended pairs before it.
    auto it = touching.begin() + std::min<size_t>(ev.index, touching.size());
    if (it == touching.end() || !(it->key == ev.key))
        it = std::lower_bound(touching.begin(), touching.end(), ev.key,
                              [](const TouchState& s, const PairKey& k) { return s.key < k; });
    if (it == touching.end() || !(it->key == ev.key)) return;
    it->entered = true;
    // No listener has joined any object since this pair was found to have none.
    const uint64_t joined = contactListenersJoined();
    if (it->quietSince != 0 && it->quietSince == joined + 1) return;
    const Touch& t = touchOf(now[ev.index]);
    const Collision::Contact* pts = pointsOf(now[ev.index]);
    const uint8_t bits = t.trigger ? kPhaseTrigger : kPhaseCollision;
    const auto [a0, a1] = receiversOf(*t.a);
    const auto [b0, b1] = receiversOf(*t.b);
    if (!listens(a0, bits) && !listens(a1, bits) && !listens(b0, bits) && !listens(b1, bits)) {
        it->quietSince = joined + 1;
        return;
    }
    it->quietSince = 0;
    // Both colliders stay alive through the callbacks, whatever those do.
    std::shared_ptr<Component> keepA = it->a.lock(), keepB = it->b.lock();
    if (!keepA || !keepB) return;
    if (!t.a->isDestroyed()) deliverSide(*t.a, *t.b, ev.phase, t.trigger, &t, pts, true);
    if (!t.b->isDestroyed()) deliverSide(*t.b, *t.a, ev.phase, t.trigger, &t, pts, false);
}

void PhysicsWorld::Impl::deliverExit(const TouchState& s) {
    std::shared_ptr<Component> keepA = s.a.lock(), keepB = s.b.lock();
    auto* a = static_cast<PhysicsCollider*>(keepA.get());
    auto* b = static_cast<PhysicsCollider*>(keepB.get());
    if (!a || !b) return;
    if (!a->isDestroyed()) deliverSide(*a, *b, 2, s.trigger, nullptr, nullptr, true);
    if (!b->isDestroyed()) deliverSide(*b, *a, 2, s.trigger, nullptr, nullptr, false);
}

void PhysicsWorld::Impl::deliverSide(PhysicsCollider& self, PhysicsCollider& other, int phase, bool trigger,
                                     const Touch* touch, const Collision::Contact* touchPoints, bool sideA) {
    const uint8_t bits = trigger ? kPhaseTrigger : kPhaseCollision;
    const auto [own, body] = receiversOf(self);
    GameObject* receivers[2] = {own, body};
    Collision col;
    bool built = false;
    for (GameObject* go : receivers) {
        if (!listens(go, bits)) continue;
        std::shared_ptr<GameObject> keepObject = go->shared_from_this();
        if (!trigger && !built) {
            built = true;
            col.gameObject = &other.gameObject();
            col.collider = &other;
            col.thisCollider = &self;
            if (touch) {
                const float s = sideA ? 1.0f : -1.0f;
                col.relativeVelocity = vec(touch->relVel * s);
                col.normal = vec(touch->normal * s);
                col.impulse = vec(touch->impulse * s);
                col.contacts.assign(touchPoints + touch->first, touchPoints + touch->first + touch->count);
                if (!sideA)
                    for (auto& c : col.contacts) c.normal = {-c.normal.x, -c.normal.y, -c.normal.z};
            }
        }
        // Components added by a callback wait for the next event; none leaves the list before the frame ends.
        const size_t count = go->components().size();
        for (size_t i = 0; i < count && i < go->components().size(); ++i) {
            if (!go->components()[i]->overrides(bits)) continue;
            std::shared_ptr<Component> c = go->components()[i];
            if (!c->isActiveAndEnabled() || c->isDestroyed()) continue;
            try {
                if (trigger) {
                    if (phase == 0) c->OnTriggerEnter(other);
                    if (phase == 1) c->OnTriggerStay(other);
                    if (phase == 2) c->OnTriggerExit(other);
                } else {
                    if (phase == 0) c->OnCollisionEnter(col);
                    if (phase == 1) c->OnCollisionStay(col);
                    if (phase == 2) c->OnCollisionExit(col);
                }
            } catch (const std::exception& e) {
                engine.log().error(c->className() + (trigger ? ".OnTrigger" : ".OnCollision") + " on " + go->path() +
                                   ": " + e.what());
            } catch (...) {
                engine.log().error(c->className() + (trigger ? ".OnTrigger" : ".OnCollision") + " on " + go->path() +
                                   ": unknown error");
            }
        }
    }
}

void PhysicsWorld::Impl::endPairsOf(PhysicsCollider& c) {
    std::vector<TouchState> exits;
    std::erase_if(touching, [&](TouchState& s) {
        if (s.key.a != c.id_ && s.key.b != c.id_) return false;
        if (s.entered) exits.push_back(std::move(s));
        return true;
    });
    if (exits.empty()) return;
    if (dispatching) {
        for (auto& e : exits) lateExits.push_back(std::move(e));
        return;
    }
    for (auto& e : exits) deliverExit(e);
}

bool PhysicsWorld::touching(const PhysicsCollider& a, const PhysicsCollider& b) const {
    const PairKey key{std::min(a.id_, b.id_), std::max(a.id_, b.id_)};
    if (!a.slot_ || !b.slot_) return false;
    return std::any_of(impl_->touching.begin(), impl_->touching.end(), [&](const TouchState& s) { return s.key == key; });
}

bool PhysicsWorld::touching(GameObject& a, GameObject& b) const {
    auto ca = a.getComponentsInChildren<PhysicsCollider>(true);
    auto cb = b.getComponentsInChildren<PhysicsCollider>(true);
    for (PhysicsCollider* x : ca)
        for (PhysicsCollider* y : cb)
            if (x != y && touching(*x, *y)) return true;
    return false;
}

// ---------------------------------------------------------------- queries

namespace {

struct QueryFilter {
    uint32_t mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Ignore;
    const Record* skipBody = nullptr;  // a body and its trigger parts
    bool accepts(const btCollisionObject* o) const {
        const Record* r = recordOf(o);
        if (!r) return false;
        if (skipBody && (r == skipBody || r->bodyRecord == skipBody)) return false;
        if (r->trigger && triggers == QueryTriggers::Ignore) return false;
        return (mask & r->layers) != 0;
    }
    /// A body's part is hit only when its own layer is in the mask.
    bool acceptsPart(const btCollisionObject* o, int child) const {
        const Record* r = recordOf(o);
        if (!r || r->kind != Kind::Body) return true;
        const PhysicsCollider* c = r->colliderAt(child);
        return !c || ((mask >> (c->gameObject().layer & 31)) & 1u);
    }
};

RaycastHit hitOf(const btCollisionObject* o, int child, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit h;
    const Record* r = recordOf(o);
    h.collider = r ? r->colliderAt(child) : nullptr;
    h.rigidbody = r ? r->body : nullptr;
    h.point = ours(point);
    h.normal = ours(normal.length2() > 0 ? normal.normalized() : normal);
    h.distance = distance;
    return h;
}

class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const QueryFilter& f, const btVector3& from, const btVector3& to, float length)
        : filter_(f), from_(from), to_(to), length_(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.accepts(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (!filter_.acceptsPart(o, child)) return m_closestHitFraction;
        hits.push_back(hitOf(o, child, from_.lerp(to_, r.m_hitFraction), n, r.m_hitFraction * length_));
        m_collisionObject = o;
        return m_closestHitFraction;  // keep looking: every hit is wanted
    }
    std::vector<RaycastHit> hits;

private:
    QueryFilter filter_;
    btVector3 from_, to_;
    float length_;
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const QueryFilter& f, float length) : filter_(f), length_(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.accepts(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_hitCollisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if (!filter_.acceptsPart(o, child)) return m_closestHitFraction;
        hits.push_back(hitOf(o, child, r.m_hitPointLocal, n, r.m_hitFraction * length_));
        return m_closestHitFraction;
    }
    std::vector<RaycastHit> hits;

private:
    QueryFilter filter_;
    float length_;
};

bool validRay(const Vector3& origin, const Vector3& dir, float maxDistance) {
    auto ok = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    return ok(origin) && ok(dir) && dir.sqrMagnitude() > 0 && maxDistance > 0 && !std::isnan(maxDistance);
}

void sortHits(std::vector<RaycastHit>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // One hit per collider (a mesh reports every triangle crossed): the nearest.
    std::vector<RaycastHit> out;
    for (auto& h : hits)
        if (std::none_of(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; }))
            out.push_back(h);
    hits = std::move(out);
}

/// The nearest hit only (the wheels' rays): the first of equally near hits, as a sorted list would give.
class NearestRay : public btCollisionWorld::RayResultCallback {
public:
    NearestRay(const QueryFilter& f, const btVector3& from, const btVector3& to, float length)
        : filter_(f), from_(from), to_(to), length_(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.accepts(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        if ((!found || r.m_hitFraction < m_closestHitFraction) && filter_.acceptsPart(r.m_collisionObject, part)) {
            const btCollisionObject* o = r.m_collisionObject;
            const btVector3 n =
                normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
            hit = hitOf(o, child, from_.lerp(to_, r.m_hitFraction), n, r.m_hitFraction * length_);
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = o;
            found = true;
        }
        return m_closestHitFraction;
    }
    RaycastHit hit;
    bool found = false;

private:
    QueryFilter filter_;
    btVector3 from_, to_;
    float length_;
};

std::vector<RaycastHit> rayHits(PhysicsWorld::Impl& m, const Vector3& origin, const Vector3& direction, float maxDistance,
                                const QueryFilter& f) {
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const btVector3 from = bt(origin);
    const btVector3 to = from + bt(direction.normalized()) * length;
    RayCollector cb(f, from, to, length);
    m.world->rayTest(from, to, cb);
    sortHits(cb.hits);
    return cb.hits;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    if (!validRay(origin, direction, maxDistance)) return {};
    impl_->syncStructure();
    impl_->syncPoses(false);
    return rayHits(*impl_, origin, direction, maxDistance, QueryFilter{layerMask, triggers, nullptr});
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) {
    auto hits = raycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    if (!validRay(origin, direction, maxDistance) || !(radius > 0) || !std::isfinite(radius)) return {};
    impl_->syncStructure();
    impl_->syncPoses(false);
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    btSphereShape sphere(radius);
    const btVector3 from = bt(origin);
    const btVector3 to = from + bt(direction.normalized()) * length;
    SweepCollector cb(QueryFilter{layerMask, triggers, nullptr}, length);
    impl_->world->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), cb);
    sortHits(cb.hits);
    return cb.hits;
}

bool PhysicsWorld::sphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance,
                              RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
    auto hits = sphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

// ---------------------------------------------------------------- continuous collision

namespace {

class CcdCollector : public btCollisionWorld::ClosestConvexResultCallback {
public:
    CcdCollector(btCollisionObject* me, btOverlappingPairCache* pairs, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me_(me), pairs_(pairs) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (other == me_ || other->hasContactResponse() == false) return false;
        return pairs_->needsBroadphaseCollision(proxy, me_->getBroadphaseHandle());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitCollisionObject == me_) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    btCollisionObject* me_;
    btOverlappingPairCache* pairs_;
};

void DynamicsWorld::integrateTransforms(btScalar dt) {
    std::vector<btRigidBody*>& rest = rest_;
    rest.clear();
    rest.reserve(static_cast<size_t>(m_nonStaticRigidBodies.size()));
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1);
        if (!body->isActive()) continue;  // Bullet would only set its hit fraction, as done here
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (body->isStaticOrKinematicObject() || threshold == 0 ||
            body->getCollisionShape()->isConvex()) {
            rest.push_back(body);
            continue;
        }
        btTransform predicted;
        body->predictIntegratedTransform(dt, predicted);
        const btVector3 from = body->getWorldTransform().getOrigin();
        if ((predicted.getOrigin() - from).length2() <= threshold) {
            rest.push_back(body);
            continue;
        }
        btSphereShape sphere(body->getCcdSweptSphereRadius());
        CcdCollector hit(body, getBroadphase()->getOverlappingPairCache(), from, predicted.getOrigin());
        btTransform start(predicted.getRotation(), from);
        convexSweepTest(&sphere, start, predicted, hit, getDispatchInfo().m_allowedCcdPenetration);
        if (!hit.hasHit() || hit.m_closestHitFraction >= 1) {
            rest.push_back(body);
            continue;
        }
        body->setHitFraction(hit.m_closestHitFraction);
        body->predictIntegratedTransform(dt * body->getHitFraction(), predicted);
        body->setHitFraction(0);
        body->proceedToTransform(predicted);
    }
    if (!rest.empty()) integrateTransformsInternal(rest.data(), static_cast<int>(rest.size()), dt);
}

}  // namespace

// ---------------------------------------------------------------- wheels

void PhysicsWorld::Impl::updateWheels(float dt) {
    for (Record* rp : bodies) {
        Record& r = *rp;
        btCollisionObject* o = r.object3d.get();
        if (r.wheels.empty() || r.body->isKinematic) {
            o->setUserIndex2(o->isActive() ? 1 : 0);  // awake when the Bullet step begins (the memo reads it)
            continue;
        }
        updateWheelsOf(r, dt);
        o->setUserIndex2(o->isActive() ? 1 : 0);
    }
}

void PhysicsWorld::Impl::updateWheelsOf(Record& r, float dt) {
    {
        btRigidBody* body = r.rigid();
        // Drive, a new brake or a new steering angle wakes a body that has fallen asleep.
        bool driven = false;
        for (WheelCollider* w : r.wheels) {
            driven = driven || w->motorTorque != 0 || w->brakeTorque != w->appliedBrake_ || w->steerAngle != w->appliedSteer_;
            w->appliedBrake_ = w->brakeTorque;
            w->appliedSteer_ = w->steerAngle;
        }
        if (driven && !body->isActive()) body->activate(true);
        int groundedCount = 0;
        // First pass: rays and suspension; the tyre forces need every wheel's load.
        wheelContacts.clear();
        for (WheelCollider* w : r.wheels) {
            const Transform& t = w->transform();
            const btVector3 anchor = bt(t.transformPoint(w->center));
            const Quaternion rotation = t.rotation();
            const btVector3 up = bt(rotation * Vector3::up());
            const float reach = w->suspensionDistance + w->radius;
            QueryFilter f{static_cast<uint32_t>(w->layerMask), QueryTriggers::Ignore, &r};
            NearestRay cb(f, anchor, anchor - up * reach, reach);
            world->rayTest(anchor, anchor - up * reach, cb);
            const float before = w->compression_;
            if (!cb.found) {
                w->grounded_ = false;
                w->compression_ = 0;
                continue;
            }
            const RaycastHit& h = cb.hit;
            const float compression = std::clamp(reach - h.distance, 0.0f, w->suspensionDistance);
            const float rest = w->suspensionDistance * (1.0f - w->suspensionSpring.targetPosition);
            const float speed = (compression - before) / dt;
            float load = w->suspensionSpring.spring * (compression - rest) + w->suspensionSpring.damper * speed;
            // Bottoming out: the travel ends, the tyre carries what the spring cannot.
            if (h.distance < w->radius) {
                load += w->suspensionSpring.spring * (w->radius - h.distance) * 4.0f;
                // A bump stop that takes part of the blow without giving it back (bottomOutDamping).
                const float share = (1.0f / body->getInvMass()) / static_cast<float>(r.wheels.size());
                load += w->bottomOutDamping * share * std::max(0.0f, speed) / dt;
            }
            load = std::max(0.0f, load);
            w->compression_ = compression;
            w->grounded_ = true;
            w->hit_ = WheelHit{};
            w->hit_.point = h.point;
            w->hit_.normal = h.normal;
            w->hit_.collider = h.collider;
            w->hit_.force = load;
            body->applyForce(up * load, anchor - body->getCenterOfMassPosition());
            wheelContacts.push_back({w, load, bt(h.point), bt(h.normal), up, rotation});
            ++groundedCount;
        }
        const float massShare = groundedCount > 0 ? (1.0f / body->getInvMass()) / groundedCount : 0.0f;
        for (WheelCollider* w : r.wheels) {
            const float inertia = std::max(0.05f, 0.5f * w->mass * w->radius * w->radius);
            auto c = std::find_if(wheelContacts.begin(), wheelContacts.end(), [w](const WheelContact& k) { return k.w == w; });
            if (c == wheelContacts.end()) {
                // In the air: the motor spins the wheel, brake and damping slow it.
                w->spin_ += (w->motorTorque / inertia) * dt;
                const float slow = (w->brakeTorque / inertia + w->wheelDampingRate * std::fabs(w->spin_)) * dt;
                w->spin_ = std::fabs(w->spin_) <= slow ? 0.0f : w->spin_ - std::copysign(slow, w->spin_);
                w->rpm_ = w->spin_ * 60.0f / (2.0f * mathf::kPi);
                w->spinAngle_ = std::fmod(w->spinAngle_ + w->spin_ * dt, 2.0f * mathf::kPi);
                continue;
            }
            const Quaternion steer = c->rotation * Quaternion::euler(0, w->steerAngle, 0);
            btVector3 fwd = bt(steer * Vector3::forward());
            const btVector3 n = c->normal;
            fwd = fwd - n * fwd.dot(n);
            if (fwd.length2() < 1e-8f) continue;
            fwd.normalize();
            const btVector3 side = n.cross(fwd).normalized() * -1.0f;  // to the wheel's right (left-handed frame)
            const btVector3 rel = c->point - body->getCenterOfMassPosition();
            btVector3 v = body->getVelocityInLocalPoint(rel);
            if (const Record* g = w->hit_.collider ? static_cast<const Record*>(w->hit_.collider->slot_) : nullptr)
                if (const btRigidBody* gb = g->rigid(); gb && g->kind == Kind::Body)
                    v -= gb->getVelocityInLocalPoint(c->point - gb->getCenterOfMassPosition());
            const float vLong = v.dot(fwd);
            const float vLat = v.dot(side);
            // Along the wheel: drive, then brake and rolling resistance, never more than would stop the
            // wheel within this step. A wheel pushes on a share of the body, and part of its push turns
            // the body rather than moving it, so the cancelling forces aim at half the step's slide.
            constexpr float kRelax = 0.5f;
            constexpr float kRollingResistance = 0.015f;
            float fx = w->motorTorque / w->radius;
            const float rolling = vLong + fx / std::max(massShare, 1e-3f) * dt;
            const float stopForce = kRelax * massShare * std::fabs(rolling) / dt;
            const float resist = std::min(w->brakeTorque / w->radius + kRollingResistance * c->load, stopForce);
            fx -= std::copysign(resist, rolling);
            const float longSlip = std::fabs(fx) / std::max(1.0f, c->load);
            const float gripLong = w->forwardFriction.evaluate(longSlip) * c->load;
            fx = std::clamp(fx, -gripLong, gripLong);
            // Across: cancel the sideways slide within the step, as far as the tyre grips.
            const float slipAngle = std::fabs(vLat) / std::max(1.0f, std::fabs(vLong));
            const float gripLat = w->sidewaysFriction.evaluate(slipAngle) * c->load;
            float fy = std::clamp(-kRelax * vLat * massShare / dt, -gripLat, gripLat);
            const btVector3 force = fwd * fx + side * fy;
            body->applyForce(force, rel);
            w->hit_.forwardDir = ours(fwd);
            w->hit_.sidewaysDir = ours(side);
            w->spin_ = vLong / w->radius;
            w->hit_.forwardSlip = (w->spin_ * w->radius - vLong) / std::max(1.0f, std::fabs(vLong));
            w->hit_.sidewaysSlip = vLat / std::max(1.0f, std::fabs(vLong));
            w->rpm_ = w->spin_ * 60.0f / (2.0f * mathf::kPi);
            w->spinAngle_ = std::fmod(w->spinAngle_ + w->spin_ * dt, 2.0f * mathf::kPi);
        }
    }
}

// ---------------------------------------------------------------- checksum

uint64_t PhysicsWorld::checksum() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    };
    auto mixVec = [&](const btVector3& v) {
        const float f[3] = {v.x(), v.y(), v.z()};
        mix(f, sizeof f);
    };
    for (auto& r : impl_->records) {
        if (r->kind != Kind::Body) continue;
        const btRigidBody* b = r->rigid();
        const btTransform& t = b->getWorldTransform();
        mixVec(t.getOrigin());
        const btQuaternion q = t.getRotation();
        const float qf[4] = {q.x(), q.y(), q.z(), q.w()};
        mix(qf, sizeof qf);
        mixVec(b->getLinearVelocity());
        mixVec(b->getAngularVelocity());
        for (const WheelCollider* w : r->wheels) {
            const float wf[2] = {w->spin_, w->compression_};
            mix(wf, sizeof wf);
        }
    }
    return h;
}

std::string PhysicsWorld::checksumText() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(checksum()));
    return buf;
}

}  // namespace engine
