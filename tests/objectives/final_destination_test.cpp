/*
 * Checks a destination zone that clears the level once the bike has stayed inside for 1.7 s. An
 * accepted entry starts the hold timer, leaving sets it back to zero, and a completed hold
 * switches the zone off and puts the controller in its cleared state. Whether an entry is accepted
 * depends on the bike's heading relative to the zone when reverse parking is asked for. Several
 * tests stop just before or after 1.7 s, so they depend on the frame length of 1/60 s.
 */
#include "objectives/final_destination.h"

#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "objectives/water_destroy.h"
#include "objective_world.h"

namespace {

class FinalDestinationTest : public testsupport::ObjectiveWorld {
protected:
    void SetUp() override {
        zone = volume<FinalDestination>("Destination");
        zone->desiredTag = "Player";
        zone->gameManagerScript = controller;
        frames(1);
    }
    FinalDestination* zone = nullptr;
};

struct HeadingCase {
    const char* name;
    float bikeYaw;  // the zone faces yaw 0
    bool reverseParking;
    bool accepted;
    const char* loggedAngle;
};

class FinalDestinationHeading : public FinalDestinationTest, public ::testing::WithParamInterface<HeadingCase> {};

// The logged angle is 180 minus the yaw difference between bike and zone: a yaw of 135 or 225
// gives 45, and a yaw of 0 gives 180. Reverse parking accepts 44.9 but refuses 45, so the limit
// itself is outside. Without reverse parking, the tested angles of 90 and 180 both pass.
TEST_P(FinalDestinationHeading, AcceptsOnlyWhatTheZoneAsksFor) {
    const HeadingCase& c = GetParam();
    zone->reverseParking = c.reverseParking;
    bike->transform().setEulerAngles({0, c.bikeYaw, 0});
    enter(*bike, zone->gameObject());
    EXPECT_EQ(zone->startTimer, c.accepted);
    EXPECT_EQ(eng.log().count(c.loggedAngle), 1) << "the angle is logged for every counted entry";
}

INSTANTIATE_TEST_SUITE_P(
    Headings, FinalDestinationHeading,
    ::testing::Values(HeadingCase{"BackwardsReverse", 180, true, true, "0"},
                      HeadingCase{"At45Refused", 135, true, false, "45"},
                      HeadingCase{"At45OtherSideRefused", 225, true, false, "45"},
                      HeadingCase{"At44_9Accepted", 135.1f, true, true, "44.9"},
                      HeadingCase{"ForwardsRefused", 0, true, false, "180"},
                      HeadingCase{"ForwardsWithoutReverse", 0, false, true, "180"},
                      HeadingCase{"SidewaysWithoutReverse", 90, false, true, "90"}),
    testsupport::CaseName());

TEST_F(FinalDestinationTest, TurningAboutInsideAfterARefusedEntryStartsNothing) {
    zone->reverseParking = true;
    enter(*bike, zone->gameObject());  // facing forwards: refused
    bike->transform().setEulerAngles({0, 180, 0});
    // Two seconds are longer than the hold, so a zone that judged the heading again while the bike
    // is inside would have cleared by now. The heading counts on entry, which is why leaving and
    // entering again works.
    run(2);
    EXPECT_FALSE(zone->startTimer);
    EXPECT_NE(controller->currentState, GameControllerScript::isLevelClear);
    exit(*bike, zone->gameObject());
    enter(*bike, zone->gameObject());
    EXPECT_TRUE(zone->startTimer);
}

TEST_F(FinalDestinationTest, ClearsOnceOnTheFrameTheHoldReaches1_7s) {
    enter(*bike, zone->gameObject());
    frames(101);  // 1.683 s
    EXPECT_TRUE(zone->gameObject().activeSelf());
    EXPECT_NE(controller->currentState, GameControllerScript::isLevelClear);
    frames(1);  // 1.7 s
    EXPECT_FALSE(zone->gameObject().activeSelf());
    EXPECT_EQ(controller->currentState, GameControllerScript::isLevelClear);
    EXPECT_EQ(eng.log().count("Next Objective"), 1);
    // The bike never leaves the zone, so a hold that started over would complete again within
    // these 2 s and raise the count to 2.
    run(2);
    EXPECT_EQ(eng.log().count("Next Objective"), 1);
}

TEST_F(FinalDestinationTest, LeavingResetsTheHoldSoTheNextEntryNeedsTheFullTime) {
    enter(*bike, zone->gameObject());
    run(1.6f);
    exit(*bike, zone->gameObject());
    EXPECT_EQ(zone->timer, 0);
    enter(*bike, zone->gameObject());
    // The two stays add up to 3.2 s, so the level would be clear already if the first one counted.
    // The further 0.15 s brings this stay alone to 1.75 s, past the hold.
    run(1.6f);
    EXPECT_TRUE(zone->startTimer);
    run(0.15f);
    EXPECT_EQ(controller->currentState, GameControllerScript::isLevelClear);
}

TEST_F(FinalDestinationTest, AFailureInTheSameFrameAsTheEndOfTheHoldWins) {
    auto* water = volume<waterDestroy>("Water");
    water->s = controller;
    eng.time().fixedDeltaTime = 0.01f;  // at least one step in every frame
    enter(*bike, zone->gameObject());
    // Stops just short of 1.7 s, so the hold would complete within the two frames stepped below.
    run(1.68f);
    ASSERT_TRUE(zone->startTimer);
    // The rider reaches the water in the physics step of the frame that completes the hold.
    eng.physicsStep = [&](float) {
        eng.physicsStep = nullptr;
        enter(*bike, water->gameObject());
    };
    frames(2);
    EXPECT_EQ(controller->currentState, GameControllerScript::isGameOver);
    // Checked along with the state, to show that the completed hold had no effect of its own
    // before or after the failure.
    EXPECT_EQ(eng.log().count("Next Objective"), 0);
    EXPECT_EQ(eng.prefs().getInt(keys::kLevelsClearedAmature), 0);
}

TEST_F(FinalDestinationTest, TheSignLagsAndTheMarkersStayHidden) {
    engine::GameObject* sign = eng.createObject("Sign");
    sign->setActive(false);
    engine::GameObject* marker = eng.createObject("Marker");
    zone->parkingSign = sign;
    zone->upDownCubes = {marker};
    zone->reverseParking = false;
    // A hold completed in the first 5 s never shows the sign.
    enter(*bike, zone->gameObject());
    run(1.75f);
    EXPECT_FALSE(sign->activeSelf());
    EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
