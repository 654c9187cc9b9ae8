/*
 * Checks FollowScript, which lays a flat shadow object under a vehicle. followObject picks the
 * shadow's scale from the vehicle number stored in the preferences and from the trailer flag, so
 * the preference must be set before that call. A frame of the engine then moves the shadow to the
 * vehicle and turns it to the vehicle's heading plus 90 degrees. Each test builds its own engine,
 * so no preference or log line carries over.
 */
#include "cameras/follow_script.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/pref_keys.h"
#include "platform/engine/engine.h"

namespace {

struct SizeCase {
    int vehicle;
    bool trailer;
    engine::Vector3 scale;
};

class FollowScriptTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FollowScriptTable, SizesTheShadowForTheChosenVehicle) {
    engine::Engine e;
    e.prefs().setInt(keys::kSelectedVehicle, GetParam().vehicle);
    engine::GameObject* vehicle = e.createObject("Vehicle");
    auto* shadow = e.createObject("Shadow")->addComponent<FollowScript>();
    shadow->followObject(&vehicle->transform(), GetParam().trailer);
    EXPECT_EQ(shadow->transform().localScale, GetParam().scale);
    // An error would mean that the number fell outside the size table.
    EXPECT_EQ(e.log().countExact("Error"), 0);
}

// The trailer flag changes the size for vehicles 1 and 2 alone: 1 grows from 7 by 4 to 15 by 4,
// and 2 shrinks from 15 by 5.5 to 10 by 4. The others are listed with both flags to pin that it
// makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Vehicles, FollowScriptTable,
    ::testing::Values(SizeCase{0, false, {10, 1e-6f, 4.4f}}, SizeCase{0, true, {10, 1e-6f, 4.4f}},
                      SizeCase{1, false, {7, 1e-6f, 4}}, SizeCase{1, true, {15, 1e-6f, 4}},
                      SizeCase{2, false, {15, 1e-7f, 5.5f}}, SizeCase{2, true, {10, 1e-7f, 4}},
                      SizeCase{3, false, {8.5f, 1e-6f, 3.5f}}, SizeCase{3, true, {8.5f, 1e-6f, 3.5f}},
                      SizeCase{4, false, {11.5f, 1e-6f, 5.5f}}, SizeCase{4, true, {11.5f, 1e-6f, 5.5f}},
                      SizeCase{5, false, {10, 1e-7f, 5}}, SizeCase{5, true, {10, 1e-7f, 5}},
                      SizeCase{6, false, {9, 1e-6f, 4}}, SizeCase{6, true, {9, 1e-6f, 4}},
                      SizeCase{7, false, {9, 1e-6f, 4}}, SizeCase{7, true, {9, 1e-6f, 4}}));

class FollowScriptOutsideTable : public ::testing::TestWithParam<int> {};

TEST_P(FollowScriptOutsideTable, LogsErrorKeepsTheSizeAndStillFollows) {
    engine::Engine e;
    e.prefs().setInt(keys::kSelectedVehicle, GetParam());
    engine::GameObject* vehicle = e.createObject("Vehicle");
    vehicle->transform().setPosition({4, 0, 9});
    vehicle->transform().setEulerAngles({0, 30, 0});
    auto* shadow = e.createObject("Shadow")->addComponent<FollowScript>();
    // A size that is not in the table, so an unwanted resize would show.
    shadow->transform().setLocalScale({2, 2, 2});
    shadow->followObject(&vehicle->transform(), false);
    EXPECT_EQ(e.log().countExact("Error"), 1);
    EXPECT_EQ(shadow->transform().localScale, (engine::Vector3{2, 2, 2}));
    e.frame(1 / 60.0f);
    EXPECT_NEAR(shadow->transform().position().x, 4, 1e-4);
    EXPECT_NEAR(shadow->transform().position().z, 9, 1e-4);
    // The vehicle faces 30, and 30 + 90 = 120.
    EXPECT_NEAR(shadow->transform().eulerAngles().y, 120, 1e-3);
}

// 8 is the first number past the table and -1 the last before it.
INSTANTIATE_TEST_SUITE_P(Vehicles, FollowScriptOutsideTable, ::testing::Values(8, -1, 100));

TEST(FollowScript, StaysLevelUnderATiltedVehicle) {
    engine::Engine e;
    engine::GameObject* vehicle = e.createObject("Vehicle");
    vehicle->transform().setEulerAngles({20, 300, 10});
    auto* shadow = e.createObject("Shadow")->addComponent<FollowScript>();
    shadow->followObject(&vehicle->transform(), false);
    e.frame(1 / 60.0f);
    const engine::Vector3 angles = shadow->transform().eulerAngles();
    EXPECT_NEAR(angles.x, 0, 1e-3);
    EXPECT_NEAR(angles.z, 0, 1e-3);
    // The sum can pass a full turn: 300 + 90 = 390, which wraps to 30. Pitch and roll of the
    // vehicle, 20 and 10, must not reach the shadow.
    EXPECT_NEAR(angles.y, std::fmod(vehicle->transform().eulerAngles().y + 90, 360), 1e-3);
}

}  // namespace
