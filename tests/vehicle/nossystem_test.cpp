/*
 * Checks a nitro boost that drains a points gauge, pushes the vehicle's body and lets the gauge
 * refill afterwards. The fixture puts a recording body and the boost system on one object, wires
 * up a gauge image, a flame and a sound, and runs a zero-length frame so that start-up is over
 * before a test begins. The tests then act through method calls, the Shift key or plain fields,
 * and step frames. Draining follows frame time, while pushes come from the fixed physics steps.
 */
#include "vehicle/nossystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/components/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/force_receiver.h"
#include "platform/engine/registry.h"
#include "platform/components/ui/image.h"
#include "support/engine_fixture.h"

namespace {

// Stands in for the vehicle's body: sums the pushes it gets.
class PushRecorder : public engine::Component, public engine::ForceReceiver {
public:
    void addForce(const engine::Vector3& f) override {
        total = total + f;
        ++pushes;
    }
    engine::Vector3 total{};
    int pushes = 0;
};

class NosTest : public ::testing::Test {
protected:
    void SetUp() override {
        e.time().fixedDeltaTime = 0.02f;
        car = e.createObject("Car");
        body = car->addComponent<PushRecorder>();
        nos = car->addComponent<nossystem>();
        gauge = e.createObject("Gauge")->addComponent<engine::Image>();
        flame = e.createObject("Flame");
        flame->setActive(false);
        sound = e.createObject("NitroSound")->addComponent<engine::AudioSource>();
        nos->nosUI = gauge;
        nos->Lnitro = flame;
        nos->aud = sound;
        e.frame(0);  // Start
    }
    engine::Engine e;
    engine::GameObject *car = nullptr, *flame = nullptr;
    PushRecorder* body = nullptr;
    nossystem* nos = nullptr;
    engine::Image* gauge = nullptr;
    engine::AudioSource* sound = nullptr;
};

TEST_F(NosTest, BoostDrainsPushesAndStopsWhenTheGaugeIsEmpty) {
    EXPECT_EQ(nos->car.get(), body);
    nos->nosOn();
    EXPECT_EQ(sound->playCount(), 1);
    e.frame(0.1f);
    EXPECT_TRUE(nos->applyforce);
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_NEAR(nos->nospoints, 97, 1e-4f);
    e.frame(0.1f);  // the push applies in the physics steps after the boost began
    EXPECT_GT(body->pushes, 0);
    // The number of physics steps is left open, so the average push is compared, not the sum.
    EXPECT_NEAR(body->total.z / body->pushes, 50, 1e-4f);
    EXPECT_NEAR(body->total.x, 0, 1e-4f);

    int frames = 0;
    // A frame of 0.1 s costs 3 points, so 94 are left after two frames and 94 / 3 takes 31 or 32
    // more. The limit of 1000 ends the loop if the boost never stops.
    while (nos->nitroboost && frames < 1000) {
        e.frame(0.1f);
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 1) << "about 3.3 s from a full gauge";
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_TRUE(nos->engine) << "an empty gauge leaves the system armed";
    const int pushes = body->pushes;
    for (int i = 0; i < 5; ++i) e.frame(0.1f);
    EXPECT_FALSE(nos->nitroboost) << "the refill does not resume the boost";
    EXPECT_EQ(body->pushes, pushes);
    nos->nosOff();
    EXPECT_FALSE(sound->isPlaying());
}

struct RefillCase {
    const char* name;
    float regeneration, dt, startPoints, expected;
};
// Adds just the parameter interface, because TestWithParam would bring in a second ::testing::Test
// base beside NosTest's.
class NosRefill : public NosTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(NosRefill, AddsOncePerFrameAndStaysInTheGauge) {
    nos->NosRegenarationRate = GetParam().regeneration;
    nos->nospoints = GetParam().startPoints;
    e.frame(GetParam().dt);
    EXPECT_NEAR(nos->nospoints, GetParam().expected, 1e-3f);
    EXPECT_GE(nos->nospoints, nossystem::kGaugeMin);
    EXPECT_LE(nos->nospoints, nossystem::kGaugeMax);
    // The image reads full from 10 points upwards; 5.035 points show as 0.5035.
    EXPECT_FLOAT_EQ(gauge->fillAmount(), std::min(1.0f, nos->nospoints / 10));
}

// A higher rate refills more slowly. At rate 10 and 1/60 s the gain is 0.03 + 0.05 / 10.0005,
// about 0.035. At rate 0 the divisor is just 0.0005, so the gain is 100.03 and the gauge stops at
// 100. A zero divisor or a negative rate must also end at 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, NosRefill,
    ::testing::Values(RefillCase{"DefaultsFillInOneFrame", 0, 1 / 60.0f, 0, 100},
                      RefillCase{"SlowRegeneration", 10, 1 / 60.0f, 50, 50 + 0.03f + 0.05f / (10 + 0.03f / 60)},
                      RefillCase{"ZeroFrameTimeStaysBounded", 0, 0, 40, 100},
                      RefillCase{"NegativeRegenerationStaysBounded", -5, 1 / 60.0f, 40, 100},
                      RefillCase{"FillReadsTenthsOfThePoints", 10, 1 / 60.0f, 5, 5 + 0.03f + 0.05f / (10 + 0.03f / 60)}),
    testsupport::CaseName());

TEST_F(NosTest, ShiftBoostsOnlyWhenArmed) {
    e.input().press(engine::KeyCode::LeftShift);
    e.frame(0.1f);
    EXPECT_FALSE(nos->nitroboost);
    EXPECT_FALSE(nos->applyforce);
    EXPECT_FLOAT_EQ(nos->nospoints, 100);

    // Shift is still held from the press above, so arming alone starts the boost, and the same
    // frame already drains 3 points.
    nos->engine = true;
    e.frame(0.1f);
    EXPECT_TRUE(nos->nitroboost);
    EXPECT_NEAR(nos->nospoints, 97, 1e-4f);
    e.input().release(engine::KeyCode::LeftShift);
    e.frame(0.1f);
    EXPECT_FALSE(nos->nitroboost);
    EXPECT_FALSE(nos->applyforce);
}

TEST_F(NosTest, AHugeFrameTimeEmptiesTheGaugeWithoutGoingBelowZero) {
    nos->nosOn();
    // At 30 points a second, 10 s would take 300 from a gauge of 100.
    e.frame(10.0f);
    EXPECT_GE(nos->nospoints, 0);
    // NaN spreads through arithmetic and fails ordered comparisons, so a plain clamp could leave
    // it in the gauge.
    e.frame(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(std::isnan(nos->nospoints));
    EXPECT_LE(nos->nospoints, nossystem::kGaugeMax);
}

}  // namespace
