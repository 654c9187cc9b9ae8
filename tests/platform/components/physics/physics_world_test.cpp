/*
 * Builds small scenes in code, runs them in frames of 0.02 s and checks where bodies end up, which
 * callbacks arrive and what rays hit. The base fixture owns the engine and has builders that set a
 * collider's size and then refresh it, as a size set after the collider was added does not count
 * until then. A logging component counts callbacks under keys such as "collision enter:Ground",
 * and tests compare those counts with the number of steps run. Derived fixtures prepare a zone
 * crossing and a wheeled cart. The scene-file tests use engines of their own and check the
 * loader's messages and the settings a scene applies.
 */
#include "platform/components/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/components/physics/box_collider.h"
#include "platform/components/physics/capsule_collider.h"
#include "platform/components/physics/mesh_collider.h"
#include "platform/components/physics/rigidbody.h"
#include "platform/components/physics/sphere_collider.h"
#include "platform/components/physics/wheel_collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "support/result_assert.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

/// Counts the trigger and collision callbacks it gets, by phase and other object; may act on an enter.
class EventLog : public engine::Component {
public:
    /// "trigger enter:Zone", "collision stay:Ground", ...; shared so a test can read it after a destroy.
    std::shared_ptr<std::map<std::string, int>> counts = std::make_shared<std::map<std::string, int>>();
    // Holds the phases with repeats in a row folded into one, so a crossing with two dozen stays
    // still reads as enter, stay, exit.
    std::vector<std::string> order;
    // Runs inside the physics callback, after the enter has been counted, and may destroy the
    // object that holds this log or load another scene.
    std::function<void(EventLog&)> onEnter;
    float lastImpact = 0;
    // Set on a collision enter and kept until the next one; empty when the collision names no
    // collider on this side.
    std::string lastOwnCollider;
    // Tests set this to 0 before stepping, so that a later value above 0 must come from a fresh
    // stay and not from an old one.
    size_t lastStayContacts = 0;
    float lastStayNormalY = 0;

    // Looks the key up with find() because operator[] would insert a zero entry for a phase that
    // never came, and could not be used in a const method.
    int count(const std::string& what) const {
        auto it = counts->find(what);
        return it == counts->end() ? 0 : it->second;
    }
    void OnTriggerEnter(engine::Collider& o) override { note("trigger enter", o); }
    void OnTriggerStay(engine::Collider& o) override { note("trigger stay", o); }
    void OnTriggerExit(engine::Collider& o) override { note("trigger exit", o); }
    void OnCollisionEnter(engine::Collision& c) override {
        lastImpact = std::sqrt(c.relativeVelocity.x * c.relativeVelocity.x + c.relativeVelocity.y * c.relativeVelocity.y +
                               c.relativeVelocity.z * c.relativeVelocity.z);
        lastOwnCollider = c.thisCollider ? c.thisCollider->gameObject().name : "";
        note("collision enter", *c.collider);
    }
    void OnCollisionStay(engine::Collision& c) override {
        lastStayContacts = c.contacts.size();
        lastStayNormalY = c.normal.y;
        note("collision stay", *c.collider);
    }
    void OnCollisionExit(engine::Collision& c) override { note("collision exit", *c.collider); }

private:
    // The key joins the phase and the other object's name, so two touching objects of the same
    // name share one counter.
    void note(const std::string& what, engine::Collider& other) {
        ++(*counts)[what + ":" + other.gameObject().name];
        if (order.empty() || order.back() != what) order.push_back(what);
        // This stays the last statement: the callback may destroy this component, and touching a
        // member afterwards would be a use of freed memory. Both "trigger enter" and "collision
        // enter" match the ending.
        if (what.ends_with("enter") && onEnter) onEnter(*this);
    }
};

class PhysicsWorldTest : public ::testing::Test {
protected:
    engine::Engine e;
    // Bound to the engine above, so the engine has to be declared first; members are initialised
    // in declaration order.
    PhysicsWorld& world = PhysicsWorld::of(e);

