/*
 * Checks how a bike's wheel selector turns saved preferences into visible wheels, and back again.
 * The scene starts with the bike inactive, so each test can write preferences first and then
 * activate the bike, which is when the selector reads them. Results are read from two sides: the
 * active flags of the six wheel objects and the integers in the preference store.
 */
#include "menu/bike_wheels_selector.h"

#include <gtest/gtest.h>

#include <string>

#include "core/pref_keys.h"
#include "support/engine_fixture.h"

namespace {

// A bike model (index 3) with three wheel sets, switched off until the test shows it.
constexpr const char* kBike = R"({"scene": "t", "objects": [
  {"name": "Bike", "active": false, "components": [
     {"class": "BikeWheelsSelector", "vehIndex": 3, "wheelsSprites": ["a", "b", "c"],
      "FrontWheel": ["/Bike/F0", "/Bike/F1", "/Bike/F2"], "BackWheel": ["/Bike/B0", "/Bike/B1", "/Bike/B2"]}],
   "children": [{"name": "F0", "components": []}, {"name": "F1", "components": []}, {"name": "F2", "components": []},
                {"name": "B0", "components": []}, {"name": "B1", "components": []}, {"name": "B2", "components": []}]}]})";

// The scene loads with the bike off, so nothing is fitted until a test calls setActive(true) on
// it.
class BikeWheels : public testsupport::EngineTest {
protected:
    void SetUp() override { load(kBike); }
    BikeWheelsSelector& wheels() { return *obj("Bike").getComponent<BikeWheelsSelector>(); }
    /// Which set's wheels are shown: "F1B1" style, front then back.
    std::string shown() {
        // Wheels are visited front 0 to 2, then back 0 to 2, so an untouched scene gives
        // "F0F1F2B0B1B2" and a fitted set 1 gives "F1B1".
        std::string s;
        for (const char* side : {"F", "B"})
            for (int w = 0; w < 3; ++w)
                if (obj(std::string("Bike/") + side + std::to_string(w)).activeSelf()) s += side + std::to_string(w);
        return s;
    }
};

struct EnableCase {
    const char* name;
    bool hasKey;   // false: no fitted-set key at all
    // Ignored when hasKey is false.
    int recorded;
    const char* shown;
    int unlockedSet;  // set recorded as unlocked, -1 = none
};

class BikeWheelsOnEnable : public BikeWheels, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(BikeWheelsOnEnable, FitsTheRecordedSetOrKeepsTheModelForASetItLacks) {
    // Must come before activation, because the selector picks its set while being enabled. The 3
    // matches vehIndex in the scene.
    if (GetParam().hasKey) eng.prefs().setInt(keys::wheelSetFitted(3), GetParam().recorded);
    obj("Bike").setActive(true);
    EXPECT_EQ(shown(), GetParam().shown);
    for (int w = 0; w < 3; ++w) {
        // A missing key also reads as 0, so this covers sets that were never written. With
        // recorded 7 or -5, all three sets must read 0.
        EXPECT_EQ(eng.prefs().getInt(keys::wheelSetUnlocked(3, w)), w == GetParam().unlockedSet ? 1 : 0) << "set " << w;
    }
    if (GetParam().unlockedSet >= 0) {
        EXPECT_EQ(wheels().savedWheelsNumber, GetParam().unlockedSet);
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, BikeWheelsOnEnable,
                         ::testing::Values(EnableCase{"NoneRecorded", false, 0, "F0B0", 0},
                                           EnableCase{"SecondSet", true, 1, "F1B1", 1},
                                           EnableCase{"LastSet", true, 2, "F2B2", 2},
                                           // A set this model lacks: its wheels stay as the scene made them.
                                           EnableCase{"PastTheSets", true, 7, "F0F1F2B0B1B2", -1},
                                           EnableCase{"Negative", true, -5, "F0F1F2B0B1B2", -1}),
                         testsupport::CaseName{});

// The keys are spelled out here instead of built with the helpers, so a change to the stored
// format shows up. Activation fits set 0 first; applying set 2 must hide those wheels, and set 1
// must stay locked.
TEST_F(BikeWheels, ApplyingASetRecordsItAsUnlockedAndFittedEvenIfNeverBought) {
    obj("Bike").setActive(true);
    wheels().ApplyWheels(2);
    EXPECT_EQ(shown(), "F2B2");
    EXPECT_EQ(eng.prefs().getInt("Vehicle_3_Wheels_2"), 1);
    EXPECT_EQ(eng.prefs().getInt("Vehicle_3Selected_"), 2);
    EXPECT_TRUE(wheels().GetWheelUnlocked(2));
    EXPECT_FALSE(wheels().GetWheelUnlocked(1));
}

}  // namespace
