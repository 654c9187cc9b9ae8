/*
 * Checks how a bike HUD turns speed, gear and engine speed into text, colour and a needle angle.
 * The table-driven cases call the conversions directly, without a scene. The fixture cases build a
 * bike and three tagged HUD objects, step the engine frame by frame and read back what was
 * written. The HUD resolves its references in the first frame, so a test that changes tags or
 * references does so before it. The last case covers a dashboard fed by static values of the
 * controller class.
 */
#include "vehicle/bike_gui.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/components/kits/bike_controller.h"
#include "platform/components/ui/image.h"
#include "platform/components/ui/text.h"
#include "vehicle/hud_needle_manager.h"
#include "vehicle/hud_speed_manager.h"

namespace {

struct GearCase {
    int gear;
    float speed;
    const char* text;
    engine::Color color;
};

class BikeGUIGear : public ::testing::TestWithParam<GearCase> {};

TEST_P(BikeGUIGear, ShowsGearReverseOrNeutral) {
    engine::Color color;
    // Has to run before the colour check, because the call returns the label and fills color
    // through its third argument.
    EXPECT_EQ(BikeGUI::gearLabel(GetParam().gear, GetParam().speed, color), GetParam().text);
    EXPECT_EQ(color, GetParam().color);
}

// Speed decides before gear does. Up to and including 1.0 the label is a white N, even in gear 3.
// Above that, gear 0 or below gives a red R and a positive gear shows its number in green.
INSTANTIATE_TEST_SUITE_P(Cases, BikeGUIGear,
                         ::testing::Values(GearCase{3, 1.0f, "N", engine::Color::white()},
                                           GearCase{0, 1.0f, "N", engine::Color::white()},
                                           GearCase{0, 1.01f, "R", engine::Color::red()},
                                           GearCase{-1, 20.0f, "R", engine::Color::red()},
                                           GearCase{3, 1.01f, "3", engine::Color::green()},
                                           GearCase{5, 90.0f, "5", engine::Color::green()},
                                           GearCase{2, 0.0f, "N", engine::Color::white()}));

struct SpeedCase {
    float speed;
    const char* text;
};

class BikeGUISpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(BikeGUISpeed, TruncatesTowardZero) { EXPECT_EQ(BikeGUI::speedLabel(GetParam().speed), GetParam().text); }

// The fraction is dropped, not rounded, and -0.4 must lose its sign too. The last case is too
// large for a 32-bit int, so the conversion cannot go through one; 3e10 has no exact float, and
// the nearest is 30000001024.
INSTANTIATE_TEST_SUITE_P(Cases, BikeGUISpeed,
                         ::testing::Values(SpeedCase{42.9f, "42"}, SpeedCase{-3.7f, "-3"}, SpeedCase{0.0f, "0"},
                                           SpeedCase{-0.4f, "0"}, SpeedCase{120.0f, "120"},
                                           SpeedCase{3e10f, "30000001024"}));

struct NeedleCase {
    float rpm;
    float angle;
};

class BikeGUINeedle : public ::testing::TestWithParam<NeedleCase> {};

TEST_P(BikeGUINeedle, AngleFromEngineSpeedClamped) { EXPECT_FLOAT_EQ(BikeGUI::needleAngle(GetParam().rpm), GetParam().angle); }

// The angles follow rpm / 20 - 175, held between -180 and 90. 1000 gives 50 - 175 = -125; 7000
// would give 175 and is cut to 90; -200 would give -185 and is cut to -180.
INSTANTIATE_TEST_SUITE_P(Cases, BikeGUINeedle,
                         ::testing::Values(NeedleCase{0, -175}, NeedleCase{3500, 0}, NeedleCase{5300, 90},
                                           NeedleCase{7000, 90}, NeedleCase{-200, -180}, NeedleCase{1000, -125}));

// A bike with its HUD, the way a level builds it.
class BikeGUIOnBike : public ::testing::Test {
protected:
    // Runs no frame, so a test can still change tags or references, or destroy a component, before
    // the HUD's lookup.
    void SetUp() override {
        needleObj = e.createObject("Needle");
        needleObj->tag = "Needle";
        needleImage = needleObj->addComponent<engine::Image>();
        speedObj = e.createObject("Speed");
        speedObj->tag = "SpeedText";
        speedLabel = speedObj->addComponent<engine::Text>();
        gearObj = e.createObject("Gear");
        gearObj->tag = "GearText";
        gearLabel = gearObj->addComponent<engine::Text>();
        bike = e.createObject("Bike");
        controller = bike->addComponent<BikeController>();
        controller->isActive = false;  // the test drives the readings
        gui = bike->addComponent<BikeGUI>();
    }
    engine::Engine e;
    engine::GameObject *needleObj = nullptr, *speedObj = nullptr, *gearObj = nullptr, *bike = nullptr;
    engine::Image* needleImage = nullptr;
    engine::Text *speedLabel = nullptr, *gearLabel = nullptr;
    BikeController* controller = nullptr;
    BikeGUI* gui = nullptr;
};

TEST_F(BikeGUIOnBike, FindsTheTaggedElementsWhenNotHandedOver) {
    e.frame(1 / 60.0f);
    EXPECT_EQ(gui->tachometerNeedle.get(), needleImage);
    EXPECT_EQ(gui->speedText.get(), speedLabel);
    EXPECT_EQ(gui->GearText.get(), gearLabel);
    EXPECT_EQ(e.log().countExact("Sucess"), 1);
}

TEST_F(BikeGUIOnBike, HandedOverElementsAreKeptWithoutLookupOrLog) {
    auto* otherNeedle = e.createObject("OtherNeedle")->addComponent<engine::Image>();
    auto* otherSpeed = e.createObject("OtherSpeed")->addComponent<engine::Text>();
    auto* otherGear = e.createObject("OtherGear")->addComponent<engine::Text>();
    // The tagged objects from SetUp still exist, so a lookup that ignored these references would
    // replace them and fail the checks below.
    gui->tachometerNeedle = otherNeedle;
    gui->speedText = otherSpeed;
    gui->GearText = otherGear;
    e.frame(1 / 60.0f);
    EXPECT_EQ(gui->tachometerNeedle.get(), otherNeedle);
    EXPECT_EQ(gui->speedText.get(), otherSpeed);
    EXPECT_EQ(gui->GearText.get(), otherGear);
    EXPECT_EQ(e.log().countExact("Sucess"), 0);
}

TEST_F(BikeGUIOnBike, WritesTheControllersReadingsEveryFrame) {
    e.frame(1 / 60.0f);
    // Changed after a first frame, so the HUD must write again and not just at start-up. 4500 rpm
    // gives 4500 / 20 - 175 = 50, and the needle's turn of -50 about z reads back as 310.
    controller->speed = 42.9f;
    controller->currentGear = 3;
    controller->engineRpm = 4500;
    e.frame(1 / 60.0f);
    EXPECT_EQ(speedLabel->text, "42");
    EXPECT_EQ(gearLabel->text, "3");
    EXPECT_EQ(gearLabel->color, engine::Color::green());
    EXPECT_EQ(gui->gearst, 3);
    EXPECT_FLOAT_EQ(gui->thisAngle, 50);
    EXPECT_NEAR(needleImage->transform().eulerAngles().z, 310, 1e-3);  // turned by -50
}

TEST_F(BikeGUIOnBike, EngineAt3500LeavesTheNeedleUnturned) {
    e.frame(1 / 60.0f);
    controller->engineRpm = 3500;
    e.frame(1 / 60.0f);
    const engine::Vector3 a = needleImage->transform().eulerAngles();
    EXPECT_NEAR(a.x, 0, 1e-3);
    EXPECT_NEAR(a.y, 0, 1e-3);
    EXPECT_NEAR(std::fmod(a.z, 360.0f), 0, 1e-3);
}

TEST_F(BikeGUIOnBike, MissingElementsAndControllerAreSkippedQuietly) {
    needleObj->tag = "Untagged";
    speedObj->tag = "Untagged";
    e.destroy(controller);
    e.frame(1 / 60.0f);
    // Written between two frames: the gear text keeps its tag, so a gear written without a
    // controller would overwrite this marker.
    gearLabel->text = "unchanged";
    e.frame(1 / 60.0f);
    EXPECT_EQ(gui->tachometerNeedle.get(), nullptr);
    EXPECT_EQ(gui->speedText.get(), nullptr);
    EXPECT_EQ(gearLabel->text, "unchanged");
    // A needle that was not found is no success.
    EXPECT_EQ(e.log().countExact("Sucess"), 0);
}

TEST(HudDashboard, NeedleAndSpeedFollowTheSharedReadings) {
    engine::Engine e;
    engine::GameObject* needle = e.createObject("DashNeedle");
    // The x and y tilt must survive, since only z follows the engine speed: 7000 rpm is cut to 90,
    // and -90 reads back as 270.
    needle->transform().setLocalEulerAngles({10, 20, 0});
    auto* manager = needle->addComponent<HudNeedleManager>();
    engine::GameObject* speed = e.createObject("DashSpeed");
    auto* text = speed->addComponent<engine::Text>();
    speed->addComponent<HudSpeedManager>();
    BikeController::sharedEngineRpm = 7000;
    BikeController::sharedRoadSpeed = 88.8f;
    e.frame(1 / 60.0f);
    EXPECT_FLOAT_EQ(manager->thisAngle, 90);
    const engine::Vector3 a = needle->transform().localEulerAngles();
    EXPECT_NEAR(a.x, 10, 1e-3);
    EXPECT_NEAR(a.y, 20, 1e-3);
    EXPECT_NEAR(a.z, 270, 1e-3);
    EXPECT_EQ(text->text, "88");
    // Static values outlive this engine, so they go back to 0 for later tests in the same process.
    BikeController::sharedEngineRpm = 0;
    BikeController::sharedRoadSpeed = 0;
}

}  // namespace
