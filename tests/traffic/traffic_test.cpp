#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/components/nav/nav_mesh_agent.h"
#include "platform/components/physics/box_collider.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"
#include "traffic/car_stop_script.h"
#include "traffic/dummy_agent.h"
#include "traffic/sample_navigation.h"
#include "traffic/traffic_manager.h"

namespace {

using engine::LogLevel;
using engine::NavMeshAgent;
using engine::Vector3;

class TrafficTest : public testsupport::EngineTest {
protected:
    int clones(const std::string& name) const {
        int n = 0;
        for (engine::GameObject* g : eng.objects()) n += g->name == name + "(Clone)";
        return n;
    }
};

// Two paths: three cars 4 s apart, and one car with an empty neighbour path. Times in whole seconds.
TEST_F(TrafficTest, PathsReleaseTheirVehiclesAtTheStartPointEachOnItsOwnSchedule) {
    load(R"({"templates": [{"name": "Car"}, {"name": "Van"}, {"name": "Bus"}],
             "objects": [
               {"name": "StartA", "position": [5, 0, 2], "rotation": [0, 90, 0]},
               {"name": "StartB", "position": [-3, 0, 0]},
               {"name": "Traffic", "components": [{"class": "TrafficManager", "_TrafficPaths": [
                  {"TrafficCars": ["@Car", "@Van", "@Bus"], "PathStartPos": "/StartA", "Delay": 4},
                  {"TrafficCars": [], "PathStartPos": "/StartB", "Delay": 1},
                  {"TrafficCars": ["@Van", "@Van"], "PathStartPos": "/StartB", "Delay": 3}]}]}]})");
    struct At {
        int frame;  // seconds after the level starts
        int car, van, bus;
    };
    // Frame k runs at time k: the first frame (Start) creates Car and the first Van at once.
    const At table[] = {{0, 1, 1, 0}, {2, 1, 1, 0}, {3, 1, 2, 0}, {4, 1, 3, 0}, {7, 1, 3, 0}, {8, 1, 3, 1}, {20, 1, 3, 1}};
    int frame = 0;
    eng.frame(0);
    for (const At& at : table) {
        while (frame < at.frame) {
            eng.frame(1.0f);
            ++frame;
        }
        EXPECT_EQ(clones("Car"), at.car) << "at " << at.frame << " s";
        EXPECT_EQ(clones("Van"), at.van) << "at " << at.frame << " s";
        EXPECT_EQ(clones("Bus"), at.bus) << "at " << at.frame << " s";
    }
    for (engine::GameObject* g : eng.objects()) {
        if (g->name != "Bus(Clone)" && g->name != "Car(Clone)") continue;
        EXPECT_NEAR(Vector3::distance(g->transform().position(), {5, 0, 2}), 0, 1e-4f) << g->name;
        EXPECT_NEAR(g->transform().eulerAngles().y, 90, 1e-3f) << g->name;
        EXPECT_EQ(g->transform().parent(), nullptr) << g->name;
    }
}

class WaypointTest : public TrafficTest {
protected:
    // A follower with a fast agent and four waypoints 30 units apart along x.
    SampleNavigation& follower(int startingPoint, int waypoints = 4) {
        engine::GameObject* parent = eng.createObject("Points");
        for (int i = 0; i < waypoints; ++i) {
            engine::GameObject* p = eng.createObject("P" + std::to_string(i));
            p->transform().setParent(&parent->transform(), false);
            p->transform().setPosition({30.0f * static_cast<float>(i), 0, 0});
        }
        engine::GameObject* car = eng.createObject("Car");
        agent = car->addComponent<NavMeshAgent>();
        agent->speed = 4;
        agent->acceleration = 100;
        // Fields are set before the object wakes, as a scene load does.
        car->setActive(false);
        auto* nav = car->addComponent<SampleNavigation>();
        nav->startingPoint = startingPoint;
        nav->pointsParent = parent;
        car->setActive(true);
        return *nav;
    }
    NavMeshAgent* agent = nullptr;
};

TEST_F(WaypointTest, DrivesToTheStartingWaypointAndWrapsFromTheLastToTheFirst) {
    SampleNavigation& nav = follower(4);
    ASSERT_EQ(nav.pointsArray.size(), 4u);
    eng.frame(0.1f);
    EXPECT_EQ(nav.currentPoint, 3);
    EXPECT_FLOAT_EQ(nav.speed, 4);
    EXPECT_NEAR(agent->destination().x, 90, 1e-4f);
    // 90 units at 4 per second: within 10 units after about 20 s.
    for (int i = 0; i < 180; ++i) eng.frame(0.1f);
    EXPECT_EQ(nav.currentPoint, 3);
    for (int i = 0; i < 40; ++i) eng.frame(0.1f);
    EXPECT_EQ(nav.currentPoint, 0) << "after the last waypoint comes the first";
    EXPECT_NEAR(agent->destination().x, 0, 1e-4f);
    EXPECT_EQ(logCount(LogLevel::Error, "Dont use Zero for Starting Point"), 0);
}

