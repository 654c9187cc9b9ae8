// The same ride gives bit-identical worlds: twice in a row, and at another frame rate.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/components/kits/bike_controller.h"
#include "platform/components/physics/physics_world.h"
#include "platform/engine/engine.h"
#include "platform/engine/registry.h"
#include "support/result_assert.h"

namespace {

/// Scripts the ride in fixed steps and notes the world's checksum at every 50th step.
class RideScript : public engine::Component {
public:
    BikeController* bike = nullptr;
    std::vector<uint64_t>* sums = nullptr;
    void FixedUpdate() override {
        engine::PhysicsWorld& w = engine::PhysicsWorld::of(engine());
        const int64_t step = w.stepCount();
        if (step > 0 && step % 50 == 0) sums->push_back(w.checksum());
        // Ten-second cycles: throttle with a weave, brake, coast.
        const int64_t second = step / 50;
        const int phase = static_cast<int>(second % 10);
        BikeDriveInput in;
        if (phase < 5) {
            in.throttle = 0.8f;
            in.steer = (second / 10) % 2 == 0 ? 0.3f : -0.3f;
        } else if (phase < 8) {
            in.brake = 1;
        }
        bike->ride(in, engine().time().fixedDeltaTime);
    }
};

std::vector<uint64_t> rideFor(float frameSeconds, float seconds) {
    engine::Engine e;
    EXPECT_TRUE(testsupport::succeeded(e.loadSceneNow(std::string(KICKSTAND_TEST_DIR) + "/fixtures/physics/bike_ramp.json", 1)));
    std::vector<uint64_t> sums;
    auto* script = e.createObject("Script")->addComponent<RideScript>();
    script->bike = e.find("Bike")->getComponent<BikeController>();
    script->sums = &sums;
    const int frames = static_cast<int>(seconds / frameSeconds + 0.5f);
    for (int i = 0; i < frames; ++i) e.frame(frameSeconds);
    return sums;
}

TEST(Determinism, ASixtySecondRideIsBitIdenticalTwiceAndAtAnotherFrameRate) {
    const auto first = rideFor(1.0f / 30, 60);
    const auto again = rideFor(1.0f / 30, 60);
    const auto fast = rideFor(1.0f / 144, 60);
    ASSERT_GE(first.size(), 58u);
    const size_t n = std::min({first.size(), again.size(), fast.size()});
    for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(first[i], again[i]) << "run again, at step " << (i + 1) * 50;
        ASSERT_EQ(first[i], fast[i]) << "at 144 frames a second, at step " << (i + 1) * 50;
    }
    // Not a world standing still: the checksums change along the ride.
    EXPECT_NE(first.front(), first.back());
}

}  // namespace
