// The physics step of a level through our layer against the same world stepped with Bullet directly,
// the cost of trigger volumes, and a headless ride of level 1.
//
// The world: 300 static track pieces on a grid, 50 loose dynamic boxes resting on the ground, a bike
// (compound body of three parts, two suspension rays a step). "Bare" builds the same pieces with
// Bullet's own types and does the same work a step: two ray casts and their forces, one
// stepSimulation, a walk over the manifolds for contacts at distance <= 0.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game_components.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/physics/box_collider.h"
#include "platform/components/physics/physics_world.h"
#include "platform/components/physics/rigidbody.h"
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

Vector3 staticAt(int i) { return {-60.0f + 8.0f * static_cast<float>(i % 15), 0.5f, 8.0f * static_cast<float>(i / 15)}; }
Vector3 looseAt(int i) { return {-20.0f + 4.0f * static_cast<float>(i % 10), 0.5f, 40.0f + 4.0f * static_cast<float>(i / 10)}; }
Vector3 triggerAt(int i) { return {-200.0f + 13.0f * static_cast<float>(i % 40), 1.0f, -100.0f + 13.0f * static_cast<float>(i / 40)}; }

// ---------------------------------------------------------------- through our layer

struct OurLevel {
    engine::Engine e;
    engine::PhysicsWorld& world = engine::PhysicsWorld::of(e);
    explicit OurLevel(int triggers) {
        std::string err = e.loadSceneNow(std::string(KICKSTAND_CONTENT_DIR) + "/../tests/fixtures/physics/bike_flat.json", 1);
        if (!err.empty()) throw std::runtime_error(err);
        for (int i = 0; i < kStatics; ++i) add("Piece", staticAt(i), {2, 1, 2}, false, false);
        for (int i = 0; i < kLoose; ++i) add("Crate", looseAt(i), {1, 1, 1}, true, false);
        for (int i = 0; i < triggers; ++i) add("Zone", triggerAt(i), {4, 2, 4}, false, true);
        BikeDriveInput in;
        in.throttle = 0.6f;
        in.steer = 0.2f;
        e.find("Bike")->getComponent<BikeController>()->ride(in, 1e6f);
        for (int i = 0; i < 100; ++i) e.frame(kStep);  // settled, the bike rolling
    }
    void add(const char* name, Vector3 at, Vector3 size, bool dynamic, bool trigger) {
        engine::GameObject* go = e.createObject(name);
        go->transform().setPosition(at);
        // Bullet's own sleeping thresholds, as the bare world has them.
        if (dynamic) go->addComponent<engine::Rigidbody>()->sleepThreshold = 0.8f;
        auto* box = go->addComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        box->refresh();
    }
};

void BM_LevelStep_OurLayer(benchmark::State& state) {
    OurLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.world.step(kStep);  // one fixed step of the world, callbacks included
    state.counters["overlaps"] = level.world.counts().touchingPairs;
}
BENCHMARK(BM_LevelStep_OurLayer)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- bare Bullet

struct BareLevel {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btRigidBody* bike = nullptr;
    std::unique_ptr<btCompoundShape> bikeShape;
    int touching = 0;

    explicit BareLevel(int triggers) {
        world.setGravity({0, -9.81f, 0});
        world.setForceUpdateAllAabbs(false);
        addBox({0, -0.5f, 100}, {30, 0.5f, 200}, 0, false);
        for (int i = 0; i < kStatics; ++i) addBox(bt(staticAt(i)), {1, 0.5f, 1}, 0, false);
        for (int i = 0; i < kLoose; ++i) addBox(bt(looseAt(i)), {0.5f, 0.5f, 0.5f}, 1, false);
        for (int i = 0; i < triggers; ++i) addBox(bt(triggerAt(i)), {2, 1, 2}, 0, true);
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
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, 0.55f, 0}));
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity({1, 0, 8});
        world.addRigidBody(body.get());
        bike = body.get();
        objects.push_back(std::move(body));
        for (int i = 0; i < 100; ++i) step();
    }
    static btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
    void addBox(const btVector3& at, const btVector3& half, float mass, bool trigger) {
        auto shape = std::make_unique<btBoxShape>(half);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape.get(), inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (trigger) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(body));
    }
    void step() {
        // Two suspension rays and their spring forces, as the wheels do.
        for (float z : {0.72f, -0.72f}) {
            const btVector3 anchor = bike->getWorldTransform() * btVector3(0, -0.15f, z);
            const btVector3 down = anchor - bike->getWorldTransform().getBasis() * btVector3(0, 0.53f, 0);
            btCollisionWorld::ClosestRayResultCallback ray(anchor, down);
            world.rayTest(anchor, down, ray);
            if (ray.hasHit())
                bike->applyForce({0, 22000 * (1 - ray.m_closestHitFraction) * 0.53f, 300},
                                 anchor - bike->getCenterOfMassPosition());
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
    BareLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.step();
    state.counters["overlaps"] = level.touching;
}
BENCHMARK(BM_LevelStep_BareBullet)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- triggers: cost follows the overlaps

/// 1000 trigger volumes; `range(0)` of them sit where the loose boxes rest (so they overlap).
void BM_TriggersByOverlap(benchmark::State& state) {
    OurLevel level(0);
    const int overlapping = static_cast<int>(state.range(0));
    for (int i = 0; i < 1000; ++i) {
        const Vector3 at = i < overlapping ? looseAt(i % kLoose) : triggerAt(i);
        level.add("Zone", at, {1.5f, 2, 1.5f}, false, true);
    }
    for (int i = 0; i < 5; ++i) level.e.frame(kStep);
    for (auto _ : state) level.e.frame(kStep);
    state.counters["overlaps"] = level.world.counts().touchingPairs;
}
BENCHMARK(BM_TriggersByOverlap)->Arg(0)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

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
        if (!e.loadSceneNow(files[1], 1).empty()) state.SkipWithError("level 1 does not load");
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
