/*
 * Moves an agent in an engine without a navigation mesh, where it heads straight for its
 * destination, and checks its acceleration, stopping, turning and behaviour at time scale 0. The
 * tests set the agent's numbers and a destination, let run() step the engine, and compare the
 * result with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/components/nav/nav_mesh_agent.h"
#include "platform/engine/engine.h"

namespace {

using engine::NavMeshAgent;
using engine::Vector3;

struct Agent {
    engine::Engine e;
    // The order of the members matters: the agent is created in the engine above it, and the
    // transform is taken from the agent.
    NavMeshAgent* a = e.createObject("Car")->addComponent<NavMeshAgent>();
    engine::Transform& t = a->transform();
    void run(float seconds, float dt = 0.02f) {
        // The small margin keeps rounding in the sum from adding a frame: 0.2 s gives 10 frames.
        for (float s = 0; s < seconds - 1e-4f; s += dt) e.frame(dt);
    }
};

TEST(NavMeshAgent, AcceleratesToItsSpeedAndStopsWithinTheStoppingDistanceOnTheGround) {
    Agent g;
    g.a->speed = 5;
    g.a->acceleration = 10;
    g.a->stoppingDistance = 2;
    // Starting 3 m up shows that height neither counts in the distance nor changes on the way.
    g.t.setPosition({0, 3, 0});
    EXPECT_FLOAT_EQ(g.a->remainingDistance(), 0) << "no destination yet";
    g.a->SetDestination({40, 0, 0});
    EXPECT_FLOAT_EQ(g.a->remainingDistance(), 40) << "measured on the ground plane";
    g.run(0.2f);
    EXPECT_NEAR(g.a->velocity().magnitude(), 2, 0.05f) << "0.2 s at 10 m/s²";
    g.run(2.0f);
    EXPECT_NEAR(g.a->velocity().magnitude(), 5, 1e-3f) << "capped at speed";
    EXPECT_NEAR(g.a->velocity().x, 5, 1e-3f);
    g.run(10);
    // The goal at 40 less the stopping distance of 2.
    EXPECT_NEAR(g.t.position().x, 38, 0.05f);
    EXPECT_FLOAT_EQ(g.t.position().y, 3) << "height is kept";
    EXPECT_NEAR(g.a->remainingDistance(), 2, 0.05f);
    EXPECT_NEAR(g.a->velocity().magnitude(), 0, 1e-3f);
    EXPECT_FLOAT_EQ(g.a->speedSetting(), 5);
}

TEST(NavMeshAgent, TurnsItsHeadingAtTheAngularSpeed) {
    Agent g;
    g.a->angularSpeed = 90;
    g.a->SetDestination({-50, 0, 0});  // a quarter turn to the left of +z
    g.run(0.5f);
    // Half a second at 90 degrees per second is 45 to the left, read as 315. One more second could
    // turn 90 further, but the goal's direction is reached at 270.
    EXPECT_NEAR(g.t.eulerAngles().y, 315, 0.5f);
    g.run(1.0f);
    EXPECT_NEAR(g.t.eulerAngles().y, 270, 0.5f) << "and no further";
    g.e.time().timeScale = 0;
    const Vector3 frozen = g.t.position();
    g.run(0.5f);
    EXPECT_EQ(Vector3::distance(g.t.position(), frozen), 0) << "no movement at time scale 0";
}

}  // namespace
