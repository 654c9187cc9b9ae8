// The physics step of a level through our layer against the same world stepped with Bullet directly,
// the cost of trigger volumes, and a headless ride of level 1.
//
// The world, built alike on both sides: the flat mesh ground of tests/fixtures/physics/bike_flat.json,
// 300 static track pieces on a grid, 50 loose dynamic boxes resting on the ground (asleep once settled,
// as loose boxes are), and the bike: a compound body of frame, rider and head on two suspension rays,
// held upright, coasting down a free lane at 8 m/s and put back at the start every 1000 steps. "Bare"
// builds the same shapes with Bullet's own types and does the least a game needs a step: two ray casts
// and their spring forces, one stepSimulation, and a walk over the manifolds for the pairs touching at
// distance <= 0. Ours does all a level gets: pose sync, wheels, the step, write-back, events.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game_components.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/kits/bike_dynamics.h"
#include "platform/components/physics/box_collider.h"
#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/components/platform_components.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"

namespace {

using engine::Vector3;

// Every class the scene files name, before any engine exists (an engine reads the launch resets).
[[maybe_unused]] const bool kRegistered = [] {
    engine::registerPlatformComponents(engine::Registry::global());
    registerGameComponents(engine::Registry::global());
    return true;
}();

constexpr float kStep = 0.02f;
constexpr int kStatics = 300;
constexpr int kLoose = 50;
constexpr int kLap = 1000;  // steps before the bike is put back at the start
const Vector3 kBikeStart{1.75f, 0.05f, -20.0f};  // the lane between the crate and piece columns
constexpr float kBikeSpeed = 8.0f;

Vector3 staticAt(int i) { return {-60.0f + 8.0f * static_cast<float>(i % 15), 0.5f, 8.0f * static_cast<float>(i / 15)}; }
Vector3 looseAt(int i) { return {-20.0f + 4.0f * static_cast<float>(i % 10), 0.5f, 42.0f + 4.0f * static_cast<float>(i / 10)}; }
Vector3 triggerAt(int i) { return {-200.0f + 13.0f * static_cast<float>(i % 40), 1.0f, -100.0f + 13.0f * static_cast<float>(i / 40)}; }
/// Trigger `i` of a world where `overlapping` of them stand on the crates.
Vector3 zoneAt(int i, int overlapping) { return i < overlapping ? looseAt(i % kLoose) : triggerAt(i); }
Vector3 zoneSize(int i, int overlapping) { return i < overlapping ? Vector3{1.5f, 2, 1.5f} : Vector3{4, 2, 4}; }

// ---------------------------------------------------------------- through our layer

/// What a level script on a zone does: it listens to the bodies passing.
class ZoneListener : public engine::Component {
public:
    int events = 0;
    void OnTriggerEnter(engine::Collider&) override { ++events; }
    void OnTriggerStay(engine::Collider&) override { ++events; }
    void OnTriggerExit(engine::Collider&) override { ++events; }
};

struct OurLevel {
    engine::Engine e;
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(e);
    engine::Rigidbody* bike = nullptr;
    int steps = 0;
    OurLevel(int triggers, int overlapping) {
        auto loaded = e.loadSceneNow(std::string(KICKSTAND_CONTENT_DIR) + "/../tests/fixtures/physics/bike_flat.json", 1);
        if (!loaded) throw std::runtime_error(loaded.error());
        for (int i = 0; i < kStatics; ++i) add("Piece", staticAt(i), {2, 1, 2}, false, false);
        for (int i = 0; i < kLoose; ++i) add("Crate", looseAt(i), {1, 1, 1}, true, false);
        for (int i = 0; i < triggers; ++i)
            add("Zone", zoneAt(i, overlapping), zoneSize(i, overlapping), false, true)->addComponent<ZoneListener>();
        engine::GameObject* b = e.find("Bike");
        // No rider and no balance: the bike coasts, held upright by its body's constraints.
        b->getComponent<BikeController>()->setEnabled(false);
        b->getComponent<BikeDynamics>()->setEnabled(false);
        bike = b->getComponent<engine::Rigidbody>();
        bike->freezeRotationX = bike->freezeRotationZ = true;
        bike->applySettings();
        e.frame(kStep);  // everything awake and started
        restart();
        for (int i = 0; i < 150; ++i) step();  // settled: the crates asleep, the bike rolling
    }
    engine::GameObject* add(const char* name, Vector3 at, Vector3 size, bool dynamic, bool trigger) {
        engine::GameObject* go = e.createObject(name);
        go->transform().setPosition(at);
        if (dynamic) {
            auto* body = go->addComponent<engine::Rigidbody>();
            body->sleepThreshold = 0.8f;  // Bullet's own sleeping threshold, as the bare world has it
            body->applySettings();
        }
        auto* box = go->addComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        box->refresh();
        return go;
    }
    void restart() {
        bike->transform().setPosition(kBikeStart);
        bike->transform().setRotation(engine::Quaternion::identity());
        bike->setVelocity({0, 0, kBikeSpeed});
        bike->setAngularVelocity({0, 0, 0});
    }
    void step() {
        if (++steps % kLap == 0) restart();
        world.step(kStep);  // one fixed step of the world, callbacks included
    }
};

void BM_LevelStep_OurLayer(benchmark::State& state) {
    OurLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) level.step();
    state.counters["overlaps"] = level.world.counts().touchingPairs;
    int awake = 0;
    for (engine::Rigidbody* b : level.e.findObjectsOfType<engine::Rigidbody>()) awake += b->isSleeping() ? 0 : 1;
    state.counters["awake"] = awake;
    state.counters["bikeZ"] = level.bike->transform().position().z;
}

