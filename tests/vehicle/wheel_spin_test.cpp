/*
 * Checks two ways of turning wheels: one adds an angle per frame taken from an agent's speed
 * setting, the other sets the angle from the physics clock. Each test builds a small scene, steps
 * the engine by known frame times and compares the wheels' local rotation with a value worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/engine/speed_setting_source.h"
#include "vehicle/wheel_move.h"
#include "vehicle/wheel_rotation.h"

namespace {

// A navigation agent as the wheels see it: only its speed setting.
class FakeAgent : public engine::Component, public engine::SpeedSettingSource {
public:
    float setting = 0;
    float speedSetting() const override { return setting; }
};

float xAngleOf(const engine::GameObject& g) {
    // The angle about x of a rotation that turns about x only.
    const engine::Quaternion q = g.transform().localRotation;
    // A turn by t about x has x = sin(t / 2) and w = cos(t / 2), hence the doubled atan2; the
    // factor turns radians into degrees.
    return 2.0f * std::atan2(q.x, q.w) * 57.2957795f;
}

TEST(WheelRotation, StandsStillForTwoSecondsThenTurnsPerFrameAtTheAgentsSetting) {
    engine::Engine e;
    engine::GameObject* vehicle = e.createObject("Traffic");
    auto* agent = vehicle->addComponent<FakeAgent>();
    agent->setting = 3;
    engine::GameObject* wheels = e.createObject("Wheels");
    wheels->transform().setParent(&vehicle->transform(), false);
    engine::GameObject* w[2] = {e.createObject("W0"), e.createObject("W1")};
    for (auto* g : w) g->transform().setParent(&wheels->transform(), false);
    auto* spin = wheels->addComponent<WheelRotation>();

    for (int i = 0; i < 9; ++i) e.frame(0.2f);  // 1.8 s
    EXPECT_FLOAT_EQ(spin->speed, 0);
    EXPECT_NEAR(xAngleOf(*w[0]), 0, 1e-4f);
    // Two frames carry the time from 1.8 s to 2.2 s, so the result does not hang on whether ten
    // float steps of 0.2 add up to exactly 2.
    e.frame(0.2f);
    e.frame(0.2f);
    EXPECT_FLOAT_EQ(spin->speed, 3);
    const float before = xAngleOf(*w[1]);
    agent->setting = 3;  // a stopped agent keeps its setting
    e.frame(0.2f);
    e.frame(0.2f);
    EXPECT_NEAR(xAngleOf(*w[1]) - before, 6, 1e-3f) << "degrees per frame, whatever the frame time";
}

TEST(WheelMove, TurnsFourWheelsFromThePhysicsClock) {
    engine::Engine e;
    e.time().fixedDeltaTime = 0.02f;
    auto* mover = e.createObject("Cart")->addComponent<wheelMove>();
    mover->WheelSpeed = 360;
    std::vector<engine::GameObject*> wheels;
    for (int i = 0; i < 5; ++i) {
        wheels.push_back(e.createObject("W" + std::to_string(i)));
        wheels.back()->transform().setLocalEulerAngles({0, 30, 10});
        mover->Wheels.push_back(wheels.back());
    }
    for (int i = 0; i < 5; ++i) e.frame(0.05f);  // 0.25 s: twelve physics steps, 0.24 s of physics time
    // The angle is physics time times speed, 0.24 * 360 = 86.4, and it replaces the whole
    // rotation, so the 30 and 10 set above must be gone.
    for (int i = 0; i < 4; ++i) {
        const engine::Vector3 a = wheels[i]->transform().localEulerAngles();
        EXPECT_NEAR(a.x, 86.4f, 1e-2f) << i;
        EXPECT_NEAR(a.y, 0, 1e-3f) << i;
        EXPECT_NEAR(a.z, 0, 1e-3f) << i;
    }
    EXPECT_NEAR(wheels[4]->transform().localEulerAngles().y, 30, 1e-3f) << "the fifth wheel is left alone";

    // With time scaled to 0 the physics clock stands still, and the angle with it.
    e.time().timeScale = 0;
    const engine::Quaternion frozen = wheels[0]->transform().localRotation;
    for (int i = 0; i < 5; ++i) e.frame(0.05f);
    EXPECT_FLOAT_EQ(wheels[0]->transform().localRotation.x, frozen.x);

    mover->Wheels.resize(2);  // fewer than four: only those turn, nothing reads past the list
    e.time().timeScale = 1;
    // Nothing is compared after this frame; the test passes by getting through it with a list of
    // two.
    e.frame(0.05f);
}

}  // namespace