    // A Rigidbody is added only for a dynamic box; without one the simulation does not move it, as
    // with floors and walls. The body goes on before the collider, and the closing refresh makes
    // the collider join again with its real size.
    GameObject* box(const std::string& name, Vector3 pos, Vector3 size, bool dynamic, float mass = 1) {
        GameObject* go = e.createObject(name);
        go->transform().setPosition(pos);
        if (dynamic) go->addComponent<Rigidbody>()->mass = mass;
        go->addComponent<BoxCollider>()->size = size;
        refreshAll(go);
        return go;
    }
    GameObject* sphere(const std::string& name, Vector3 pos, float radius, bool dynamic) {
        GameObject* go = e.createObject(name);
        go->transform().setPosition(pos);
        if (dynamic) go->addComponent<Rigidbody>();
        go->addComponent<SphereCollider>()->radius = radius;
        refreshAll(go);
        return go;
    }
    // The slab is 1 m thick and centred at y = -0.5, which puts its top at y = 0. A 1 m crate or a
    // ball of radius 0.5 therefore rests with its centre at 0.5.
    GameObject* ground(float friction = 0.6f, float bounciness = 0) {
        GameObject* g = box("Ground", {0, -0.5f, 0}, {200, 1, 200}, false);
        auto* c = g->getComponent<BoxCollider>();
        c->friction = friction;
        c->bounciness = bounciness;
        // box() has already refreshed the collider with its default surface, so the friction and
        // bounciness set since then need a second refresh.
        c->refresh();
        return g;
    }
    /// Sizes set after addComponent need the collider to join again.
    static void refreshAll(GameObject* go) {
        for (auto* c : go->getComponents<engine::PhysicsCollider>()) c->refresh();
    }
    // One frame of 0.02 s makes one physics step here, so callback counts can be compared with n
    // directly, and 50 steps are one second.
    void steps(int n) {
        for (int i = 0; i < n; ++i) e.frame(0.02f);
    }
    // Counts matching lines, not matches: a line that holds the fragment twice adds one.
    int logLines(const std::string& fragment) {
        int n = 0;
        for (const auto& l : e.log().lines())
            if (l.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(PhysicsWorldTest, ABoxAtRestOnTheGroundStaysPutAndSleeps) {
    ground();
    GameObject* b = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto* log = b->addComponent<EventLog>();
    // Half a second for the crate to settle; drift is measured from this position, so the first
    // small correction on landing is not taken for jitter.
    steps(25);
    const Vector3 settled = b->transform().position();
    steps(150);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(Vector3::distance(settled, b->transform().position()), 1e-3f) << "the box jitters";
    EXPECT_TRUE(b->getComponent<Rigidbody>()->isSleeping());
    EXPECT_EQ(log->count("collision enter:Ground"), 1);
    EXPECT_EQ(log->count("collision exit:Ground"), 0) << "a resting contact must not flicker";
    // Asleep, the contact goes on being reported whole: one stay a step, with its points and normal.
    const int stays = log->count("collision stay:Ground");
    const size_t asleepContacts = log->lastStayContacts;
    // Cleared so that the comparison below can pass only if the stays sent during sleep carry the
    // contact points again.
    log->lastStayContacts = 0;
    steps(20);
    EXPECT_EQ(log->count("collision stay:Ground"), stays + 20);
    EXPECT_GT(asleepContacts, 0u);
    EXPECT_EQ(log->lastStayContacts, asleepContacts) << "the same points as when it fell asleep";
    EXPECT_NEAR(log->lastStayNormalY, 1, 1e-3f);
    // Woken and thrown up, it leaves with one exit.
    b->getComponent<Rigidbody>()->setVelocity({0, 8, 0});
    steps(5);
    EXPECT_EQ(log->count("collision exit:Ground"), 1);
}

TEST_F(PhysicsWorldTest, ADroppedSphereLandsWhenFreeFallSaysItShould) {
    ground();
    GameObject* s = sphere("Ball", {0, 5.5f, 0}, 0.5f, true);
    int landedAt = -1;
    auto* log = s->addComponent<EventLog>();
    // Ends at the first landing or after two seconds; landedAt is still -1 if the ball never
    // touched, and the assertion after the loop catches that.
    for (int i = 1; i <= 100 && landedAt < 0; ++i) {
        steps(1);
        if (log->count("collision enter:Ground") > 0) landedAt = i;
    }
    // The centre starts at 5.5 and touches at 0.5, a fall of 5 m, so t = sqrt(2 × 5 / 9.81). The
    // tolerance of 0.045 s is a little over two steps, as a landing can only be noticed on a step.
    const float expected = std::sqrt(2 * 5.0f / 9.81f);  // 1.0096 s
    ASSERT_GT(landedAt, 0);
    EXPECT_NEAR(landedAt * 0.02f, expected, 0.045f);
}

struct BounceCase {
    const char* name;
    float bounciness;
    float minRebound, maxRebound;  // fraction of the drop height reached after the first impact
};

class BounceTest : public PhysicsWorldTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, ReboundFollowsBounciness) {
    const BounceCase& c = GetParam();
    ground(0.6f, c.bounciness);
    GameObject* s = sphere("Ball", {0, 3.5f, 0}, 0.5f, true);
    auto* col = s->getComponent<SphereCollider>();
    // Ball and ground get the same bounciness, so the result does not hang on which of the two
    // surfaces the world would favour.
    col->bounciness = c.bounciness;
    col->refresh();
    auto* log = s->addComponent<EventLog>();
    float peak = 0;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        // Height counts only once the ball has left the ground; before that the loop would record
        // the drop itself. A ball that never leaves keeps a peak of 0, which the "Dead" case
        // accepts.
        if (log->count("collision enter:Ground") >= 1 && log->count("collision exit:Ground") >= 1)
            peak = std::max(peak, s->transform().position().y - 0.5f);
        // The second landing closes the first rebound, and the hops after it have no bearing on
        // the fraction measured.
        if (log->count("collision enter:Ground") >= 2) break;
    }
    // The drop is 3 m, from a centre at 3.5 to 0.5. "Elastic" must thus rise between 2.55 m and
    // 3.15 m, and "Dead" at most 0.06 m.
    EXPECT_GE(peak / 3.0f, c.minRebound);
    EXPECT_LE(peak / 3.0f, c.maxRebound);
}

INSTANTIATE_TEST_SUITE_P(Bounciness, BounceTest,
                         ::testing::Values(BounceCase{"Dead", 0, 0, 0.02f}, BounceCase{"Elastic", 1, 0.85f, 1.05f}),
                         [](const auto& p) { return std::string(p.param.name); });

struct SlopeCase {
    const char* name;
    float friction;
    float slopeDegrees;
    bool slides;
};

class SlopeTest : public PhysicsWorldTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, FrictionHoldsOrLetsGoAsTheCoefficientSays) {
    const SlopeCase& c = GetParam();
    GameObject* slope = e.createObject("Slope");
    slope->transform().setRotation(engine::Quaternion::euler(c.slopeDegrees, 0, 0));
    auto* sc = slope->addComponent<BoxCollider>();
    sc->size = {20, 1, 40};
    sc->friction = c.friction;
    sc->refresh();
    // Taken after the rotation, so it is the slope's normal. Half the slab plus half the crate is
    // 1 m along it, which places the crate flush on the face with no drop.
    const Vector3 up = slope->transform().up();
    GameObject* b = box("Crate", up * 1.0f, {1, 1, 1}, true);
    // The builder leaves the crate upright; turning it like the slope lays it flat, so that it
    // slides instead of landing on an edge.
    b->transform().setRotation(slope->transform().rotation());
    auto* bc = b->getComponent<BoxCollider>();
    bc->friction = c.friction;
    bc->refresh();
    // Settling comes before the start position is read, so the crate's first movement into contact
    // is not counted as sliding.
    steps(20);
    const Vector3 start = b->transform().position();
    steps(50);
    // Measured over one second. With friction 0.5 on 35° the pull is 9.81 × (sin 35° − 0.5 × cos
    // 35°), about 1.6 m/s², which gives roughly 0.8 m even from rest and clears the 0.5 m bound.
    const float moved = Vector3::distance(start, b->transform().position());
    if (c.slides)
        EXPECT_GT(moved, 0.5f);
    else
        EXPECT_LT(moved, 0.02f);
}