// A reference the scene left empty or that was destroyed since: one line naming class, function and
// field, and the vehicle goes on without that step.
TEST_F(WaypointTest, AnEmptyReferenceLogsItsFieldAndTheVehicleGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* line;
    };
    const Case cases[] = {
        {"a destroyed waypoint",
         [this] {
             // Waypoint 0 is where the car stands, so the first test (at 2 s) switches to waypoint 1.
             SampleNavigation& nav = follower(1, 2);
             eng.frame(0.1f);
             eng.destroy(nav.pointsArray[1].get());
             for (int i = 0; i < 24; ++i) eng.frame(0.1f);
             EXPECT_EQ(nav.currentPoint, 1);
             EXPECT_NEAR(agent->destination().x, 0, 1e-4f) << "the destination stays";
         },
         "SampleNavigation.driveToCurrent on Car: SampleNavigation.pointsArray[1] is not set or was destroyed"},
        {"a road scan without its ray point",
         [this] {
             eng.createObject("Scanner")->addComponent<carStopScript>();
             for (int i = 0; i < 31; ++i) eng.frame(0.1f);  // the first scan is at 3 s
         },
         "carStopScript.lookForObstacles on Scanner: carStopScript.raycastPoint is not set or was destroyed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(eng.log().countExact(c.line), 1);
    }
}

TEST_F(WaypointTest, SwitchesOnlyWithinTenUnitsOfTheWaypoint) {
    struct Case {
        float distance;
        int point;  // the waypoint driven to afterwards
    };
    for (const Case& c : {Case{10.0f, 1}, Case{9.9f, 2}, Case{0.0f, 2}}) {
        SampleNavigation& nav = follower(2);
        eng.frame(0.1f);
        nav.transform().setPosition({30 - c.distance, 0, 0});
        nav.changePoint();
        EXPECT_EQ(nav.currentPoint, c.point) << c.distance;
        eng.destroy(&nav.gameObject());
        eng.frame(0.1f);
    }
}

TEST_F(WaypointTest, StartingPointZeroIsReportedAndStartsAtTheFirstWaypoint) {
    SampleNavigation& nav = follower(0);
    eng.frame(0.1f);
    EXPECT_EQ(logCount(LogLevel::Error, "Dont use Zero for Starting Point"), 1);
    EXPECT_EQ(nav.currentPoint, 0);
    EXPECT_NEAR(agent->destination().x, 0, 1e-4f);
}

TEST_F(WaypointTest, TooFewWaypointsLeaveTheFollowerStill) {
    struct Case {
        int startingPoint, waypoints;
    };
    for (const Case& c : {Case{1, 0}, Case{5, 4}}) {
        SampleNavigation& nav = follower(c.startingPoint, c.waypoints);
        const Vector3 before = nav.transform().position();
        for (int i = 0; i < 40; ++i) eng.frame(0.1f);
        EXPECT_FALSE(agent->hasPath()) << c.startingPoint << " of " << c.waypoints;
        EXPECT_EQ(Vector3::distance(nav.transform().position(), before), 0);
        eng.destroy(&nav.gameObject());
        eng.frame(0.1f);
    }
    EXPECT_EQ(logCount(LogLevel::Warning, "stays still"), 2) << "one line each";
}

TEST_F(TrafficTest, ChaserFollowsItsTargetEveryFrame) {
    engine::GameObject* target = eng.createObject("Rider");
    target->transform().setPosition({0, 0, 20});
    engine::GameObject* car = eng.createObject("Chaser");
    auto* a = car->addComponent<NavMeshAgent>();
    car->setActive(false);
    car->addComponent<DummyAgent>()->target = target;
    car->setActive(true);
    eng.frame(0.1f);
    EXPECT_NEAR(a->destination().z, 20, 1e-4f);
    target->transform().setPosition({7, 0, 20});
    eng.frame(0.1f);
    EXPECT_NEAR(a->destination().x, 7, 1e-4f);
}

TEST_F(TrafficTest, RoadScanLogsPlayerForRiderAndTrafficLayersFromThreeSecondsOn) {
    auto wall = [&](const std::string& name, float z, int layer) {
        engine::GameObject* g = eng.createObject(name);
        g->setLayer(layer);
        g->transform().setPosition({0, 0, z});
        auto* box = g->addComponent<engine::BoxCollider>();
        box->size = {4, 4, 1};
        box->refresh();
        return g;
    };
    engine::GameObject* car = eng.createObject("Car");
    engine::GameObject* eye = eng.createObject("Eye");
    eye->transform().setParent(&car->transform(), false);
    car->setActive(false);
    auto* scan = car->addComponent<carStopScript>();
    scan->raycastPoint = eye;
    scan->layerGround = 8;
    scan->layerTraffic = 9;
    car->setActive(true);

    engine::GameObject* rider = wall("Rider", 10, 8);
    eng.frame(0.05f);
    for (int i = 0; i < 58; ++i) eng.frame(0.05f);  // 2.95 s
    EXPECT_EQ(logCount(LogLevel::Info, "Player"), 0);
    for (int i = 0; i < 2; ++i) eng.frame(0.05f);
    EXPECT_EQ(logCount(LogLevel::Info, "Player"), 1);

    // Something else ahead, or anything past 15 units, is not reported; traffic is.
    struct Case {
        float z;
        int layer;
        bool logged;
    };
    eng.destroy(rider);
    eng.frame(0.05f);
    for (const Case& c : {Case{10, 0, false}, Case{16, 8, false}, Case{14, 9, true}}) {
        engine::GameObject* g = wall("Thing", c.z, c.layer);
        const int before = logCount(LogLevel::Info, "Player");
        for (int i = 0; i < 2; ++i) eng.frame(0.05f);
        EXPECT_EQ(logCount(LogLevel::Info, "Player") > before, c.logged) << c.z << " on layer " << c.layer;
        eng.destroy(g);
        eng.frame(0.05f);
    }
}

