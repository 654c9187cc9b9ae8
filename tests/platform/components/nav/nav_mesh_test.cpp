/*
 * Bakes navigation meshes and checks the paths found on them, their saved form and the agents that
 * drive along them. The first tests call NavMesh directly with hand-made geometry. The
 * NavAgentTest cases load scenes, whose static colliders or mesh file supply the mesh through
 * NavWorld; agents then get destinations and are followed frame by frame. Much of this uses one
 * layout, a 40 m square with a wall that is open at one end, so a right path is much longer than
 * the straight line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <variant>
#include <string>
#include <vector>

#include "platform/components/nav/nav_mesh.h"
#include "platform/components/nav/nav_mesh_agent.h"
#include "platform/components/nav/nav_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "support/engine_fixture.h"

namespace {

using engine::LogLevel;
using engine::NavBakeSettings;
using engine::NavGeometry;
using engine::NavMesh;
using engine::NavMeshAgent;
using engine::NavWorld;
using engine::Quaternion;
using engine::Vector3;

// A 40 m square of ground (top at y = 0) with a wall across the middle that leaves a gap at x > 14.
NavGeometry groundWithWall() {
    NavGeometry g;
    // A box is given by its centre and half sizes. The ground's centre at -0.5 with half height
    // 0.5 puts its top at 0; the wall's centre at -3 with half width 17 spans x from -20 to 14,
    // which leaves 14 to 20 open.
    g.addBox({0, -0.5f, 0}, Quaternion::identity(), {20, 0.5f, 20});
    g.addBox({-3, 1.5f, 0}, Quaternion::identity(), {17, 1.5f, 0.5f});
    return g;
}

TEST(NavMesh, BakesAStaticLevelIntoPolygonsAndFindsThePathAroundAWall) {
    engine::NavBakeStats stats;
    auto baked = NavMesh::bake(groundWithWall(), NavBakeSettings{}, &stats);
    ASSERT_TRUE(baked.ok()) << baked.error();
    const auto& mesh = *baked;
    EXPECT_GT(mesh->polygonCount(), 2);
    EXPECT_EQ(stats.polygons, mesh->polygonCount());
    // The bake needs working memory besides the finished mesh, so its peak has to be larger.
    EXPECT_GT(stats.peakBytes, stats.meshBytes);

    const NavMesh::Path path = mesh->findPath({-10, 0, -10}, {-10, 0, 10});
    ASSERT_TRUE(path.found);
    EXPECT_FALSE(path.partial);
    ASSERT_GE(path.corners.size(), 3u) << "the wall is in the way";
    // Each leg from x = -10 to the wall's end at 14 is 24 across and 10 along, 26 m. Both make 52
    // m, less 1 m of tolerance, against 20 m straight through.
    EXPECT_GT(path.length(), 2 * std::hypot(24.0f, 10.0f) - 1) << "round the end of the wall at x = 14";
    for (const Vector3& c : path.corners) {
        EXPECT_NEAR(c.y, 0, 0.3f);
        // The wall is 1 m thick, so its body lies within 0.5 m of z = 0 for x below 14.
        EXPECT_FALSE(c.x < 14 && std::abs(c.z) < 0.5f) << "a corner inside the wall";
    }
    EXPECT_NEAR(path.corners.back().z, 10, 0.05f);
}

TEST(NavMesh, OnlyGroundFacingUpAndNotTooSteepIsWalkable) {
    // Each case changes one property of the same square: the flat one is the control, the others
    // must fail to bake.
    struct Case {
        const char* name;
        bool reversed;  // wound so that Recast's normal points down
        float slopeDeg;
        bool walkable;
    };
    const Case cases[] = {{"flat", false, 0, true}, {"reversed", true, 0, false}, {"steep", false, 60, false}};
    for (const Case& c : cases) {
        NavGeometry g;
        // The square is tilted about the x axis, so the steep case rises along z.
        const Quaternion tilt = Quaternion::euler(c.slopeDeg, 0, 0);
        g.vertices = {tilt * Vector3{-10, 0, -10}, tilt * Vector3{10, 0, -10}, tilt * Vector3{10, 0, 10},
                      tilt * Vector3{-10, 0, 10}};
        // The order of the corners decides which side a triangle faces. With 0, 2, 1 the normal of
        // the level square points up; swapping two corners turns it down.
        g.triangles = c.reversed ? std::vector<int>{0, 1, 2, 0, 2, 3} : std::vector<int>{0, 2, 1, 0, 3, 2};
        auto mesh = NavMesh::bake(g, NavBakeSettings{});
        // Ground with nothing walkable on it is reported as an error, not returned as an empty
        // mesh.
        EXPECT_EQ(mesh.ok(), c.walkable) << c.name << ": " << (mesh.ok() ? "baked" : mesh.error());
        if (mesh) {
            EXPECT_TRUE((*mesh)->findPath({-8, 0, -8}, {8, 0, 8}).found) << c.name;
        }
    }
}

TEST(NavMesh, SavedBytesLoadBackAndDamagedOnesAreRefused) {
    auto baked = NavMesh::bake(groundWithWall(), NavBakeSettings{});
    ASSERT_TRUE(baked.ok()) << baked.error();
    const auto& mesh = *baked;
    const std::vector<uint8_t> bytes = mesh->toBytes();
    auto read = NavMesh::fromBytes(bytes);
    ASSERT_TRUE(read.ok()) << read.error();
    const auto& again = *read;
    EXPECT_EQ(again->polygonCount(), mesh->polygonCount());
    // An equal polygon count alone could hide damaged links, so a path round the wall is compared
    // as well.
    EXPECT_NEAR(again->findPath({-10, 0, -10}, {-10, 0, 10}).length(),
                mesh->findPath({-10, 0, -10}, {-10, 0, 10}).length(), 1e-3f);
    // The settings travel in the bytes too, so a loaded mesh still knows which radius it was baked
    // for.
    EXPECT_FLOAT_EQ(again->settings().agentRadius, mesh->settings().agentRadius);

    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    std::vector<uint8_t> badMagic = bytes;
    badMagic[0] = 'X';
    // Three kinds of damage: half the data missing, a wrong first byte and no data at all. Each
    // must be refused with a message.
    for (const auto& bad : {cut, badMagic, std::vector<uint8_t>{}}) {
        auto refused = NavMesh::fromBytes(bad);
        ASSERT_FALSE(refused.ok());
        EXPECT_FALSE(refused.error().empty());
    }
}

// ---- agents on a mesh baked from a scene's colliders ----

class NavAgentTest : public testsupport::EngineTest {
protected:
    // Builds the shared scene as text. The extra objects are appended to a list that already has
    // entries, so a non-empty argument must begin with a comma. The island lies from x = 55 to 65,
    // cut off from the ground, which ends at 20. The mover has a rigid body, so it must stay out
    // of the bake.
    std::string scene(const std::string& objects, const std::string& nav = R"({"agentRadius": 0.5})") {
        return R"({"navigation": )" + nav + R"(, "objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Wall", "position": [-3, 1.5, 0], "components": [{"class": "BoxCollider", "size": [34, 3, 1]}]},
            {"name": "Island", "position": [60, -0.5, 0], "components": [{"class": "BoxCollider", "size": [10, 1, 10]}]},
            {"name": "Mover", "position": [0, 3, 30], "components": [{"class": "Rigidbody"}, {"class": "BoxCollider", "size": [4, 1, 4]}]})" +
               objects + "]}";
    }
    NavMeshAgent& agent(const std::string& path) { return *obj(path).getComponent<NavMeshAgent>(); }
    // Rounds to whole frames of 0.02 s, so that 0.04 s is two frames whatever the rounding of the
    // quotient.
    void run(float seconds) { frames(static_cast<int>(std::lround(seconds / 0.02f)), 0.02f); }
};

TEST_F(NavAgentTest, DrivesAroundTheWallAlongItsPathAndStopsAtTheStoppingDistance) {
    load(scene(R"(, {"name": "Car", "position": [-10, 0, -10], "components": [
        {"class": "NavMeshAgent", "speed": 6, "acceleration": 8, "stoppingDistance": 1}]})"));
    NavMeshAgent& a = agent("Car");
    a.SetDestination({-10, 0, 10});
    run(0.04f);
    EXPECT_EQ(logCount(LogLevel::Info, "Navigation mesh: "), 1) << "baked once, for the first agent";
    // The three are the ground, the wall and the island.
    EXPECT_EQ(logCount(LogLevel::Info, "baked from 3 static colliders"), 1) << "the body's collider is not track";
    ASSERT_TRUE(a.isOnNavMesh());
    run(1);
    EXPECT_GE(a.path().size(), 3u);
    // The way round is about 52 m and the car has driven about 4 m of it in the first second, so
    // well over 40 m are left.
    EXPECT_GT(a.remainingDistance(), 40) << "along the path, not the 20 m straight line";
    float maxSpeed = 0;
    // The sum falls to about 1 only when the car is both near its stopping distance and almost
    // still. The limit of 1500 frames, 30 s, ends the loop if it does not get there.
    for (int i = 0; i < 1500 && a.velocity().magnitude() + a.remainingDistance() > 1.05f; ++i) {
        run(0.02f);
        maxSpeed = std::max(maxSpeed, a.velocity().magnitude());
        const Vector3 p = obj("Car").transform().position();
        // Checked in every frame, since a short cut through the wall would not show at the end.
        // The 0.5 is half the wall's thickness; the 0.4 is the agent's radius of 0.5 with a little
        // tolerance.
        ASSERT_FALSE(p.x < 14 && std::abs(p.z) < 0.5f + 0.4f) << "through the wall at " << p.x << ", " << p.z;
    }
    run(1);
    EXPECT_LE(maxSpeed, 6.01f);
    // Without this lower bound a car that crawled along would pass the check of the limit.
    EXPECT_GT(maxSpeed, 5.5f);
    EXPECT_NEAR(a.remainingDistance(), 1, 0.3f);
    EXPECT_LT(a.velocity().magnitude(), 0.05f);
    EXPECT_NEAR(obj("Car").transform().position().y, 0, 0.25f) << "stands on the mesh";
}

TEST_F(NavAgentTest, AnOffMeshOrUnreachableDestinationBecomesTheNearestReachablePointSaidOnce) {
    load(scene(R"(, {"name": "Car", "position": [5, 0, 5], "components": [{"class": "NavMeshAgent", "speed": 8}]})"));
    NavMeshAgent& a = agent("Car");
    struct Case {
        Vector3 goal;
        Vector3 reached;  // where the agent ends (the mesh edge is eroded by about the 0.5 m radius)
        int lines;        // off-mesh lines in the log after this destination
    };
    // The goals are visited in turn by one agent, and the line count is the total so far. The
    // first miss is reported, the second is not, the goal on the mesh clears the state, and the
    // unreachable island is reported again: 1, 1, 1, 2.
    const Case cases[] = {
        {{5, 0, -30}, {5, 0, -19.2f}, 1},  // beyond the ground's edge
        {{6, 0, -30}, {6, 0, -19.2f}, 1},  // still off: no second line for the same trouble
        {{8, 0, -8}, {8, 0, -8}, 1},       // on the mesh again
        {{60, 0, 0}, {19.2f, 0, 0}, 2},    // the island is on the mesh but no path leads there
    };
    for (const Case& c : cases) {
        a.SetDestination(c.goal);
        // 12 s at speed 8 is enough for the longest of these ways, which leads round the end of
        // the wall.
        run(12);
        const Vector3 p = obj("Car").transform().position();
        EXPECT_NEAR(p.x, c.reached.x, 0.5f) << c.goal.x << ", " << c.goal.z;
        EXPECT_NEAR(p.z, c.reached.z, 0.5f) << c.goal.x << ", " << c.goal.z;
        EXPECT_EQ(logCount(LogLevel::Warning, "is off the navigation mesh; it goes to the nearest reachable point"),
                  c.lines);
        // The distance is measured to the point the agent was given instead, so it ends near zero
        // although the goal itself is far away.
        EXPECT_NEAR(a.remainingDistance(), 0, 0.3f);
    }
}

TEST_F(NavAgentTest, CrowdAgentsCrossingEachOtherNeverOverlap) {
    // Eight agents on a ring, each sent to the opposite side: they all meet in the middle.
    std::string cars;
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        // The ring has radius 8 around (0, -10), so it reaches from z = -18 to -2 and lies wholly
        // on one side of the wall.
        const float t = 2 * 3.14159265f * static_cast<float>(i) / n;
        cars += R"(, {"name": "A)" + std::to_string(i) + R"(", "position": [)" + std::to_string(8 * std::cos(t)) +
                ", 0, " + std::to_string(-10 + 8 * std::sin(t)) +
                R"(], "components": [{"class": "NavMeshAgent", "speed": 3, "radius": 0.6}]})";
    }
    load(scene(cars, R"({"agentRadius": 0.5, "avoidance": 2})"));
    std::vector<NavMeshAgent*> as;
    for (int i = 0; i < n; ++i) {
        as.push_back(&agent("A" + std::to_string(i)));
        const Vector3 p = obj("A" + std::to_string(i)).transform().position();
        // This mirrors the start through the ring's centre: from (8, -10) the agent goes to (-8,
        // -10).
        as.back()->SetDestination({-p.x, 0, -20 - p.z});
    }
    float closest = 1e9f;
    // 900 frames are 18 s; the 16 m crossing takes a little over 5 s at speed 3, which leaves time
    // to give way.
    for (int f = 0; f < 900; ++f) {
        run(0.02f);
        // Each pair is measured in each frame, so even a brief overlap lowers the minimum. Height
        // is left out.
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                const Vector3 a = as[static_cast<size_t>(i)]->transform().position();
                const Vector3 b = as[static_cast<size_t>(j)]->transform().position();
                closest = std::min(closest, std::hypot(a.x - b.x, a.z - b.z));
            }
    }
    // Two bodies of radius 0.6 touch at 1.2 m; the factor allows them to come as close as 1.02 m.
    EXPECT_GT(closest, 2 * 0.6f * 0.85f) << "bodies of radius 0.6 pressed into each other";
    int arrived = 0;
    // The comparison adds 1 for an agent that has arrived. One of the eight may still be on its
    // way.
    for (NavMeshAgent* a : as) arrived += a->remainingDistance() < 1.5f;
    EXPECT_GE(arrived, n - 1) << "avoidance must not jam the crossing";
}

TEST_F(NavAgentTest, TheSectionIsCheckedAndOnlyItsLayersAreBaked) {
    // A refused scene names the place of the fault in the JSON, so the path is part of what is
    // checked.
    EXPECT_NE(parseError(R"({"navigation": {"cellSize": 0}})").find("/navigation/cellSize"), std::string::npos);
    EXPECT_NE(parseError(R"({"navigation": {"layers": ["Nowhere"]}})").find("not a known layer"), std::string::npos);
    EXPECT_NE(parseError(R"({"navigation": {"speed": 1}})").find("unknown key"), std::string::npos);
    // An empty text means that the section was accepted. Layers may be given by name or by number,
    // even mixed.
    EXPECT_EQ(parseError(R"({"layers": {"Road": 8}, "navigation": {"layers": ["Road", 0], "maxAgents": 20}})"), "");

    // Only the Road layer is baked: the ground on Default gives nothing, which is said once.
    load(R"({"layers": {"Road": 8}, "navigation": {"layers": ["Road"]}, "objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [40, 1, 40]}]},
        {"name": "Car", "components": [{"class": "NavMeshAgent"}]}]})");
    agent("Car").SetDestination({5, 0, 5});
    run(1);
    // The agent asks for a path through a whole second of frames, yet the error is written once.
    EXPECT_EQ(logCount(LogLevel::Error, "Navigation mesh: no static geometry to bake; agents stay still"), 1);
    // Without a mesh where one was asked for, the agent must not fall back to driving straight.
    EXPECT_EQ(obj("Car").transform().position().z, 0);
}

// A collider's corner order differs from model to model, so the scene's bake must accept both,
// unlike NavMesh::bake above, which refuses ground facing down.
TEST_F(NavAgentTest, AMeshColliderWoundEitherWayBakesTheSameGround) {
    int polygons[2] = {0, 0};
    for (int reversed = 0; reversed < 2; ++reversed) {
        // A new engine for each pass, so the second mesh cannot be the first one kept from before.
        engine::Engine e;
        const std::string tris = reversed ? "[0, 1, 2, 0, 2, 3]" : "[0, 2, 1, 0, 3, 2]";
        auto parsed = engine::SceneLoader::parse(nlohmann::json::parse(R"({"navigation": {}, "objects": [
            {"name": "Road", "components": [{"class": "MeshCollider",
             "vertices": [[-10, 0, -10], [10, 0, -10], [10, 0, 10], [-10, 0, 10]], "triangles": )" + tris + "}]}]}"),
                                                 "mesh.json", e);
        ASSERT_TRUE(parsed.ok());
        engine::SceneLoader::commit(parsed.value(), e, 0);
        // This is asked for without an agent or a frame, so the mesh must be ready on request
        // after the scene is committed.
        ASSERT_TRUE(NavWorld::of(e).mesh()) << "reversed " << reversed;
        polygons[reversed] = NavWorld::of(e).mesh()->polygonCount();
    }
    EXPECT_GT(polygons[0], 0);
    EXPECT_EQ(polygons[0], polygons[1]);
}

// Scenes loaded from files, as the game loads them: one replacing the other.
TEST_F(NavAgentTest, ABakedFileIsReadAndASceneWithoutNavigationDrivesStraight) {
    const std::string dir = ::testing::TempDir();
    auto baked = NavMesh::bake(groundWithWall(), NavBakeSettings{});
    ASSERT_TRUE(baked.ok()) << baked.error();
    {
        const std::vector<uint8_t> bytes = (*baked)->toBytes();
        // Binary mode keeps the bytes unchanged. The stream is a temporary that closes at the end
        // of the statement, so the file is complete before a scene reads it.
        std::ofstream(dir + "/walled.navmesh", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The scene names the mesh without a folder, and both are written to the same one. It has
        // no colliders of its own, so a path round the wall can come only from the file.
        std::ofstream(dir + "/walled.json") << R"({"navigation": {"file": "walled.navmesh"}, "objects": [
            {"name": "Car", "position": [-10, 0, -10], "components": [{"class": "NavMeshAgent", "speed": 6}]}]})";
        std::ofstream(dir + "/plain.json") << R"({"objects": [
            {"name": "Car2", "components": [{"class": "NavMeshAgent", "speed": 5}]}]})";
        // This one points to a file that exists but holds a scene, not a mesh.
        std::ofstream(dir + "/broken.json") << R"({"navigation": {"file": "plain.json"}, "objects": [
            {"name": "Car3", "components": [{"class": "NavMeshAgent", "speed": 5}]}]})";
    }
    ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(dir + "/walled.json", 1)));
    agent("Car").SetDestination({-10, 0, 10});
    run(0.1f);
    EXPECT_EQ(logCount(LogLevel::Info, "polygons read from walled.navmesh"), 1);
    EXPECT_GE(agent("Car").path().size(), 3u) << "round the wall of the baked mesh";

    ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(dir + "/plain.json", 2)));
    // The second scene has no navigation section, so nothing of the first one's mesh may remain.
    EXPECT_FALSE(NavWorld::of(eng).enabled()) << "the old scene's mesh went with it";
    agent("Car2").SetDestination({0, 0, 3});
    // 3 m at speed 5 fits easily into two seconds, including the start and the stop.
    run(2);
    EXPECT_NEAR(obj("Car2").transform().position().z, 3, 0.01f);

    ASSERT_TRUE(testsupport::succeeded(eng.loadSceneNow(dir + "/broken.json", 3)));
    agent("Car3").SetDestination({0, 0, 3});
    run(1);
    EXPECT_EQ(logCount(LogLevel::Error, "not a navigation mesh file; agents stay still"), 1);
    // A mesh that was asked for but could not be read keeps the agent still, while a scene that
    // asks for none lets it drive straight.
    EXPECT_EQ(obj("Car3").transform().position().z, 0);
}

}  // namespace