// tan(20°) = 0.36 and tan(35°) = 0.70: the crate holds while the friction exceeds the slope's tangent.
INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{"GripOnGentle", 0.8f, 20, false},
                                           SlopeCase{"IceOnGentle", 0.1f, 20, true},
                                           SlopeCase{"GripOnSteep", 0.5f, 35, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// A ball of radius 0.25 flies along x from -5 at 5 m/s through a zone reaching from -1 to 1. They
// overlap while its centre is between -1.25 and 1.25, from about 0.75 s to 1.25 s.
class TriggerCrossingTest : public PhysicsWorldTest {
protected:
    GameObject* zone = nullptr;
    GameObject* rider = nullptr;
    EventLog* zoneLog = nullptr;
    EventLog* riderLog = nullptr;
    void SetUp() override {
        zone = box("Zone", {0, 0, 0}, {2, 2, 2}, false);
        auto* zc = zone->getComponent<BoxCollider>();
        zc->isTrigger = true;
        zc->refresh();
        zoneLog = zone->addComponent<EventLog>();
        rider = sphere("Rider", {-5, 0, 0}, 0.25f, true);
        auto* rb = rider->getComponent<Rigidbody>();
        // Without this the ball would drop below the zone's height before it got there.
        rb->useGravity = false;
        rb->setVelocity({5, 0, 0});
        riderLog = rider->addComponent<EventLog>();
    }
};

TEST_F(TriggerCrossingTest, ABodyPassingThroughGivesOneEnterStaysAndOneExit) {
    steps(150);  // 3 s at 5 m/s: well past the zone
    EXPECT_EQ(zoneLog->count("trigger enter:Rider"), 1);
    EXPECT_EQ(zoneLog->count("trigger exit:Rider"), 1);
    // 2.5 m of overlap at 5 m/s is half a second: about 25 steps, the first one being the enter.
    EXPECT_NEAR(zoneLog->count("trigger stay:Rider"), 24, 2);
    EXPECT_EQ(riderLog->count("trigger enter:Zone"), 1);
    EXPECT_EQ(riderLog->count("trigger exit:Zone"), 1);
    EXPECT_EQ(zoneLog->order, (std::vector<std::string>{"trigger enter", "trigger stay", "trigger exit"}));
    EXPECT_GT(rider->transform().position().x, 5) << "a trigger must not stop the body";
}

TEST_F(TriggerCrossingTest, ABodyDestroyedInsideEndsWithOneExit) {
    // After 1.2 s the centre is at about x = 1, still short of the 1.25 where the overlap ends, so
    // the exit has not come by itself.
    steps(60);  // inside by now
    ASSERT_EQ(zoneLog->count("trigger enter:Rider"), 1);
    e.destroy(rider);
    steps(60);
    // The exit is counted under the rider's name, so the collider passed to the zone's callback
    // must still lead to its object although that object is being destroyed.
    EXPECT_EQ(zoneLog->count("trigger exit:Rider"), 1);
    EXPECT_EQ(zoneLog->count("trigger enter:Rider"), 1);
}

TEST_F(TriggerCrossingTest, ACallbackThatDestroysItsOwnObjectOrDeactivatesTheOtherIsSafe) {
    riderLog->onEnter = [this](EventLog& self) {
        e.destroy(&self.gameObject());
        zone->setActive(false);
    };
    // The shared map outlives the rider. After the first enter riderLog may point at a destroyed
    // component, so its counts are read through this copy.
    auto riderCounts = riderLog->counts;
    steps(100);
    EXPECT_EQ(zoneLog->count("trigger enter:Rider"), 1);
    EXPECT_EQ(zoneLog->count("trigger exit:Rider"), 0) << "an inactive object gets no callbacks";
    EXPECT_EQ((*riderCounts)["trigger exit:Zone"], 1) << "the deactivated zone ends the pair for the rider";
    EXPECT_EQ(e.find("Rider"), nullptr);
}

TEST_F(TriggerCrossingTest, LoadingASceneFromACallbackIsSafe) {
    riderLog->onEnter = [this](EventLog&) {
        // An ASSERT inside the lambda returns from the lambda alone, so the test goes on and the
        // lookup of "Ball" below is what shows that the load took effect.
        ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(std::string(KICKSTAND_TEST_DIR) + "/fixtures/physics/drop.json", 1)));
    };
    steps(100);
    // Looked up by name in the scene now loaded, since the fixture's pointers belong to the
    // objects that were there before the load.
    EXPECT_NE(e.find("Ball"), nullptr);
}