// ---------------------------------------------------------------- bare Bullet

struct BareLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btTriangleMesh groundMesh;
    btRigidBody* bike = nullptr;
    std::unique_ptr<btCompoundShape> bikeShape;
    float compression[2] = {0, 0};
    int touching = 0;
    int steps = 0;

    BareLevel(int triggers, int overlapping) {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
        // The fixture's ground: two triangles, 60 m by 400 m, centred at z = 100.
        groundMesh.addTriangle({-30, 0, -200}, {30, 0, 200}, {30, 0, -200});
        groundMesh.addTriangle({-30, 0, -200}, {-30, 0, 200}, {30, 0, 200});
        auto ground = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
        addBody(ground.get(), {0, 0, 100}, 0, false, 0.9f);
        shapes.push_back(std::move(ground));
        for (int i = 0; i < kStatics; ++i) addBox(bt(staticAt(i)), {1, 0.5f, 1}, 0, false);
        for (int i = 0; i < kLoose; ++i) addBox(bt(looseAt(i)), {0.5f, 0.5f, 0.5f}, 1, false);
        for (int i = 0; i < triggers; ++i) addBox(bt(zoneAt(i, overlapping)), bt(zoneSize(i, overlapping)) * 0.5f, 0, true);
        // The bike: the parts relative to its centre of mass, 0.5 m above the object's origin.
        bikeShape = std::make_unique<btCompoundShape>();
        auto frame = std::make_unique<btBoxShape>(btVector3(0.175f, 0.25f, 0.75f));
        auto rider = std::make_unique<btCapsuleShape>(0.2f, 0.4f);
        auto head = std::make_unique<btSphereShape>(0.14f);
        bikeShape->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.2f, 0}), frame.get());
        bikeShape->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 0.85f, -0.2f}), rider.get());
        bikeShape->addChildShape(btTransform(btQuaternion::getIdentity(), {0, 1.45f, -0.2f}), head.get());
        shapes.push_back(std::move(frame));
        shapes.push_back(std::move(rider));
        shapes.push_back(std::move(head));
        btVector3 inertia;
        bikeShape->calculateLocalInertia(180, inertia);
        auto body = std::make_unique<btRigidBody>(180, nullptr, bikeShape.get(), inertia);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setAngularFactor({0, 1, 0});
        body->setDamping(damping(0.02f), damping(0.8f));
        body->setFriction(0.5f);
        world.addRigidBody(body.get());
        bike = body.get();
        objects.push_back(std::move(body));
        restart();
        for (int i = 0; i < 150; ++i) step();
    }
    static btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
    /// Drag per second as Bullet's damping at this step (the conversion our layer makes).
    static float damping(float drag) { return 1.0f - std::pow(1.0f + drag * kStep, -1.0f / kStep); }
    void addBody(btCollisionShape* shape, const btVector3& at, float mass, bool trigger, float friction) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setFriction(friction);
        if (mass > 0) {
            // As our layer's defaults give the crates: angular drag 0.05, both sleeping thresholds 0.8.
            body->setDamping(0, damping(0.05f));
            body->setSleepingThresholds(0.8f, 0.8f);
        }
        if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }
    void addBox(const btVector3& at, const btVector3& half, float mass, bool trigger) {
        auto shape = std::make_unique<btBoxShape>(half);
        addBody(shape.get(), at, mass, trigger, 0.6f);
        shapes.push_back(std::move(shape));
    }
    void restart() {
        bike->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(kBikeStart) + btVector3(0, 0.5f, 0)));
        bike->setInterpolationWorldTransform(bike->getWorldTransform());
        bike->setLinearVelocity({0, 0, kBikeSpeed});
        bike->setAngularVelocity({0, 0, 0});
        world.updateSingleAabb(bike);
    }
    void step() {
        if (++steps % kLap == 0) restart();
        // The two suspension rays: spring and damper as the wheels have them, and rolling resistance.
        for (int w = 0; w < 2; ++w) {
            const btTransform& pose = bike->getWorldTransform();
            const btVector3 anchor = pose * btVector3(0, -0.15f, w == 0 ? 0.72f : -0.72f);
            const btVector3 down = anchor - pose.getBasis() * btVector3(0, 0.53f, 0);
            btCollisionWorld::ClosestRayResultCallback ray(anchor, down);
            world.rayTest(anchor, down, ray);
            if (!ray.hasHit()) {
                compression[w] = 0;
                continue;
            }
            const float c = std::min(0.2f, 0.53f * (1 - ray.m_closestHitFraction));
            const float load = std::max(0.0f, 22000 * (c - 0.1f) + 1200 * (c - compression[w]) / kStep);
            compression[w] = c;
            const btVector3 rel = anchor - bike->getCenterOfMassPosition();
            const float roll = bike->getVelocityInLocalPoint(rel).z();
            bike->applyForce({0, load, roll > 0 ? -0.015f * load : 0.015f * load}, rel);
        }
        world.stepSimulation(kStep, 0, kStep);
        touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0) {
                    ++touching;
                    break;
                }
        }
    }
    ~BareLevel() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_LevelStep_BareBullet(benchmark::State& state) {
    BareLevel level(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) level.step();
    state.counters["overlaps"] = level.touching;
    int awake = 0;
    for (auto& o : level.objects)
        if (auto* b = btRigidBody::upcast(o.get()); b && !b->isStaticObject() && b->isActive()) ++awake;
    state.counters["awake"] = awake;
    state.counters["bikeZ"] = level.bike->getCenterOfMassPosition().z();
}

