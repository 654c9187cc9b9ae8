/*
 * Breaks a valid car level's JSON in one way per case and checks that exactly one problem is
 * reported, with the file name and the path of the element in front. The unbroken fixture must
 * give no problem at all, so a report can be put down to the change made.
 */
#include "level/car_level_scene_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/engine_fixture.h"

namespace {

using Json = nlohmann::json;

// Parsed anew on each call, so one case's changes can't reach another.
Json fixture() {
    std::ifstream in(testsupport::fixturePath("level/car_level.json"));
    return Json::parse(in);
}
// Relies on the controller being the first component of the first object in the fixture.
Json& controller(Json& doc) { return doc["objects"][0]["components"][0]; }

struct BrokenCase {
    const char* name;
    std::function<void(Json&)> breakIt;
    const char* expected;  // the one problem line, after the file name
};

class CarLevelSceneCheckCases : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(CarLevelSceneCheckCases, NamesTheOneProblem) {
    Json doc = fixture();
    // The fixture has seven controls, 0 to 6: index 9 is out of range, while 6 is valid but leads
    // to a control with another name.
    GetParam().breakIt(doc);
    const auto problems = CarLevelSceneCheck::check(doc, "car.json");
    ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
    EXPECT_EQ(problems[0], std::string("car.json: ") + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wiring, CarLevelSceneCheckCases,
    ::testing::Values(
        BrokenCase{"EngineButtonOutside", [](Json& d) { controller(d)["engineButton"] = 9; },
                   "/objects/0/components/0/engineButton: index 9 is outside controls (7 entries)"},
        BrokenCase{"EngineButtonMisnamed", [](Json& d) { controller(d)["engineButton"] = 6; },
                   "/objects/0/components/0/controls/6: the engine button must be named \"Engine ON/OFF\" (resuming "
                   "hides it by that name)"},
        BrokenCase{"TouchControlMissing",
                   [](Json& d) { controller(d)["controls"][2] = "/Canvas/Controls/Pause"; },
                   "/objects/0/components/0/controls/2: controls 2 must be a CarTouchControl (throttle, brake, right, "
                   "left, handbrake come first)"},
        BrokenCase{"NoShadowPoint", [](Json& d) { d["templates"][0]["children"].erase(0); },
                   "/objects/0/components/0/truckArray/0: the vehicle has no child \"ShadowFollowPoint\""},
        BrokenCase{"TrailerWithoutPoint",
                   [](Json& d) {
                       // The trailer point is required of a trailer level, so the flag is set as
                       // well as the point removed from under Cargo_Box.
                       controller(d)["isTrailer"] = true;
                       d["templates"][0]["children"][1]["children"].clear();
                   },
                   "/objects/0/components/0/truckArray/0: a trailer level's vehicle needs \"Cargo_Box/TrailerShadowPoint\""}),
    testsupport::CaseName());

TEST(CarLevelSceneCheck, AWellWiredLevelHasNoProblems) {
    EXPECT_TRUE(CarLevelSceneCheck::check(fixture(), "car.json").empty());
}

}  // namespace
