/*
 * Checks that a follower with no waypoint to start at is reported with its exact place in the
 * scene document. One builder makes the document, and the tests vary the starting point and
 * whether the waypoints exist. The first test calls the check directly and compares whole
 * messages; the second goes through a file and SceneValidator.
 */
#include "traffic/traffic_scene_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "scene_validator.h"
#include "support/engine_fixture.h"

namespace {

using Json = nlohmann::json;

// A loop of two waypoints and followers in the scene and in a template.
Json level(int startingPoint, bool withPoints) {
    Json doc = Json::parse(R"({
        "templates": [{"name": "Car", "components": [{"class": "SampleNavigation", "startingPoint": 1,
                                                     "pointsParent": "/Traffic/Loop"}]}],
        "objects": [{"name": "Traffic", "children": [
            {"name": "Loop", "children": [{"name": "P1"}, {"name": "P2"}]},
            {"name": "Parked", "components": [{"class": "NavMeshAgent"},
                                              {"class": "SampleNavigation", "pointsParent": "/Traffic/Loop"}]}]}]})");
    // Reaches the SampleNavigation of Parked, the second component of Traffic's second child. The
    // expected messages spell out the same path, so the layout and the texts must change together.
    doc["objects"][0]["children"][1]["components"][1]["startingPoint"] = startingPoint;
    // Loop itself stays, so pointsParent still names an object, but one without children; the
    // template's follower is then reported as well.
    if (!withPoints) doc["objects"][0]["children"][0].erase("children");
    return doc;
}

TEST(TrafficSceneCheck, AFollowerWithoutAWaypointToStartAtIsReported) {
    struct Case {
        int startingPoint;
        bool withPoints;
        std::vector<std::string> problems;
    };
    // With two waypoints, 2 is the last starting point accepted and 3 the first reported.
    const Case cases[] = {
        {2, true, {}},
        {0, true, {}},  // reported at run time ("Dont use Zero for Starting Point") and starts at the first
        {3, true,
         {"t.json: /objects/0/children/1/components/1/startingPoint: 3 is past the last of the 2 waypoints of "
          "/Traffic/Loop"}},
        {1, false,
         {"t.json: /objects/0/children/1/components/1/pointsParent: /Traffic/Loop has no children: the follower "
          "has no waypoint to drive to",
          "t.json: /templates/0/components/0/pointsParent: /Traffic/Loop has no children: the follower has no "
          "waypoint to drive to"}},
    };
    for (const Case& c : cases) {
        auto found = TrafficSceneCheck::check(level(c.startingPoint, c.withPoints), "t.json");
        // Sorting frees the test from the order of reporting; expected lists must be in sorted
        // order too, "/objects" before "/templates".
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.problems) << "startingPoint " << c.startingPoint;
    }
}

TEST(TrafficSceneCheck, TheValidatorRunsIt) {
    const std::string path = ::testing::TempDir() + "/traffic_past_end.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // validator reads it.
    std::ofstream(path) << level(5, true).dump();
    std::ostringstream out;
    // Just one error, because the template's follower starts at 1, which two waypoints allow.
    EXPECT_EQ(SceneValidator::validate({path}, out).errors, 1);
    EXPECT_NE(out.str().find("5 is past the last of the 2 waypoints"), std::string::npos) << out.str();
}

}  // namespace