TEST_F(PhysicsWorldTest, ABoxAsleepOnASupportThatGoesFallsAgain) {
    ground();
    struct Case {
        const char* name;
        std::function<void(GameObject*)> removeOrMove;
    };
    // Each case takes the support away by another route without touching the crate. A sleeping
    // body is not moved by the simulation, so the world has to notice the change below it and wake
    // it.
    const Case cases[] = {
        {"destroyed", [this](GameObject* s) { e.destroy(s); }},
        {"deactivated", [](GameObject* s) { s->setActive(false); }},
        {"moved away", [](GameObject* s) { s->transform().translate({10, 0, 0}, true); }},
        {"carried off by its parent",
         [this](GameObject* s) {
             GameObject* carrier = e.createObject("Carrier");
             s->transform().setParent(&carrier->transform());
             carrier->transform().setPosition({0, 0, 10});
         }},
        {"shrunk by its parent",
         [this](GameObject* s) {
             // The parent stands at the support's foot: the support shrinks down to a tenth.
             GameObject* carrier = e.createObject("Carrier");
             // The support is 2 m high around y = 1, so its foot is at 0. Scaled to a tenth about
             // that point its top drops from 2 to 0.2, and a crate landing on it would have its
             // centre at 0.7, under the bound of 1.
             carrier->transform().setPosition(s->transform().position() - Vector3{0, 1, 0});
             s->transform().setParent(&carrier->transform());
             carrier->transform().setLocalScale({0.1f, 0.1f, 0.1f});
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases lie 20 m apart while the "moved away" support shifts by 10, so it ends halfway
        // between two cases and catches no later crate.
        const float x = 20.0f * static_cast<float>(n++);  // clear of the supports moved before
        GameObject* support = box("Support", {x, 1, 0}, {2, 2, 2}, false);
        GameObject* crate = box("Crate", {x, 2.5f, 0}, {1, 1, 1}, true);
        auto* rb = crate->getComponent<Rigidbody>();
        // The limit of 300 steps keeps a crate that never falls asleep from looping for ever; the
        // assertion then reports it.
        for (int i = 0; i < 300 && !rb->isSleeping(); ++i) steps(1);
        ASSERT_TRUE(rb->isSleeping());
        c.removeOrMove(support);
        steps(60);
        // The crate slept with its centre at 2.5 and needs about 0.64 s to fall the 2 m to the
        // ground, well within the 60 steps.
        EXPECT_LT(crate->transform().position().y, 1) << "it fell to the ground";
    }
}

TEST_F(PhysicsWorldTest, AZoneUnderAMovingObjectFollowsItAndHearsItsLayer) {
    // A trigger under a parent without a body (a tweened or scripted object) goes where the parent goes.
    GameObject* carrier = e.createObject("Carrier");
    carrier->transform().setPosition({-10, 0, 0});
    GameObject* zone = box("Zone", {0, 0, 0}, {2, 2, 2}, false);
    // With false the local position is kept, so the zone lands on the carrier at x = -10 instead
    // of staying at the origin with the ball.
    zone->transform().setParent(&carrier->transform(), false);
    auto* zc = zone->getComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->refresh();
    auto* zoneLog = zone->addComponent<EventLog>();
    GameObject* ball = sphere("Ball", {0, 0, 0}, 0.25f, true);
    ball->getComponent<Rigidbody>()->useGravity = false;
    steps(5);
    EXPECT_EQ(zoneLog->count("trigger enter:Ball"), 0);
    // Only the parent moves; the zone's own local position is unchanged, so the world must follow
    // the whole chain of parents.
    carrier->transform().setPosition({0, 0, 0});
    engine::RaycastHit hit;
    // The zone's top is at y = 1 and the ball's at 0.25, so a ray from above meets the zone first
    // if it has arrived, and the ball if it has not.
    ASSERT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, hit, engine::kAllLayers, engine::QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone") << "a ray sees it there before the next step";
    steps(1);
    EXPECT_EQ(zoneLog->count("trigger enter:Ball"), 1) << "the zone followed its parent";
    // A layer that does not meet the ball's ends the pair; the zone's own layer is watched too.
    world.setLayersCollide(0, 7, false);
    // No refresh follows, so the step itself has to pick up the new layer and end the pair.
    zone->setLayer(7);
    steps(1);
    EXPECT_EQ(zoneLog->count("trigger exit:Ball"), 1);
    carrier->transform().setPosition({10, 0, 0});
    // The zone meets the ball's layer again but now spans x = 9 to 11. A second enter would mean
    // that the pair was tested at the zone's old place.
    zone->setLayer(0);
    steps(2);
    EXPECT_EQ(zoneLog->count("trigger enter:Ball"), 1) << "back on a meeting layer, but far away";
}

TEST_F(PhysicsWorldTest, ASleepThresholdBackAboveZeroLetsTheBodySleepAgain) {
    ground();
    GameObject* b = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    auto* rb = b->getComponent<Rigidbody>();
    rb->sleepThreshold = 0;
    // The threshold is a plain field; applySettings() has to be called after a change for the
    // running body to take it over.
    rb->applySettings();
    steps(150);
    EXPECT_FALSE(rb->isSleeping()) << "a zero threshold never sleeps";
    rb->sleepThreshold = 0.05f;
    rb->applySettings();
    steps(150);
    EXPECT_TRUE(rb->isSleeping());
}

TEST_F(PhysicsWorldTest, EventsReachOnlyComponentsThatTakeThem) {
    ground();
    GameObject* ball = sphere("Ball", {0, 0.5f, 0}, 0.5f, true);
    steps(5);
    // A component that takes events, added while the pair already touches, hears the stays from then on.
    auto* late = ball->addComponent<EventLog>();
    steps(5);
    // Five steps give five stays, so the late listener misses none, starting with the first step
    // after it was added.
    EXPECT_EQ(late->count("collision stay:Ground"), 5);
    EXPECT_TRUE(late->overrides(engine::kPhaseCollision | engine::kPhaseTrigger));
    EXPECT_FALSE(ball->getComponent<Rigidbody>()->overrides(engine::kPhaseCollision | engine::kPhaseTrigger));
}

TEST_F(PhysicsWorldTest, AListenerAddedToACrateLongAsleepHearsItsStays) {
    // Nothing listens and nothing has changed for many steps; a listener that joins hears the next step.
    ground();
    GameObject* crate = box("Crate", {5, 0.5f, 0}, {1, 1, 1}, true);
    for (int i = 0; i < 300 && !crate->getComponent<Rigidbody>()->isSleeping(); ++i) steps(1);
    ASSERT_TRUE(crate->getComponent<Rigidbody>()->isSleeping());
    // These quiet steps pass with the crate asleep and nobody listening, so the stays below cannot
    // come from activity left over from the landing.
    steps(10);
    auto* listener = crate->addComponent<EventLog>();
    steps(3);
    EXPECT_EQ(listener->count("collision stay:Ground"), 3);
    EXPECT_GT(listener->lastStayContacts, 0u);
}

TEST_F(PhysicsWorldTest, LayersThatDoNotCollidePassThrough) {
    GameObject* g = ground();
    g->setLayer(8);
    g->getComponent<BoxCollider>()->refresh();
    // The pair 8 and 9 alone is switched off; "Solid" stays on its first layer and shows that the
    // ground still holds other bodies.
    world.setLayersCollide(8, 9, false);
    GameObject* ghost = sphere("Ghost", {0, 2, 0}, 0.5f, true);
    ghost->setLayer(9);
    ghost->getComponent<SphereCollider>()->refresh();
    GameObject* solid = sphere("Solid", {3, 2, 0}, 0.5f, true);
    steps(100);
    // Two seconds of free fall from y = 2 lead to about -17.6, so -5 is passed easily if nothing
    // catches the ball.
    EXPECT_LT(ghost->transform().position().y, -5);
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, APartOfABodyCollidesByItsOwnLayer) {
    GameObject* g = ground();
    g->setLayer(8);
    world.setLayersCollide(8, 9, false);
    // A 1 m box body with a ball part hanging 1 m below it. On the body's layer the ball carries the
    // body; moved to layer 9, which the ground lets through, it sinks in and the box comes to rest.
    GameObject* body = box("Body", {0, 3, 0}, {1, 1, 1}, true);
    GameObject* ball = e.createObject("Ball");
    ball->transform().setParent(&body->transform(), false);
    ball->transform().setLocalPosition({0, -1, 0});
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    refreshAll(ball);
    // Balanced on one small ball the body could tip over, and its height would then say nothing
    // about which part carries it.
    body->getComponent<Rigidbody>()->freezeRotationX = body->getComponent<Rigidbody>()->freezeRotationZ = true;
    body->getComponent<Rigidbody>()->applySettings();
    steps(150);
    // The ball's centre hangs 1 m below the body's and its radius is 0.25, so a body carried by
    // the ball has its centre at 1.25.
    EXPECT_NEAR(body->transform().position().y, 1.25f, 0.05f) << "standing on the ball";
    // No refresh here: the layer of a part changes under a body that has had three seconds to
    // settle, and the world must take that up by itself.
    ball->setLayer(9);
    steps(150);
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "the box rests on the ground, the ball does not";
    // Rays see the part by its layer too.
    engine::RaycastHit hit;
    // The ball's centre is now at 0.5 − 1 = -0.5, inside the ground slab. The ray runs at that
    // height, and the mask for layer 9 leaves out the ground on layer 8.
    ASSERT_TRUE(world.raycast({0, -0.5f, -5}, {0, 0, 1}, 10, hit, 1u << 9));
    EXPECT_EQ(hit.collider->gameObject().name, "Ball");
    EXPECT_FALSE(world.raycast({0, -0.5f, -5}, {0, 0, 1}, 10, hit, 1u << 0)) << "the ball is not on layer 0";
}

TEST_F(PhysicsWorldTest, APartThatLeavesItsBodyIsHeardOfNoMore) {
    // A part's transform is watched for its layer; a part destroyed or switched off must not stay
    // watched (its transform is freed, or it is no part of the body any more).
    ground();
    for (bool destroyed : {true, false}) {
        SCOPED_TRACE(destroyed ? "destroyed" : "switched off");
        // The two rounds stand 10 m apart because the first body is still there during the second.
        GameObject* body = box("Body", {destroyed ? 0.0f : 10.0f, 3, 0}, {1, 1, 1}, true);
        GameObject* ball = e.createObject("Ball");
        ball->transform().setParent(&body->transform(), false);
        ball->transform().setLocalPosition({0, -1, 0});
        ball->addComponent<SphereCollider>()->radius = 0.25f;
        refreshAll(ball);
        // The body is still falling after 0.1 s, so the part leaves before it could touch the
        // ground.
        steps(5);
        if (destroyed)
            e.destroy(ball);
        else
            ball->getComponent<SphereCollider>()->setEnabled(false);
        steps(2);
        // The switched-off ball still exists as a child, so its layer can change; that change must
        // no longer reach the body.
        if (!destroyed) ball->setLayer(9);
        body->transform().translate({0, 0, 5}, true);
        steps(100);
        EXPECT_NEAR(body->transform().position().z, 5, 1e-2f) << "moved by gameplay";
        // With the ball still counted the body would stop at 1.25; on its own box it comes down to
        // 0.5.
        EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f) << "resting on its own box";
    }
}

TEST_F(PhysicsWorldTest, RayCastsSeeTriggersOnlyWhenAsked) {
    ground();
    GameObject* zone = box("Zone", {0, 2, 0}, {2, 1, 2}, false);
    auto* zc = zone->getComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->refresh();
    engine::RaycastHit hit;
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    // The ray starts at y = 10 and the ground's top is at 0. It passed through the zone on the
    // way, as triggers are left out by default.
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    ASSERT_TRUE(world.raycast({0, 10, 0}, {0, -1, 0}, 100, hit, engine::kAllLayers, engine::QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
    // The zone is 1 m high around y = 2, so its top at 2.5 lies 7.5 m below the start.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    auto all = world.raycastAll({0, 10, 0}, {0, -1, 0}, 100, engine::kAllLayers, engine::QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 2u);
    // The ground is second in the list, behind the zone that the ray reaches first.
    EXPECT_EQ(all[1].collider->gameObject().name, "Ground");
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, 5, hit)) << "out of reach";
    // ~1u clears bit 0 and keeps the other layers; the ground was never given a layer and is on
    // layer 0.
    EXPECT_FALSE(world.raycast({0, 10, 0}, {0, -1, 0}, 100, hit, ~1u)) << "ground's layer masked out";
    // A move since the last step is seen at once.
    zone->transform().setPosition({50, 2, 0});
    // The ground is 200 m wide and lies under x = 50 too, so a ray that missed the moved zone
    // would not even reach it: the hit's name tells the difference.
    ASSERT_TRUE(world.raycast({50, 10, 0}, {0, -1, 0}, 100, hit, engine::kAllLayers, engine::QueryTriggers::Collide));
    EXPECT_EQ(hit.collider->gameObject().name, "Zone");
}

TEST_F(PhysicsWorldTest, SphereCastsHitWhatARayWouldMiss) {
    // The post covers x = 0.5 to 0.7. A ray along x = 0 passes beside it, while a sphere of radius
    // 0.6 on the same line overlaps it by 0.1.
    box("Post", {0.6f, 0, 5}, {0.2f, 4, 0.2f}, false);
    engine::RaycastHit hit;
    EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    ASSERT_TRUE(world.sphereCast({0, 0, 0}, 0.6f, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Post");
    EXPECT_LT(hit.distance, 5);
}

TEST_F(PhysicsWorldTest, ChildCollidersFormOneBodyAndEventsNameTheChildThatTouched) {
    ground();
    GameObject* cart = e.createObject("Cart");
    cart->transform().setPosition({0, 3, 0});
    cart->addComponent<Rigidbody>()->mass = 10;
    // The log sits on the object with the body, not on the children, so events from the children's
    // colliders have to arrive here.
    auto* log = cart->addComponent<EventLog>();
    GameObject* low = e.createObject("Low");
    low->transform().setParent(&cart->transform(), false);
    low->transform().setLocalPosition({0, -1, 0});
    low->addComponent<BoxCollider>()->size = {2, 0.5f, 2};
    refreshAll(low);
    GameObject* high = e.createObject("High");
    high->transform().setParent(&cart->transform(), false);
    high->transform().setLocalPosition({0, 1, 0});
    high->addComponent<SphereCollider>()->radius = 0.5f;
    steps(150);
    // The two children add no bodies of their own, and the ground, which has a collider but no
    // Rigidbody, is not in this number.
    EXPECT_EQ(world.counts().bodies, 1);
    EXPECT_EQ(log->count("collision enter:Ground"), 1);
    EXPECT_EQ(log->lastOwnCollider, "Low");
    // The local heights are -1 and 1, so the children must stay 2 m apart as the cart falls and
    // lands.
    EXPECT_NEAR(high->transform().position().y, low->transform().position().y + 2, 1e-3f) << "children move together";
}

TEST_F(PhysicsWorldTest, AMeshRampCarriesABallUpItsSlope) {
    GameObject* ramp = e.createObject("Ramp");
    // No triangle indices are given, so three vertices in a row make a triangle. The six below
    // form two triangles that share the edge from (-2, 0, 0) to (2, 2, 10).
    auto* mesh = ramp->addComponent<engine::MeshCollider>();
    // A 10 m long wedge face rising 2 m along +z, 4 m wide.
    mesh->vertices = {{-2, 0, 0}, {2, 0, 0}, {2, 2, 10}, {-2, 0, 0}, {2, 2, 10}, {-2, 2, 10}};
    mesh->refresh();
    // At z = 5 the face is 1 m high and the ball's underside at 1.2, so it drops a short way onto
    // the middle of the ramp.
    GameObject* s = sphere("Ball", {0, 1.5f, 5}, 0.3f, true);
    steps(50);
    // The face rises 0.2 m a metre. A resting centre at 0.9 matches about z = 3, so the bound
    // leaves the ball some 2 m to roll down.
    EXPECT_GT(s->transform().position().y, 0.9f) << "the ball rests on the slope, not under it";
    EXPECT_LT(s->transform().position().z, 5) << "and rolls down it";
}

TEST_F(PhysicsWorldTest, AFastSmallBodyDoesNotTunnelThroughAThinWall) {
    box("Wall", {0, 0, 10}, {10, 10, 0.05f}, false);
    GameObject* s = sphere("Bolt", {0, 0, 0}, 0.1f, true);
    auto* rb = s->getComponent<Rigidbody>();
    rb->useGravity = false;
    rb->continuousCollision = true;
    s->getComponent<SphereCollider>()->refresh();
    // At 40 m/s the ball covers 0.8 m in a step, while the wall is 0.05 m thick and the ball 0.2 m
    // across. Tests at the end positions alone could find it in front of the wall and then behind
    // it.
    rb->setVelocity({0, 0, 40});
    // Unhindered, 30 steps would carry the ball to z = 24, so an end position below 10 means that
    // the wall held it.
    steps(30);
    EXPECT_LT(s->transform().position().z, 10);
}

TEST_F(PhysicsWorldTest, NonFiniteInputIsRejectedAndANonFiniteStateIsPutBack) {
    GameObject* s = sphere("Ball", {0, 2, 0}, 0.5f, true);
    auto* rb = s->getComponent<Rigidbody>();
    // With gravity off the body has no velocity of its own, so a velocity other than zero would
    // have to come from the rejected input.
    rb->useGravity = false;
    steps(2);
    const float nan = std::nanf("");
    for (Vector3 bad : {Vector3{nan, 0, 0}, Vector3{0, INFINITY, 0}, Vector3{0, 0, -INFINITY}}) {
        rb->setVelocity(bad);
        rb->addForce(bad);
        rb->addTorque(bad);
    }
    // Three bad vectors, each given to three calls, make nine lines; the bad value sits in x, y
    // and z in turn.
    EXPECT_EQ(logLines("is not finite; ignored"), 9);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    // Two finite forces whose sum overflows: the body would leave for infinity.
    rb->addForce({3e38f, 0, 0});
    rb->addForce({3e38f, 0, 0});
    steps(1);
    EXPECT_EQ(logLines("reached a non-finite state"), 1);
    EXPECT_NEAR(s->transform().position().x, 0, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vector3::zero());
    // Further steps must not log it again: the overflowing force may not be kept and applied a
    // second time.
    steps(5);
    EXPECT_EQ(logLines("reached a non-finite state"), 1);
    EXPECT_TRUE(std::isfinite(s->transform().position().x));
}

TEST_F(PhysicsWorldTest, MovingTheTransformTeleportsTheBody) {
    ground();
    // Awake or asleep, moved itself or through a plain parent: the body goes where the transform says.
    struct Case {
        const char* name;
        bool asleep;
        std::function<void(GameObject* crate, GameObject* carrier)> move;
    };
    const Case cases[] = {
        {"awake", false, [](GameObject* c, GameObject*) { c->transform().translate({20, 0, 0}, true); }},
        {"asleep", true, [](GameObject* c, GameObject*) { c->transform().translate({20, 0, 0}, true); }},
        {"asleep, its parent moved", true, [](GameObject*, GameObject* p) { p->transform().translate({20, 0, 0}, true); }},
        {"asleep, turned", true,
         [](GameObject* c, GameObject*) {
             c->transform().translate({20, 0, 0}, true);
             c->transform().setRotation(engine::Quaternion::euler(0, 45, 0));
         }},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* carrier = e.createObject("Carrier");
        GameObject* crate = box("Crate", {0, 0.5f, z}, {1, 1, 1}, true);
        crate->transform().setParent(&carrier->transform());
        auto* rb = crate->getComponent<Rigidbody>();
        steps(10);
        // The loop is skipped for the awake case; the assertion after it then makes sure that the
        // ten steps did not already put that crate to sleep.
        for (int i = 0; i < 300 && c.asleep && !rb->isSleeping(); ++i) steps(1);
        ASSERT_EQ(rb->isSleeping(), c.asleep);
        // The expected rotation is settled before the move: 45° for the turned case, and for the
        // others the rotation the crate has now.
        const engine::Quaternion turned = c.name == std::string("asleep, turned") ? engine::Quaternion::euler(0, 45, 0)
                                                                                    : crate->transform().rotation();
        c.move(crate, carrier);
        steps(10);
        EXPECT_NEAR(crate->transform().position().x, 20, 1e-3f);
        EXPECT_LT(engine::Quaternion::angle(crate->transform().rotation(), turned), 0.5f);
        // The body itself is there: a ray finds it at its new place, and not at the old one.
        engine::RaycastHit hit;
        // The ray is 0.3 m off centre in x and z. Turned by 45°, a 1 m crate reaches to |x| + |z|
        // = 0.707, so the point at 0.6 is inside either way.
        ASSERT_TRUE(world.raycast({20.3f, 5, z + 0.3f}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Crate");
        ASSERT_TRUE(world.raycast({0, 5, z}, {0, -1, 0}, 10, hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
        // Each case gets its own lane, because the crates of earlier cases stay behind at x = 20.
        z += 5;
    }
}

TEST_F(PhysicsWorldTest, CratesAtRestGoOnTouchingWhileOneOfThemLeaves) {
    ground();
    // A row of crates asleep on the ground; the middle one is thrown up, put far away or destroyed.
    // The others keep one stay a step, with their points; the one that left gets one exit, in the
    // first step when it is gone at once.
    struct Case {
        // The flag marks crates that are out of reach after one step. A thrown one rises only
        // about 0.16 m in that step, so for it the exit is checked later.
        const char* name;
        bool goneAtOnce;
        std::function<void(GameObject*)> leave;
    };
    const Case cases[] = {
        {"thrown up", false, [](GameObject* c) { c->getComponent<Rigidbody>()->setVelocity({0, 8, 0}); }},
        {"put far away", true, [](GameObject* c) { c->transform().setPosition({0, 20, 90}); }},
        {"destroyed", true, [this](GameObject* c) { e.destroy(c); }},
    };
    float x = -60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> crates;
        std::vector<EventLog*> logs;
        for (int i = 0; i < 5; ++i) {
            // Crates 1 m wide at 2 m spacing leave gaps of 1 m, so they touch the ground and not
            // each other.
            crates.push_back(box("Crate", {x + 2.0f * static_cast<float>(i), 0.5f, 0}, {1, 1, 1}, true));
            logs.push_back(crates.back()->addComponent<EventLog>());
        }
        x += 20;
        // Waits until the whole row is asleep at the same time, for at most 300 steps; the
        // assertions after the loop report a crate that is not.
        for (int i = 0; i < 300; ++i) {
            bool asleep = true;
            for (GameObject* g : crates) asleep = asleep && g->getComponent<Rigidbody>()->isSleeping();
            if (asleep) break;
            steps(1);
        }
        for (GameObject* g : crates) ASSERT_TRUE(g->getComponent<Rigidbody>()->isSleeping());
        std::vector<int> stays;
        for (EventLog* l : logs) stays.push_back(l->count("collision stay:Ground"));
        // A shared copy of the counts, as the "destroyed" case takes the middle crate's log away
        // with it.
        auto middle = logs[2]->counts;
        c.leave(crates[2]);
        for (EventLog* l : logs) l->lastStayContacts = 0;
        steps(1);
        if (c.goneAtOnce) {
            EXPECT_EQ((*middle)["collision exit:Ground"], 1) << "gone in the first step";
        }
        steps(5);
        for (int i = 0; i < 5; ++i) {
            if (i == 2) continue;
            SCOPED_TRACE(i);
            // One step before the check for the exit and five after it make six, with one stay
            // each.
            EXPECT_EQ(logs[i]->count("collision stay:Ground"), stays[i] + 6);
            EXPECT_EQ(logs[i]->count("collision exit:Ground"), 0);
            EXPECT_EQ(logs[i]->count("collision enter:Ground"), 1);
            EXPECT_GT(logs[i]->lastStayContacts, 0u);
            EXPECT_NEAR(logs[i]->lastStayNormalY, 1, 1e-3f);
        }
        EXPECT_EQ((*middle)["collision exit:Ground"], 1);
        // Still the one enter from the start: six steps are 0.12 s, too short for the crate thrown
        // up or put at y = 20 to come down again.
        EXPECT_EQ((*middle)["collision enter:Ground"], 1);
    }
}

TEST_F(PhysicsWorldTest, AKinematicBodyPushesADynamicOne) {
    ground(0.0f);
    GameObject* pusher = box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, true);
    pusher->getComponent<Rigidbody>()->isKinematic = true;
    // The kinematic flag is set after the body was added, so switching the body off and on makes
    // it join again with the flag in force.
    pusher->getComponent<Rigidbody>()->setEnabled(false);
    pusher->getComponent<Rigidbody>()->setEnabled(true);
    GameObject* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, true);
    for (int i = 0; i < 50; ++i) {
        // The target moves 0.05 m a step, or 2.5 m/s, and ends at -2 + 50 × 0.05 = 0.5. The
        // pusher's front face then stands at x = 1.
        pusher->getComponent<Rigidbody>()->movePosition({-2 + 0.05f * (i + 1), 0.5f, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-3f);
    EXPECT_GT(crate->transform().position().x, 0.9f);
}

TEST_F(PhysicsWorldTest, ChecksumsMatchForTheSameRunAndDifferForAnother) {
    // Each run has an engine of its own, so nothing carries over between the worlds that are
    // compared.
    auto run = [](float push) {
        engine::Engine eng;
        PhysicsWorld& w = PhysicsWorld::of(eng);
        GameObject* g = eng.createObject("Ground");
        g->transform().setPosition({0, -0.5f, 0});
        g->addComponent<BoxCollider>()->size = {50, 1, 50};
        g->getComponent<BoxCollider>()->refresh();
        for (int i = 0; i < 5; ++i) {
            GameObject* b = eng.createObject("Crate");
            // Each crate is shifted 0.3 m sideways and 1.1 m up from the last, so they start 0.1 m
            // apart and fall onto one another. That gives the checksum contacts between bodies to
            // cover.
            b->transform().setPosition({i * 0.3f, 1.0f + i * 1.1f, 0});
            b->addComponent<Rigidbody>();
            b->addComponent<BoxCollider>();
        }
        eng.findObjectOfType<Rigidbody>()->setVelocity({push, 0, 0});
        for (int i = 0; i < 100; ++i) eng.frame(0.02f);
        return w.checksum();
    };
    EXPECT_EQ(run(1), run(1));
    // A difference of 0.001 m/s in the starting push of one crate must be enough to show.
    EXPECT_NE(run(1), run(1.001f));
}

}  // namespace

namespace {

TEST(PhysicsSceneFile, ValidationNamesEveryBadPhysicsValue) {
    engine::Engine e;
    const std::string file = std::string(KICKSTAND_TEST_DIR) + "/fixtures/physics/bad_physics.json";
    const auto errors = engine::SceneLoader::checkFile(file, e);
    std::string all;
    // Joined into one text so that the search below does not depend on the order of the errors.
    for (const auto& err : errors) all += err + "\n";
    for (const char* want : {
             "/physics/collisionMatrix/Sky: layer \"Sky\" is not a known layer",
             "/objects/0/components/0/mass: expected more than 0, found -2",
             "/objects/0/components/1/size: expected sizes of 0 or more",
             "/objects/1/components/0/mass: expected more than 0, found 0",
             "/objects/1/components/1/radius: expected a size of 0 or more, found -0.5",
             "/objects/2/components/0/vertices: a mesh needs at least one triangle, found 2 vertices",
             "/objects/3/components/0/triangles: expected three vertex indices a triangle, found 2 indices",
             "/objects/4/components/0/direction: expected an axis 0 (x), 1 (y) or 2 (z), found 3",
             "/objects/4/components/0/height: expected a finite float",
             "/objects/5/components/0/radius: expected more than 0, found 0",
             "/objects/5/components/0/suspensionSpring: \"spring\": expected 0 or more",
         })
        EXPECT_NE(all.find(file + ": " + want), std::string::npos) << "wanted: " << want << "\ngot:\n" << all;
}

TEST(PhysicsSceneFile, ALayerOutsideTheMatrixIsRejected) {
    engine::Engine e;
    const std::string file = std::string(KICKSTAND_TEST_DIR) + "/fixtures/physics/bad_physics.json";
    const auto parsed = engine::SceneLoader::parseFile(file, e);
    ASSERT_FALSE(parsed.ok());
    // The first problem of the file stops a load; the matrix is read before the objects.
    const std::string& err = parsed.error();
    // The file has faults in its objects as well, so a path under /physics shows which part was
    // read first.
    EXPECT_NE(err.find("/physics"), std::string::npos) << err;
    engine::Engine ok;
    const auto good = engine::SceneLoader::parse(
        nlohmann::json::parse(R"({"layers": {"Ghost": 9}, "physics": {"collisionMatrix": {"Ghost": ["Ghost"]}}})"),
        "inline.json", ok);
    ASSERT_TRUE(good.ok());
    // The same engine has just parsed a scene that declares Ghost, yet the name is unknown here: a
    // parse alone does not add its layers to the engine.
    auto bad = engine::SceneLoader::parse(
        nlohmann::json::parse(R"({"physics": {"collisionMatrix": {"Default": ["Ghost"]}}})"), "inline.json", ok);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(),
              "inline.json: /physics/collisionMatrix/Default/0: layer \"Ghost\" is outside the matrix (not a known layer)");
}

TEST(PhysicsSceneFile, TheMatrixAndStepLengthApplyWhenTheSceneJoins) {
    engine::Engine e;
    ASSERT_TRUE(testsupport::succeeded(e.loadSceneNow(std::string(KICKSTAND_TEST_DIR) + "/fixtures/physics/layers.json", 1)));
    PhysicsWorld& w = PhysicsWorld::of(e);
    EXPECT_FLOAT_EQ(e.time().fixedDeltaTime, 0.01f);
    EXPECT_FALSE(w.layersCollide(9, 8));
    EXPECT_TRUE(w.layersCollide(9, 0));
    EXPECT_TRUE(w.layersCollide(8, 8));
    // The scene sets a step of 0.01 s, so frames of that length keep one step a frame and 200 of
    // them make two seconds.
    for (int i = 0; i < 200; ++i) e.frame(0.01f);
    EXPECT_LT(e.find("Ghost")->transform().position().y, -1) << "fell through the floor of a layer it ignores";
    EXPECT_NEAR(e.find("Ball")->transform().position().y, 0.5f, 0.05f);
}

}  // namespace

namespace {

using engine::WheelCollider;

/// A 1000 kg cart on four wheels, 2.6 m between axles, over flat ground.
class WheelTest : public PhysicsWorldTest {
protected:
    GameObject* cart = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    void SetUp() override {
        ground(1.0f);
        cart = e.createObject("Cart");
        cart->transform().setPosition({0, 0.8f, 0});
        body = cart->addComponent<Rigidbody>();
        body->mass = 1000;
        auto* frame = cart->addComponent<BoxCollider>();
        frame->size = {1.6f, 0.4f, 3.6f};
        // The frame is 0.4 m high around 0.3, so its underside is 0.1 m above the cart's origin
        // and clear of the wheel mounts.
        frame->center = {0, 0.3f, 0};
        frame->refresh();
        // The two wheels at z = 1.3 come first, so indices 0 and 1 are the front axle; the
        // steering test relies on this order.
        for (Vector3 at : {Vector3{-0.8f, 0, 1.3f}, Vector3{0.8f, 0, 1.3f}, Vector3{-0.8f, 0, -1.3f}, Vector3{0.8f, 0, -1.3f}}) {
            GameObject* w = e.createObject("Wheel");
            w->transform().setParent(&cart->transform(), false);
            w->transform().setLocalPosition(at);
            auto* wc = w->addComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionDistance = 0.3f;
            wheels.push_back(wc);
        }
    }
    // The values stay on the wheels until the next call. As brake defaults to 0, motor(400) also
    // releases a brake set earlier.
    void motor(float torque, float brake = 0) {
        for (auto* w : wheels) {
            w->motorTorque = torque;
            w->brakeTorque = brake;
        }
    }
};

TEST_F(WheelTest, TheSuspensionCarriesTheBodyAtRestOnItsWheels) {
    steps(150);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_GT(w->compression(), 0.0f);
        // The suspension has 0.3 m of travel, so a value below that means the springs carry the
        // cart without being pressed to the end.
        EXPECT_LT(w->compression(), 0.3f);
        engine::WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
        // A quarter of the weight is 1000 × 9.81 / 4 = 2452.5 N; the 150 N leave room for small
        // differences between the wheels.
        EXPECT_NEAR(hit.force, 1000 * 9.81f / 4, 150);
    }
    EXPECT_LT(body->velocity().magnitude(), 0.02f);
    EXPECT_GT(cart->transform().position().y, 0.4f) << "the frame does not touch the ground";
}

TEST_F(WheelTest, MotorTorqueDrivesForwardAndTheBrakeStops) {
    steps(50);
    motor(400);
    steps(150);
    const float v = Vector3::dot(body->velocity(), cart->transform().forward());
    EXPECT_GT(v, 5) << "4 x 400 N·m on 0.35 m wheels pushes a tonne at about 4.6 m/s²";
    EXPECT_GT(wheels[0]->rpm(), 100);
    // A wheel that rolls without slipping turns at v / r. At 10 m/s that is 28.6 rad/s, or about
    // 273 turns a minute, so a spinning wheel would miss the 5 rpm margin.
    EXPECT_NEAR(wheels[0]->rpm(), v / 0.35f * 60 / (2 * engine::mathf::kPi), 5);
    EXPECT_NEAR(cart->transform().position().x, 0, 0.1f) << "straight ahead";
    motor(0, 3000);
    steps(150);
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
}

TEST_F(WheelTest, SteeringTurnsTheCart) {
    steps(50);
    motor(300);
    steps(100);
    for (int i = 0; i < 2; ++i) wheels[i]->steerAngle = 20;
    steps(100);
    EXPECT_GT(cart->transform().eulerAngles().y, 20) << "a right turn";
    // A left turn read as, say, 340° would pass the first check; the upper bound rules it out.
    EXPECT_LT(cart->transform().eulerAngles().y, 180);
}

/// What wakes a cart asleep on its wheels: drive, a new brake torque, a new steering angle.
class WheelWakeTest : public WheelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WheelWakeTest, DriveBrakeOrSteeringWakesASleepingCart) {
    for (int i = 0; i < 400 && !body->isSleeping(); ++i) steps(1);
    ASSERT_TRUE(body->isSleeping()) << "the cart settles and sleeps";
    // Copied into a std::string because == between two const char pointers would compare
    // addresses, not text.
    const std::string input = GetParam();
    if (input == "motor") motor(200);
    if (input == "brake") motor(0, 500);
    if (input == "steer") wheels[0]->steerAngle = 10;
    // One step has to be enough: the new input is noticed while the body is asleep.
    steps(1);
    EXPECT_FALSE(body->isSleeping());
    if (input == "motor") {
        steps(50);
        EXPECT_GT(Vector3::dot(body->velocity(), cart->transform().forward()), 1) << "the woken cart drives off";
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, WheelWakeTest, ::testing::Values("motor", "brake", "steer"),
                         [](const auto& p) { return std::string(p.param); });

TEST_F(WheelTest, HeldInputsThatDoNotChangeLetACartSleep) {
    // Set once and then left alone, unlike the wake test, where the torque changes on a cart
    // already asleep.
    for (auto* w : wheels) w->brakeTorque = 100;
    for (int i = 0; i < 400 && !body->isSleeping(); ++i) steps(1);
    EXPECT_TRUE(body->isSleeping()) << "a brake held on a parked cart does not keep it awake";
}

TEST_F(WheelTest, ATriggerUnderAWheelDoesNotLiftIt) {
    // The zone fills y = 0 to 0.6 under the whole cart, so a wheel that took triggers for ground
    // would report "Zone" here.
    GameObject* zone = box("Zone", {0, 0.3f, 0}, {10, 0.6f, 10}, false);
    auto* zc = zone->getComponent<BoxCollider>();
    zc->isTrigger = true;
    zc->refresh();
    steps(150);
    for (auto* w : wheels) {
        engine::WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
    }
}

}  // namespace