TEST_F(TrafficTest, RoadScanTakesUnsetLayerIndexesFromTheScenesLayerNames) {
    load(R"({"layers": {"Traffic": 9, "Player": 12}, "objects": [
        {"name": "Named", "components": [{"class": "carStopScript"}]},
        {"name": "Set", "components": [{"class": "carStopScript", "layerGround": 3, "layerTraffic": 4}]}]})");
    eng.frame(0.05f);
    const auto* named = obj("Named").getComponent<carStopScript>();
    const auto* set = obj("Set").getComponent<carStopScript>();
    EXPECT_EQ(named->layerGround, 12);
    EXPECT_EQ(named->layerTraffic, 9);
    EXPECT_EQ(set->layerGround, 3) << "a scene's own value stays";
    EXPECT_EQ(set->layerTraffic, 4);
    EXPECT_EQ(eng.layerFromName("Water"), 4) << "built in";
    EXPECT_EQ(eng.layerFromName("Nowhere"), -1);
}

// On a navigation mesh: a square loop with a wall from the ground's west edge between two of its corners. The follower measures
// its remaining distance along the path round the wall, so it switches only once really near, and it
// never drives through the wall; a chaser after a target that leaves the mesh waits at the edge and
// says so once, however many frames it re-aims.
TEST_F(TrafficTest, OnAMeshFollowersKeepToThePathAndChasersSayOnceTheTargetIsOffIt) {
    load(R"({"navigation": {"agentRadius": 0.5}, "objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [60, 1, 60]}]},
        {"name": "Wall", "position": [-8, 1.5, 0], "components": [{"class": "BoxCollider", "size": [44, 3, 1]}]},
        {"name": "Loop", "children": [{"name": "P1", "position": [-20, 0, 20]}, {"name": "P2", "position": [-20, 0, -20]},
                                      {"name": "P3", "position": [20, 0, -20]}, {"name": "P4", "position": [20, 0, 20]}]},
        {"name": "Rider", "position": [0, 0, 10]},
        {"name": "Car", "position": [20, 0, 20], "components": [
            {"class": "NavMeshAgent", "speed": 8, "acceleration": 20, "radius": 1},
            {"class": "SampleNavigation", "startingPoint": 1, "pointsParent": "/Loop"}]},
        {"name": "Chaser", "position": [0, 0, -10], "components": [
            {"class": "NavMeshAgent", "speed": 8, "acceleration": 20}, {"class": "DummyAgent", "target": "/Rider"}]}]})");
    auto& nav = *obj("Car").getComponent<SampleNavigation>();
    auto* chaser = obj("Chaser").getComponent<NavMeshAgent>();
    int visited = 0, last = 0;
    for (int f = 0; f < 50 * 40; ++f) {
        eng.frame(0.02f);
        const Vector3 p = obj("Car").transform().position();
        ASSERT_FALSE(std::abs(p.z) < 1.5f && p.x < 14) << "through the wall at " << p.x << ", " << p.z;
        if (nav.currentPoint != last) {
            EXPECT_EQ(nav.currentPoint, (last + 1) % 4);
            // P2 lies 40 units beyond P1 in a straight line, but the path runs round the end of the wall.
            if (visited == 0) {
                EXPECT_GT(nav.currentAgent->remainingDistance(), 60);
            }
            last = nav.currentPoint;
            ++visited;
        }
        if (f == 100) obj("Rider").transform().setPosition({0, 0, 80});
    }
    EXPECT_GE(visited, 4) << "a lap of 160 units at 8 per second";
    const Vector3 c = obj("Chaser").transform().position();
    // At the ground's edge nearest the rider, kept off the edge itself by about its 0.5 m radius.
    EXPECT_NEAR(c.z, 29, 1.0f);
    EXPECT_NEAR(c.x, 0, 0.6f);
    EXPECT_EQ(logCount(LogLevel::Warning, "of Chaser is off the navigation mesh"), 1);
    EXPECT_LT(chaser->remainingDistance(), 1.0f);
}

}  // namespace