// Arguments: trigger volumes, and how many of them stand on the crates (overlapping). The two sides
// are registered in turn so that each pair runs side by side.
void levelArgs(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond); }
BENCHMARK(BM_LevelStep_OurLayer)->Args({0, 0})->Apply(levelArgs);
BENCHMARK(BM_LevelStep_BareBullet)->Args({0, 0})->Apply(levelArgs);
BENCHMARK(BM_LevelStep_OurLayer)->Args({1000, 0})->Apply(levelArgs);
BENCHMARK(BM_LevelStep_BareBullet)->Args({1000, 0})->Apply(levelArgs);

// ---------------------------------------------------------------- triggers: cost follows the overlaps

// 1000 or 4000 trigger volumes, 0, 50 or 200 of them on the crates (a listener on each); bare Bullet's
// own cost of 4000 beside ours.
BENCHMARK(BM_LevelStep_OurLayer)->Args({4000, 0})->Apply(levelArgs);
BENCHMARK(BM_LevelStep_BareBullet)->Args({4000, 0})->Apply(levelArgs);
BENCHMARK(BM_LevelStep_OurLayer)->Args({1000, 50})->Args({1000, 200})->Apply(levelArgs);

// ---------------------------------------------------------------- a headless ride of level 1

/// Spawn to the end of level 1's track (10.5 s of full throttle, then 4 s of brake), with the whole
/// level running (panels, HUD, cameras); reported as simulated seconds per wall second.
void BM_Level1Ride(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine e;
        std::vector<std::string> files{KICKSTAND_CONTENT_DIR "/scenes/menu.json", KICKSTAND_CONTENT_DIR "/scenes/level01.json"};
        e.setBuildList(files);
        if (!e.loadSceneNow(files[1], 1)) state.SkipWithError("level 1 does not load");
        for (int i = 0; i < 60 * 4; ++i) e.frame(1.0f / 60);  // the intro and the scheme choice wait
        auto* bike = e.findObjectOfType<BikeController>();
        if (!bike) {
            state.SkipWithError("no bike spawned");
            break;
        }
        bike->isActive = true;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        BikeDriveInput go;
        go.throttle = 1;
        bike->ride(go, 10.5f);
        for (int i = 0; i < 630; ++i) e.frame(1.0f / 60);
        BikeDriveInput stop;
        stop.brake = 1;
        bike->ride(stop, 4);
        for (int i = 0; i < 240; ++i) e.frame(1.0f / 60);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += 870.0 / 60;
        benchmark::DoNotOptimize(bike->transform().position());
    }
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_Level1Ride)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
